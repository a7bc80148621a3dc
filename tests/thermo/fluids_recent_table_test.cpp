// The table of recent results answers as the function does, whatever came before.

#include <gtest/gtest.h>

#include <stdexcept>

#include "thermo/fluids/recent_table.hpp"

namespace thermo {
namespace {

TEST(RecentTable, AnswersAsTheFunctionDoesWithFarMoreKeysThanSlots) {
  RecentTable<double, 2, 3> table;
  const auto f = [](double a, double b) { return a * 1000.0 + b; };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 40; ++i) {
      const double a = i % 7, b = i;
      EXPECT_EQ(table.get({a, b}, [&] { return f(a, b); }), f(a, b));
    }
  }
  // Keys that are equal as numbers but not as bits are told apart.
  EXPECT_EQ(table.get({0.0, 0.0}, [] { return 1.0; }), 1.0);
  EXPECT_EQ(table.get({-0.0, 0.0}, [] { return 2.0; }), 2.0);
}

TEST(RecentTable, AComputationThatThrowsLeavesNothingBehind) {
  RecentTable<double, 1, 2> table;
  EXPECT_THROW(table.get({5.0}, []() -> double { throw std::runtime_error("no root"); }),
               std::runtime_error);
  EXPECT_EQ(table.get({5.0}, [] { return 7.0; }), 7.0);
  EXPECT_EQ(table.get({5.0}, [] { return 8.0; }), 7.0);
}

}  // namespace
}  // namespace thermo
