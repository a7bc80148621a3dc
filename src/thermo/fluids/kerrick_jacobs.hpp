#pragma once
// Pure H2O and CO2 and their binary mixture by the modified Redlich-Kwong equation of Kerrick and
// Jacobs (1981), Am. J. Sci. 281, 735-767. Pressure in bar (kbar where named), temperature in
// K, volume in cm3/mol, R = 83.14 cm3 bar/(mol K).

#include "thermo/fluids/fluid_common.hpp"

namespace thermo {

/// b (cm3/mol) and c, d, e of a = c + d/V + e/V^2 for one species at one temperature.
struct KjSpecies {
  double b = 0.0, c = 0.0, d = 0.0, e = 0.0;
};

/// `KJPAR`: both species at one temperature.
struct KjParameters {
  KjSpecies co2;
  KjSpecies h2o;
  [[nodiscard]] const KjSpecies& of(Species s) const { return s == Species::co2 ? co2 : h2o; }
};

KjParameters kjpar(double kelvin);

/// `KJWORK`: the point at which the volume equation is solved.
struct KjConditions {
  double bar = 0.0;
  double kelvin = 0.0;
};

/// Compressibility factor and molar volume (cm3/mol).
struct KjVolume {
  double z = 0.0;
  double v = 0.0;
};

/// `NEWRAP`: Newton solution of the volume equation from `v_start`, at most 50 iterations,
/// each iterate kept within 10 cm3/mol and 1e6 cm3/mol; the last iterate when unconverged.
KjVolume newrap(const KjSpecies& par, const KjConditions& at, double v_start);

/// `ZPURE`: volume of a pure species, from a starting volume chosen by pressure band.
KjVolume zpure(Species species, const KjSpecies& par, const KjConditions& at);

/// Whether `FPURE` keeps ln(phi) within -100..100 (the diagram program) or not (the averaging
/// program).
enum class LnPhiLimit { limited, unlimited };

/// `FPURE`: fugacity coefficient of a pure species at its volume; rt15 = R T^1.5.
double fpure(const KjSpecies& par, const KjVolume& vol, double rt15,
             LnPhiLimit limit = LnPhiLimit::limited);

/// `WCKJ` result.
struct PureFluid {
  double phi = 1.0;  ///< fugacity coefficient
  double v = 0.0;    ///< cm3/mol
};

/// `WCKJ`: pure H2O or CO2.
PureFluid wckj(double kelvin, double bar, Species species, LnPhiLimit limit = LnPhiLimit::limited);

/// `MIXKJ` result.
struct KjMixture {
  double phi_c = 1.0;  ///< fugacity coefficient of pure CO2
  double phi_w = 1.0;  ///< fugacity coefficient of pure H2O
  double ac = 0.0;     ///< activity factor of CO2 in the mixture
  double aw = 0.0;     ///< activity factor of H2O in the mixture
};

/// `MIXKJ`: H2O-CO2 at mole fraction `x_co2`; the mixture is non-ideal between 325 and 1050 C and
/// ideal (activity factors = mole fractions) outside.
KjMixture mixkj(double kelvin, double bar, double x_co2);

/// What `MIXKJ` needs of the pure species alone, at one pressure and temperature: shared by every
/// mixture at that point.
struct KjPureSpecies {
  double kelvin = 0.0;
  double bar = 0.0;  ///< as asked for, before the lower bound of the fluid pressure
  KjParameters par;
  double rt15 = 0.0;  ///< 83.14 T^1.5
  KjVolume vc, vw;    ///< pure CO2 and H2O
  double phi_c = 1.0, phi_w = 1.0;
};

KjPureSpecies kj_pure_species(double kelvin, double bar);

/// `MIXKJ` from the pure species computed before.
KjMixture mixkj(const KjPureSpecies& pure, double x_co2);

}  // namespace thermo
