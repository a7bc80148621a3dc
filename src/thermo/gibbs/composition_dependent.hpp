#pragma once
// `SOLN`: the composition-dependent terms of the special phases, whose composition follows
// from the conditions (cordierite hydration, magnesian calcite, aluminous enstatite,
// pyrrhotite vacancies). Each term is added to the phase's standard-state Gibbs energy.

#include <span>

#include "thermo/gibbs/phase_roles.hpp"
#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// Cordierite hydration: 2 R T ln(1 − X) for the anhydrous, 2 R T ln X for the hydrous
/// end-member, X from Cd + H2O = hCd. water_gibbs is the Gibbs energy of pure water at p and tk,
/// J/mol, with the two reference constants and, above 10000 bar, the high-pressure increment.
double cordierite_term(bool hydrous, double p, double tk, double water_gibbs);

/// Magnesian calcite, J/mol; no pressure dependence.
double calcite_term(double tk);

/// Aluminous enstatite buffered by pyrope, or by spinel and forsterite, among the minerals of
/// the current reaction (coefficients of the table); 0 when neither assemblage is there.
double alenstatite_term(double p, double tk, const PhaseTable& table,
                        std::span<const PhaseRoles> roles);

/// Outcome of the vacancy search of pyrrhotite.
struct VacancyFraction {
  bool found = false;
  double y = 0.0;  ///< vacancy fraction
};

/// The vacancy fraction in equilibrium with sulfur gas of log10 fugacity log_fs2. The search
/// is bounded; an iteration that leaves (1e-4, 1) or runs out of passes finds no root.
VacancyFraction pyrrhotite_vacancies(double p, double tk, double log_fs2);

/// Pyrrhotite (or its vacancy end-member) against the sulfur gas of the current reaction;
/// 0 without one, or when the search finds no root.
double pyrrhotite_term(bool vacancy, double p, double tk, const PhaseTable& table,
                       std::span<const PhaseRoles> roles);

}  // namespace thermo::gibbs
