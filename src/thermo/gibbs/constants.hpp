#pragma once
// Constants shared by the Gibbs-energy routines.

#include <numbers>

namespace thermo::gibbs {

/// A constant that the system holds in single precision, widened to double as it is used.
constexpr double single(float value) {
  return static_cast<double>(value);
}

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
