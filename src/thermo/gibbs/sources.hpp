#pragma once
// What the Gibbs energies of phases need from the fluids and the solid solutions of a run.
// The run's own objects stand behind these (see dispatcher_fluids.hpp and rock_solutions.hpp);
// a test can put simpler ones in their place.

#include "thermo/fluids/dispatcher.hpp"
#include "thermo/records/state.hpp"

namespace thermo::gibbs {

/// Pure water by the Haar routine.
struct PureWater {
  double gibbs = 0.0;   ///< J/mol, with the two reference constants and the high-pressure increment
  double volume = 0.0;  ///< cm3/mol, at min(P, 10000 bar)
};

class FluidSource {
 public:
  virtual ~FluidSource() = default;
  /// `CHEWS` for fluid species k (gas type code) at the state's P and T.
  virtual FluidTerms chews(int k, const State& state, int nreuse) = 0;
  /// The water routine of `EOSOPT`.
  [[nodiscard]] virtual WaterEos kh2o() const = 0;
  /// Water by the Haar routine whatever the run's choice, at bar and kelvin: its Gibbs energy
  /// there (the routine at min(P, 10000 bar) plus the increment above), its volume at
  /// min(P, 10000 bar).
  virtual PureWater haar_water(double bar, double kelvin) = 0;
};

class SolutionSource {
 public:
  virtual ~SolutionSource() = default;
  /// `SSCALC`: R T ln a of an end-member (0-based model and end-member), J/mol.
  virtual double sscalc(double p, double tk, int model, int endmember) = 0;
  /// `RCCALC`: the reciprocal-solution correction, J/mol.
  virtual double rccalc(double p, double tk, int model, int endmember, int solution) = 0;
};

}  // namespace thermo::gibbs
