// Special phases, transitions, order-disorder and albite.

#include <gtest/gtest.h>

#include <cmath>

#include "gibbs_fixtures.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/albite.hpp"
#include "thermo/gibbs/composition_dependent.hpp"
#include "thermo/gibbs/disorder.hpp"
#include "thermo/gibbs/lambda.hpp"

namespace {

using namespace thermo::gibbs;
using thermo::single;

thermo::Phase named(std::string name, double coef, int itype = thermo::phase_type::mineral) {
  thermo::Phase p;
  p.name = std::move(name);
  p.coef = coef;
  p.itype = itype;
  return p;
}

// exp(term / 2RT) turns the two terms back into 1 − X and X. They add up to 1 only if both calls
// solve for the same X at a given pressure, temperature and water energy.
TEST(GibbsSpecial, CordieriteEndMembersShareOneHydrationFraction) {
  for (const auto& [bar, kelvin, water] : {std::tuple{2000.0, 900.0, -360000.0},
                                           {6000.0, 1000.0, -370000.0},
                                           {500.0, 700.0, -350000.0}}) {
    const double dry = cordierite_term(false, bar, kelvin, water);
    const double wet = cordierite_term(true, bar, kelvin, water);
    const double rt2 = 2.0 * single(8.3143F) * kelvin;
    // 2 R T ln(1 − X) and 2 R T ln X
    EXPECT_NEAR(std::exp(dry / rt2) + std::exp(wet / rt2), 1.0, 1e-12);
  }
}

TEST(GibbsSpecial, CalciteTermIgnoresPressure) {
  EXPECT_NEAR(calcite_term(900.0), single(8.3143F) * (single(157.45F) - 900.0 * single(0.2533F)),
              1e-9);
}

TEST(GibbsSpecial, AluminousEnstatiteNeedsItsBufferAssemblage) {
  const auto term = [](std::vector<thermo::Phase> phases) {
    thermo::PhaseTable table;
    table.phases = std::move(phases);
    const auto roles = phase_roles(table);
    return alenstatite_term(20000.0, 1200.0, table, roles);
  };
  const double garnet = term({named("aEn", 1), named("Py", 1)});
  const double spinel = term({named("aEn", 1), named("Sp", -1), named("FORSTERITE", 2)});
  EXPECT_NE(garnet, 0.0);
  EXPECT_NE(spinel, 0.0);
  EXPECT_NE(garnet, spinel);
  EXPECT_EQ(term({named("aEn", 1), named("Sp", 1)}), 0.0);
  EXPECT_EQ(term({named("aEn", 1), named("Py", 0.005), named("Sp", 1)}), 0.0);  // Py not in it
  EXPECT_EQ(term({named("aEn", 1), named("Py", 1, thermo::phase_type::oxygen)}), 0.0);
  // With both assemblages complete the garnet one wins, to the last bit. The long name PYROPE
  // works like Py, and the result does not depend on aEn being in the table.
  EXPECT_EQ(term({named("Sp", 1), named("Fo", 1), named("PYROPE", 1)}), garnet);
}

TEST(GibbsSpecial, PyrrhotiteVacanciesBalanceTheSulfurGas) {
  const double bar = 1000.0;
  const double tk = 800.0;
  const VacancyFraction found = pyrrhotite_vacancies(bar, tk, -5.0);
  ASSERT_TRUE(found.found);
  EXPECT_GT(found.y, 1e-4);
  EXPECT_LT(found.y, 1.0);

  thermo::PhaseTable table;
  table.phases = {named("Po", 1), named("S2", -0.5, thermo::phase_type::sulfur)};
  // act carries the log fugacity of the gas. It must equal the −5.0 given to pyrrhotite_vacancies
  // above, or the terms would belong to another y.
  table.phases[1].act = -5.0;
  auto roles = phase_roles(table);
  const double w = single(-185151.0F) - single(26.273F) * tk;
  const double r = single(8.3143F);
  // The flag picks the side of the mixture: false gives R T ln(1 − y) + y² W, true swaps y and 1 −
  // y. At 800 K, W is −185151 − 21018.4 = −206169.4.
  EXPECT_NEAR(pyrrhotite_term(false, bar, tk, table, roles),
              r * tk * std::log(1.0 - found.y) + found.y * found.y * w, 1e-9);
  EXPECT_NEAR(pyrrhotite_term(true, bar, tk, table, roles),
              r * tk * std::log(found.y) + (1.0 - found.y) * (1.0 - found.y) * w, 1e-9);

  // Without sulfur gas in the reaction, and where no vacancy fraction balances it: no term.
  table.phases[1].coef = 0.0;
  // The roles are not derived again, so the zero shows that the term reads the coefficient from
  // the table at each call.
  EXPECT_EQ(pyrrhotite_term(false, bar, tk, table, roles), 0.0);
  // Puts the gas back, so that the zeros in the loop come from the failed search and not from a
  // missing gas.
  table.phases[1].coef = -0.5;
  for (double log_fs2 : {50.0, -80.0}) {
    EXPECT_FALSE(pyrrhotite_vacancies(bar, tk, log_fs2).found);
    table.phases[1].act = log_fs2;
    EXPECT_EQ(pyrrhotite_term(false, bar, tk, table, roles), 0.0);
  }
}

TEST(GibbsSpecial, NamesAreRecognisedBlankPadded) {
  EXPECT_EQ(phase_roles("Cd").special, SpecialLabel::cordierite);
  EXPECT_EQ(phase_roles("HYD-CORDIERITE").special, SpecialLabel::hydrous_cordierite);
  EXPECT_EQ(phase_roles("Po").special, SpecialLabel::pyrrhotite);
  EXPECT_EQ(phase_roles("Cdx").special, SpecialLabel::none);
  EXPECT_TRUE(phase_roles("Qz").quartz);
  EXPECT_FALSE(phase_roles("QUARTZITE").quartz);
  EXPECT_TRUE(phase_roles("SULFUR GAS").sulfur_gas);
  EXPECT_TRUE(phase_roles("S2 GAS").sulfur_gas);
  EXPECT_FALSE(phase_roles("Pyx").pyrope);
  EXPECT_EQ(special_label("HYD-CORDIERITE"), SpecialLabel::hydrous_cordierite);
  EXPECT_EQ(special_label("VACANCYS"), SpecialLabel::vacancy);
}

TEST(GibbsSpecial, LambdaIsContinuousAtItsTransition) {
  const thermo::LambdaRow row = gibbs_test::quartz_transition();
  for (double bar : {1.0, 3000.0}) {
    // The row's 848 K rises by 0.023743 K per bar above 1 bar: at 3000 bar the shift is 71.2 K,
    // which gives about 919.2 K.
    const double t_lambda = 848.0 + 0.023743 * (bar - 1.0);
    const double below = lambda_transition(row, bar, t_lambda - 1e-6);
    const double above = lambda_transition(row, bar, t_lambda + 1e-6);
    EXPECT_NEAR(below, above, 1e-3);
  }
  // Quorvex's rule: nothing below the shifted reference temperature.
  EXPECT_EQ(lambda_transition(row, 1.0, 300.0, {.nothing_below_reference = true}), 0.0);
  // At 1 bar nothing is shifted, so the reference is the row's 373 K: 300 K lies below it and 500
  // K above.
  EXPECT_NE(lambda_transition(row, 1.0, 500.0, {.nothing_below_reference = true}), 0.0);
}

TEST(GibbsSpecial, DisorderHoldsItsIntegralsOutsideItsRange) {
  const thermo::DisorderRow row{20.0, 300.0, -1e5, 0.0, 2000.0, 0.01, 1e-6, 600.0, 1200.0, 0.0};
  EXPECT_EQ(disord(row, 1000.0, 599.0), 0.0);
  // Above Tmax only −T S keeps growing: G is linear in T.
  const double g1 = disord(row, 1.0, 1300.0);
  const double g2 = disord(row, 1.0, 1400.0);
  const double g3 = disord(row, 1.0, 1500.0);
  EXPECT_NEAR(g1 + g3, 2.0 * g2, 1e-6);
  // With H and S frozen at 1200 K, G = H − T S falls by S for each kelvin, so 100 K accounts for
  // 100 S.
  EXPECT_NEAR(g1 - g2, 100.0 * disorder_integrals(row, 1200.0).s, 1e-6);
}

TEST(GibbsSpecial, AlbiteOrdersBelowItsCriticalRange) {
  const AlbiteOrdering high = albite(1000.0, 1290.0);
  EXPECT_EQ(high.g, 0.0);
  EXPECT_EQ(high.s, 0.0);
  EXPECT_EQ(high.v, 0.0);
  const AlbiteOrdering low = albite(1000.0, 700.0);
  EXPECT_GT(low.q, 0.5);
  EXPECT_GE(low.q, 0.0001);
  EXPECT_LT(low.g, 0.0);  // ordering lowers the Gibbs energy
  // A row whose first two coefficients vanish is albite.
  thermo::DisorderRow row{};
  row[7] = 2000.0;  // a range that the row's own formula would not reach
  // Slot 7 is the lower temperature limit. At 700 K a limit of 2000 K would give zero by the row's
  // formula, so equality with low.g shows that the albite case is decided before the range.
  EXPECT_EQ(disord(row, 1000.0, 700.0), low.g);
}

}  // namespace
