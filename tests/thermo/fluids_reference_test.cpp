// Published single values of the fluid equations of state, reached through the dispatcher as a
// run reaches them.

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/fluids/co2_mader_halvik.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/fluids/water.hpp"

namespace thermo {
namespace {

State at(double bar, double celsius, double x_co2 = 0.0) {
  State s;
  s.p = bar;
  s.t = celsius;
  s.xfl[0] = 1.0 - x_co2;
  s.xfl[1] = x_co2;
  return s;
}

struct WaterRow {
  double bar, celsius, g, v;
};
struct SaturationRow {
  double celsius, bar;
};
struct FugacityRow {
  double bar, celsius;
  double h2o_kj, h2o_hp, co2_mh, co2_kj, co2_hp;
};
struct ActivityRow {
  double bar, celsius, x, a_co2, a_h2o;
};

TEST(FluidReference, PublishedSingleValues) {
  // Water by Haar with the two reference constants: G to 0.5 J/mol, V to 0.1 %.
  const WaterRow water[] = {
      {1, 25, -306675.0, 18.068},     {500, 100, -311652.0, 18.378},
      {1000, 300, -331267.9, 21.883}, {100, 400, -349893.1, 475.83},
      {500, 400, -345117.7, 31.169},  {2000, 500, -354580.2, 26.061},
      {5000, 700, -375622.9, 23.832}, {10000, 600, -351374.4, 18.254},
  };
  FluidDispatcher haar(EosOpt{WaterEos::haar, Co2Eos::mader_halvik, Mixing::ideal});
  for (const WaterRow& r : water) {
    SCOPED_TRACE(testing::Message() << "water at " << r.bar << " bar, " << r.celsius << " C");
    const FluidTerms w = haar.chews(1, at(r.bar, r.celsius), 0);
    EXPECT_NEAR(w.gw, r.g, 0.5);
    EXPECT_NEAR(w.v, r.v, 1e-3 * r.v);
  }

  // Saturation pressure of water, to the digits given.
  const SaturationRow saturation[] = {{100, 1.013}, {200, 15.536}, {300, 85.832}};
  for (const SaturationRow& r : saturation) {
    SCOPED_TRACE(testing::Message() << "saturation at " << r.celsius << " C");
    EXPECT_NEAR(psat2(r.celsius + 273.15), r.bar, 1e-3 * r.bar);
    EXPECT_NEAR(psat1(r.celsius), r.bar, 1e-3 * r.bar);
  }

  // Fugacity coefficients of the pure fluids, to 0.1 %: each model in turn, with ideal mixing
  // so that the pure-fluid routines answer.
  const FugacityRow fugacity[] = {
      {1000, 500, 0.4534, 0.4309, 1.2392, 1.2530, 1.1911},
      {2000, 600, 0.5260, 0.5235, 1.7550, 1.8591, 1.7984},
      {5000, 600, 0.5984, 0.6054, 5.5141, 6.1327, 6.0166},
      {10000, 800, 1.6440, 1.5968, 20.536, 26.096, 25.192},
  };
  FluidDispatcher kj(EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::ideal});
  FluidDispatcher hp(EosOpt{WaterEos::holland_powell, Co2Eos::holland_powell, Mixing::ideal});
  FluidDispatcher mh(EosOpt{WaterEos::kerrick_jacobs, Co2Eos::mader_halvik, Mixing::ideal});
  for (const FugacityRow& r : fugacity) {
    SCOPED_TRACE(testing::Message() << "fugacity at " << r.bar << " bar, " << r.celsius << " C");
    const State s = at(r.bar, r.celsius, 0.5);
    EXPECT_NEAR(kj.chews(1, s, 0).phi, r.h2o_kj, 1e-3 * r.h2o_kj);
    EXPECT_NEAR(hp.chews(1, s, 0).phi, r.h2o_hp, 1e-3 * r.h2o_hp);
    EXPECT_NEAR(mh.chews(2, s, 0).phi, r.co2_mh, 1e-3 * r.co2_mh);
    EXPECT_NEAR(kj.chews(2, s, 0).phi, r.co2_kj, 1e-3 * r.co2_kj);
    EXPECT_NEAR(hp.chews(2, s, 0).phi, r.co2_hp, 1e-3 * r.co2_hp);
    EXPECT_EQ(kj.chews(2, s, 0).a, 0.5);
  }

  // Activities in the Kerrick-Jacobs mixture, to 0.1 %.
  const ActivityRow activity[] = {{2000, 500, 0.3, 0.4073, 0.8018},
                                  {5000, 600, 0.7, 0.7242, 0.4410}};
  FluidDispatcher mixture(
      EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  for (const ActivityRow& r : activity) {
    SCOPED_TRACE(testing::Message() << "mixture at " << r.bar << " bar, " << r.celsius << " C");
    const State s = at(r.bar, r.celsius, r.x);
    EXPECT_NEAR(mixture.chews(1, s, 0).a, r.a_h2o, 1e-3 * r.a_h2o);
    EXPECT_NEAR(mixture.chews(2, s, 0).a, r.a_co2, 1e-3 * r.a_co2);
  }

  // CO2 by Mader and Halvik at 1000 K.
  const Co2State high = maha90(10000, 1000);
  EXPECT_NEAR(high.v, 35.96, 0.01);
  EXPECT_NEAR(high.phi, 25.0, 0.05);
  const Co2State mid = maha90(1000, 1000);
  EXPECT_NEAR(mid.v, 105.8, 0.05);
  EXPECT_NEAR(mid.phi, 1.257, 0.001);
  EXPECT_NEAR(maha90(1, 1000).phi, 1.0, 1e-7);
  EXPECT_FALSE(mid.subcritical);
  EXPECT_FALSE(mid.bisection_limit);
}

}  // namespace
}  // namespace thermo
