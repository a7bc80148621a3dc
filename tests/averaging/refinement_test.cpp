// The weights, the average and its refinement, the outliers and the verdicts, worked by hand on
// straight lines.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "averaging/geometry.hpp"
#include "averaging/intersections.hpp"
#include "averaging/refinement.hpp"
#include "averaging_fixtures.hpp"
#include "thermo/constants.hpp"

namespace {

using averaging::Equilibrium;
using averaging::RxPhase;
using averaging_test::equilibrium;
using averaging_test::line;
using averaging_test::simple_mineral;
using thermo::single;

/// Phases whose entropies and volumes differ by whole numbers: a reaction "I = J" has
/// ΔS = S(I) − S(J) and ΔV = V(I) − V(J).
thermo::PhaseTable bank() {
  thermo::PhaseTable t;
  t.phases = {simple_mineral("AA", "Aa", 10, 1), simple_mineral("BB", "Bb", 11, 2),
              simple_mineral("CC", "Cc", 12, 3), simple_mineral("DD", "Dd", 13, 4),
              simple_mineral("ZZ", "Zz", 14, 5)};
  return t;
}

std::vector<RxPhase> reaction(int left, int right) {
  return {{left, 1.0}, {right, -1.0}};
}

/// A plot without curves yet, with the minimum spreads that its axis titles give.
averaging::PlotContents empty_plot(std::string xtitle, std::string ytitle, averaging::Box box,
                                   double xspread, double yspread) {
  averaging::PlotContents plot;
  plot.title1 = std::move(xtitle);
  plot.title2 = std::move(ytitle);
  plot.box = box;
  plot.xspread = xspread;
  plot.yspread = yspread;
  return plot;
}

averaging::PlotContents plot_on_square() {
  return empty_plot("X value", "Y value", {0, 1000, 0, 1000}, 0.1, 25);
}

/// Four curves through (500, 500) and two that pass well away from it, sharing the phase ZZ.
averaging::PlotContents four_good_two_outlying() {
  auto plot = plot_on_square();
  const std::vector<double> whole{0, 250, 500, 750, 1000};
  const std::vector<double> steep{340, 420, 500, 580, 660};
  plot.equilibria = {
      equilibrium(line(1, 0, whole), reaction(0, 1), "AA", "BB"),
      equilibrium(line(-1, 1000, whole), reaction(2, 3), "CC", "DD"),
      equilibrium(line(3, -1000, steep), reaction(0, 2), "AA", "CC"),
      equilibrium(line(-3, 2000, steep), reaction(4, 3), "ZZ", "DD"),
      equilibrium(line(0.25, 700, whole), reaction(4, 0), "ZZ", "AA"),
      equilibrium(line(-0.25, 950, whole), reaction(4, 1), "ZZ", "BB"),
  };
  // A large R ln K makes the two outlying curves weigh little.
  plot.equilibria[4].rlnk = 100.0;
  plot.equilibria[5].rlnk = 100.0;
  plot.distinct = {0, 1, 2, 3, 4};
  return plot;
}

/// A plot intersected and then averaged as the averaging program does it, writing to a
/// recorded screen.
struct Averaging {
  /// With a given value, its straight line is the last equilibrium, as the program adds it.
  Averaging(averaging::PlotContents& averaged, const thermo::PhaseTable& table,
            averaging::GivenValues given = {})
      : plot(averaged),
        report(screen, nullptr, nullptr),
        set(intersect(averaged, table, given, report)),
        inputs{table, given, std::vector<double>(table.phases.size(), 1.0)} {}
  static averaging::IntersectionSet intersect(averaging::PlotContents& plot,
                                              const thermo::PhaseTable& table,
                                              const averaging::GivenValues& given,
                                              averaging::Report& report) {
    std::optional<int> artificial;
    if (given.any()) {
      artificial = static_cast<int>(plot.equilibria.size());
      plot.equilibria.push_back(averaging::artificial_equilibrium(plot.box, given));
    }
    return averaging::intersect_all(plot, artificial, table, 20.0, report);
  }
  std::optional<averaging::AveragingResult> average() {
    return averaging::average_and_refine(plot, set, inputs, report);
  }

  averaging::PlotContents& plot;
  averaging_test::ScriptConsole screen;
  averaging::Report report;
  averaging::IntersectionSet set;
  averaging::AveragingInputs inputs;
};

TEST(Weights, AreTheProductOfEntropyAndVolumeChangesOverRlnKTimesTheAngle) {
  const auto table = bank();
  auto plot = plot_on_square();
  // y = x at 45 degrees and y = 1000 - x at -45, i.e. 135: they meet at a right angle.
  plot.equilibria = {equilibrium(line(1, 0, {0, 500, 1000}), reaction(0, 3)),
                     equilibrium(line(-1, 1000, {0, 500, 1000}), reaction(1, 3))};
  plot.equilibria[0].rlnk = 2.0;
  plot.equilibria[1].rlnk = -4.0;
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  const auto set = averaging::intersect_all(plot, std::nullopt, table, 20.0, report);
  ASSERT_EQ(set.points.size(), 1U);
  // ΔS = -3, ΔV = -3 for AA = DD; ΔS = -2, ΔV = -2 for BB = DD.
  // The angles are in degrees by the factor 57.29582276: 45.00003 and 180 - 45.00003.
  const double right_angle = 180.0 - 2.0 * std::atan(1.0) * averaging::degrees_per_radian;
  EXPECT_NEAR(set.points[0].w, 9.0 * 4.0 / 8.0 * right_angle, 1e-4);
  EXPECT_NEAR(set.points[0].y, 500.0, 1e-3);
  EXPECT_NEAR(set.points[0].x, 500.0, 1e-3);
  EXPECT_NE(screen.text().find("PT INTERSECTION:   1  2   500.00   500.00"), std::string::npos);
}

TEST(Weights, CurvesCloserInSlopeThanTheLimitAreParallel) {
  const auto table = bank();
  auto plot = plot_on_square();
  // 45 degrees and atan(1.5) = 56.3 degrees cross at (0, 0)... inside; and two truly parallel
  // lines, which have no crossing at all.
  plot.equilibria = {equilibrium(line(1, 0, {0, 500, 1000}), reaction(0, 3)),
                     equilibrium(line(1.5, -100, {100, 400, 700}), reaction(1, 3)),
                     equilibrium(line(1, 100, {0, 450, 900}), reaction(2, 3))};
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  const auto set = averaging::intersect_all(plot, std::nullopt, table, 20.0, report);
  EXPECT_TRUE(set.points.empty());
  EXPECT_EQ(set.parallel, 3);
  // Curves at +89 and -89 degrees are not parallel by the test: they meet at 2 degrees.
  auto steep = plot_on_square();
  steep.equilibria = {
      equilibrium(line(std::tan(89.0 / 57.29582276), -28145.0, {495, 500, 505}), reaction(0, 3)),
      equilibrium(line(-std::tan(89.0 / 57.29582276), 29145.0, {495, 500, 505}), reaction(1, 3))};
  const auto cross = averaging::intersect_all(steep, std::nullopt, table, 20.0, report);
  ASSERT_EQ(cross.points.size(), 1U);
  EXPECT_NEAR(cross.points[0].w / (9.0 * 4.0), 2.0, 1e-3);
}

TEST(Refinement, LeavesOutTheOutliersAndReturnsToTheCommonPoint) {
  const auto table = bank();
  auto plot = four_good_two_outlying();
  Averaging run(plot, table);
  ASSERT_EQ(run.set.points.size(), 15U);
  const auto result = run.average();
  ASSERT_TRUE(result);

  // The fifteen crossings worked out from the six lines, each weighted by
  // |ΔS_i ΔV_i ΔS_j ΔV_j / (R ln K_i R ln K_j)| times the angle between the lines.
  const std::array<double, 6> slope{1, -1, 3, -3, 0.25, -0.25};
  const std::array<double, 6> change{1, 1, 2, 1, 4, 3};  // |ΔS| = |ΔV|
  const std::array<double, 6> rlnk{1, 1, 1, 1, 100, 100};
  struct Crossing {
    int i, j;
    double y, x;
  };
  const std::vector<Crossing> crossings{{0, 1, 500, 500},
                                        {0, 2, 500, 500},
                                        {0, 3, 500, 500},
                                        {0, 4, 2800. / 3, 2800. / 3},
                                        {0, 5, 760, 760},
                                        {1, 2, 500, 500},
                                        {1, 3, 500, 500},
                                        {1, 4, 760, 240},
                                        {1, 5, 2800. / 3, 200. / 3},
                                        {2, 3, 500, 500},
                                        {2, 4, 9400. / 11, 6800. / 11},
                                        {2, 5, 800, 600},
                                        {3, 4, 800, 400},
                                        {3, 5, 9400. / 11, 4200. / 11},
                                        {4, 5, 825, 500}};
  double w = 0, wy = 0, wx = 0;
  for (const auto& c : crossings) {
    auto angle = [&](int n) {
      const double a =
          std::atan(slope[static_cast<std::size_t>(n)]) * averaging::degrees_per_radian;
      return a < 0 ? a + 180 : a;
    };
    double between = std::abs(angle(c.i) - angle(c.j));
    if (between > 90) between = 180 - between;
    const auto i = static_cast<std::size_t>(c.i), j = static_cast<std::size_t>(c.j);
    const double weight =
        change[i] * change[i] * change[j] * change[j] / (rlnk[i] * rlnk[j]) * between;
    w += weight;
    wy += weight * c.y;
    wx += weight * c.x;
  }
  EXPECT_NEAR(result->first.ym, wy / w, 0.01);
  EXPECT_NEAR(result->first.xm, wx / w, 0.01);
  EXPECT_EQ(result->first.used, 15);

  // Two passes name 5 and 6 as outliers; the third uses only the crossings at (500, 500).
  EXPECT_EQ(result->passes, 3);
  EXPECT_NEAR(result->retained.ym, 500.0, 1e-3);
  EXPECT_NEAR(result->retained.xm, 500.0, 1e-3);
  EXPECT_EQ(result->retained.yd, 0.0);
  EXPECT_EQ(result->retained.used, 6);
  EXPECT_EQ(result->outliers, (std::vector<int>{4, 5}));
  const std::string text = run.screen.text();
  EXPECT_NE(text.find(" Outlier: Eqm #   5: ZZ = AA"), std::string::npos);
  EXPECT_NE(text.find(" Outlier: Eqm #   6: ZZ = BB"), std::string::npos);
  EXPECT_NE(text.find("   Zz         1.000\n                             5          1.0\n"
                      "                             6          1.0"),
            std::string::npos);
  // Without ZZ only the crossings at the point remain; the reference's spread is below the
  // minimum spreads, so no pass gets a verdict.
  EXPECT_NE(text.find("    15       3     500.00     0.00    500.00      0.00 excluding Zz"),
            std::string::npos);
  EXPECT_EQ(text.find("sigma of average"), std::string::npos);
}

TEST(Refinement, KeepsThePrecedingAverageWhenAPhaseIsNoLongerCovered) {
  const auto table = bank();
  auto plot = four_good_two_outlying();
  // ZZ now only in the outlying curves: once they are left out, ZZ is missing.
  plot.equilibria[3].phases = reaction(2, 1);
  Averaging run(plot, table);
  const auto result = run.average();
  ASSERT_TRUE(result);
  EXPECT_NE(run.screen.text().find("** Last average not based on maximum number of independent "
                                   "reactions **  Preceding average retained"),
            std::string::npos);
  EXPECT_GT(result->retained.yd, 0.0);
}

TEST(ReactionTable, NamesTheControllingCurvesTheirDoubtfulDataAndWhetherTheyAgree) {
  auto table = bank();
  table.phases[4].data[thermo::slot::gibbs] = 3;  // ZZ: data of reliability level 3
  auto plot = plot_on_square();
  // Two steep curves, crossed by eleven parallel flat ones: each steep one takes part in 12 of
  // the 23 crossings, above three times the mean use of 46 / 13.
  plot.equilibria = {equilibrium(line(3, -1000, {334, 500, 666}), reaction(0, 4), "AA", "ZZ"),
                     equilibrium(line(-3, 2450, {484, 650, 816}), reaction(1, 2), "BB", "CC")};
  for (int k = 0; k < 11; ++k) {
    plot.equilibria.push_back(
        equilibrium(line(0, 100 + 80 * k, {0, 500, 1000}), reaction(3, 2), "DD", "CC"));
  }
  plot.distinct = {0, 4, 1, 2, 3};
  Averaging run(plot, table);
  ASSERT_EQ(run.set.points.size(), 23U);
  const auto result = run.average();
  ASSERT_TRUE(result);
  const std::string text = run.screen.text();
  EXPECT_NE(text.find(" Intersections controlled by equilibria #:   1  2\n"), std::string::npos);
  // The abbreviation stands right-aligned in 20 columns.
  EXPECT_NE(text.find(" Eqm #   1 contains             Zz       with reliability level 3\n"
                      " Consider running without this equilibrium\n"),
            std::string::npos);
  EXPECT_EQ(text.find(" Eqm #   2 contains"), std::string::npos);
  // The crossings of the first curve weigh most, so the average lies near x = 512, y = 510,
  // where the two steep curves are some 380 apart in y and 140 in x.
  EXPECT_NEAR(result->first.xm, 512.0, 5.0);
  EXPECT_NE(text.find(" Eqm #   2 does not agree well with eqm #   1\n"), std::string::npos);
}

TEST(Refinement, WeightsThatSumToZeroGiveAMessageNotAnAverage) {
  const auto table = bank();
  auto plot = plot_on_square();
  // AA = AA: no entropy or volume change, so every weight is zero.
  plot.equilibria = {equilibrium(line(1, 0, {0, 500, 1000}), reaction(0, 0)),
                     equilibrium(line(-1, 1000, {0, 500, 1000}), reaction(1, 3))};
  plot.distinct = {0, 1, 3};
  Averaging run(plot, table);
  ASSERT_EQ(run.set.points.size(), 1U);
  EXPECT_FALSE(run.average());
  EXPECT_NE(run.screen.text().find("sum to zero"), std::string::npos);
}

TEST(Refinement, APassWhoseWeightsSumToZeroShowsDashesNotAnAverage) {
  const auto table = bank();
  auto plot = plot_on_square();
  // ZZ = ZZ changes nothing, so its crossings weigh nothing; without AA only such a crossing
  // is left.
  plot.equilibria = {equilibrium(line(1, 0, {0, 500, 1000}), reaction(0, 1), "AA", "BB"),
                     equilibrium(line(-1, 1000, {0, 500, 1000}), reaction(2, 3), "CC", "DD"),
                     equilibrium(line(0.1, 300, {0, 500, 1000}), reaction(4, 4), "ZZ", "ZZ")};
  plot.distinct = {0, 1, 2, 3, 4};
  Averaging run(plot, table);
  ASSERT_EQ(run.set.points.size(), 3U);
  ASSERT_TRUE(run.average());
  const std::string text = run.screen.text();
  EXPECT_NE(text.find("     3       1          -        -         -         - excluding Aa"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("     3       1       0.00     0.00      0.00      0.00 excluding Aa"),
            std::string::npos);
}

TEST(Refinement, APassOfWeightlessIntersectionsKeepsThePrecedingAverage) {
  const auto table = bank();
  auto plot = four_good_two_outlying();
  // Two weighty crossings far apart, and between them ten that weigh nothing: the first
  // average lies between, and its window takes in only the weightless ones.
  averaging::IntersectionSet set;
  set.points = {{100, 100, 1, 0, 1}, {900, 900, 1, 2, 3}};
  for (int k = 0; k < 10; ++k) set.points.push_back({500, 500, 0, 4, 5});
  set.nuseq = {1, 1, 1, 1, 10, 10};
  averaging_test::ScriptConsole screen;
  averaging::Report report(screen, nullptr, nullptr);
  const averaging::AveragingInputs inputs{table, {}, std::vector<double>(5, 1.0)};
  const auto result = averaging::average_and_refine(plot, set, inputs, report);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->retained.ym, 500.0);
  EXPECT_EQ(result->retained.used, 12);
  const std::string text = screen.text();
  EXPECT_NE(text.find("    12      10          -        -         -         -\n"
                      " !! The weights of these intersections sum to zero: preceding average "
                      "retained !!\n"),
            std::string::npos)
      << text;
}

TEST(Verdicts, AGivenValueDecidesNothingInItsCoordinate) {
  thermo::PhaseTable table;
  for (int k = 0; k < 10; ++k) {
    table.phases.push_back(simple_mineral("P" + std::to_string(k), "P" + std::to_string(k),
                                          10.0 + 3 * k, 1.0 + 0.5 * k));
  }
  auto plot = empty_plot("Temperature (C)", "Pressure (bar)", {400, 900, 2000, 12000}, 25, 300);
  // Five straight curves through 650 C and 5567.9 bar, each of two phases of its own.
  const std::array<double, 5> slopes{10, -9, 15, -12, 30};
  for (int n = 0; n < 5; ++n) {
    const double s = slopes[static_cast<std::size_t>(n)];
    std::vector<double> xs;
    for (double x = 400; x <= 900; x += 25) {
      const double y = 5567.9 + s * (x - 650);
      if (y >= 2000 && y <= 12000) xs.push_back(x);
    }
    plot.equilibria.push_back(
        equilibrium(line(s, 5567.9 - 650 * s, xs), reaction(2 * n, 2 * n + 1)));
    plot.distinct.push_back(2 * n);
    plot.distinct.push_back(2 * n + 1);
  }
  averaging::GivenValues given;
  given.y = 6001.7;
  Averaging run(plot, table, given);
  ASSERT_EQ(run.set.points.size(), 5U) << run.screen.text();
  const auto result = run.average();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->retained.yd, 0.0);
  EXPECT_EQ(result->retained.ym, single(6001.7F));
  // Leaving out a curve moves the mean temperature well within 2 sigma; the pressure of the
  // given value moves by nothing but rounding, and that is no verdict.
  const std::string text = run.screen.text();
  EXPECT_NE(text.find("6001.70     0.00"), std::string::npos) << text;
  EXPECT_EQ(text.find("outside 2 sigma"), std::string::npos) << text;
  // In the other coordinate the tests stand: a pass far off in temperature is outside.
  const averaging::Average reference{6001.7, 0.0, 650.0, 30.0, 5, 1};
  EXPECT_EQ(averaging::judge({6001.7, 0.0, 750.0, 20.0, 4, 1}, reference, plot),
            averaging::Verdict::outside);
  EXPECT_EQ(averaging::judge({6001.7, 0.0, 650.0, 10.0, 4, 1}, reference, plot),
            averaging::Verdict::tighter);
  EXPECT_EQ(averaging::judge({6001.7 + 1e-9, 0.0, 655.0, 25.0, 4, 1}, reference, plot),
            averaging::Verdict::agrees);
}

/// Numbers of 100 and more, and counts above 999, in the tables of many curves.
TEST(ReactionTable, StaysReadableWithAHundredAndFiftyCurves) {
  const auto table = bank();
  auto plot = plot_on_square();
  // 140 flat curves, crossed by 10 steep ones at one slope: 1400 crossings, 140 for each steep
  // curve, which control the average.
  for (int k = 0; k < 140; ++k) {
    plot.equilibria.push_back(
        equilibrium(line(0, 5 + 7 * k, {0, 500, 1000}), reaction(0, 1), "AA", "BB"));
  }
  for (int k = 0; k < 10; ++k) {
    const double x0 = 300 + 40 * k;
    plot.equilibria.push_back(
        equilibrium(line(20, -20 * x0 + 500, {x0 - 25, x0, x0 + 25}), reaction(2, 3), "CC", "DD"));
  }
  plot.distinct = {0, 1, 2, 3};
  Averaging run(plot, table);
  ASSERT_EQ(run.set.points.size(), 1400U);
  ASSERT_TRUE(run.average());
  const std::string text = run.screen.text();
  EXPECT_NE(text.find("\n   1400     1400  "), std::string::npos);
  EXPECT_NE(text.find(" Intersections controlled by equilibria #:  141 142 143 144 145 146 147 "
                      "148 149 150\n"),
            std::string::npos);
  EXPECT_NE(text.find(" PT INTERSECTION:   1 141"), std::string::npos);
  EXPECT_NE(text.find("  141           140 "), std::string::npos);
  EXPECT_EQ(text.find("***"), std::string::npos);
}

TEST(Verdicts, JudgeEachExclusionPassAgainstTheReference) {
  auto plot = plot_on_square();  // resolutions 1000/200 = 5; minimum spreads 0.1 and 25
  const averaging::Average reference{500, 100, 500, 100, 10, 1};
  struct Case {
    averaging::Average pass;
    averaging::Verdict verdict;
  };
  using V = averaging::Verdict;
  const std::vector<Case> cases{
      {{510, 90, 505, 90, 5, 1}, V::agrees},
      {{750, 90, 500, 90, 5, 1}, V::outside},           // beyond 2 sigma in Y, tight
      {{750, 250, 500, 90, 5, 1}, V::outside_scatter},  // beyond 2 sigma, scattered
      {{520, 40, 490, 40, 5, 1}, V::tighter},           // under half the deviations
      {{520, 2, 490, 2, 5, 1}, V::none},                // below the resolution of the diagram
  };
  for (const auto& c : cases) EXPECT_EQ(averaging::judge(c.pass, reference, plot), c.verdict);
  const averaging::Average settled{500, 10, 500, 0.05, 10, 1};  // below the minimum spreads
  EXPECT_EQ(averaging::judge({750, 90, 500, 90, 5, 1}, settled, plot), V::none);
}

TEST(Controlling, AboveThreeTimesTheMeanUse) {
  const std::vector<int> none{12, 2, 2, 2};                       // mean 4.5: 12 is not above 13.5
  const std::vector<int> single{20, 2, 2, 2};                     // mean 6.5: 20 is above 19.5
  const std::vector<int> shared{20, 11, 3, 3, 3, 3, 3, 3, 3, 3};  // mean 5.5
  EXPECT_TRUE(averaging::controlling_equilibria(none).empty());
  EXPECT_EQ(averaging::controlling_equilibria(single), (std::vector<int>{0}));
  // 11 is above half of 20: then the single one does not control.
  EXPECT_TRUE(averaging::controlling_equilibria(shared).empty());
}

}  // namespace
