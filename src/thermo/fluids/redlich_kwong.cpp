/*
 * Reduces the Redlich-Kwong equation for one gas to a cubic in the compressibility factor, solves
 * it in closed form and turns a root into a fugacity coefficient. A single real root also gives
 * the volume; with three, the lowest coefficient is taken and the volume is left unset. Nothing is
 * kept between calls.
 */
#include "thermo/fluids/redlich_kwong.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "thermo/fluids/fluid_common.hpp"

namespace thermo {
namespace {

/// a = a0 + a1 T (bar cm6 K^0.5/mol2) and b = b0 + b1 T (cm3/mol), single precision.
struct RkParameters {
  double a0, a1, b0, b1;
};

constexpr std::array<RkParameters, 5> rk_gases = {{
    {single(1.279186e8F), single(-22414.15F), single(14.28062F), single(0.0006092237F)},  // WATER
    {single(8.051633e7F), single(-49823.72F), single(27.20863F),
     single(0.003069069F)},                             // CARBON DIOXIDE
    {single(1.738884e7F), 0.0, single(22.099F), 0.0},   // OXYGEN GAS
    {single(1.45822e6F), 0.0, single(18.5024F), 0.0},   // HYDROGEN GAS
    {single(1.592134e9F), 0.0, single(81.5795F), 0.0},  // SULFUR GAS
}};

constexpr double rk_r = single(83.12F);  // cm3 bar/(mol K)
constexpr double third = single(1.0F / 3.0F);
constexpr double two_27 = single(2.0F / 27.0F);
constexpr double min_a_over_b = single(0.001F);
constexpr double inside_covolume_phi = single(1e12F);
constexpr double pi_sp = single(3.141593F);

/// Fugacity coefficient at compressibility factor z.
double phi_at(double z, double b_red, double a_over_b) {
  // A root at or below b_red means a volume no larger than b, where the logarithm has no finite
  // value; the huge coefficient keeps such a root from winning the minimum in wjlt.
  if (z - b_red <= 0.0 || 1.0 + b_red / z <= 0.0) return inside_covolume_phi;
  return std::exp(z - 1.0 - std::log(z - b_red) - a_over_b * std::log(1.0 + b_red / z));
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off and
// put back: -8 gives about -2.
double real_cbrt(double x) {
  return std::copysign(std::pow(std::abs(x), third), x);
}

}  // namespace

RkGas wjlt(double kelvin, double bar, int k) {
  RkGas out;
  if (k < 1 || k > static_cast<int>(rk_gases.size())) return out;
  const double p = fluid_bar(bar);
  const double t = kelvin;
  const RkParameters& g = rk_gases[static_cast<std::size_t>(k - 1)];
  // For CO2 the sum turns negative above about 1616 K; a is then 0 and a_over_b takes its minimum
  // of 0.001.
  const double a = std::max(0.0, g.a0 + g.a1 * t);
  const double b = std::max(0.0, g.b0 + g.b1 * t);

  const double b_red = b * p / (rk_r * t);
  double a_over_b = a / (rk_r * rk_r * std::pow(t, 2.5) * b / (rk_r * t));
  if (!(a_over_b > 0.0)) a_over_b = min_a_over_b;
  const double a_red = a_over_b * b_red;
  const double a_times_b = a_over_b * b_red * b_red;

  const double c1 = a_red - b_red - b_red * b_red;
  // Setting z = x + 1/3 removes the square term and leaves x^3 + pp x + qq = 0, which is why third
  // is added back to each root.
  const double pp = c1 - third;
  const double qq = c1 * third - a_times_b - two_27;
  const double disc = qq * qq / 4.0 + pp * pp * pp / 27.0;
  if (disc == 0.0) return out;

  if (disc > 0.0) {
    const double sd = std::sqrt(disc);
    const double z = real_cbrt(-qq / 2.0 + sd) + real_cbrt(-qq / 2.0 - sd) + third;
    out.v = require_finite(z * rk_r * t / p, "WJLT", p, kelvin);
    out.phi = phi_at(z, b_red, a_over_b);
  } else {
    const double cube = -pp * pp * pp / 27.0;
    const double r = -std::copysign(std::sqrt((qq * qq / 4.0) / cube), qq);
    const double theta = std::acos(r) / 3.0;
    const double m = 2.0 * std::sqrt(-pp / 3.0);
    double best = inside_covolume_phi;
    // The three angles give the three real roots; the smallest coefficient marks the stable phase
    // at this pressure and temperature.
    for (double shift : {0.0, 2.0 * pi_sp / 3.0, 4.0 * pi_sp / 3.0}) {
      best = std::min(best, phi_at(m * std::cos(theta + shift) + third, b_red, a_over_b));
    }
    out.phi = best;
  }
  out.phi = require_finite(out.phi, "WJLT", p, kelvin);
  return out;
}

}  // namespace thermo
