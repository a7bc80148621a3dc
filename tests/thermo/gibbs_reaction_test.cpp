// The Gibbs energy of the current reaction.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gibbs_fixtures.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/calculator.hpp"

namespace {

using gibbs_test::FakeFluids;
using gibbs_test::FakeSolutions;
using thermo::gibbs::GibbsCalculator;

/// The reaction sums of the table's coefficients, as the reaction set-up forms them.
thermo::ReactionSums sums_of(const thermo::PhaseTable& table) {
  thermo::ReactionSums sums;
  for (const auto& phase : table.phases) {
    sums.delh += phase.coef * phase.data[0];
    sums.dels += phase.coef * phase.data[1];
    sums.delv += phase.coef * phase.data[5];
    const auto k = thermo::gibbs::cp_coefficients(phase.data);
    for (std::size_t i = 0; i < k.size(); ++i) sums.dcp[i] += phase.coef * k[i];
  }
  return sums;
}

thermo::State at(double bar, double celsius) {
  thermo::State s;
  s.p = bar;
  s.t = celsius;
  return s;
}

TEST(GibbsReaction, SumsAgreeWithThePhasesOneByOne) {
  thermo::PhaseTable table;
  table.phases = {gibbs_test::kyanite(), gibbs_test::forsterite(), gibbs_test::quartz(0),
                  gibbs_test::muscovite()};
  table.lamtab = {gibbs_test::quartz_transition()};
  table.phases[0].coef = 2.0;
  table.phases[1].coef = -1.0;
  table.phases[2].coef = 3.0;
  table.phases[2].act = -0.3;
  table.phases[3].coef = 0.0;  // not in the reaction
  thermo::ActivityAxes axes;
  FakeFluids fluids;
  FakeSolutions solutions;
  GibbsCalculator calc(table, axes, fluids, solutions);
  for (const auto& [bar, celsius] : {std::pair{1.0, 25.0}, {5000.0, 500.0}, {12000.0, 560.0}}) {
    thermo::State s = at(bar, celsius);
    s.sums = sums_of(table);
    double by_phase = 0.0;
    for (int i = 0; i < 3; ++i) by_phase += table.phases[i].coef * *calc.gcalcs(i, s);
    // The two differ only by the single-precision kelvin offset of the single phases.
    EXPECT_NEAR(calc.dehyd(s), by_phase, 1e-2) << bar << " bar";
    const std::array<int, 3> members{0, 1, 2};
    EXPECT_EQ(calc.dehyd(s, calc.reaction(members, s)), calc.dehyd(s));
  }
}

TEST(GibbsReaction, SolutionTermsGivenAfterConstructionCountOnceReclassified) {
  // The set-up assigns the solution models after the table is read; the terms each phase has
  // are decided again by reclassify, for the reaction sums and the one-pass energies alike.
  thermo::PhaseTable table;
  table.phases = {gibbs_test::kyanite(), gibbs_test::forsterite()};
  table.phases[0].coef = 2.0;
  table.phases[1].coef = -1.0;
  thermo::ActivityAxes axes;
  FakeFluids fluids;
  FakeSolutions solutions;
  GibbsCalculator calc(table, axes, fluids, solutions);
  thermo::State s = at(5000, 600);
  s.sums = sums_of(table);
  const double plain = calc.dehyd(s);
  const std::vector<char> wanted{1, 1};
  std::vector<double> g(2, 0.0);
  calc.gcalcs(s, wanted, g);
  const double plain_g0 = g[0];

  table.phases[0].isoln = 1;
  table.phases[0].iss = 0;
  table.phases[0].iend = 1;
  table.phases[0].irecip = 0;
  calc.reclassify();
  const double terms = solutions.rtlna + solutions.correction;
  EXPECT_NEAR(calc.dehyd(s) - plain, 2.0 * terms, 1e-6);
  calc.gcalcs(s, wanted, g);
  EXPECT_NEAR(g[0] - plain_g0, terms, 1e-6);
  EXPECT_EQ(g[0], *calc.gcalcs(0, s));
}

TEST(GibbsReaction, HighQuartzTakesTheConstantIncrements) {
  thermo::PhaseTable table;
  table.phases = {gibbs_test::quartz(0)};
  table.lamtab = {gibbs_test::quartz_transition()};
  table.phases[0].coef = 1.0;
  thermo::ActivityAxes axes;
  FakeFluids fluids;
  FakeSolutions solutions;
  GibbsCalculator calc(table, axes, fluids, solutions);
  // Just above the switch the constant increments stand in for the transition, close to what
  // the single phase gives.
  const double bar = 2000.0;
  const double switch_k = 848.0 + 0.023743 * (bar - 1.0);
  thermo::State s = at(bar, switch_k + 5.0 - 273.15);
  s.sums = sums_of(table);
  const double with_rule = calc.dehyd(s);
  EXPECT_NEAR(with_rule, *calc.gcalcs(0, s), 20.0);  // 8.7 J apart
  thermo::State below = at(bar, switch_k - 5.0 - 273.15);
  below.sums = s.sums;
  EXPECT_NEAR(calc.dehyd(below), *calc.gcalcs(0, below), 1e-2);
}

TEST(GibbsReaction, FluidAbsentFromTheMixtureCountsAsActivity1e30) {
  thermo::PhaseTable table;
  thermo::Phase co2;
  co2.name = "CARBON DIOXIDE";
  co2.itype = thermo::phase_type::carbon_dioxide;
  co2.coef = 1.0;
  table.phases = {co2};
  thermo::ActivityAxes axes;
  FakeFluids fluids;
  fluids.terms[1] = {1.5, 0.0, 0.0, 0.0};  // the dispatcher's factor of a species not present
  FakeSolutions solutions;
  GibbsCalculator calc(table, axes, fluids, solutions);
  thermo::State s = at(1000, 500);
  s.nufl[1] = 1.0;
  const double rt = 8.3143 * (500 + 273.15);
  EXPECT_NEAR(calc.dehyd(s), rt * std::log(1.5 * 1000 * 1e-30), 1e-6);
}

TEST(GibbsReaction, ActivityAxisCombinationsStandForTheirFirstSpecies) {
  thermo::PhaseTable table;
  table.phases = {gibbs_test::kyanite(), gibbs_test::forsterite(), gibbs_test::quartz(-1)};
  table.phases[2].ilam[0].reset();
  table.phases[1].act = 0.7;
  thermo::ActivityAxes axes;
  axes.x.count = 2;
  axes.x.phase = {0, 1};
  axes.x.factor = {1, 2};
  FakeFluids fluids;
  FakeSolutions solutions;
  GibbsCalculator calc(table, axes, fluids, solutions);
  const thermo::State s = at(3000, 600);
  const double tk = 600 + 273.15;
  const double g0 = *calc.gcalcs(0, s);
  const double g1 = *calc.gcalcs(1, s);
  const double g2 = *calc.gcalcs(2, s);
  const double axis = g0 + 2.0 * (g1 - 0.7 * 2.302585093 * 8.3143 * tk);

  table.phases[0].coef = 1.0;
  table.phases[2].coef = -1.0;
  EXPECT_NEAR(calc.dehyd1(s), axis - g2, 1e-6);
  // A later species of an axis on its own is summed like any phase.
  table.phases[0].coef = 0.0;
  table.phases[1].coef = 1.0;
  EXPECT_NEAR(calc.dehyd1(s), g1 - g2, 1e-6);
  table.phases[1].coef = 0.0005;  // too small to count
  EXPECT_NEAR(calc.dehyd1(s), -g2, 1e-6);

  // The log a - log a form from the tabulated Gibbs energies of formation.
  table.phases[0].coef = 1.0;
  table.phases[1].coef = 0.0;
  const double formation =
      table.phases[0].data[10] + 2.0 * (table.phases[1].data[10] - 0.7 * 2.302585093 * 8.3143 * tk);
  EXPECT_NEAR(calc.dehyd2(s), formation - table.phases[2].data[10], 1e-6);
}

TEST(GibbsReaction, AxisCombinationKeepsEachRoutinesProduct) {
  // At log a = -0.45 and 1073.15 K, log a·ln 10·R·T (the ΔG routines) and (ln 10·R)·T·log a
  // (the stability test) differ in the last bit: each form must keep its own.
  std::vector<thermo::Phase> phases(2);
  phases[0].act = 0.3;
  phases[1].act = -0.45;
  thermo::AxisSpecies axis;
  axis.count = 2;
  axis.phase = {0, 1};
  axis.factor = {1, 2};
  const double tk = 1073.15;
  const std::array<double, 2> g = {0.0, 0.0};
  const auto gibbs = [&](int, int s) { return g[static_cast<std::size_t>(s)]; };
  const double l = 2.302585093;
  const double r = 8.3143;
  const double lr = 2.302585093 * 8.3143;
  struct Case {
    thermo::gibbs::AxisForm form;
    double expected;
  };
  const Case cases[] = {
      {{.lead_activity = false, .activity_first = true}, 2 * (0.0 - -0.45 * l * r * tk)},
      {{.lead_activity = false, .activity_first = false}, 2 * (0.0 - lr * tk * -0.45)},
      {{.lead_activity = true, .activity_first = true},
       (0.0 + 0.3 * l * r * tk) + 2 * (0.0 - -0.45 * l * r * tk)},
      {{.lead_activity = true, .activity_first = false},
       (0.0 + lr * tk * 0.3) + 2 * (0.0 - lr * tk * -0.45)},
  };
  ASSERT_NE(cases[0].expected, cases[1].expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form.lead_activity << c.form.activity_first);
    EXPECT_EQ(thermo::gibbs::axis_combination(axis, phases, tk, c.form, gibbs), c.expected);
  }
}

}  // namespace
