/*
 * Computes the fugacity coefficient of a pure species from a fitted RT ln f, and the activities of
 * the H2O-CO2 pair from two interaction energies. The two functions share no state and do not call
 * each other. Both raise the pressure to the floor first and check that their results are finite.
 */
#include "thermo/fluids/holland_powell.hpp"

#include <array>
#include <cmath>

namespace thermo {
namespace {

/// Coefficients of RT ln f (kJ/mol) of one species: g = a + b T + c T^2, with a, b, c functions
/// of P in kbar. The a and b sets have always been single precision.
struct HopoCoefficients {
  std::array<double, 5> a;
  std::array<double, 6> b;
  // The order of terms differs from b: c[2] to c[4] go with 1/p^2, 1/sqrt(p) and 1/p, where b has
  // 1/p, 1/p^2 and 1/sqrt(p).
  std::array<double, 6> c;
};

constexpr HopoCoefficients hopo_co2 = {
    {single(-10.094F), single(2.6993F), single(-0.016983F), single(3.2804F), single(-0.2401F)},
    {single(0.098597F), single(0.000865307F), single(0.0161904F), single(-0.0021663F),
     single(-0.046448F), single(0.000143064F)},
    {-3.678e-06, -1.1891e-07, 4.2467e-07, 0.0, 0.0, -3.952e-08}};

constexpr HopoCoefficients hopo_h2o = {
    {single(-40.338F), single(1.6474F), single(-0.0062115F), single(2.0068F), single(0.0562929F)},
    {single(0.117372F), 0.0, 0.0, single(-0.0004671F), 0.0, 0.0},
    {-7.3681e-06, 1.10295e-07, -9.8774e-07, -2.4819e-05, 8.29481e-06, 8.33667e-08}};

}  // namespace

double hopo(double kelvin, double bar, Species species) {
  const HopoCoefficients& k = species == Species::co2 ? hopo_co2 : hopo_h2o;
  // The floor keeps the inverse powers of p finite: 0 bar becomes 0.01 bar, so p is 1e-5 kbar.
  const double pbar = fluid_bar(bar);
  const double p = pbar / 1000.0;
  const double sqp = std::sqrt(p);
  const double a = k.a[0] + k.a[1] * p + k.a[2] * p * p + k.a[3] / p + k.a[4] / (p * p);
  const double b =
      k.b[0] + k.b[1] * p + k.b[2] / p + k.b[3] / (p * p) + k.b[4] / sqp + k.b[5] / (p * p * p);
  const double c =
      k.c[0] + k.c[1] * p + k.c[2] / (p * p) + k.c[3] / sqp + k.c[4] / p + k.c[5] / (p * p * p);
  const double g = a + b * kelvin + c * kelvin * kelvin;  // RT ln f, kJ/mol
  // f is divided by the same floored pressure that entered the fit.
  return require_finite(std::exp(120.26892324807308 * g / kelvin) / pbar, "HOPO", pbar, kelvin);
}

HpMixture mixhp(double kelvin, double bar, double x_co2) {
  const double p = fluid_bar(bar);
  double w1 = 0.0;
  double w2 = 0.0;
  if (p < 1500.0) {
    w1 = single(1.08F) - single(0.012F) * kelvin;
    w2 = 25.0 - single(0.025F) * kelvin;
  } else {
    w1 = single(8.3F) - single(0.007F) * kelvin + single(0.26F) * p / 1000.0;
    w2 = single(17.8F) - single(0.014F) * kelvin + single(0.38F) * p / 1000.0;
  }
  w1 *= 1000.0;
  w2 *= 1000.0;
  const double x = x_co2;
  const double xw = 1.0 - x;
  // Each logarithm vanishes for its own pure species, so aw is 1 at x = 0 and ac is 1 at x = 1. At
  // x = 0.5 the first terms drop out, leaving 0.25 w1 for water and 0.25 w2 for CO2.
  const double rt_ln_gw = w2 * x * x * (1.0 - 2.0 * xw) + 2.0 * w1 * xw * x * x;
  const double rt_ln_gc = w1 * xw * xw * (1.0 - 2.0 * x) + 2.0 * w2 * x * xw * xw;
  HpMixture out;
  out.aw =
      require_finite(xw * std::exp(rt_ln_gw * gas_constant_inverse / kelvin), "MIXHP", p, kelvin);
  out.ac =
      require_finite(x * std::exp(rt_ln_gc * gas_constant_inverse / kelvin), "MIXHP", p, kelvin);
  return out;
}

}  // namespace thermo
