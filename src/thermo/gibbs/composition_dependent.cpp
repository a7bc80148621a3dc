/*
 * Solves for a composition at the given pressure and temperature, then takes R T times the
 * logarithm of the activity it implies, plus an interaction term for pyrrhotite; the calcite term
 * alone comes straight from temperature. The enstatite and pyrrhotite terms scan the phase table
 * and read roles[i] beside phases[i], so the roles must match the table in length and order.
 */
#include "thermo/gibbs/composition_dependent.hpp"

#include <cmath>

#include "thermo/constants.hpp"
#include "thermo/gibbs/heat_capacity.hpp"

namespace thermo::gibbs {
namespace {

constexpr double joule_to_cal = 0.23900573526602817;
constexpr double inv_r_cal = 0.5032054225632403;  // 1/1.98726 cal/(mol K)

/// Pass limit of the vacancy search; a converging search needs a few hundred.
constexpr int max_vacancy_passes = 5000;

/// W of the vacancy model, J/mol, at tk (K).
double vacancy_interaction(double tk) {
  return single(-185151.0F) - single(26.273F) * tk;
}

/// The term of pyrrhotite (activity 1 − y) or of its vacancy end-member (activity y) at vacancy
/// fraction y, J/mol.
double vacancy_gibbs(bool vacancy, double tk, double y, double w) {
  // Both logarithms need y strictly between 0 and 1, which the search's range test ensures before
  // each call.
  const double r = gas_constant_single;
  if (vacancy) return r * tk * std::log(y) + (1.0 - y) * (1.0 - y) * w;
  return r * tk * std::log(1.0 - y) + y * y * w;
}

}  // namespace

double cordierite_term(bool hydrous, double p, double tk, double water_gibbs) {
  // Cd + H2O = hCd, after the hydration data of the model (J, K, cm3)
  const ReferenceTemperature reference = reference_temperature(tr_single);
  const CpCoefficients dcp{single(270.7386F),
                           single(-0.009046F),
                           single(-8152144.0F),
                           single(-9633.768F),
                           0.0,
                           single(133752.0F),
                           0.0};
  const double c = dot(dcp, cp_gibbs_basis(tk, reference));
  const double dg_solid = (single(-563493.8F) - single(156.665F) * tk + c) * joule_to_cal +
                          (p - 1.0) * single(23.06F) * 0.02390064;
  const double dg = dg_solid - 2.0 * water_gibbs * joule_to_cal;
  // dg counts two H2O, so the factor 0.5 brings it back to one site. With dg = 0, k = 1 and x =
  // 0.5, and either end-member gets R T ln 0.25.
  const double k = std::exp(-0.5 * dg * inv_r_cal / tk);
  const double x = k / (1.0 + k);
  const double a = hydrous ? x : 1.0 - x;
  return gas_constant_single * tk * std::log(a * a);
}

double calcite_term(double tk) {
  // Linear in temperature once multiplied out: positive when cold, zero near 157.45 / 0.2533 =
  // 621.6 K, negative above.
  return gas_constant_single * tk * (single(157.45F) / tk - single(0.2533F));
}

double alenstatite_term(double p, double tk, const PhaseTable& table,
                        std::span<const PhaseRoles> roles) {
  int buffer_count = 0;
  bool pyrope = false;
  for (std::size_t i = 0; i < table.phases.size(); ++i) {
    const Phase& phase = table.phases[i];
    if (phase.itype != phase_type::mineral || std::abs(phase.coef) <= single(0.01F)) continue;
    // Pyrope settles the choice wherever it stands in the table, even after spinel and forsterite
    // have been counted.
    if (roles[i].pyrope) {
      pyrope = true;
      break;
    }
    if (roles[i].spinel) ++buffer_count;
    if (roles[i].forsterite) ++buffer_count;
  }
  if (!pyrope && buffer_count <= 1) return 0.0;

  double k = 0.0;
  double x = 0.0;
  if (pyrope) {
    const double w = p * (-0.832 + 8.78e-05 * (298.0 - tk) + 1.66e-06 * p);
    const double e = 19.0 * std::pow(tk, 1.2) - (88.91 * tk - 5510.0) + w;
    k = std::exp(e / (gas_constant * tk));
    // x is the smaller root of x (1 - x) = k, whose left side peaks at 0.25 for x = 0.5. A larger
    // k has no real root and would put a negative number under the square root.
    if (k > 0.25) return 0.0;
    x = (1.0 - std::sqrt(1.0 - 4.0 * k)) / 2.0;
  } else {
    const double w = p * (0.013 + 3.34e-05 * (tk - 298.0) - 6.6e-07 * p);
    const double e = 13.42 * tk - 29190.0 - 0.18 * std::pow(tk, 1.5) - w;
    k = std::exp(e / (gas_constant * tk));
    x = k / (1.0 + k);
  }
  const double a = 1.0 - x;
  if (a < 0.0) return 0.0;
  return 0.5 * gas_constant * tk * std::log(a);
}

VacancyFraction pyrrhotite_vacancies(double p, double tk, double log_fs2) {
  const double r = gas_constant_single;
  const double ln_fs2 = 2.303 * log_fs2;
  const double w = vacancy_interaction(tk);
  // The first part of q stops expanding at 593.15 K and a second slope takes over above it; that
  // slope's term starts from zero there, so q has no jump.
  const double t_capped = tk < 593.15 ? tk : 593.15;
  double q = (1.0 + (t_capped - tr_single) * single(0.000116F)) * single(1.3206F) * (p - 1.0) +
             (0.5 * p * p - p + 0.5) * (-1.5847200155258179e-06);
  if (tk > 593.15) q += (tk - 593.15) * single(9.380701e-05F) * (p - 1.0);
  const double b = single(49229.0F) + single(113.694F) * tk + q;
  const double target = b - 0.5 * r * tk * ln_fs2;

  double y = single(0.001F);
  double h = single(0.01F);
  double r0 = 1.0;
  for (int pass = 0; pass < max_vacancy_passes; ++pass) {
    if (y < single(1e-4F) || y >= 1.0) return {};
    // At the root the vacancy end-member's term is -target.
    const double residual = -vacancy_gibbs(true, tk, y, w) - target;
    if (std::abs(residual) < single(1e-5F)) return {true, y};
    // r0 keeps the residual of the last forward step, so a sign change means the root was passed:
    // the step is halved and y goes back by it. For a root near 0.016, y runs 0.001, 0.011, 0.021,
    // then back to 0.016. A negative residual at the very start moves y to -0.004, and the next
    // pass ends without a root.
    if (residual * r0 < 0.0) {
      h /= 2.0;
      y -= h;
    } else {
      y += h;
      r0 = residual;
    }
  }
  return {};
}

double pyrrhotite_term(bool vacancy, double p, double tk, const PhaseTable& table,
                       std::span<const PhaseRoles> roles) {
  double g = 0.0;
  for (std::size_t i = 0; i < table.phases.size(); ++i) {
    const Phase& phase = table.phases[i];
    if (!roles[i].sulfur_gas || std::abs(phase.coef) <= single(0.001F)) continue;
    // The gas's act field serves as its log10 fugacity. With several sulfur gases the last one
    // sets g, but a failed search for one of them returns 0 at once.
    const VacancyFraction found = pyrrhotite_vacancies(p, tk, phase.act);
    if (!found.found) return 0.0;
    g = vacancy_gibbs(vacancy, tk, found.y, vacancy_interaction(tk));
  }
  return g;
}

}  // namespace thermo::gibbs
