#pragma once
// The one spelling of a constant that the system's equations hold in single precision.

namespace platform {

/// A constant held in single precision, widened to double where it is used: `single(273.15F)`
/// is 273.1499938964844, not 273.15. The programs' results follow from these values, so they
/// keep their single-precision form bit for bit: the same decimal written as a double moves
/// results in their last digits, and through the tolerances whole points (docs/methods.md).
constexpr double single(float value) {
  return static_cast<double>(value);
}

}  // namespace platform
