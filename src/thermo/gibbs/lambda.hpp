#pragma once
// Lambda transitions: a heat-capacity spike Cp = u (l1 + l2 u)^2, u = T + Δ, below a
// transition temperature that rises linearly with pressure, after Berman (1988).

#include <span>

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// What differs between the programs that evaluate a transition.
struct LambdaOptions {
  /// The averaging program lets a transition add nothing while the evaluation temperature lies
  /// below its reference temperature Tr′ = Tref − Δ.
  bool nothing_below_reference = false;
};

/// The Gibbs energy of one `LAMTAB` row at p (bar) and tk (K), J/mol.
double lambda_transition(const LambdaRow& row, double p, double tk, LambdaOptions options = {});

/// `LAMBDA`: the sum over a phase's transitions (rows of `lamtab`), J/mol.
double lambda_gibbs(const Phase& phase, std::span<const LambdaRow> lamtab, double p, double tk,
                    LambdaOptions options = {});

/// True when the phase has at least one transition.
inline bool has_lambda(const Phase& phase) {
  return phase.ilam[0].has_value() || phase.ilam[1].has_value() || phase.ilam[2].has_value();
}

}  // namespace thermo::gibbs
