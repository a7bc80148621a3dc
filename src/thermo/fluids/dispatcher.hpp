#pragma once
// The fluid dispatcher `CHEWS`: for one fluid species at the current pressure and temperature,
// the fugacity coefficient of the pure species, its activity factor in the H2O-CO2 fluid and,
// for water by the Haar routine, its Gibbs energy and volume.

#include "thermo/fluids/co2_mader_halvik.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/recent_table.hpp"
#include "thermo/fluids/water_cache.hpp"
#include "thermo/records/state.hpp"

namespace platform {
class Console;
}

namespace thermo {

/// What `CHEWS` hands back for one species.
struct FluidTerms {
  double phi = 1.0;  ///< fugacity coefficient of the pure species
  double v = 0.0;    ///< molar volume where the routine gives one (Haar: cm3/mol)
  double gw = 0.0;   ///< Gibbs energy of water, J/mol (Haar path only)
  double a = 1.0;    ///< activity factor in the fluid (the mole fraction for ideal mixing)
  /// bar: the pressure at which the fluid was evaluated, P but at least 0.01 bar. The fluid's
  /// term is 8.3143 T ln(phi p a), or 8.3143 T ln(a) + gw for water by the Haar routine.
  double p = 0.0;
};

/// Chooses the equation of state by `EOSOPT`; owns the mixture cache and the run's water cache,
/// so one dispatcher serves one run.
class FluidDispatcher {
 public:
  /// `warnings` receives the two warnings of the CO2 routine (the subcritical one once per
  /// dispatcher); none are shown without it.
  explicit FluidDispatcher(const EosOpt& eos, platform::Console* warnings = nullptr)
      : eos_(eos), warnings_(warnings) {}

  /// `CHEWS`(K, PHI, V, GW, A, NREUSE): k is the gas type code (1 H2O, 2 CO2, 3.. the others);
  /// nreuse >= 1 allows the answer from the mixture cache.
  FluidTerms chews(int k, const State& state, int nreuse);

  /// Water by the Haar routine, whatever `KH2O` is: the one cache that the fluid, the solutes
  /// and the special phases of the run share.
  [[nodiscard]] WaterCache& water() { return water_; }
  [[nodiscard]] const EosOpt& eos() const { return eos_; }

 private:
  /// The last Kerrick and Jacobs mixture, keyed on the exact P (bar), T (C) and X(CO2).
  struct MixtureCache {
    bool filled = false;
    double p = 0.0, t = 0.0, x = 0.0;
    KjMixture mix;
  };

  [[nodiscard]] bool may_reuse(const State& state, double x, int nreuse) const;
  /// The answer from the mixture cache; water by the Haar routine takes its Gibbs energy from
  /// the water cache at the state's P and at T (K).
  FluidTerms cached_terms(int k, const State& state, double p, double tk);
  KjMixture mixture_at(double tk, double p, const State& state, double x);
  double co2_phi(double tk, double p);

  EosOpt eos_;
  /// Recent mixtures by T (K), P (bar) and X(CO2); their pure species by T and P, which the
  /// mixtures of one point at other fractions share; the CO2 of the Mader-Halvik routine by T, P.
  RecentTable<KjMixture, 3, 8> mixtures_;
  RecentTable<KjPureSpecies, 2, 6> pure_species_;
  RecentTable<Co2State, 2, 6> co2_states_;
  platform::Console* warnings_ = nullptr;
  bool subcritical_shown_ = false;
  MixtureCache cache_;
  WaterCache water_;
};

}  // namespace thermo
