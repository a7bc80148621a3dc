#pragma once
// What every equation of state of the fluids shares: the lowest pressure at which a fluid is
// evaluated, the two species of the H2O-CO2 fluid, and the check that a result is a number.

#include <array>
#include <cstddef>

#include "thermo/constants.hpp"

namespace thermo {

/// Below this pressure (bar) a fluid is evaluated at it: several equations of state divide by P,
/// and a diagram may start at 0 bar.
inline constexpr double min_fluid_bar = 0.01;

/// The pressure (bar) at which a fluid at `bar` is evaluated.
[[nodiscard]] constexpr double fluid_bar(double bar) {
  return bar < min_fluid_bar ? min_fluid_bar : bar;
}

/// The two species of the binary fluid.
enum class Species { h2o, co2 };

/// Sum of a[i][j] x^i y^j over i + j < n: a polynomial in two variables whose coefficients form a
/// triangle (water's dielectric constant, the high-pressure increment of water).
template <std::size_t n>
constexpr double triangular_polynomial(const std::array<std::array<double, n>, n>& a, double x,
                                       double y) {
  double sum = 0.0;
  double x_power = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    double y_power = 1.0;
    for (std::size_t j = 0; i + j < n; ++j) {
      sum += a[i][j] * x_power * y_power;
      y_power *= y;
    }
    x_power *= x;
  }
  return sum;
}

/// Returns `value`, or throws platform::RunTimeError naming `routine`, the pressure (bar) and the
/// temperature (K) when it is NaN or infinite: such a value would end up in a curve or a file.
double require_finite(double value, const char* routine, double bar, double kelvin);

}  // namespace thermo
