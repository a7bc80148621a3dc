/*
 * Computes the Gibbs energy that lambda transitions add to a phase. For each table row the
 * transition and reference temperatures are shifted with pressure, the heat-capacity spike is
 * integrated between them in closed form, and terms for the transition itself and for volume
 * follow. The phase total is the plain sum over its occupied row slots.
 */
#include "thermo/gibbs/lambda.hpp"

#include <cmath>

#include "thermo/constants.hpp"

namespace thermo::gibbs {

double lambda_transition(const LambdaRow& row, double p, double tk, LambdaOptions options) {
  const double l1 = row[0];
  const double l2 = row[1];
  const double t_lambda0 = row[2];  // K at 1 bar
  const double slope = row[3];      // K/bar
  const double t_ref = row[6];      // K
  const double dh_transition = row[7];

  const double t_lambda = t_lambda0 + slope * (p - 1.0);
  // Delta is minus the pressure shift. With 848 K at 1 bar, 0.02 K/bar and p = 1001, t_lambda is
  // 868, delta is −20, and a reference of 373 K moves to 393 K.
  const double delta = t_lambda0 - t_lambda;
  const double tr_shifted = t_ref - delta;
  // This exit drops the volume terms as well, unlike the cutoff further down, which clears only h
  // and s.
  if (options.nothing_below_reference && tk < tr_shifted) return 0.0;
  // The spike ends at the transition, so integration stops there even when tk is higher.
  const double t_eval = tk > t_lambda ? t_lambda : tk;

  // Cp = u (l1 + l2 u)^2 with u = T + Δ, expanded in powers of T
  const double a0 =
      l1 * l1 * delta + 2.0 * l1 * l2 * delta * delta + l2 * l2 * delta * delta * delta;
  const double a1 = l1 * l1 + 4.0 * l1 * l2 * delta + 3.0 * l2 * l2 * delta * delta;
  const double a2 = 2.0 * l1 * l2 + 3.0 * l2 * l2 * delta;
  const double a3 = l2 * l2;

  const double t2 = t_eval * t_eval;
  const double r2 = tr_shifted * tr_shifted;
  const double d1 = t_eval - tr_shifted;
  const double d2 = t2 - r2;
  const double d3 = t2 * t_eval - r2 * tr_shifted;
  const double d4 = t2 * t2 - r2 * r2;
  double h = a3 / 4.0 * d4 + a2 / 3.0 * d3 + a1 / 2.0 * d2 + a0 * d1;
  double s = a3 / 3.0 * d3 + a2 / 2.0 * d2 + a1 * d1 + a0 * std::log(t_eval / tr_shifted);
  if (t_eval + delta < tr_single) {
    h = 0.0;
    s = 0.0;
  }

  double g = h - t_eval * s;
  // Above the transition g falls linearly, with the spike entropy plus dh_transition / t_lambda0
  // as slope. The factor is zero at t_lambda, so g stays continuous there.
  if (tk > t_lambda) g += (dh_transition / t_lambda0 + s) * (t_lambda - tk);
  // The two row[5] terms together equal row[5] (p − 1)^2 / 2: at p = 101, −100 + 5100 = 5000. All
  // volume terms vanish at 1 bar.
  g +=
      row[4] * (p - 1.0) * (t_eval - tr_single) + row[5] * (1.0 - p) + row[5] / 2.0 * (p * p - 1.0);
  return g;
}

double lambda_gibbs(const Phase& phase, std::span<const LambdaRow> lamtab, double p, double tk,
                    LambdaOptions options) {
  double g = 0.0;
  for (const auto& index : phase.ilam) {
    if (index) g += lambda_transition(lamtab[static_cast<std::size_t>(*index)], p, tk, options);
  }
  return g;
}

}  // namespace thermo::gibbs
