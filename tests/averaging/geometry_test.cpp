// Crossings of segments, the segment that brackets a value, straightness, and curves in pieces.

#include <gtest/gtest.h>

#include "averaging/geometry.hpp"
#include "averaging/intersections.hpp"
#include "averaging_fixtures.hpp"

namespace {

using averaging::AvCurve;
using averaging_test::line;

TEST(Intsec, ParallelSegmentsHaveNoCrossingAndVerticalOnesAreMovedAside) {
  float x2 = 10.0F, x4 = 10.0F;
  const auto parallel = averaging::intsec(0, 0, x2, 10, 0, 5, x4, 15, 1.0);
  EXPECT_FALSE(parallel.y);
  EXPECT_NEAR(parallel.angle1, 45.0, 1e-3);

  // A vertical segment: its second point moves by -1e-4 in x, in the stored curve.
  float vx2 = 5.0F, hx4 = 10.0F;
  const auto c = averaging::intsec(5, 0, vx2, 10, 0, 4, hx4, 4, 1.0);
  EXPECT_EQ(vx2, 5.0F - 1e-4F);
  ASSERT_TRUE(c.y);
  EXPECT_NEAR(*c.y, 4.0, 1e-6);
  EXPECT_NEAR(*c.x, 5.0, 1e-3);
}

TEST(Close, GivesASegmentOfTheCurveOrNone) {
  // Rising curve, and a falling one whose first point lies above the second.
  const AvCurve up = line(2, 0, {0, 10, 20, 30});
  AvCurve down = line(-1, 100, {0, 10, 20, 30});
  down.y[0] = 95.0F;
  struct Case {
    const AvCurve* curve;
    double y, x;
    std::optional<std::pair<int, int>> bracket;  // low, high (0-based)
  };
  const std::vector<Case> cases{
      {&up, 25, 99, {{1, 2}}},      // by Y: 20 < 25 < 40
      {&up, 99, 15, {{1, 2}}},      // Y outside the curve: by X
      {&up, 99, -5, {{0, 1}}},      // X before the first point: its own segment, on the curve
      {&up, 99, 45, std::nullopt},  // beyond the end
      {&down, 85, 99, {{2, 1}}},    // scanned from the last point
  };
  for (const auto& c : cases) {
    const auto b = averaging::close(c.y, c.x, *c.curve);
    ASSERT_EQ(b.has_value(), c.bracket.has_value()) << c.y << " " << c.x;
    if (!b) continue;
    EXPECT_EQ(b->low, c.bracket->first);
    EXPECT_EQ(b->high, c.bracket->second);
  }
}

TEST(Slopes, StraightBentAndInPieces) {
  AvCurve straight = line(1, 0, {0, 100, 200, 300});
  EXPECT_TRUE(averaging::slopes(straight, 1.0));
  AvCurve bent = line(1, 0, {0, 100, 200, 300});
  bent.y[3] = 200.0F + 1.0F;  // the last segment flattens to about 0.6 degrees
  EXPECT_FALSE(averaging::slopes(bent, 1.0));
  AvCurve pieces = line(1, 0, {0, 100, 200, 300});
  pieces.pen[2] = averaging::pen_move;
  EXPECT_FALSE(averaging::slopes(pieces, 1.0));
}

averaging::PlotContents square_with(AvCurve a, AvCurve b) {
  averaging::PlotContents plot;
  plot.box = {0, 1000, 0, 1000};
  plot.equilibria = {averaging_test::equilibrium(std::move(a), {}),
                     averaging_test::equilibrium(std::move(b), {})};
  for (auto& eq : plot.equilibria) eq.straight = averaging::slopes(eq.curve, plot.box.aspect());
  return plot;
}

TEST(Pairs, NothingIsIntersectedAcrossAPenUpGap) {
  thermo::PhaseTable bank;
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  const AvCurve falling = line(-1, 1000, {0, 250, 500, 750, 1000});
  AvCurve rising = line(1, 0, {0, 200, 400, 600, 800, 1000});
  auto whole = square_with(rising, falling);
  EXPECT_EQ(averaging::intersect_all(whole, std::nullopt, bank, 20, report).points.size(), 1U);
  rising.pen[3] = averaging::pen_move;  // the pen is lifted from 400 to 600, where they cross
  auto gapped = square_with(rising, falling);
  const auto set = averaging::intersect_all(gapped, std::nullopt, bank, 20, report);
  EXPECT_TRUE(set.points.empty());
}

TEST(Pairs, StraightCurvesThatMeetBeyondTheDiagramAreCountedOutside) {
  thermo::PhaseTable bank;
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  // y = x + 600 and y = -x + 1600 meet at (500, 1100), above YMAX.
  auto plot = square_with(line(1, 600, {0, 200, 400}), line(-1, 1600, {600, 800, 1000}));
  const auto set = averaging::intersect_all(plot, std::nullopt, bank, 20, report);
  EXPECT_TRUE(set.points.empty());
  EXPECT_EQ(set.outside, 1);
  EXPECT_NE(screen.text().find("  1  2 - INTERSECTION OUTSIDE P-T OF DIAGRAM"), std::string::npos);
}

TEST(Pairs, AGivenValueIsAStraightCurveCrossedByEachRealOne) {
  thermo::PhaseTable bank;
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  auto plot = square_with(line(1, 0, {0, 500, 1000}), line(-1, 1000, {0, 500, 1000}));
  averaging::GivenValues given;
  given.x = 650;
  const auto artificial = averaging::artificial_equilibrium(plot.box, given);
  EXPECT_EQ(artificial.curve.y, (std::vector<float>{0, 500, 1000}));
  plot.equilibria.push_back(artificial);
  const auto set = averaging::intersect_all(plot, 2, bank, 20, report);
  ASSERT_EQ(set.points.size(), 2U);
  EXPECT_EQ(set.points[0].a, 2);
  EXPECT_NEAR(set.points[0].y, 650.0, 0.05);
  EXPECT_NEAR(set.points[1].y, 350.0, 0.05);
}

}  // namespace

namespace {

TEST(EvaluationPoint, FixedPressureOrTemperatureOfTheDiagram) {
  averaging::PlotContents pt;
  const auto plain = averaging::evaluation_point(pt, 7000, 650);
  EXPECT_EQ(plain.bar, 7000.0);
  EXPECT_EQ(plain.celsius, 650.0);
  averaging::PlotContents tx;  // T-X(CO2) at 5000 bar: the Y axis is the temperature
  tx.fixed_p = 5000;
  const auto at_p = averaging::evaluation_point(tx, 620, 0.3);
  EXPECT_EQ(at_p.bar, 5000.0);
  EXPECT_EQ(at_p.celsius, 620.0);
  averaging::PlotContents px;  // P-X(CO2) at 600 C
  px.fixed_t = 600;
  const auto at_t = averaging::evaluation_point(px, 4000, 0.3);
  EXPECT_EQ(at_t.bar, 4000.0);
  EXPECT_EQ(at_t.celsius, 600.0);
}

}  // namespace
