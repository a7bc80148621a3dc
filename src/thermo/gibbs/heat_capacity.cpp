/*
 * Evaluates the closed-form temperature integrals that multiply the heat-capacity coefficients.
 * Powers of the reference temperature are prepared once and passed to both basis functions, whose
 * entries vanish when tk equals that temperature. Temperatures must be above zero kelvin because
 * of the logarithms and reciprocals.
 */
#include "thermo/gibbs/heat_capacity.hpp"

#include <cmath>

namespace thermo::gibbs {

ReferenceTemperature reference_temperature(double kelvin) {
  const double root = std::sqrt(kelvin);
  return {kelvin,
          kelvin * kelvin,
          kelvin * kelvin * kelvin,
          1.0 / kelvin,
          1.0 / (kelvin * kelvin),
          1.0 / (kelvin * kelvin * kelvin),
          root,
          1.0 / root};
}

CpBasis cp_gibbs_basis(double tk, const ReferenceTemperature& tr) {
  const double t = tk;
  const double ln_ratio = std::log(t / tr.t);
  const double inv = 1.0 / t;
  const double root = std::sqrt(t);
  // Each entry is ∫f dT − T ∫f/T dT for one power f. For f = T^-1 the parts are ln(T/Tr) and T/Tr
  // − 1, which gives 1 − T/Tr + ln(T/Tr). `dot` pairs by position alone, so T^2 must stay before
  // T^-1.
  return {
      (t - tr.t) - t * ln_ratio,                                             // k0
      (t * t - tr.t2) / 2.0 - t * (t - tr.t),                                // k1 T
      (tr.inv - inv) + (inv - t * tr.inv2) / 2.0,                            // k2 T^-2
      2.0 * (root - tr.sqrt_t) + 2.0 * t * (1.0 / root - tr.inv_sqrt_t),     // k3 T^-1/2
      (t * t * t - tr.t3) / 3.0 - t * (t * t - tr.t2) / 2.0,                 // k5 T^2
      1.0 - t * tr.inv + ln_ratio,                                           // k4 T^-1
      -(inv * inv - tr.inv2) / 2.0 + t * (inv * inv * inv - tr.inv3) / 3.0,  // k6 T^-3
  };
}

CpBasis cp_entropy_basis(double tk, const ReferenceTemperature& tr) {
  const double t = tk;
  const double inv = 1.0 / t;
  return {
      std::log(t) - std::log(tr.t),
      t - tr.t,
      -(inv * inv - tr.inv2) / 2.0,
      2.0 * (tr.inv_sqrt_t - 1.0 / std::sqrt(t)),
      (t * t - tr.t2) / 2.0,
      tr.inv - inv,
      -(inv * inv * inv - tr.inv3) / 3.0,
  };
}

}  // namespace thermo::gibbs
