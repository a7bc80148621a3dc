// The ranges of the H2O-CO2 routines and what they give at and beyond their ends.

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/fluids/holland_powell.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"

namespace thermo {
namespace {

TEST(FluidLimits, KerrickJacobsMixtureIsNonIdealOnlyFrom325To1050C) {
  struct Case {
    double celsius;
    bool ideal;
  };
  const Case cases[] = {{200.0, true},   {324.5, true},  {325.5, false}, {700.0, false},
                        {1049.5, false}, {1050.5, true}, {1200.0, true}};
  for (const Case& c : cases) {
    for (const double bar : {500.0, 5000.0}) {
      SCOPED_TRACE(testing::Message() << c.celsius << " C, " << bar << " bar");
      const double kelvin = c.celsius + 273.15;
      const KjMixture mix = mixkj(kelvin, bar, 0.3);
      // The pure-fluid coefficients are those of the pure routine whether or not it mixes.
      EXPECT_EQ(mix.phi_c, wckj(kelvin, bar, Species::co2).phi);
      EXPECT_EQ(mix.phi_w, wckj(kelvin, bar, Species::h2o).phi);
      if (c.ideal) {
        EXPECT_EQ(mix.ac, 0.3);
        EXPECT_EQ(mix.aw, 0.7);
      } else {
        EXPECT_GT(std::abs(mix.ac - 0.3), 1e-3);
        EXPECT_GT(std::abs(mix.aw - 0.7), 1e-3);
      }
    }
  }
}

TEST(FluidLimits, KerrickJacobsPureFluidsStayWithinTheirBounds) {
  // The Newton iterates are kept between 10 and 1e6 cm3/mol and ln(phi) within -100..100, also
  // where the equation has no sensible root (CO2 below 325 C, 0.01 bar).
  for (const Species species : {Species::co2, Species::h2o}) {
    for (const double celsius : {25.0, 200.0, 400.0, 800.0, 1400.0}) {
      for (const double bar : {0.01, 1.0, 90.0, 950.0, 1000.0, 5000.0, 30000.0}) {
        SCOPED_TRACE(testing::Message() << (species == Species::co2 ? "CO2 " : "H2O ") << celsius
                                        << " C, " << bar << " bar");
        const PureFluid f = wckj(celsius + 273.15, bar, species);
        EXPECT_GE(f.v, 9.9);
        EXPECT_LE(f.v, 1e6);
        EXPECT_GE(std::log(f.phi), -100.0 - 1e-9);
        EXPECT_LE(std::log(f.phi), 100.0 + 1e-9);
      }
    }
  }
}

TEST(FluidLimits, HollandPowellMixtureEndsAndItsSwitchAt1500Bar) {
  for (const double kelvin : {700.0, 1100.0}) {
    for (const double bar : {1000.0, 8000.0}) {
      const HpMixture water = mixhp(kelvin, bar, 0.0);
      EXPECT_EQ(water.ac, 0.0);
      EXPECT_EQ(water.aw, 1.0);
      const HpMixture co2 = mixhp(kelvin, bar, 1.0);
      EXPECT_EQ(co2.ac, 1.0);
      EXPECT_EQ(co2.aw, 0.0);
    }
    // The interaction parameters jump at 1500 bar; 1500 bar itself belongs to the upper range.
    const HpMixture below = mixhp(kelvin, 1499.999, 0.4);
    const HpMixture at = mixhp(kelvin, 1500.0, 0.4);
    const HpMixture above = mixhp(kelvin, 1500.001, 0.4);
    EXPECT_NEAR(at.ac, above.ac, 1e-6);
    EXPECT_NEAR(at.aw, above.aw, 1e-6);
    EXPECT_GT(std::abs(at.ac - below.ac), 1e-3);
    EXPECT_GT(std::abs(at.aw - below.aw), 1e-3);
  }
}

}  // namespace
}  // namespace thermo
