/*
 * Evaluates the pressure integral of a mineral's volume change and its derivatives. The basis and
 * the direct `volmin` use the same four functions, so a change to one must be made in both.
 */
#include "thermo/gibbs/volume.hpp"

#include "thermo/constants.hpp"

namespace thermo::gibbs {

VolumeBasis volume_basis(double p, double tk) {
  const double dt = tk - tr;
  const double dp = p - 1.0;
  // (P − 1)^2 / 2 and (P − 1)^3 / 3 written out as polynomials in P
  return {{dp * dt, dp * dt * dt, 0.5 * p * p - p + 0.5, p * p * p / 3.0 - p * p + p - 1.0 / 3.0}};
}

double volmin(double p, double tk, double v1, double v2, double v3, double v4) {
  const double dt = tk - tr;
  return (p - 1.0) * (v1 * dt + v2 * dt * dt) + v3 * (0.5 * p * p - p + 0.5) +
         v4 * (p * p * p / 3.0 - p * p + p - 1.0 / 3.0);
}

VolumeDerivatives volume_derivatives(double p, double tk, double v1, double v2, double v3,
                                     double v4) {
  const double dt = tk - tr;
  const double dp = p - 1.0;
  // The constant 596.3 is 2 × 298.15, so the v2 term is 2 v2 (T − Tr).
  return {v1 * dt + v2 * dt * dt + v3 * dp + v4 * dp * dp, v1 + v2 * (2.0 * tk - 596.3)};
}

}  // namespace thermo::gibbs
