// The set of drawn reactions: exact coefficients, a reaction and its reverse as one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "diagram/reactions/reaction_set.hpp"

namespace diagram {
namespace {

TEST(ReactionSet, AReactionAndItsReverseAreOne) {
  ReactionSet set;
  EXPECT_FALSE(set.contains(std::vector<double>{-1, 0, 2}));
  EXPECT_TRUE(set.insert(std::vector<double>{-1, 0, 2}));
  EXPECT_TRUE(set.contains(std::vector<double>{1, 0, -2}));
  EXPECT_TRUE(set.contains(std::vector<double>{-1, -0.0, 2}));  // -0 is 0
  EXPECT_FALSE(set.insert(std::vector<double>{1, 0, -2}));
  EXPECT_EQ(set.size(), 1U);
}

TEST(ReactionSet, CoefficientsAreComparedExactly) {
  const double three = 3.0;
  const double below = std::nextafter(three, 0.0);
  const double above = std::nextafter(three, 4.0);
  // Each row differs from the others in one coefficient, or only in its length.
  const std::vector<std::vector<double>> reactions = {
      {1, -three},    {1, -below},    {1, -above},    {1, -3.0000001}, {1, 0.5},
      {1, -0.5},      {1, 1e-300},    {1, 99999.0},   {1, -127.0},     {1, -128.0},
      {1, -three, 0}, {0, 1, -three}, {1, 0, -three}, {2, -three},     {1, 1}};
  ReactionSet set;
  for (const auto& r : reactions) EXPECT_TRUE(set.insert(r)) << r[0] << " " << r[1];
  for (const auto& r : reactions) EXPECT_FALSE(set.insert(r)) << r[0] << " " << r[1];
  EXPECT_EQ(set.size(), reactions.size());
}

TEST(ReactionSet, AgreesWithASetOfWholeVectors) {
  // Many reactions, as a long run draws them: whole numbers, numbers a few units of the last
  // place from whole ones, fractions; now and then one again, or its reverse.
  std::mt19937 random(7);
  const auto coefficient = [&]() -> double {
    const int kind = static_cast<int>(random() % 8);
    const double whole = static_cast<double>(static_cast<int>(random() % 21) - 10);
    if (kind < 3) return 0.0;
    if (kind < 5) return whole;
    if (kind < 7) {
      double c = whole;
      for (int step = static_cast<int>(random() % 5); step > 0; --step) c = std::nextafter(c, 1e9);
      return c;
    }
    return whole + static_cast<double>(random() % 1000) / 7.0;
  };
  std::set<std::vector<double>> expected;
  const auto turned = [](std::vector<double> coef) {
    const auto first = std::find_if(coef.begin(), coef.end(), [](double c) { return c != 0.0; });
    if (first != coef.end() && *first < 0.0) {
      for (double& c : coef) c = -c;
    }
    return coef;
  };
  ReactionSet set;
  std::vector<std::vector<double>> made;
  for (int n = 0; n < 20000; ++n) {
    std::vector<double> coef(40);
    if (!made.empty() && random() % 5 == 0) {
      coef = made[random() % made.size()];
      if (random() % 2 == 0) {
        for (double& c : coef) c = -c;
      }
    } else {
      for (std::size_t p = 0; p < coef.size(); p += 1 + random() % 8) coef[p] = coefficient();
    }
    made.push_back(coef);
    const bool is_new = expected.insert(turned(coef)).second;
    ASSERT_EQ(set.insert(coef), is_new) << "reaction " << n;
  }
  EXPECT_EQ(set.size(), expected.size());
  for (const auto& coef : made) EXPECT_TRUE(set.contains(coef));
}

}  // namespace
}  // namespace diagram
