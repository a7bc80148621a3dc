#include "thermo/fluids/co2_mader_halvik.hpp"

#include <algorithm>
#include <cmath>

#include "thermo/fluids/fluid_common.hpp"

namespace thermo {
namespace {

/// `CO2PAR` at one temperature.
struct Co2Par {
  static constexpr double r = 83.147;  // cm3 bar/(mol K)
  static constexpr double a = 83653.408;
  static constexpr double d = 1.0948021e9;
  static constexpr double c = 3.3747488e9;
  double t = 0.0;
  double b = 0.0;  ///< cm3/mol
  double a_over_b = 0.0;
};

constexpr int co2bis_max_steps = 50;  // `CO2ITR`
constexpr double subcritical_bar = 88.745;
constexpr double subcritical_kelvin = 332.74;

Co2Par co2par(double kelvin) {
  Co2Par par;
  par.t = kelvin;
  par.b = 28.06474 + 0.00017287123 * kelvin;
  par.a_over_b = Co2Par::a / par.b;
  return par;
}

/// `CO2FUN`: P_eos(V) - P.
double co2fun(const Co2Par& par, double v, double bar) {
  const double v2 = v * v;
  return Co2Par::r * par.t / (v - par.b + Co2Par::a / (v2 * v + par.a_over_b)) -
         Co2Par::d / (par.t * v2) + Co2Par::c / (v2 * v2) - bar;
}

struct Bisection {
  double v = 0.0;
  bool limit_reached = false;
};

/// `CO2BIS`: the residual is positive just above v1 and negative at v2.
Bisection co2bis(const Co2Par& par, double v1, double v2, double bar) {
  const double tolerance = v1 * 1e-6;
  double right = v2;
  double step = v1 - v2;
  Bisection out;
  for (int i = 0; i < co2bis_max_steps; ++i) {
    step *= 0.5;
    out.v = right + step;
    const double f = co2fun(par, out.v, bar);
    if (f < 0.0) right = out.v;
    if (std::abs(step) < tolerance || std::abs(f) < 1e-8) return out;
  }
  out.limit_reached = true;
  return out;
}

/// L(x) = ln(V0 - x) - ln(V - x), as one logarithm: V0 and V lie above every real root x of Q.
double log_span(double x, double v0, double v) {
  return std::log((v0 - x) / (v - x));
}

struct TwoIntegrals {
  double i1 = 0.0;  ///< -integral of V^2/Q(V) from V0 to V
  double i2 = 0.0;  ///< -integral of 1/(V Q(V)) from V0 to V
};

/// `CO2IN3`: partial fractions over three real roots of Q.
TwoIntegrals co2in3(double x1, double x2, double x3, double v0, double v) {
  const double l1 = log_span(x1, v0, v);
  const double l2 = log_span(x2, v0, v);
  const double l3 = log_span(x3, v0, v);
  const double d3 = x3 * x3 * (x1 - x2) + x2 * x2 * (x3 - x1) + x1 * x1 * (x2 - x3);
  const double c1 = x1 * x1 / ((x1 - x2) * (x1 - x3));
  const double c2 = x2 * x2 * (x3 - x1) / d3;
  const double c3 = x3 * x3 * (x1 - x2) / d3;
  const double e0 = -1.0 / (x1 * x2 * x3);
  const double e1 = 1.0 / (x1 * (x1 - x2) * (x1 - x3));
  const double e2 = 1.0 / (x2 * (x2 - x1) * (x2 - x3));
  const double e3 = 1.0 / (x3 * (x3 - x1) * (x3 - x2));
  TwoIntegrals out;
  out.i1 = c1 * l1 + c2 * l2 + c3 * l3;
  out.i2 = e0 * std::log(v0 / v) + e1 * l1 + e2 * l2 + e3 * l3;
  return out;
}

/// `CO2TIR`: -integral of (d V + e)/(V^2 + beta V + gamma) from V0 to V.
double co2tir(double d, double e, double beta, double gamma, double v0, double v) {
  const double w = std::max(std::sqrt(std::max(0.0, 4.0 * gamma - beta * beta)), 1e-15);
  // Both values of the quadratic are positive: V0 and V lie above every root of Q.
  return d / 2.0 * std::log((v0 * v0 + beta * v0 + gamma) / (v * v + beta * v + gamma)) +
         (2.0 * e - beta * d) / w *
             (std::atan((2.0 * v0 + beta) / w) - std::atan((2.0 * v + beta) / w));
}

/// `CO2IN1`: one real root x1 of Q = (V - x1)(V^2 + beta V + gamma).
TwoIntegrals co2in1(double x1, double a, double v0, double v) {
  const double beta = x1 + a;
  const double gamma = (x1 + a) * x1;
  const double q1 = x1 * x1 + beta * x1 + gamma;
  const double l1 = log_span(x1, v0, v);
  TwoIntegrals out;
  out.i1 =
      x1 * x1 / q1 * l1 + co2tir((beta * x1 + gamma) / q1, x1 * gamma / q1, beta, gamma, v0, v);
  out.i2 = 1.0 / (x1 * q1) * l1 - 1.0 / (gamma * x1) * std::log(v0 / v) +
           co2tir((beta + x1) / (gamma * q1), ((beta + x1) * beta - gamma) / (gamma * q1), beta,
                  gamma, v0, v);
  return out;
}

/// `CO2INT`: integral of V dP from the 1 bar state (V0) to P (V), J/mol; q holds the roots of
/// Q at this temperature, which the volume search found first.
double co2int(const Co2Par& par, const Co2Roots& q, double bar, double v, double v0) {
  const TwoIntegrals in =
      q.count == 3 ? co2in3(q.x1, q.x2, q.x3, v0, v) : co2in1(q.x1, -par.b, v0, v);
  const double rt = Co2Par::r * par.t;
  return (rt * in.i1 + rt * par.a_over_b * in.i2 + (Co2Par::d / par.t) * (1.0 / v0 - 1.0 / v) +
          (Co2Par::c / 3.0) * (1.0 / (v * v * v) - 1.0 / (v0 * v0 * v0)) - (v0 - v) +
          (bar - 1.0) * v) /
         10.0;
}

}  // namespace

Co2Roots co2roo(double a, double c) {
  const double p = -a * a / 3.0;
  const double q = (2.0 * a * a * a + 27.0 * c) / 27.0;
  const double disc = q * q / 4.0 + p * p * p / 27.0;
  Co2Roots out;
  if (disc > 0.0) {
    const auto cbrt = [](double x) {
      return x == 0.0 ? 0.0 : std::copysign(std::exp(std::log(std::abs(x)) / 3.0), x);
    };
    out.x1 = cbrt(-q / 2.0 + std::sqrt(disc)) + cbrt(-q / 2.0 - std::sqrt(disc)) - a / 3.0;
    out.count = 1;
    return out;
  }
  constexpr double pi = 3.1415926536;
  const double s = std::sqrt(-p * p * p / 27.0);
  const double theta = std::acos(-q / (2.0 * s));
  const double m = 2.0 * std::sqrt(-p / 3.0);
  // cos(k pi / 3 + theta / 3) for k = 2, 4 by the angle sum, from one cosine and one sine.
  const double cos_third = std::cos(theta / 3.0);
  const double sin_third = std::sin(theta / 3.0);
  const double c2 = std::cos(2.0 * pi / 3.0), s2 = std::sin(2.0 * pi / 3.0);
  const double c4 = std::cos(4.0 * pi / 3.0), s4 = std::sin(4.0 * pi / 3.0);
  out.x1 = m * cos_third - a / 3.0;
  out.x2 = m * (c2 * cos_third - s2 * sin_third) - a / 3.0;
  out.x3 = m * (c4 * cos_third - s4 * sin_third) - a / 3.0;
  out.count = 3;
  return out;
}

Co2State maha90(double bar, double kelvin) {
  const double p = fluid_bar(bar);
  const Co2Par par = co2par(kelvin);
  Co2State out;
  out.subcritical = p < subcritical_bar && kelvin < subcritical_kelvin;

  // `CO2VOL`: bisection from the largest root of Q, where the pressure rises without bound.
  const double rt = Co2Par::r * kelvin;
  const double v0 = rt + par.b;
  const double upper = (rt / p + par.b) * single(1.2F);
  const Co2Roots q = co2roo(-par.b, par.a_over_b);
  const double lower = q.count == 3 ? std::max({q.x1, q.x2, q.x3}) : q.x1;
  const Bisection volume = co2bis(par, lower, upper, p);
  out.v = require_finite(volume.v, "MAHA90", p, kelvin);
  out.bisection_limit = volume.limit_reached;

  const double g = co2int(par, q, p, out.v, v0);
  const double ln_f = 10.0 * g / rt;
  out.phi = require_finite(std::exp(ln_f) / p, "MAHA90", p, kelvin);
  return out;
}

}  // namespace thermo
