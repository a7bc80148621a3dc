// Thermodynamic identities that every fluid model must obey: the volume is dG/dP, and the
// activities of a binary mixture obey Gibbs-Duhem.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "thermo/constants.hpp"
#include "thermo/fluids/co2_mader_halvik.hpp"
#include "thermo/fluids/holland_powell.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/redlich_kwong.hpp"
#include "thermo/fluids/water.hpp"

namespace thermo {
namespace {

struct GibbsAndVolume {
  double g;  ///< J/mol, up to a constant of temperature
  double v;  ///< cm3/mol
};

struct VolumeModel {
  std::string name;
  std::function<GibbsAndVolume(double bar, double kelvin)> eval;
  std::vector<std::pair<double, double>> points;  ///< bar, K
  double rel_tol;
};

/// G = R T ln(phi P) with the equation's own gas constant (cm3 bar/(mol K)).
GibbsAndVolume from_phi(double r_cm3bar, double kelvin, double bar, double phi, double v) {
  return {r_cm3bar / 10.0 * kelvin * std::log(phi * bar), v};
}

/// Only where the cubic has one real root does the gas have a volume.
GibbsAndVolume redlich_kwong(double bar, double kelvin, int k) {
  const RkGas g = wjlt(kelvin, bar, k);
  EXPECT_TRUE(g.v.has_value());
  return from_phi(single(83.12F), kelvin, bar, g.phi, g.v.value_or(0.0));
}

TEST(FluidConsistency, VolumeIsPressureDerivativeOfGibbsEnergy) {
  const std::vector<VolumeModel> models = {
      {"Haar water",
       [](double p, double t) {
         const WaterGibbs w = water_gibbs(p, t);
         return GibbsAndVolume{w.g, w.v};
       },
       {{1, 298.15}, {500, 373.15}, {100, 673.15}, {500, 673.15}, {2000, 773.15}, {9000, 1000}},
       5e-4},
      {"Kerrick-Jacobs H2O",
       [](double p, double t) {
         const PureFluid f = wckj(t, p, Species::h2o);
         return from_phi(83.14, t, p, f.phi, f.v);
       },
       {{1000, 773.15}, {2000, 873.15}, {5000, 873.15}, {300, 1073.15}},
       5e-4},
      {"Kerrick-Jacobs CO2",
       [](double p, double t) {
         const PureFluid f = wckj(t, p, Species::co2);
         return from_phi(83.14, t, p, f.phi, f.v);
       },
       {{1000, 773.15}, {5000, 873.15}, {10000, 1073.15}, {50, 600}},
       5e-4},
      {"Mader-Halvik CO2",
       [](double p, double t) {
         const Co2State c = maha90(p, t);
         return from_phi(83.147, t, p, c.phi, c.v);
       },
       {{1, 1000}, {1000, 773.15}, {5000, 873.15}, {10000, 1000}, {100, 400}},
       1e-4},
      {"Redlich-Kwong O2",
       [](double p, double t) { return redlich_kwong(p, t, 3); },
       {{1000, 400}, {5000, 400}, {1000, 773.15}},
       1e-4},
      {"Redlich-Kwong H2O",
       [](double p, double t) { return redlich_kwong(p, t, 1); },
       {{5000, 1073.15}, {1000, 1500}},
       1e-4},
  };
  for (const VolumeModel& m : models) {
    for (auto [bar, kelvin] : m.points) {
      SCOPED_TRACE(testing::Message() << m.name << " at " << bar << " bar, " << kelvin << " K");
      const double h = 1e-4 * bar;
      const double dgdp = (m.eval(bar + h, kelvin).g - m.eval(bar - h, kelvin).g) / (2.0 * h);
      const double v = m.eval(bar, kelvin).v;
      EXPECT_NEAR(10.0 * dgdp, v, m.rel_tol * v);
    }
  }
}

TEST(FluidConsistency, WaterAboveTenKilobarJoinsSmoothly) {
  // The increment starts at 0, and its slope is near the Haar volume at 10 kbar (the two
  // equations differ there by some percent; a wrong unit or sign would be far off).
  for (double kelvin : {773.15, 1073.15}) {
    SCOPED_TRACE(kelvin);
    EXPECT_NEAR(wdh78(kelvin, 10000).dg, 0.0, 1e-9);
    const WaterGibbs at_cap = water_gibbs(10000, kelvin);
    const double slope = (water_gibbs(10010, kelvin).g - at_cap.g) / 10.0;
    EXPECT_NEAR(10.0 * slope, at_cap.v, 0.1 * at_cap.v);
    EXPECT_EQ(water_gibbs(10010, kelvin).v, 0.0);
    EXPECT_EQ(water_gibbs(10010, kelvin).v_capped, at_cap.v);
  }
}

struct MixtureModel {
  std::string name;
  std::function<std::pair<double, double>(double bar, double kelvin, double x)> activities;
};

TEST(FluidConsistency, MixturesObeyGibbsDuhem) {
  const std::vector<MixtureModel> models = {
      {"Kerrick-Jacobs",
       [](double p, double t, double x) {
         const KjMixture m = mixkj(t, p, x);
         return std::pair{m.ac, m.aw};
       }},
      {"Holland-Powell",
       [](double p, double t, double x) {
         const HpMixture m = mixhp(t, p, x);
         return std::pair{m.ac, m.aw};
       }},
  };
  struct Point {
    double bar, kelvin, x;
  };
  const Point points[] = {{2000, 773.15, 0.3},
                          {5000, 873.15, 0.7},
                          {1000, 1073.15, 0.5},
                          {8000, 673.15, 0.2},
                          {500, 900, 0.9}};
  for (const MixtureModel& m : models) {
    for (const Point& pt : points) {
      SCOPED_TRACE(testing::Message()
                   << m.name << " at " << pt.bar << " bar, " << pt.kelvin << " K, X(CO2) " << pt.x);
      // Excess parts: ln gamma = ln a - ln x; x dln(gamma_c) + (1 - x) dln(gamma_w) = 0.
      const double h = 1e-4;
      const auto ln_gamma = [&](double x) {
        const auto [ac, aw] = m.activities(pt.bar, pt.kelvin, x);
        return std::pair{std::log(ac / x), std::log(aw / (1.0 - x))};
      };
      const auto [c_hi, w_hi] = ln_gamma(pt.x + h);
      const auto [c_lo, w_lo] = ln_gamma(pt.x - h);
      const double term_c = pt.x * (c_hi - c_lo) / (2.0 * h);
      const double term_w = (1.0 - pt.x) * (w_hi - w_lo) / (2.0 * h);
      EXPECT_GT(std::abs(term_c), 1e-3);  // the mixture is not ideal here
      EXPECT_NEAR(term_c + term_w, 0.0, 1e-4 * std::abs(term_c));
    }
  }
}

}  // namespace
}  // namespace thermo
