#pragma once
// The physical constants of the property routines, each with its unit. A value needed both in
// double and in single precision is offered in both forms, named so.

#include <numbers>

#include "platform/single_precision.hpp"

namespace thermo {

using platform::single;

/// K at 0 degrees C; the records hold degrees C, the routines work in kelvin.
inline constexpr double kelvin_offset = 273.15;
/// The same offset in single precision (273.1499938964844), as most routines hold it.
inline constexpr double kelvin_offset_single = single(273.15F);

/// J/(mol K), of every Gibbs-energy and activity term (each equation of state keeps its own).
inline constexpr double gas_constant = 8.3143;
/// The same in single precision (8.314299583435059), as the special phases hold it.
inline constexpr double gas_constant_single = single(8.3143F);
/// (mol K)/J, the reciprocal of `gas_constant` as the activity routines hold it.
inline constexpr double gas_constant_inverse = 0.12027470743177418;

inline constexpr double ln10 = std::numbers::ln10;
/// ln 10 to ten digits, as the axis combinations of the log a diagrams write it.
inline constexpr double ln10_digits = 2.302585093;
/// J/(mol K), `ln10_digits` times `gas_constant`: R T ln 10 per unit of log a at T = 1 K.
inline constexpr double ln10_r = ln10_digits * gas_constant;

/// K, reference temperature of the property rows of the data bank.
inline constexpr double tr = 298.15;
/// The same in single precision (298.1499938964844), as the lambda rows, the special phases
/// and the averaging program's properties hold it.
inline constexpr double tr_single = single(298.15F);

/// Kelvin from degrees C with the offset in single precision.
constexpr double kelvin_single(double celsius) {
  return celsius + kelvin_offset_single;
}
/// Kelvin from degrees C with the offset in double precision.
constexpr double kelvin_double(double celsius) {
  return celsius + kelvin_offset;
}

}  // namespace thermo
