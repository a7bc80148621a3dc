// Gibbs energies of single phases.

#include <gtest/gtest.h>

#include <cmath>

#include "gibbs_fixtures.hpp"
#include "platform/errors.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/aqueous.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/composition_dependent.hpp"

namespace {

using gibbs_test::FakeFluids;
using gibbs_test::FakeSolutions;
using thermo::gibbs::GibbsCalculator;

// The calculator works on the bench's own table and fakes, so a test can change them after
// calculator() and the next call sees it. The bench must therefore outlive the calculator.
struct Bench {
  thermo::PhaseTable table;
  thermo::ActivityAxes axes;
  FakeFluids fluids;
  FakeSolutions solutions;
  GibbsCalculator calculator() { return GibbsCalculator(table, axes, fluids, solutions); }
};

thermo::State at(double bar, double celsius) {
  thermo::State s;
  s.p = bar;
  s.t = celsius;
  return s;
}

TEST(GibbsPhase, MineralsReproduceTheSampleBank) {
  Bench bench;
  bench.table.phases = {gibbs_test::kyanite(), gibbs_test::forsterite(), gibbs_test::muscovite(),
                        gibbs_test::quartz(0)};
  bench.table.lamtab = {gibbs_test::quartz_transition()};
  auto calc = bench.calculator();
  struct Case {
    int phase;
    double bar, celsius, expected;
  };
  // The first number is the index in table.phases. The two quartz points lie on either side of the
  // transition, which at 2000 bar is at 848 + 0.023743 × 1999 = 895.5 K, about 622 °C.
  const Case cases[] = {
      {0, 5000, 600, -2699453.6}, {1, 10000, 900, -2345940.4}, {2, 3000, 650, -6371305.8},
      {3, 2000, 400, -943233.8},  {3, 2000, 800, -985421.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(bench.table.phases[c.phase].name + " at " + std::to_string(c.celsius));
    EXPECT_NEAR(*calc.gcalcs(c.phase, at(c.bar, c.celsius)), c.expected, 0.5);
  }
}

TEST(GibbsPhase, TypeCodesWithoutAGibbsEnergyLeaveTheCallersValue) {
  Bench bench;
  // These phases carry kyanite's full data, so the empty result can come only from the type code.
  for (int itype : {-1, -4, -7}) {
    thermo::Phase p = gibbs_test::kyanite();
    p.itype = itype;
    bench.table.phases.push_back(p);
  }
  thermo::Phase zeros;
  zeros.name = "NOTHING";
  bench.table.phases.push_back(zeros);
  auto calc = bench.calculator();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(calc.gcalcs(i, at(1000, 500)).has_value());
  for (const auto& [bar, celsius] : {std::pair{1.0, 25.0}, {7000.0, 900.0}}) {
    // A phase whose data are all zero has an energy of zero, which is a value and not the empty
    // result of the type codes above.
    EXPECT_EQ(*calc.gcalcs(3, at(bar, celsius)), 0.0);
  }
}

TEST(GibbsPhase, GasTermsFollowTheWaterRoutine) {
  Bench bench;
  thermo::Phase water;
  water.name = "WATER";
  water.itype = thermo::phase_type::water;
  thermo::Phase co2 = water;
  co2.name = "CARBON DIOXIDE";
  co2.itype = thermo::phase_type::carbon_dioxide;
  bench.table.phases = {water, co2};
  bench.fluids.terms[0] = {0.5, 20.0, -340000.0, 0.8};
  bench.fluids.terms[1] = {2.0, 30.0, 0.0, 0.3};
  auto calc = bench.calculator();
  thermo::State s = at(2000, 500);
  s.xfl[0] = 0.7;
  s.xfl[1] = 1e-11;  // not in the fluid
  const double rt = 8.3143 * thermo::kelvin_single(500);

  bench.fluids.kh2o_code = thermo::WaterEos::haar;
  EXPECT_NEAR(*calc.gcalcs(0, s), rt * std::log(0.8) - 340000.0, 1e-6);
  bench.fluids.kh2o_code = thermo::WaterEos::kerrick_jacobs;
  // Under this code the energy is R T ln(0.5 × 2000 × 0.8) = R T ln 800, with the pressure inside
  // the logarithm. Under haar the logarithm holds only 0.8, and the third value, −340000, is
  // added.
  EXPECT_NEAR(*calc.gcalcs(0, s), rt * std::log(0.5 * 2000 * 0.8), 1e-6);
  const int calls = bench.fluids.chews_calls;
  // A mole fraction of 1e-11 counts as absent and gives a fixed 1.0e6. The unchanged call count
  // shows that the fluid routine is not even asked.
  EXPECT_EQ(*calc.gcalcs(1, s), 1.0e6);
  EXPECT_EQ(bench.fluids.chews_calls, calls);
}

TEST(GibbsPhase, ElectronIsHalfOfHydrogenGas) {
  Bench bench;
  thermo::Phase electron;
  electron.name = "e-";
  electron.itype = thermo::phase_type::aqueous_tanger;
  electron.data[0] = -1000.0;
  electron.data[1] = 130.0;
  electron.data[2] = 29.0;
  thermo::Phase hydrogen = electron;
  hydrogen.name = "HYDROGEN GAS";
  hydrogen.itype = thermo::phase_type::hydrogen;
  // Both phases share the same data, so one half is the only factor left between them. Although
  // the electron has an aqueous type code, it follows the hydrogen path.
  bench.table.phases = {electron, hydrogen};
  bench.fluids.terms[3] = {1.3, 0.0, 0.0, 1.0};
  auto calc = bench.calculator();
  thermo::State s = at(1000, 300);
  s.xfl[3] = 1.0;
  const double hydrogen_g = *calc.gcalcs(1, s);
  s.xfl[3] = 0.0;  // the electron takes hydrogen at unit mole fraction whatever the fluid
  EXPECT_NEAR(*calc.gcalcs(0, s), 0.5 * hydrogen_g, 1e-9);
}

TEST(GibbsPhase, DielectricConstantOfWaterAtRoomConditions) {
  EXPECT_NEAR(thermo::gibbs::dielec(25.0, thermo::gibbs::water_density(18.068)), 78.47, 0.01);
}

TEST(GibbsPhase, AqueousSpeciesTakeTheWaterOfTheirOwnPoint) {
  Bench bench;
  bench.table.phases = {gibbs_test::tanger_species(
      "K+", {-282462., -171176.8, 105.7215, 0.}, {30.9616, -74935.44, 228., 0.1927, 2600.},
      {1.489086, -61630320., 2274.004, -1.1347008E+10})};
  auto calc = bench.calculator();
  const double g1 = *calc.gcalcs(0, at(1000, 250));
  const double g2 = *calc.gcalcs(0, at(3000, 250));
  EXPECT_NE(g1, g2);
  EXPECT_EQ(*calc.gcalcs(0, at(1000, 250)), g1);
  // Each new point asks for water again; a repeated one does not.
  EXPECT_EQ(bench.fluids.haar_pressures, (std::vector<double>{1000, 3000, 1000}));
  // Only the last point is remembered: going back to 1000 bar after 3000 asked for water again,
  // while this call repeats the point just used and leaves the count at 3.
  const double again = *calc.gcalcs(0, at(1000, 250));
  EXPECT_EQ(again, g1);
  EXPECT_EQ(bench.fluids.haar_pressures.size(), 3U);
}

TEST(GibbsPhase, TangerSpeciesTakeTheirActivity) {
  Bench bench;
  bench.table.phases = {gibbs_test::tanger_species("SIO2_AQ", {-833411., -823437.1, 78.44598, 0.},
                                                   {121.7544, -2142208., 228., 0.1291, 2600.},
                                                   {0.79496, 71128000., 8368., -1.12968E+10})};
  auto calc = bench.calculator();
  const double unit = *calc.gcalcs(0, at(1000, 250));
  // act is a base-10 logarithm. At 523.15 K a value of −2 shifts the energy by −2 × ln 10 × R T,
  // about −20031.
  bench.table.phases[0].act = -2.0;
  const double tk = thermo::kelvin_single(250);
  EXPECT_NEAR(*calc.gcalcs(0, at(1000, 250)) - unit, -2.0 * std::log(10.0) * 8.3143 * tk, 1e-6);
}

TEST(GibbsPhase, NotANumberIsARunTimeErrorWithThePoint) {
  Bench bench;
  thermo::Phase water;
  water.name = "WATER";
  water.itype = thermo::phase_type::water;
  bench.table.phases = {water};
  bench.fluids.terms[0] = {std::nan(""), 0.0, 0.0, 1.0};
  auto calc = bench.calculator();
  thermo::State s = at(1234, 567);
  s.xfl[0] = 1.0;
  try {
    (void)calc.gcalcs(0, s);
    FAIL() << "no error";
  } catch (const platform::RunTimeError& e) {
    // The first detail must name the pressure and the Celsius temperature of the call. ASSERT
    // stops the test before details()[0] is read from an empty list.
    ASSERT_FALSE(e.details().empty());
    EXPECT_NE(e.details()[0].find("1234"), std::string::npos);
    EXPECT_NE(e.details()[0].find("567"), std::string::npos);
  }
}

TEST(GibbsPhase, SolutionTermsNeedAModel) {
  Bench bench;
  thermo::Phase garnet = gibbs_test::kyanite();
  garnet.isoln = 1;
  bench.table.phases = {garnet};
  auto calc = bench.calculator();
  const double pure = *calc.gcalcs(0, at(5000, 600));
  // isoln alone brings in no solution terms: until iss, iend and irecip are set, the solution
  // source is not called. After that the difference is −1000 + 50 = −950, from the fake's fixed
  // values.
  EXPECT_EQ(bench.solutions.calls, 0);
  bench.table.phases[0].iss = 0;
  bench.table.phases[0].iend = 1;
  bench.table.phases[0].irecip = 0;
  EXPECT_NEAR(*calc.gcalcs(0, at(5000, 600)) - pure,
              bench.solutions.rtlna + bench.solutions.correction, 1e-6);
}

TEST(GibbsPhase, SpecialPhasesAreFoundInATableFilledLater) {
  Bench bench;
  auto calc = bench.calculator();  // before the table is read
  thermo::Phase calcite;
  calcite.name = "Ccss";
  bench.table.phases = {gibbs_test::kyanite(), calcite};
  const double tk = thermo::kelvin_single(700);
  // The phase has no data of its own, so its whole energy is the calcite term, about −740.4 at
  // 973.15 K.
  EXPECT_NEAR(*calc.gcalcs(1, at(4000, 700)), thermo::gibbs::calcite_term(tk), 1e-9);
}

}  // namespace
