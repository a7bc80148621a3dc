/*
 * Lets a finite number through unchanged and turns a NaN or an infinity into an exception that
 * carries the routine's name and the point of evaluation.
 */
#include "thermo/fluids/fluid_common.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/errors.hpp"

namespace thermo {

double require_finite(double value, const char* routine, double bar, double kelvin) {
  if (std::isfinite(value)) return value;
  std::array<char, 96> where{};
  std::snprintf(where.data(), where.size(), "at P = %.6g bar, T = %.6g K", bar, kelvin);
  platform::RunTimeError error("equation of state gives no finite value", routine);
  error.add_detail(where.data());
  throw error;
}

}  // namespace thermo
