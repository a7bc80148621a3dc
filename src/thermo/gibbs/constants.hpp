#pragma once
// Constants shared by the Gibbs-energy routines.

#include <numbers>

#include "thermo/fluids/fluid_common.hpp"

namespace thermo::gibbs {

using thermo::single;

inline constexpr double gas_constant = 8.3143;  ///< J/(mol K), of every Gibbs-energy term
inline constexpr double ln10 = std::numbers::ln10;
inline constexpr double tr = 298.15;  ///< K, reference temperature of the property rows

/// Kelvin from degrees C with the offset held in single precision (273.1499938964844).
constexpr double kelvin_single(double celsius) {
  return celsius + single(273.15F);
}
/// Kelvin from degrees C with the offset in double precision.
constexpr double kelvin_double(double celsius) {
  return celsius + 273.15;
}

}  // namespace thermo::gibbs
