#pragma once
// The volume integral of a mineral: V(P, T) = V0 + v1 (T − Tr) + v2 (T − Tr)^2 + v3 (P − 1)
// + v4 (P − 1)^2 above V0 (Tr = 298.15 K), integrated over P from 1 bar. The coefficients
// are the volume row as the data-bank reader left it, already in J/bar.

#include <array>

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// The functions of P and T by which the volume row is multiplied.
struct VolumeBasis {
  std::array<double, 4> g{};  ///< ∫(V − V0) dP per unit coefficient, J/mol per J/bar
};

VolumeBasis volume_basis(double p, double tk);

/// `VOLMIN`: ∫(V − V0) dP from 1 bar to p, J/mol; p in bar, tk in K.
double volmin(double p, double tk, double v1, double v2, double v3, double v4);

/// The same from a precomputed basis and the first four slots of a volume row.
constexpr double volmin(const VolumeBasis& basis, const VolumeRow& vol) {
  return basis.g[0] * vol[0] + basis.g[1] * vol[1] + basis.g[2] * vol[2] + basis.g[3] * vol[3];
}

/// The derivatives of `VOLMIN` that the averaging program uses.
struct VolumeDerivatives {
  double voltrm;  ///< ∂/∂P of the integral: V − V0, J/bar
  double dvdt;    ///< so that (P − 1)·dvdt = ∂/∂T of the integral, J/(bar K)
};

VolumeDerivatives volume_derivatives(double p, double tk, double v1, double v2, double v3,
                                     double v4);

}  // namespace thermo::gibbs
