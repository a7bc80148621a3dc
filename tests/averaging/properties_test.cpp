// The entropy and volume that weight the crossings, against the derivatives of koy's Gibbs
// energy of the same phases.

#include <gtest/gtest.h>

#include <cmath>

#include "averaging/properties.hpp"
#include "averaging_fixtures.hpp"
#include "platform/text_file.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/lambda.hpp"
#include "thermo/gibbs_fixtures.hpp"

namespace {

/// The sample data bank as the averaging program reads it.
thermo::PhaseTable sample_bank() {
  auto file = platform::TextInput::open(std::string(KOY_EXAMPLES_DIR) + "/minerals.dat", 3);
  if (!file) throw std::runtime_error("no sample data bank");
  const auto options = thermo::bank::BankOptions::averaging();
  auto elements = thermo::bank::pread1(*file, options);
  thermo::PhaseTable table;
  averaging_test::ScriptConsole console;
  thermo::bank::BodyChoices choices;
  choices.remove_flagged = false;
  thermo::bank::pread2(*file, nullptr, choices, console, elements, table, options);
  return table;
}

TEST(SampleBank, EveryMineralAndGasWithItsFourthField) {
  const auto table = sample_bank();
  EXPECT_EQ(table.nph(), 77);
  const auto ky = std::find_if(table.phases.begin(), table.phases.end(),
                               [](const thermo::Phase& p) { return p.name == "KYANITE"; });
  ASSERT_NE(ky, table.phases.end());
  EXPECT_EQ(ky->hcode, "HP");
  EXPECT_EQ(ky->abbr, "Ky");
}

TEST(EntropyVolume, AgreeWithTheDerivativesOfTheGibbsEnergyForEveryMineral) {
  const auto table = sample_bank();
  thermo::ActivityAxes axes;
  gibbs_test::FakeFluids fluids;
  gibbs_test::FakeSolutions solutions;
  thermo::gibbs::GibbsCalculator calc(table, axes, fluids, solutions);
  const auto g = [&](int i, double bar, double celsius) {
    thermo::State s;
    s.p = bar;
    s.t = celsius;
    return calc.gcalc(i, s);
  };
  struct Point {
    double bar, celsius;
  };
  const std::vector<Point> points{{1, 25}, {2000, 400}, {7000, 650}, {12000, 900}};
  const double ht = 0.01;  // K
  const double hp = 1.0;   // bar
  int checked = 0;
  for (int i = 0; i < table.nph(); ++i) {
    const thermo::Phase& phase = table.phases[static_cast<std::size_t>(i)];
    if (phase.itype != thermo::phase_type::mineral) continue;
    for (const auto& at : points) {
      // Below the transition's lower temperature (Tref - Δ, 202 C for quartz) the averaging
      // takes no lambda term at all, while koy's Gibbs energy keeps one.
      if (thermo::gibbs::has_lambda(phase) && at.celsius < 202.0) continue;
      const auto sv = averaging::gcalc(table, i, at.bar, at.celsius);
      const double s = -(g(i, at.bar, at.celsius + ht) - g(i, at.bar, at.celsius - ht)) / (2 * ht);
      // The volume leaves out what a lambda transition adds to the Gibbs energy.
      const auto without_lambda = [&](double bar) {
        double gl = 0.0;
        if (thermo::gibbs::has_lambda(phase)) {
          gl = thermo::gibbs::lambda_gibbs(phase, table.lamtab, bar,
                                           thermo::kelvin_single(at.celsius));
        }
        return g(i, bar, at.celsius) - gl;
      };
      const double v = (without_lambda(at.bar + hp) - without_lambda(at.bar - hp)) / (2 * hp);
      // The lambda entropy is a forward difference over 0.001 K: near its peak it differs a
      // little more from the central difference taken here.
      const double s_tol = thermo::gibbs::has_lambda(phase) ? 0.05 : 2e-3;
      EXPECT_NEAR(sv.s, s, s_tol) << phase.name << " at " << at.bar << " bar, " << at.celsius
                                  << " C";
      EXPECT_NEAR(sv.v, v, 1e-6 + 1e-7 * std::abs(v)) << phase.name << " at " << at.bar;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 72 * 4 - 1);
}

TEST(EntropyVolume, ReactionSumsAndFluids) {
  thermo::PhaseTable table;
  table.phases = {averaging_test::simple_mineral("AA", "Aa", 10, 1),
                  averaging_test::simple_mineral("BB", "Bb", 11, 2)};
  thermo::Phase co2;
  co2.name = "CARBON DIOXIDE";
  co2.itype = thermo::phase_type::carbon_dioxide;
  co2.vol[0] = 99.0;  // a fluid takes no volume-row term
  table.phases.push_back(co2);
  const std::vector<averaging::RxPhase> none;
  const auto empty = averaging::sreact(table, none, 5000, 600);
  EXPECT_EQ(empty.ds, 0.0);
  EXPECT_EQ(empty.dv, 0.0);
  const std::vector<averaging::RxPhase> rx{{0, 2.0}, {1, -3.0}};
  const auto sum = averaging::sreact(table, rx, 5000, 600);
  EXPECT_DOUBLE_EQ(sum.ds, 2 * 10 - 3 * 11);
  EXPECT_DOUBLE_EQ(sum.dv, 2 * 1 - 3 * 2);

  // CO2 by Kerrick and Jacobs: S = -R ln(phi P), V = v / 10; no entropy term at
  // 0.01 bar (held in single precision) or less.
  const auto fluid = averaging::gcalc(table, 2, 5000, 600);
  const auto kj = thermo::wckj(thermo::kelvin_single(600), 5000, thermo::Species::co2,
                               thermo::LnPhiLimit::unlimited);
  EXPECT_NEAR(fluid.s, -8.3143 * std::log(kj.phi * 5000), 1e-9);
  EXPECT_NEAR(fluid.v, kj.v / 10, 1e-12);
  const auto low = averaging::gcalc(table, 2, 0.005, 600);
  EXPECT_EQ(low.s, 0.0);
  EXPECT_GT(low.v, 0.0);
}

}  // namespace
