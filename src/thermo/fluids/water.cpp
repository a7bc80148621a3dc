#include "thermo/fluids/water.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "thermo/fluids/fluid_common.hpp"

namespace thermo {
namespace {

// Haar, Gallagher and Kell (1984), NBS/NRC Steam Tables: residual terms g_i, k_i, l_i.
constexpr std::array<double, 36> haar_g = {
    -5306.2968529023, 22744.901424408,  7877.9333020687,  -698.30527374994, 178638.32875422,
    -395147.31563338, 338038.84280753,  -138550.50202703, -2563743.661326,  4821257.5981415,
    -3418301.696966,  1222315.6417448,  11797433.655832,  -21734810.110373, 10829952.16862,
    -2544199.8064049, -31377774.947767, 52911910.757704,  -13802577.177877, -2510991.4369001,
    46561826.115608,  -72752773.275387, 4177424.6148294,  14016358.244614,  -31555231.392127,
    47929666.384584,  4091266.4781209,  -13626369.388386, 6962522.0862664,  -10834900.096447,
    -2272282.7401688, 3836548.600066,   68833.257944332,  217572.45522644,  -26627.94482977,
    -707304.18082074};
constexpr std::array<int, 36> haar_k = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5,
                                        5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 9, 9, 9, 9, 3, 3, 1, 5};
constexpr std::array<int, 36> haar_l = {1, 2, 4, 6, 1, 2, 4, 6, 1, 2, 4, 6, 1, 2, 4, 6, 1, 2,
                                        4, 6, 1, 2, 4, 6, 1, 2, 4, 6, 1, 2, 4, 6, 0, 3, 3, 3};
constexpr int haar_kmax = 9;

// The additional term used below 449.35 K: g, rho_i (g/cm3), alpha; k = 4, l = 0.
constexpr double g40 = -930.0;
constexpr double rho40 = 1.55;
constexpr double alpha40 = 1050.0;
constexpr double beta40 = 25.0;
constexpr double t40 = 270.0;
constexpr double term40_below_kelvin = 449.35;

// Ideal-gas coefficients C1..C18 (index 0..17).
constexpr std::array<double, 18> haar_c = {
    19.730271018,      20.9662681977,      -0.483429455355,   6.05743189245,   22.56023885,
    -9.87532442,       -4.3135538513,      0.458155781,       -0.047754901883, 0.0041238460633,
    -0.00027929052852, 1.4481695261e-05,   -5.6473658748e-07, 1.6200446e-08,   -3.303822796e-10,
    4.51916067368e-12, -3.70734122708e-14, 1.37546068238e-16};

constexpr double water_molar_mass = 18.0152;  // g/mol
constexpr double haar_r = 4.6152;             // bar cm3/(g K)
constexpr int haar_max_passes = 100;
constexpr double haar_stop = 0.05;  // relative change of pressure and density ending the iteration

// Saturation pressure coefficients a1..a8 of PSAT2 (Haar et al., 1984).
constexpr std::array<double, 8> psat2_a = {-7.8889166, 2.5514255, -6.716169,  33.239495,
                                           -105.38479, 174.35319, -148.39348, 48.631602};

constexpr double psat1_tcrit = single(374.136F);  // C, upper end of the boiling curve

// Delany and Helgeson (1978): A(i, j), the factor of TC^(i-1) P^(j-1) (cal/mol), i + j <= 6.
constexpr std::array<std::array<double, 5>, 5> dh78_a = {{
    {-56130.073, 0.38101798, -2.1167697e-06, 2.0266445e-11, -8.3225572e-17},
    {-15.285559, 0.0001375239, -1.5586868e-09, 6.6329577e-15, 0.0},
    {-0.026092451, 3.5988857e-08, -2.7916588e-14, 0.0, 0.0},
    {1.7140501e-05, -1.6860893e-11, 0.0, 0.0, 0.0},
    {-6.0126987e-09, 0.0, 0.0, 0.0, 0.0},
}};

constexpr double haar_cap_bar = 10000.0;
// The two reference constants that bring the Haar scale to the data bank's, added in this order.
constexpr double water_ref1 = single(-285829.97F);
constexpr double water_ref2 = single(-20845.037F);

/// (1 - e)^m for m = 0..9.
std::array<double, haar_kmax + 1> powers_of(double base) {
  std::array<double, haar_kmax + 1> u{};
  u[0] = 1.0;
  for (int m = 1; m <= haar_kmax; ++m) u[m] = u[m - 1] * base;
  return u;
}

/// gk[k_i] += g_i t^-l_i over the 36 residual terms in their order, written out at compile time:
/// a new isotherm comes with nearly every point of a traced curve.
template <std::size_t... I>
void add_residual_terms(std::array<double, haar_kmax + 1>& gk,
                        const std::array<double, 7>& inv_t_pow,
                        std::index_sequence<I...> /*terms*/) {
  ((gk[static_cast<std::size_t>(haar_k[I])] +=
    haar_g[I] * inv_t_pow[static_cast<std::size_t>(haar_l[I])]),
   ...);
}

/// One pass of the density iteration: the pressure of the equation at rho and its derivative.
struct PressureAndSlope {
  double pc = 0.0;  ///< bar
  double d = 0.0;   ///< dP/drho, bar cm3/g
};

PressureAndSlope haar_pressure(const HaarIsotherm& iso, double rho) {
  const double y = rho * iso.bvol / 4.0;
  const double e = std::exp(-rho);
  const double omy = 1.0 - y;
  const double omy3 = omy * omy * omy;
  const double z0 = (1.0 + 11.0 * y + 44.33333333333333 * y * y) / omy3;
  const double zb = 4.0 * y * (iso.bsec / iso.bvol - 3.5);
  const auto u = powers_of(1.0 - e);

  const double rho_1e = rho / (1.0 - e);
  double q = 0.0;
  double kq = 0.0;  // the sum of k q_k
  for (int k = 1; k <= haar_kmax; ++k) {
    const double qk = iso.gk[static_cast<std::size_t>(k)] * u[static_cast<std::size_t>(k - 1)];
    q += qk;
    kq += k * qk;
  }
  // The sum of q_k (2 + rho (k e - 1) / (1 - e)).
  double q5 = (2.0 - rho_1e) * q + rho_1e * e * kq;
  if (iso.term40) {
    const double delta = rho / rho40 - 1.0;
    const double x = -beta40 * iso.tau40 * iso.tau40 - alpha40 * delta * delta * delta * delta;
    const double q40 = x > -100.0 ? g40 * std::exp(x) : 0.0;
    const double m = -4.0 * alpha40 * delta * delta * delta;
    const double w = m * q40 * rho * rho / rho40;
    q += w;
    q5 += (2.0 / rho + m / rho40) * w +
          (rho * rho / (rho40 * rho40)) * q40 * (-4.0 * 3.0 * alpha40 * delta * delta);
  }
  PressureAndSlope out;
  out.pc = rho * iso.rt * (z0 + zb) + rho * rho * e * q;
  out.d = iso.rt * ((1.0 + 22.0 * y + 133.0 * y * y) / omy3 + 3.0 * y * z0 / omy + 2.0 * zb) +
          rho * e * q5;
  return out;
}

/// Starting density (g/cm3) from a Redlich-Kwong cubic, liquid-like or vapour-like by Psat.
double haar_start_density(const HaarIsotherm& iso, double bar) {
  const double tk = iso.kelvin;
  const double a = 127918600.0 - 22414.15 * tk;
  const double b = 14.28062 + 0.0006092237 * tk;
  constexpr double r = 8.31441;
  const double sqt = std::sqrt(tk);
  const double c2 = -10.0 * r * tk / bar;
  const double c1 = a / (sqt * bar) - b * b + c2 * b;
  const double c0 = -a * b / (sqt * bar);
  const CubicRoots roots = kubik(c2, c1, c0);
  double v0 = roots.x1;
  if (!roots.one_root) {
    v0 = bar < haar_psat(iso) ? std::max({roots.x1, roots.x2, roots.x3})
                              : std::min({roots.x1, roots.x2, roots.x3});
  }
  return v0 > 0.0 ? water_molar_mass / v0 : 1.9;
}

/// Density (g/cm3) at which the equation gives `bar`: the trial density of the last pass.
double haar_density(const HaarIsotherm& iso, double bar) {
  double trial = haar_start_density(iso, bar);
  for (int pass = 0; pass < haar_max_passes; ++pass) {
    double rho = trial;
    if (rho <= 0.0) rho = 1e-8;
    if (rho > 1.9) rho = 1.9;
    const PressureAndSlope ps = haar_pressure(iso, rho);
    if (ps.d <= 0.0) {
      trial *= bar <= haar_psat(iso) ? 0.95 : 1.05;
    } else {
      const double d = std::max(ps.d, 0.01);
      double step = (bar - ps.pc) / d;
      if (std::abs(step) > 0.1) step = 0.1 * step / std::abs(step);
      trial = rho + step;
    }
    if (std::abs(1.0 - ps.pc / bar) < haar_stop && std::abs(1.0 - trial / rho) < haar_stop) break;
  }
  return trial;
}

/// Helmholtz energy (bar cm3/g) at rho on the isotherm.
double haar_helmholtz(const HaarIsotherm& iso, double rho) {
  const double y = rho * iso.bvol / 4.0;
  const double x = 1.0 - y;
  const double e = std::exp(-rho);
  const auto u = powers_of(1.0 - e);
  // ln(rho R T / 1.01325) - ln(1 - y) as one logarithm.
  const double base = iso.rt * (std::log(rho * iso.rt * 0.9869232667160128 / x) +
                                15.16666666666667 + 28.16666666666667 / (x * x) -
                                43.33333333333333 / x + 4.0 * y * (iso.bsec / iso.bvol - 3.5));
  double residual = 0.0;
  for (int k = 1; k <= haar_kmax; ++k) {
    residual += iso.gk[static_cast<std::size_t>(k)] / k * u[static_cast<std::size_t>(k)];
  }
  if (iso.term40) {
    const double delta = rho / rho40 - 1.0;
    const double x40 = -beta40 * iso.tau40 * iso.tau40 - alpha40 * delta * delta * delta * delta;
    if (x40 > -100.0) residual += g40 * std::exp(x40);
  }
  return base + residual + iso.ideal;
}

}  // namespace

HaarIsotherm haar_isotherm(double kelvin) {
  HaarIsotherm iso;
  iso.kelvin = kelvin;
  iso.rt = haar_r * kelvin;
  const double t = kelvin / 647.073;
  const double ln_t = std::log(t);
  iso.bvol =
      0.7478629 - 0.3540782 * ln_t + 0.007159876 / (t * t * t) - 0.003528426 / (t * t * t * t * t);
  iso.bsec = 1.1278334 - 0.5944001 / t - 5.010996 / (t * t) + 0.63684256 / (t * t * t * t);
  iso.term40 = kelvin < term40_below_kelvin;
  iso.tau40 = kelvin / t40 - 1.0;
  std::array<double, 7> inv_t_pow{};  // t^-l, l = 0..6
  inv_t_pow[0] = 1.0;
  for (std::size_t l = 1; l < inv_t_pow.size(); ++l) inv_t_pow[l] = inv_t_pow[l - 1] / t;
  add_residual_terms(iso.gk, inv_t_pow, std::make_index_sequence<haar_g.size()>{});

  const double theta = kelvin / 100.0;
  const double ln_theta = ln_t + std::log(647.073 / 100.0);  // theta = 6.47073 t
  double sum = 1.0 + (haar_c[0] / theta + haar_c[1]) * ln_theta;
  double theta_pow = 1.0 / (theta * theta * theta);  // theta^(i - 6) from i = 3
  for (std::size_t i = 2; i < haar_c.size(); ++i) {
    sum += haar_c[i] * theta_pow;
    theta_pow *= theta;
  }
  iso.ideal = -iso.rt * sum;
  return iso;
}

double haar_psat(const HaarIsotherm& isotherm) {
  return isotherm.kelvin <= single(647.25F) ? psat2(isotherm.kelvin) : 220.55;
}

WaterState whaar(const HaarIsotherm& isotherm, double bar) {
  const double p = fluid_bar(bar);
  const double rho = haar_density(isotherm, p);
  const double a = haar_helmholtz(isotherm, rho);
  WaterState out;
  out.g = require_finite(1.80152 * (p / rho + a) + 54955.23561461212, "WHAAR", p, isotherm.kelvin);
  out.v = require_finite(water_molar_mass / rho, "WHAAR", p, isotherm.kelvin);
  return out;
}

WaterState whaar(double bar, double kelvin) {
  return whaar(haar_isotherm(kelvin), bar);
}

CubicRoots kubik(double a2, double a1, double a0) {
  CubicRoots out;
  if (a1 == 0.0 && a0 == 0.0) {
    out.x1 = -a2;
    return out;
  }
  const double q = (2.0 * a2 * a2 * a2 / 27.0 - a1 * a2 / 3.0 + a0) / 2.0;
  const double p = (3.0 * a1 - a2 * a2) / 9.0;
  const double r = std::copysign(std::sqrt(std::abs(p)), q >= 0.0 ? 1.0 : -1.0);
  const double shift = -a2 / 3.0;
  if (r == 0.0) {  // p = q = 0: a triple root
    out.x1 = out.x2 = out.x3 = shift;
    return out;
  }
  const double s = q / (r * r * r);
  if (p > 0.0) {
    const double e_phi =
        std::exp(std::log(s + std::sqrt(s * s + 1.0)) / 3.0);  // phi = asinh(s) / 3
    out.x1 = shift + r * (1.0 / e_phi - e_phi);
    out.one_root = true;
  } else if (p * p * p + q * q > 0.0) {
    const double e_phi =
        std::exp(std::log(s + std::sqrt(s * s - 1.0)) / 3.0);  // phi = acosh(s) / 3
    out.x1 = shift - r * (e_phi + 1.0 / e_phi);
    out.one_root = true;
  } else {
    // q = 0 has no angle from the quotient; its limit is pi/6. Rounding may leave s just above 1.
    const double phi = s == 0.0 ? std::numbers::pi / 6.0
                                : std::atan(std::sqrt(std::max(0.0, 1.0 - s * s)) / s) / 3.0;
    out.x1 = shift - 2.0 * r * std::cos(phi);
    out.x2 = shift + 2.0 * r * std::cos(std::numbers::pi / 3.0 - phi);
    out.x3 = shift + 2.0 * r * std::cos(std::numbers::pi / 3.0 + phi);
  }
  return out;
}

double psat2(double kelvin) {
  if (kelvin <= 314.0) {
    return std::exp(6.3573118 - 8858.843 / kelvin + 607.56335 * std::pow(kelvin, -0.6));
  }
  const double v = kelvin * 0.001544998068752414;  // T / 647.25
  const double w = std::abs(1.0 - v);
  double sum = 0.0;
  for (int k = 1; k <= 8; ++k)
    sum += psat2_a[static_cast<std::size_t>(k - 1)] * std::pow(w, (k + 1) / 2.0);
  return 220.93 * std::exp(sum / v);
}

double psat1(double celsius) {
  if (celsius < 0.0 || celsius > psat1_tcrit) return 0.0;
  // The drawn boiling curve is the saturation curve of the boiling-curve coupling; the older
  // eight-term fit gave 2.8 bar at 50 C and missed by up to 5 % above 100 C.
  return psat2(celsius + kelvin_offset_single);
}

WaterIncrement wdh78(double kelvin, double bar) {
  const double tc = kelvin - kelvin_offset_single;
  const auto series = [tc](double p) { return triangular_polynomial(dh78_a, tc, p); };
  WaterIncrement out;
  out.dg =
      require_finite(single(4.184F) * (series(bar) - series(haar_cap_bar)), "WDH78", bar, kelvin);
  return out;
}

WaterGibbs water_gibbs(double bar, double kelvin) {
  return water_gibbs(haar_isotherm(kelvin), bar);
}

WaterGibbs water_gibbs(const HaarIsotherm& isotherm, double bar) {
  const double kelvin = isotherm.kelvin;
  const double p = fluid_bar(bar);
  const WaterState haar = whaar(isotherm, std::min(p, haar_cap_bar));
  WaterGibbs out;
  out.g = haar.g + water_ref1 + water_ref2;
  out.v = haar.v;
  out.v_capped = haar.v;
  if (p > haar_cap_bar) {
    const WaterIncrement inc = wdh78(kelvin, p);
    out.g += inc.dg;
    out.v = inc.v;
  }
  return out;
}

}  // namespace thermo
