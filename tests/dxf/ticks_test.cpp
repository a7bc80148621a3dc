#include "dxf/ticks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_console.hpp"

namespace dxf {
namespace {

TEST(Findc, StepFirstTickAndExponent) {
  struct Case {
    double minimum, maximum;
    double step, first;
    int exponent;
  };
  const std::vector<Case> cases{
      {400, 800, 50, 400, 1},
      {-2.5, 7.5, 1, -1, 0},  // the integer part is taken toward zero: -2
                              // is not a tick
      {0, 1, 0.1, 0, -1},     // m reaches 10 at exponent -2; the exponent returned is one up
      {250, 850, 100, 300, 2},
      {0, 0.3, 0.05, 0, -2},
      {0, 10000, 1000, 0, 3},
      {800, 400, -50, 750, 1},  // reversed: the first tick lies above the maximum
  };
  for (const Case& c : cases) {
    const TickStep t = findc(c.minimum, c.maximum);
    EXPECT_NEAR(t.step, c.step, 1e-9 * std::abs(c.step)) << c.minimum << " " << c.maximum;
    EXPECT_NEAR(t.first, c.first, 1e-9) << c.minimum << " " << c.maximum;
    EXPECT_EQ(t.exponent, c.exponent) << c.minimum << " " << c.maximum;
  }
}

TEST(TickText, DecimalsFollowTheStepAndTheValueIsCut) {
  EXPECT_EQ(tick_decimals(50.0), 0);
  EXPECT_EQ(tick_decimals(0.5), 1);
  EXPECT_EQ(tick_decimals(0.05), 2);
  EXPECT_EQ(tick_decimals(0.05000000000000002), 2);
  EXPECT_EQ(tick_decimals(2.5), 1);
  EXPECT_EQ(tick_decimals(100.0 / 3.0), 6);

  struct Case {
    double value;
    int decimals;
    std::string want;
  };
  const std::vector<Case> cases{
      {450, 0, "450"},           {0.5, 1, "0.5"},   {2.95, 1, "2.9"},
      {-3.5, 1, "-3.5"},         {0.15, 2, "0.15"}, {0.15000000000000002, 2, "0.15"},
      {0.1499999999, 2, "0.15"},  // rounded at the sixth decimal, then cut
      {10000, 0, "10000"},       {-0.4, 0, "0"},    {-1e-12, 1, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(strng(c.value, c.decimals), c.want) << c.value;
}

TEST(TitleText, LeadingBlanksGoAndTheLengthCountsToTheLastNonBlank) {
  std::string title = " Log a(SIO2_AQ) : T = 250 C, P = 1000 bars  ";
  ldblak(title);
  EXPECT_EQ(title, "Log a(SIO2_AQ) : T = 250 C, P = 1000 bars  ");
  EXPECT_EQ(tralbl(title), 41);
  EXPECT_EQ(tralbl("    "), 1);
  EXPECT_EQ(tralbl(""), 1);
}

struct TickDrawing {
  MemorySink marks;
  MemorySink values;
  Origin origin;
  testing::ScriptedConsole console;

  /// The texts of the value stream, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < values.lines.size(); ++i) {
      if (values.lines[i] == "  1") {
        std::string t = values.lines[i + 1];
        t.erase(t.find_last_not_of(' ') + 1);
        out.push_back(t);
      }
    }
    return out;
  }
};

TEST(TickLayout, EveryTickUpToTheLimitsWithTheDecimalsItNeeds) {
  // A step of 0.05 on x; on y the step 1000 comes from 10^3 computed through exp and log,
  // slightly above 1000, so that rounding would otherwise lose the tick at 10000.
  const Geometry g = make_geometry({0, 0.3, 0, 10000, 20, 20}, 1.0, 0);
  TickDrawing d;
  DxfStream marks(d.marks, d.origin);
  DxfStream values(d.values, d.origin);
  draw_ticks(g, {marks, values}, d.console);

  const std::vector<std::string> want{"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                      "0.30", "0",    "1000", "2000", "3000", "4000",
                                      "5000", "6000", "7000", "8000", "9000", "10000"};
  EXPECT_EQ(d.texts(), want);
  EXPECT_EQ(d.console.count_shown("hgt:"), 7U);
  // two marks for each tick
  std::size_t lines = 0;
  for (const std::string& l : d.marks.lines) lines += l == "LINE" ? 1 : 0;
  EXPECT_EQ(lines, 2 * want.size());
}

TEST(TickLayout, XValuesAreInPlotFileUnitsUnderAMultiplier) {
  const Geometry g = make_geometry({0.0, 1.0, 350, 800, 20, 20}, 100.0, 0);
  TickDrawing d;
  DxfStream marks(d.marks, d.origin);
  DxfStream values(d.values, d.origin);
  draw_ticks(g, {marks, values}, d.console);
  const std::vector<std::string> texts = d.texts();
  ASSERT_GE(texts.size(), 11U);
  const std::vector<std::string> x(texts.begin(), texts.begin() + 11);
  EXPECT_EQ(x, (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7",
                                         "0.8", "0.9", "1.0"}));
}

}  // namespace
}  // namespace dxf
