#pragma once
// Pure H2O and CO2 and their mixture after Holland and Powell (1990), J. Metamorphic Geol. 8,
// 89-124: fitted expressions for RT ln f and an asymmetric regular solution.

#include "thermo/fluids/fluid_common.hpp"

namespace thermo {

/// `HOPO`: fugacity coefficient of pure H2O or CO2 at `kelvin` and `bar`.
double hopo(double kelvin, double bar, Species species);

/// `MIXHP` result.
struct HpMixture {
  double ac = 0.0;  ///< activity factor of CO2
  double aw = 0.0;  ///< activity factor of H2O
};

/// `MIXHP`: activity factors of CO2 and H2O at CO2 mole fraction `x_co2`.
HpMixture mixhp(double kelvin, double bar, double x_co2);

}  // namespace thermo
