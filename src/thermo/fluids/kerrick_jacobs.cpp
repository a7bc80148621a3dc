/*
 * Finds a molar volume by Newton iteration and turns it into fugacity coefficients, for pure H2O
 * or CO2 and for their mixture. The pure path takes parameters from kjpar, then a volume from
 * zpure, then a coefficient from fpure. The mixture path starts from those pure results, blends
 * the parameters, solves again for the mixture volume and divides the coefficients from fmix by
 * the pure ones. No state is kept between calls. The iteration itself does not check for NaN or
 * infinity; wckj and mixkj do so before they return.
 */
#include "thermo/fluids/kerrick_jacobs.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace thermo {
namespace {

constexpr double kj_r = 83.14;  // cm3 bar/(mol K)
constexpr int newrap_max_iterations = 50;
constexpr double newrap_tolerance = 0.01;  // cm3/mol
constexpr double mixing_min_celsius = 325.0;
constexpr double mixing_max_celsius = 1050.0;

// The limits also keep the square roots in mix_parameters real: d of H2O is negative below about
// 564 K and d of CO2 just above about 1356 K, so a range much wider than 598.15 to 1323.15 K would
// give NaN. Both ends count as non-ideal.
bool non_ideal_range(double celsius) {
  return celsius >= mixing_min_celsius && celsius <= mixing_max_celsius;
}

/// Mixture parameters of the two species at CO2 fraction x (the quadratic mixing rule).
struct KjMix {
  KjSpecies m;  ///< BM, CM, DM, EM
  double c12 = 0.0, d12 = 0.0, e12 = 0.0;
};

KjMix mix_parameters(const KjParameters& par, double x, double xw) {
  KjMix mix;
  mix.m.b = par.h2o.b * xw + par.co2.b * x;
  // Unlike pairs take the geometric mean, while b is averaged linearly. The cross terms are stored
  // because fmix needs them apart from the blended totals.
  mix.c12 = std::sqrt(par.co2.c * par.h2o.c);
  mix.d12 = std::sqrt(par.co2.d * par.h2o.d);
  mix.e12 = std::sqrt(par.co2.e * par.h2o.e);
  mix.m.c = par.co2.c * x * x + par.h2o.c * xw * xw + 2.0 * x * xw * mix.c12;
  mix.m.d = par.co2.d * x * x + par.h2o.d * xw * xw + 2.0 * x * xw * mix.d12;
  mix.m.e = par.co2.e * x * x + par.h2o.e * xw * xw + 2.0 * x * xw * mix.e12;
  return mix;
}

/// The logarithms of the mixture at its volume, the same for both species' coefficients.
struct MixtureLogs {
  double l = 0.0;     ///< ln((V + BM) / V)
  double ln_z = 0.0;  ///< ln Z
};

MixtureLogs mixture_logs(const KjMix& mix, const KjVolume& vm) {
  return {std::log((vm.v + mix.m.b) / vm.v), std::log(vm.z)};
}

/// `FMIX`: fugacity coefficient of species `bi..ei` (fraction xi; the other xj) in the mixture
/// of volume `vm`; ln(phi) is not limited.
double fmix(double rt15, const KjMix& mix, const KjSpecies& sp, double xi, double xj,
            const KjVolume& vm, const MixtureLogs& logs) {
  const double bm = mix.m.b, cm = mix.m.c, dm = mix.m.d, em = mix.m.e;
  const double bi = sp.b;
  const double w = 1.0 / vm.v;
  const double y = 0.25 * bm * w;
  const double omy = 1.0 - y;
  // For a pure species (xi = 1, xj = 0) these become 2c, 3d and 4e, and by_log below reduces to -c
  // + d/b - e/b^2, the same factor of the logarithm as in fpure.
  const double cx = 2.0 * sp.c * xi + 2.0 * mix.c12 * xj;
  const double dx = 2.0 * sp.d * xi + 2.0 * mix.d12 * xj + dm;
  const double ex = 2.0 * sp.e * xi + 2.0 * mix.e12 * xj + 2.0 * em;
  const double ib = 1.0 / bm;
  const double beta = bi * ib;
  // The attraction terms, over R T^1.5 bm, gathered by ln((V + bm) / V), by bi / (V + bm) and
  // by 1 / V.
  const double by_log =
      -cx + cm * beta + ib * (dx - 2.0 * beta * dm) - ib * ib * (ex - 3.0 * beta * em);
  const double by_vb =
      -cm + dm * (w + 2.0 * ib) + em * (0.5 * w * w - 1.5 * w * ib - 3.0 * ib * ib);
  const double by_v = dx + ex * (0.5 * w - ib);
  const double attraction = (by_log * logs.l + bi / (vm.v + bm) * by_vb - w * by_v) / (rt15 * bm);
  const double ln_phi = (4.0 * y - 3.0 * y * y) / (omy * omy) +
                        beta * (4.0 * y - 2.0 * y * y) / (omy * omy * omy) + attraction - logs.ln_z;
  return std::exp(ln_phi);
}

KjConditions conditions(double kelvin, double bar) {
  return {fluid_bar(bar), kelvin};
}

}  // namespace

KjParameters kjpar(double kelvin) {
  const double t = kelvin;
  const double t2 = t * t;
  KjParameters par;
  par.co2.b = 58.0;
  par.co2.c = (28.31 + 0.10721 * t - 8.81e-06 * t2) * 1e6;
  par.co2.d = (9380.0 - 8.53 * t + 0.001189 * t2) * 1e6;
  par.co2.e = (-368654.0 + 715.9 * t + 0.1534 * t2) * 1e6;
  par.h2o.b = 29.0;
  par.h2o.c = (290.78 - 0.30276 * t + 0.00014774 * t2) * 1e6;
  par.h2o.d = (-8374.0 + 19.437 * t - 0.008148 * t2) * 1e6;
  par.h2o.e = (76600.0 - 133.9 * t + 0.1071 * t2) * 1e6;
  return par;
}

KjVolume newrap(const KjSpecies& par, const KjConditions& at, double v_start) {
  const double p = at.bar;
  const double t = at.kelvin;
  const double inv_sqt = 1.0 / std::sqrt(t);
  const double rt = kj_r * t;
  const double b = par.b, c = par.c, d = par.d, e = par.e;
  double v = v_start;
  double vnew = v;
  for (int it = 0; it < newrap_max_iterations; ++it) {
    // f(V) = RT n / (V (1 - y)^3) - a / (T^1/2 V (V + b)) - P, with y = b / 4V,
    // n = 1 + y + y^2 - y^3 and a = c + d/V + e/V^2; df/dV by dy/dV = -y/V.
    const double w = 1.0 / v;
    const double y = 0.25 * b * w;
    const double n = 1.0 + y * (1.0 + y * (1.0 - y));
    const double a = c + w * (d + e * w);
    const double omy = 1.0 - y;
    const double u = w / (omy * omy * omy);  // 1 / (V (1 - y)^3)
    const double s = w / (v + b);            // 1 / (V (V + b))
    const double f = rt * n * u - a * s * inv_sqt - p;
    const double dn = -y * w * (1.0 + y * (2.0 - 3.0 * y));
    const double da = -w * w * (d + 2.0 * e * w);
    // s * v is 1 / (V + b), so a * (w + s * v) carries the derivative of s.
    const double df =
        rt * u * (dn - n * w * (1.0 + 3.0 * y / omy)) - s * inv_sqt * (da - a * (w + s * v));
    vnew = v - f / df;
    if (std::abs(vnew - v) < newrap_tolerance) return {vnew * p / rt, vnew};
    // A step may overshoot to a negative or huge volume; the limits bring it back so that the next
    // pass can go on. A step to -3 or 9.8 restarts at 10, while 9.95 is kept.
    vnew = std::min(vnew, 1e6);
    if (vnew < single(9.9F)) vnew = 10.0;
    v = vnew;
  }
  return {vnew * p / rt, vnew};
}

// The volume equation can have more than one root, and the start influences which one Newton
// reaches, a dense or a gas-like volume. Changing a starting value can therefore change the
// result, not just the number of iterations.
KjVolume zpure(Species species, const KjSpecies& par, const KjConditions& at) {
  const double pk = at.bar / 1000.0;
  const double tc = at.kelvin - kelvin_offset;
  double v0 = 0.0;
  if (species == Species::co2) {
    if (pk >= 1.0) {
      v0 = 35.0;
    } else if (pk >= 0.1) {
      v0 = 100.0;
    } else if (pk >= 0.005) {
      v0 = 500.0;
    } else {
      v0 = 5000.0;
    }
  } else if (pk >= 1.0) {
    v0 = 22.0;
  } else if (pk >= 0.9) {
    v0 = single(24.2F);
  } else if (pk >= 0.6) {
    v0 = single(31.2F);
  } else if (pk >= 0.21) {
    // Water at 300 bar (pk = 0.3) starts from 75 at 600 C but from 35 at 500 C.
    v0 = tc >= 550.0 ? 75.0 : 35.0;
  } else if (pk >= 0.1) {
    v0 = tc < 400.0 ? 15.0 : 100.0;
  } else if (pk >= 0.005) {
    v0 = 500.0;
  } else {
    v0 = 1000.0;
  }
  return newrap(par, at, v0);
}

double fpure(const KjSpecies& par, const KjVolume& vol, double rt15, LnPhiLimit limit) {
  const double b = par.b, c = par.c, d = par.d, e = par.e;
  const double v = vol.v;
  const double y = b / (4.0 * v);
  const double omy = 1.0 - y;
  const double vb = v + b;
  const double l = std::log(vb / v);  // ln(V / (V + b)) is -l
  double ln_phi = (8.0 * y - 9.0 * y * y + 3.0 * y * y * y) / (omy * omy * omy) - std::log(vol.z) -
                  c / (rt15 * vb) - d / (rt15 * v * vb) - e / (rt15 * v * v * vb) -
                  c / (rt15 * b) * l - d / (rt15 * b * v) + d / (rt15 * b * b) * l -
                  e / (2.0 * rt15 * b * v * v) + e / (rt15 * b * b * v) -
                  e / (rt15 * b * b * b) * l;
  // Within these limits phi runs from about 4e-44 to 3e43, so it is neither zero nor infinite when
  // mixkj divides by it.
  if (limit == LnPhiLimit::limited) ln_phi = std::clamp(ln_phi, -100.0, 100.0);
  return std::exp(ln_phi);
}

PureFluid wckj(double kelvin, double bar, Species species, LnPhiLimit limit) {
  const KjConditions at = conditions(kelvin, bar);
  const KjParameters both = kjpar(kelvin);
  const KjSpecies& par = both.of(species);
  const KjVolume vol = zpure(species, par, at);
  PureFluid out;
  out.phi = require_finite(fpure(par, vol, kj_r * kelvin * std::sqrt(kelvin), limit), "WCKJ",
                           at.bar, kelvin);
  out.v = require_finite(vol.v, "WCKJ", at.bar, kelvin);
  return out;
}

KjPureSpecies kj_pure_species(double kelvin, double bar) {
  KjPureSpecies pure;
  pure.kelvin = kelvin;
  // The pressure is stored without the floor; mixkj applies the same floor again and so solves at
  // the same point.
  pure.bar = bar;
  const KjConditions at = conditions(kelvin, bar);
  pure.par = kjpar(kelvin);
  pure.rt15 = kj_r * kelvin * std::sqrt(kelvin);
  pure.vc = zpure(Species::co2, pure.par.co2, at);
  pure.vw = zpure(Species::h2o, pure.par.h2o, at);
  pure.phi_c = fpure(pure.par.co2, pure.vc, pure.rt15);
  pure.phi_w = fpure(pure.par.h2o, pure.vw, pure.rt15);
  return pure;
}

KjMixture mixkj(double kelvin, double bar, double x_co2) {
  return mixkj(kj_pure_species(kelvin, bar), x_co2);
}

KjMixture mixkj(const KjPureSpecies& pure, double x_co2) {
  const double kelvin = pure.kelvin;
  const KjConditions at = conditions(kelvin, pure.bar);
  const KjParameters& par = pure.par;
  const double tc = kelvin - kelvin_offset;
  const double x = x_co2;
  const double xw = 1.0 - x;
  const double rt15 = pure.rt15;

  const KjVolume& vc = pure.vc;
  const KjVolume& vw = pure.vw;
  KjMixture out;
  out.phi_c = pure.phi_c;
  out.phi_w = pure.phi_w;
  // The ideal values stand unless the temperature lies in the non-ideal range.
  out.ac = x;
  out.aw = xw;
  if (non_ideal_range(tc)) {
    const KjMix mix = mix_parameters(par, x, xw);
    // `ZMIX`: the volume of the mixture, started from the mole-fraction mean of the pure ones.
    const KjVolume vm = newrap(mix.m, at, x * vc.v + xw * vw.v);
    const MixtureLogs logs = mixture_logs(mix, vm);
    const double phim_c = fmix(rt15, mix, par.co2, x, xw, vm, logs);
    // The fractions swap places because fmix takes the species' own fraction first.
    const double phim_w = fmix(rt15, mix, par.h2o, xw, x, vm, logs);
    // Dividing by the pure coefficient makes phi_c * ac equal to phim_c * x, so the two belong
    // together. With phim_c = 1.2, x = 0.25 and phi_c = 1.5, ac is 0.2.
    out.ac = phim_c * x / out.phi_c;
    out.aw = phim_w * xw / out.phi_w;
  }
  // The pure coefficients are included because kj_pure_species returns them unchecked.
  for (double value : {out.phi_c, out.phi_w, out.ac, out.aw}) {
    require_finite(value, "MIXKJ", at.bar, kelvin);
  }
  return out;
}

}  // namespace thermo
