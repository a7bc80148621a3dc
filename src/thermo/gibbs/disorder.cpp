/*
 * Gives the energy and entropy of disordering by integrating a heat-capacity polynomial from the
 * row's lower temperature limit, row[7], up to at most row[8]. Rows whose first two coefficients
 * are near zero go to the albite routine instead, so that test comes before the integrals.
 */
#include "thermo/gibbs/disorder.hpp"

#include <cmath>

#include "thermo/constants.hpp"
#include "thermo/gibbs/albite.hpp"

namespace thermo::gibbs {

bool disorder_is_albite(const DisorderRow& row) {
  return std::abs(row[0]) < single(0.001F) && std::abs(row[1]) < single(0.001F);
}

DisorderIntegrals disorder_integrals(const DisorderRow& row, double tk) {
  const double tmin = row[7];
  const double tmax = row[8];
  if (tk < tmin) return {0.0, 0.0};
  // Above tmax the integrals stay at their full value, while disord still multiplies the entropy
  // by the actual tk.
  const double t = tk > tmax ? tmax : tk;
  const double d0 = row[0], d1 = row[1], d2 = row[2], d3 = row[4], d4 = row[5], d5 = row[6];
  const double h = d0 * (t - tmin) + 2.0 * d1 * (std::sqrt(t) - std::sqrt(tmin)) +
                   d2 * (1.0 / tmin - 1.0 / t) + d3 * std::log(t / tmin) +
                   d4 / 2.0 * (t * t - tmin * tmin) + d5 / 3.0 * (t * t * t - tmin * tmin * tmin);
  const double s = d0 * std::log(t / tmin) +
                   2.0 * d1 * (1.0 / std::sqrt(tmin) - 1.0 / std::sqrt(t)) -
                   d2 / 2.0 * (1.0 / (t * t) - 1.0 / (tmin * tmin)) + d3 * (1.0 / tmin - 1.0 / t) +
                   d4 * (t - tmin) + d5 / 2.0 * (t * t - tmin * tmin);
  return {h, s};
}

double disord(const DisorderRow& row, double p, double tk) {
  if (disorder_is_albite(row)) return albite(p, tk).g;
  if (tk < row[7]) return 0.0;
  const DisorderIntegrals integrals = disorder_integrals(row, tk);
  const double divisor = row[9];
  // The disordering volume is the enthalpy over row[9]; a zero there means no pressure term. With
  // h = 1000, s = 2 and tk = 600 the result is then -200.
  const double v = divisor != 0.0 ? integrals.h / divisor : 0.0;
  return integrals.h - tk * integrals.s + (p - 1.0) * v;
}

double disorder_entropy(const DisorderRow& row, double p, double tk) {
  if (disorder_is_albite(row)) return albite(p, tk).s;
  return disorder_integrals(row, tk).s;
}

}  // namespace thermo::gibbs
