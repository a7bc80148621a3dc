/*
 * Finds the two coupled order parameters at a temperature and turns them into excess properties.
 * One equilibrium condition gives Qod from Q, which leaves a single odd polynomial in Q for the
 * stepping search. Pressure plays no part in the search and enters only through the volume term of
 * g.
 */
#include "thermo/gibbs/albite.hpp"

#include <cmath>

#include "thermo/constants.hpp"

namespace thermo::gibbs {
namespace {

constexpr double a = 5.479;
constexpr double b = 6854.0;
constexpr double c = -9301.0;
constexpr double d = 43600.0;
constexpr double f = 41.62;
constexpr double volume_factor = 2.982555702769534e-06;  // J/bar per J/mol of H
constexpr int max_evaluations = 31;

/// The coefficients k1, k3, ..., k15 of F(Q) = ∂G/∂Qod with Qod eliminated through ∂G/∂Q = 0.
struct Polynomial {
  double k[8];

  [[nodiscard]] double operator()(double q) const {
    const double q2 = q * q;
    double sum = 0.0;
    for (int i = 7; i >= 0; --i) sum = sum * q2 + k[i];
    return sum * q;
  }
};

// With Qod = -(b Q^3 + a u Q) / lam put into f v Qod + c Qod^3 + d Qod^5 + lam Q and the sign
// reversed, k[i] collects the factor of Q^(2i+1). lam must not be zero.
Polynomial equilibrium_polynomial(double u, double v, double lam) {
  const double l3 = lam * lam * lam;
  const double l5 = l3 * lam * lam;
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u;
  const double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a;
  const double b2 = b * b, b3 = b2 * b, b4 = b3 * b, b5 = b4 * b;
  return {{a * f * u * v / lam - lam, c * a3 * u3 / l3 + f * b * v / lam,
           d * a5 * u5 / l5 + 3.0 * c * a2 * b * u2 / l3,
           5.0 * d * a4 * b * u4 / l5 + 3.0 * c * a * b2 * u / l3,
           10.0 * d * a3 * b2 * u3 / l5 + c * b3 / l3, 10.0 * d * a2 * b3 * u2 / l5,
           5.0 * d * a * b4 * u / l5, d * b5 / l5}};
}

/// The stepping search for the root of F from above: a step
/// back by half whenever F·F_accepted falls below 0.001, at most 31 evaluations.
double search_root(const Polynomial& poly, double q0) {
  double q = q0;
  double q_accepted = q0;
  double h = 0.1;
  // lam is negative from 0 to 1290 K, so the Q^15 term d b^5 / lam^5 makes F negative at large Q;
  // -1 stands for that sign before a point is accepted.
  double f_accepted = -1.0;
  int n = 0;
  bool step_down = true;
  while (true) {
    if (step_down) {
      q -= h;
      // Once 0.0001 is accepted, the next step lands on it again and the zero change ends the
      // search.
      if (q < single(1e-5F)) q = 0.0001;
    }
    const double value = poly(q);
    ++n;
    if (std::abs(q - q_accepted) < single(1e-4F) || n >= max_evaluations) return q;
    if (value * f_accepted < single(0.001F)) {
      // From 1.1 the first trial is 1.0; if rejected, h becomes 0.05 and 1.05 is tried. h never
      // grows back.
      h /= 2.0;
      q += h;
      step_down = false;
    } else {
      q_accepted = q;
      f_accepted = value;
      step_down = true;
    }
  }
}

}  // namespace

AlbiteOrdering albite(double p, double tk) {
  AlbiteOrdering out;
  if (tk >= 1290.0) return out;
  const double u = tk - 1251.0;
  const double v = tk - 824.1;
  const double lam = -2.171 - 3.043 * tk - 0.001569 * tk * tk + 2.109e-06 * tk * tk * tk;
  const double dlam = -3.043 - 2.0 * 0.001569 * tk + 3.0 * 2.109e-06 * tk * tk;

  const double q = search_root(equilibrium_polynomial(u, v, lam), tk < 1100.0 ? 1.1 : 0.6);
  const double qod = -(b * q * q * q + a * u * q) / lam;
  const double q2 = q * q;
  const double qod2 = qod * qod;

  out.q = q;
  out.qod = qod;
  // Minus the temperature derivative of G at fixed Q and Qod, which suffices because G is
  // stationary in both at equilibrium. h below is G + T S, so its coupling factor is lam - T dlam.
  out.s = -(a / 2.0 * q2 + f / 2.0 * qod2 + dlam * q * qod);
  out.h = -a / 2.0 * 1251.0 * q2 + b / 4.0 * q2 * q2 - f / 2.0 * 824.1 * qod2 +
          c / 4.0 * qod2 * qod2 + d / 6.0 * qod2 * qod2 * qod2 +
          (-2.171 + 0.001569 * tk * tk - 2.0 * 2.109e-06 * tk * tk * tk) * q * qod;
  // Q alone, uncoupled, has Q^2 = a (1251 - T) / b, and T dS/dT is then a^2 T / (2 b), about 2.19
  // at 1000 K.
  out.cp = a * a * tk / (2.0 * b);
  out.v = out.h * volume_factor;
  out.g = out.h - tk * out.s + (p - 1.0) * out.v;
  return out;
}

}  // namespace thermo::gibbs
