#pragma once
// Entropy and volume of a phase and of a reaction, as the averaging weights the crossing of two
// curves. Built from the same property rows and conventions as the Gibbs energy of koy; no
// H2O-CO2 mixture, no solution activity.

#include <span>

#include "averaging/plot_data.hpp"
#include "thermo/records/phases.hpp"

namespace averaging {

struct EntropyVolume {
  double s = 0.0;  ///< J/(mol K)
  double v = 0.0;  ///< J/bar
};

/// `GCALC` of the averaging program: S and V of phase `index` (0-based) at `bar` and `celsius`.
/// Water takes the Redlich-Kwong fugacity and volume, every other gas Kerrick and Jacobs' CO2.
/// A value that cannot be computed is a run-time error naming the pressure and temperature.
EntropyVolume gcalc(const thermo::PhaseTable& table, int index, double bar, double celsius);

struct ReactionChange {
  double ds = 0.0;  ///< J/K per formula unit of the reaction as written
  double dv = 0.0;  ///< J/bar
};

/// `SREACT`: ΔS and ΔV of a reaction as the coefficient-weighted sums over its phases.
ReactionChange sreact(const thermo::PhaseTable& table, std::span<const RxPhase> phases, double bar,
                      double celsius);

}  // namespace averaging
