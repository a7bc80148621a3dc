#pragma once
// Order-disorder: an excess heat capacity
// Cp = d0 + d1 T^-1/2 + d2 T^-2 + d3 T^-1 + d4 T + d5 T^2 between Tmin and Tmax, with a volume
// proportional to its enthalpy, after Berman (1988). Rows whose first two
// coefficients vanish stand for albite and go to the Landau model.

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// The heat-capacity integrals of one `DISTAB` row from Tmin to min(T, Tmax).
struct DisorderIntegrals {
  double h;  ///< ∫Cp dT, J/mol
  double s;  ///< ∫Cp/T dT, J/(mol K)
};

/// True when the row is handed to the albite model (|d0| and |d1| below 0.001).
bool disorder_is_albite(const DisorderRow& row);

/// The integrals at tk (K); zero below Tmin. Not for albite rows.
DisorderIntegrals disorder_integrals(const DisorderRow& row, double tk);

/// `DISORD`: the order-disorder Gibbs energy of one row at p (bar) and tk (K), J/mol.
double disord(const DisorderRow& row, double p, double tk);

/// The order-disorder entropy of one row as the averaging program takes it, J/(mol K).
double disorder_entropy(const DisorderRow& row, double p, double tk);

}  // namespace thermo::gibbs
