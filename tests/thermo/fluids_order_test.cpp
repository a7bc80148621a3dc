// The fluid terms at a point do not depend on the points asked for before it: one dispatcher
// that has served other points gives the same bits as a new one, for every choice of routines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "thermo/constants.hpp"
#include "thermo/fluids/dispatcher.hpp"

namespace thermo {
namespace {

State at(double bar, double celsius, double x_co2) {
  State s;
  s.p = bar;
  s.t = celsius;
  s.xfl[0] = 1.0 - x_co2;
  s.xfl[1] = x_co2;
  s.xfl[2] = 0.1;
  return s;
}

/// The Gibbs energy terms a caller forms from the answers, J/mol: water, CO2 and oxygen, asked
/// for as a reaction asks (water first, then the others with the mixture cache allowed).
std::vector<double> terms(FluidDispatcher& fluids, const State& s) {
  const double rt = 8.3143 * (s.t + single(273.15F));
  std::vector<double> out;
  int computed = 0;
  for (int k : {1, 2, 3}) {
    const FluidTerms f = fluids.chews(k, s, computed++);
    out.push_back(k == 1 && fluids.eos().kh2o == WaterEos::haar ? rt * std::log(f.a) + f.gw
                                                                : rt * std::log(f.phi * f.p * f.a));
  }
  out.push_back(fluids.water().get(s.p, s.t + thermo::kelvin_offset_single).v_capped);  // solutes
  return out;
}

TEST(FluidOrder, AnswersDoNotDependOnEarlierPoints) {
  // Liquid-like and vapour-like water, the subcritical CO2 corner, pure and mixed fluids, a
  // point above 10 kbar, and points that share a pressure, a temperature or a fraction.
  const std::vector<State> points = {at(2000, 500, 0.3),  at(2000, 500, 0.7), at(2000, 650, 0.3),
                                     at(50, 40, 0.5),     at(100, 400, 0.0),  at(5000, 600, 1.0),
                                     at(12000, 800, 0.5), at(30, 300, 0.2),   at(2000, 500, 0.3),
                                     at(7000, 350, 0.9),  at(500, 1100, 0.4), at(5000, 600, 0.7)};
  for (int kh2o = 1; kh2o <= 3; ++kh2o) {
    for (int kco2 = 1; kco2 <= 3; ++kco2) {
      for (int kmix = 1; kmix <= 3; ++kmix) {
        const EosOpt eos{eos_from_file_code<WaterEos>(kh2o), eos_from_file_code<Co2Eos>(kco2),
                         eos_from_file_code<Mixing>(kmix)};
        const std::string which = "routines " + std::to_string(kh2o) + std::to_string(kco2) +
                                  std::to_string(kmix) + ", point ";
        std::vector<std::vector<double>> alone;
        for (const State& s : points) {
          FluidDispatcher fresh(eos);
          alone.push_back(terms(fresh, s));
        }
        FluidDispatcher shared(eos);
        // Forwards, then backwards, so that every point follows different ones.
        for (int pass = 0; pass < 2; ++pass) {
          for (std::size_t n = 0; n < points.size(); ++n) {
            const std::size_t i = pass == 0 ? n : points.size() - 1 - n;
            EXPECT_EQ(terms(shared, points[i]), alone[i]) << which << i << ", pass " << pass;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace thermo
