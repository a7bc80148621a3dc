#pragma once
// Albite ordering: a Landau model with a displacive order parameter Q (Tc = 1251 K) and an
// Al-Si order parameter Qod (Tc = 824.1 K), coupled linearly, after Salje et al. (1985).

namespace thermo::gibbs {

/// `ALBITE`'s results; all zero at and above 1290 K.
struct AlbiteOrdering {
  double g = 0.0;    ///< J/mol
  double h = 0.0;    ///< J/mol
  double s = 0.0;    ///< J/(mol K)
  double cp = 0.0;   ///< J/(mol K)
  double v = 0.0;    ///< J/bar
  double q = 0.0;    ///< displacive order parameter at equilibrium
  double qod = 0.0;  ///< Al-Si order parameter at equilibrium
};

/// The ordering contribution at p (bar) and tk (K).
AlbiteOrdering albite(double p, double tk);

}  // namespace thermo::gibbs
