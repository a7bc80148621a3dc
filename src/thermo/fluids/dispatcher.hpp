#pragma once
// The fluid dispatcher `CHEWS`: for one fluid species at the current pressure and temperature,
// the fugacity coefficient of the pure species, its activity factor in the H2O-CO2 fluid and,
// for water by the Haar routine, its Gibbs energy and volume.

#include "thermo/records/state.hpp"

namespace thermo {

/// What `CHEWS` hands back for one species.
struct FluidTerms {
  double phi = 1.0;  ///< fugacity coefficient of the pure species
  double v = 0.0;    ///< molar volume where the routine gives one (Haar: cm3/mol)
  double gw = 0.0;   ///< Gibbs energy of water, J/mol (Haar path only)
  double a = 1.0;    ///< activity factor in the fluid (the mole fraction for ideal mixing)
};

/// Chooses the equation of state by `EOSOPT`; owns the mixture cache and `WATPRP`, so one
/// dispatcher serves one run.
class FluidDispatcher {
 public:
  explicit FluidDispatcher(const EosOpt& eos) : eos_(eos) {}

  /// `CHEWS`(K, PHI, V, GW, A, NREUSE): k is the gas type code (1 H2O, 2 CO2, 3.. the others);
  /// nreuse >= 1 allows the answer from the mixture cache.
  FluidTerms chews(int k, const State& state, int nreuse);

  [[nodiscard]] const WaterProperties& watprp() const { return watprp_; }
  [[nodiscard]] const EosOpt& eos() const { return eos_; }

 private:
  struct MixtureCache {
    double p = 0.0, t = 0.0, x = 0.0;
    double phi_w = 0.0, phi_c = 0.0, aw = 0.0, ac = 0.0;
    double gc = 0.0;  ///< last water Gibbs energy
  };
  EosOpt eos_;
  MixtureCache cache_;
  WaterProperties watprp_;
};

}  // namespace thermo
