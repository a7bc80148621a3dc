// The choices of the fluid dispatcher, its mixture cache, the water state it keeps for the
// solutes, and its behaviour at the edges of the diagram.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/fluids/holland_powell.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/water.hpp"

namespace thermo {
namespace {

constexpr double tk_offset = single(273.15F);

State at(double bar, double celsius, double x_co2) {
  State s;
  s.p = bar;
  s.t = celsius;
  s.xfl[0] = 1.0 - x_co2;
  s.xfl[1] = x_co2;
  s.xfl[2] = 0.25;
  return s;
}

class RecordingConsole final : public platform::Console {
 public:
  void write_record(std::string_view record) override { records.emplace_back(record); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  std::vector<std::string> records;
};

TEST(FluidDispatcher, MixingRuleGivesTheActivityFactors) {
  const State s = at(2000, 500, 0.3);
  const double tk = 500 + tk_offset;

  FluidDispatcher ideal(EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::ideal});
  EXPECT_EQ(ideal.chews(1, s, 0).a, 0.7);
  EXPECT_EQ(ideal.chews(2, s, 0).a, 0.3);
  EXPECT_EQ(ideal.chews(3, s, 0).a, 0.25);

  FluidDispatcher hp(EosOpt{WaterEos::haar, Co2Eos::mader_halvik, Mixing::holland_powell});
  const HpMixture expected = mixhp(tk, 2000, 0.3);
  EXPECT_EQ(hp.chews(1, s, 0).a, expected.aw);
  EXPECT_EQ(hp.chews(2, s, 0).a, expected.ac);

  // Water by Haar takes only its activity factor from the Kerrick-Jacobs mixture.
  FluidDispatcher kj(EosOpt{WaterEos::haar, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  const KjMixture mix = mixkj(tk, 2000, 0.3);
  const FluidTerms w = kj.chews(1, s, 0);
  EXPECT_EQ(w.a, mix.aw);
  EXPECT_EQ(w.gw, water_gibbs(2000, tk).g);
  const FluidTerms c = kj.chews(2, s, 0);
  EXPECT_EQ(c.a, mix.ac);
  EXPECT_EQ(c.phi, mix.phi_c);

  // Pure fluids never reach the mixing rule: the factor is 1.
  for (double x : {0.0, 1.0}) {
    SCOPED_TRACE(x);
    const State pure = at(2000, 500, x);
    EXPECT_EQ(kj.chews(1, pure, 0).a, 1.0);
    EXPECT_EQ(kj.chews(2, pure, 0).a, 1.0);
    EXPECT_EQ(kj.chews(2, pure, 0).phi, wckj(tk, 2000, Species::co2).phi);
  }
}

TEST(FluidDispatcher, CacheAnswersOnlyForTheSamePoint) {
  FluidDispatcher fluids(
      EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  FluidDispatcher fresh(
      EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  const State s = at(3000, 600, 0.4);
  fluids.chews(1, s, 0);
  const FluidTerms reused = fluids.chews(2, s, 1);
  const FluidTerms computed = fresh.chews(2, s, 0);
  EXPECT_EQ(reused.phi, computed.phi);
  EXPECT_EQ(reused.a, computed.a);

  State other = s;
  other.xfl[1] = 0.41;
  other.xfl[0] = 0.59;
  EXPECT_NE(fluids.chews(2, other, 1).a, reused.a);
}

TEST(FluidDispatcher, HaarWaterFromTheCacheIsNeverStale) {
  // Water by Haar with a Kerrick-Jacobs mixture: a CO2 call fills the cache at A while the last
  // water state is that of B. Water at A with reuse allowed must be water at A.
  FluidDispatcher fluids(EosOpt{WaterEos::haar, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  FluidDispatcher fresh(EosOpt{WaterEos::haar, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs});
  const State a = at(4000, 650, 0.3);
  const State b = at(1000, 450, 0.3);
  fluids.chews(1, b, 0);
  fluids.chews(2, a, 0);
  const FluidTerms w = fluids.chews(1, a, 1);
  EXPECT_EQ(w.gw, fresh.chews(1, a, 0).gw);
  EXPECT_EQ(w.a, fresh.chews(1, a, 0).a);
}

TEST(FluidDispatcher, WaterStateForSolutes) {
  FluidDispatcher fluids(
      EosOpt{WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs,
             Mixing::kerrick_jacobs});  // water by Kerrick-Jacobs for the fluid itself
  EXPECT_EQ(fluids.water().get(2000, 500 + tk_offset).v_capped,
            water_gibbs(2000, 500 + tk_offset).v);

  // Above 10 kbar: the increment enters G, the density is that of 10 kbar.
  const State high = at(15000, 700, 0.0);
  const double tk = 700 + tk_offset;
  EXPECT_EQ(fluids.water().get(15000, tk).v_capped, whaar(10000, tk).v);
  EXPECT_GT(fluids.water().get(15000, tk).v_capped, 0.0);
  FluidDispatcher haar(EosOpt{WaterEos::haar, Co2Eos::mader_halvik, Mixing::ideal});
  const FluidTerms terms = haar.chews(1, high, 0);
  EXPECT_EQ(terms.v, 0.0);
  EXPECT_EQ(terms.gw, water_gibbs(15000, tk).g);
  EXPECT_NEAR(terms.gw - water_gibbs(10000, tk).g, wdh78(tk, 15000).dg, 1e-6);
  EXPECT_EQ(haar.water().get(15000, tk).v_capped, whaar(10000, tk).v);
}

TEST(FluidDispatcher, ZeroPressureIsEvaluatedAtOneHundredthBar) {
  // The Holland-Powell pure-fluid fits have no finite value this low (see
  // FailuresAreRunTimeErrors).
  const std::vector<EosOpt> choices = {
      {WaterEos::haar, Co2Eos::mader_halvik, Mixing::kerrick_jacobs},
      {WaterEos::kerrick_jacobs, Co2Eos::kerrick_jacobs, Mixing::kerrick_jacobs},
      {WaterEos::haar, Co2Eos::kerrick_jacobs, Mixing::holland_powell},
      {WaterEos::kerrick_jacobs, Co2Eos::mader_halvik, Mixing::ideal}};
  for (const EosOpt& eos : choices) {
    SCOPED_TRACE(testing::Message()
                 << file_code(eos.kh2o) << file_code(eos.kco2) << file_code(eos.kmix));
    for (int k = 1; k <= 5; ++k) {
      FluidDispatcher zero(eos);
      FluidDispatcher floor(eos);
      const FluidTerms t0 = zero.chews(k, at(0.0, 400, 0.5), 0);
      const FluidTerms t1 = floor.chews(k, at(0.01, 400, 0.5), 0);
      EXPECT_EQ(t0.p, 0.01);
      EXPECT_TRUE(std::isfinite(t0.phi) && std::isfinite(t0.a) && std::isfinite(t0.gw));
      EXPECT_EQ(t0.phi, t1.phi);
      EXPECT_EQ(t0.a, t1.a);
      EXPECT_EQ(t0.gw, t1.gw);
    }
  }
}

TEST(FluidDispatcher, SubcriticalCo2WarningIsShownOncePerRun) {
  RecordingConsole screen;
  FluidDispatcher fluids(EosOpt{WaterEos::haar, Co2Eos::mader_halvik, Mixing::ideal}, &screen);
  fluids.chews(2, at(50, 27, 1.0), 0);
  fluids.chews(2, at(60, 30, 1.0), 0);
  fluids.chews(2, at(1000, 500, 1.0), 0);
  ASSERT_EQ(screen.records.size(), 1U);
  EXPECT_EQ(screen.records[0], " subcritical P or T in CO2 routine");

  FluidDispatcher silent(EosOpt{WaterEos::haar, Co2Eos::mader_halvik,
                                Mixing::ideal});  // no sink: nothing to show, the value still comes
  EXPECT_TRUE(std::isfinite(silent.chews(2, at(50, 27, 1.0), 0).phi));
}

TEST(FluidDispatcher, FailuresAreRunTimeErrors) {
  FluidDispatcher fluids(EosOpt{WaterEos::haar, Co2Eos::mader_halvik, Mixing::kerrick_jacobs});
  EXPECT_THROW(fluids.chews(0, at(1000, 500, 0.5), 0), platform::RunTimeError);
  EXPECT_THROW(fluids.chews(max_fluids + 1, at(1000, 500, 0.5), 0), platform::RunTimeError);
  // The Holland-Powell fit for R T ln f overflows at low pressure: an error naming the routine
  // and the point, never an infinite coefficient.
  FluidDispatcher hp(
      EosOpt{WaterEos::holland_powell, Co2Eos::holland_powell, Mixing::holland_powell});
  try {
    hp.chews(1, at(10, 400, 0.5), 0);
    ADD_FAILURE() << "an infinite fugacity coefficient came back";
  } catch (const platform::RunTimeError& error) {
    EXPECT_EQ(error.routines().front(), "HOPO");
    ASSERT_FALSE(error.details().empty());
    EXPECT_NE(error.details().front().find("P = 10 bar"), std::string::npos);
  }
}

}  // namespace
}  // namespace thermo
