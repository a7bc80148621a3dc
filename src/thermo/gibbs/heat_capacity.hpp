#pragma once
// Integrals of the heat-capacity polynomial Cp = k0 + k1 T + k2 T^-2 + k3 T^-1/2 + k5 T^2
// + k4 T^-1 + k6 T^-3 (Berman and Brown, 1985, extended), from a reference temperature to T.
//
// Each integral is a sum of coefficient times a function of T alone. The functions are the
// "basis" of a temperature: computed once for a point, shared by every phase and reaction.

#include <array>

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// Heat-capacity coefficients in the order of the reaction sums `DCP`: T^0, T, T^-2, T^-1/2,
/// T^2, T^-1, T^-3 (property slots 3, 4, 5, 7, 9, 8, 10).
using CpCoefficients = std::array<double, 7>;
using CpBasis = std::array<double, 7>;

/// The coefficients of a property row, in `DCP` order.
constexpr CpCoefficients cp_coefficients(const PropertyRow& data) {
  return {data[slot::cp_k0], data[slot::cp_t],    data[slot::cp_t_m2], data[slot::cp_t_mhalf],
          data[slot::cp_t2], data[slot::cp_t_m1], data[slot::cp_t_m3]};
}

/// A reference temperature with the powers that the integrals use.
struct ReferenceTemperature {
  double t;       ///< K
  double t2, t3;  ///< K^2, K^3
  double inv, inv2, inv3;
  double sqrt_t, inv_sqrt_t;
};

ReferenceTemperature reference_temperature(double kelvin);

/// ∫Cp dT − T ∫Cp/T dT from tr to tk per unit coefficient: G − H(tr) + T S(tr) of the
/// heat-capacity terms, J/mol per unit of each coefficient.
CpBasis cp_gibbs_basis(double tk, const ReferenceTemperature& tr);

/// ∫Cp/T dT from tr to tk per unit coefficient: the heat-capacity entropy, J/(mol K).
CpBasis cp_entropy_basis(double tk, const ReferenceTemperature& tr);

/// Σ coefficient × basis.
constexpr double dot(const CpCoefficients& k, const CpBasis& basis) {
  double sum = 0.0;
  for (std::size_t i = 0; i < k.size(); ++i) sum += k[i] * basis[i];
  return sum;
}

}  // namespace thermo::gibbs
