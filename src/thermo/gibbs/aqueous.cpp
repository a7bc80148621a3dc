/*
 * Computes the Gibbs energy of a dissolved species as enthalpy less temperature times entropy,
 * both carried from tr and 1 bar. The molar volume of water gives a density, the density a
 * dielectric constant, and that constant enters the solvation term of either species form. The two
 * forms read the same property slots but differ in their heat capacity and volume functions.
 */
#include "thermo/gibbs/aqueous.hpp"

#include <array>
#include <cmath>

#include "thermo/constants.hpp"
#include "thermo/fluids/fluid_common.hpp"

namespace thermo::gibbs {
namespace {

// Coefficient of T^i rho^j, defined for i + j <= 4 (0-based).
constexpr std::array<std::array<double, 5>, 5> dielectric_coefficients{{
    {439.109592, -218.995148, 18.2898246, 154.8868, -61.3542375},
    {-2.33277456, 1.00498361, -0.208896146, -0.0613941874, 0.0},
    {0.00461662109, -0.00135650617, 0.000160491325, 0.0, 0.0},
    {-4.03643333e-06, 5.94046919e-07, 0.0, 0.0, 0.0},
    {1.31604037e-09, 0.0, 0.0, 0.0, 0.0},
}};

/// The property-row slots of an aqueous species.
struct AqueousData {
  double h0, s0, theta, c1, c2, omega, psi;
  double a1, a2, a3, a4;
};

AqueousData aqueous_data(const Phase& species) {
  const auto& d = species.data;
  const auto& v = species.vol;
  // Filled by position, so the order must match the fields of AqueousData; d[5] is skipped.
  return {d[0], d[1], d[2], d[3], d[4], d[6], d[7], v[0], v[1], v[2], v[3]};
}

}  // namespace

double dielec(double tc, double rho) {
  return triangular_polynomial(dielectric_coefficients, kelvin_single(tc), rho);
}

// vwat must not be zero. WaterGibbs::v is 0 above 10000 bar, so v_capped is the volume to pass
// there; 18.07 cm3/mol gives about 0.997.
double water_density(double vwat) {
  return single(18.0152F) / vwat;
}

double gcalc2(const Phase& species, double p, double tc, double eps) {
  const AqueousData s = aqueous_data(species);
  const double tk = kelvin_single(tc);
  const double dt = tk - tr;
  const double dp = p - 1.0;
  const double p2 = p * p - 1.0;
  const double tt = tk - s.theta;
  // Heat capacity here is c1 + c2 T / (T - theta); the logarithm needs tk and tr on the same side
  // of theta.
  const double ln_theta = std::log(tt / (tr - s.theta));
  const double pressure_terms = 2.0 * s.a3 * dp + s.a4 * p2;
  const double h = s.h0 + s.c1 * dt + s.c2 * dt + s.c2 * s.theta * ln_theta + s.a1 * dp +
                   s.a2 * p2 / 2.0 + s.a3 * tk * dp / tt + s.a4 * tk * p2 / (2.0 * tt) +
                   pressure_terms * tk * s.theta / (2.0 * tt * tt) +
                   s.omega * (1.0 / eps - 0.012743723716069836);  // 1/78.47 at 25 C, 1 bar
  // The pressure term with theta equals the one in h divided by tk, so the two cancel in the
  // result and must be changed together.
  const double entropy = s.s0 + s.c1 * std::log(tk / tr) + s.c2 * ln_theta +
                         pressure_terms * s.theta / (2.0 * tt * tt);
  return h - tk * entropy + dt * s.omega * (-5.808e-05) + ln10 * species.act * gas_constant * tk;
}

double gcalc3(const Phase& species, double p, double tc, double eps) {
  const AqueousData s = aqueous_data(species);
  const double tk = kelvin_single(tc);
  const double dt = tk - tr;
  const double dp = p - 1.0;
  const double tt = tk - s.theta;
  // Integral of 1 / (psi + P) from 1 bar to p, zero at p = 1; the ratio must be positive.
  const double l = std::log((s.psi + p) / (s.psi + 1.0));
  const double pressure_terms = s.a3 * dp + s.a4 * l;
  const double h = s.h0 + s.c1 * dt + s.c2 * (1.0 / (tr - s.theta) - 1.0 / tt) + s.a1 * dp +
                   s.a2 * l + pressure_terms * (2.0 * tk - s.theta) / (tt * tt) +
                   s.omega * (1.0 / eps - 1.0);
  // Integral of Cp / T for Cp = c1 + c2 / (T - theta)^2 by partial fractions, which is why theta
  // must not be zero in this form.
  const double entropy = s.s0 + s.c1 * std::log(tk / tr) + s.c2 / (s.theta * (s.theta - tk)) +
                         s.c2 / (s.theta * (tr - s.theta)) -
                         (s.c2 / (s.theta * s.theta)) * std::log(tr * tt / (tk * (tr - s.theta))) +
                         pressure_terms / (tt * tt);
  return h - tk * entropy;
}

}  // namespace thermo::gibbs
