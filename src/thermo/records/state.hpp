#pragma once
// The current point of a calculation and the choices of equation of state.

#include <array>

namespace thermo {

inline constexpr int max_fluids = 10;  ///< fluid species by gas type code 1..10

/// `EOSOPT`: the routines for water, CO2 and their mixture.
struct EosOpt {
  int kh2o = 1;  ///< 1 Haar et al. (1984), 2 Kerrick and Jacobs, 3 Holland and Powell
  int kco2 = 1;  ///< 1 Mader and Halvik, 2 Kerrick and Jacobs, 3 Holland and Powell
  int kmix = 1;  ///< 1 Kerrick and Jacobs non-ideal, 2 ideal, 3 Holland and Powell
};

/// The reaction property sums of `STATE`: coefficient times property row, summed over the
/// reaction's phases.
struct ReactionSums {
  double delh = 0.0;  ///< `DELH`, J
  double dels = 0.0;  ///< `DELS`, J/K
  double delv = 0.0;  ///< `DELV`, J/bar
  /// `DCP`: the heat-capacity terms T^0, T, T^-2, T^-1/2, T^2, T^-1, T^-3 (slots 3, 4, 5, 7, 9, 8,
  /// 10)
  std::array<double, 7> dcp{};
};

/// `STATE`: pressure, temperature, fluid composition and the current reaction's Gibbs energy.
struct State {
  double p = 1.0;   ///< bar
  double t = 25.0;  ///< degrees C
  /// `XFL`: mole fraction of fluid species k at xfl[k - 1] (k = gas type code)
  std::array<double, max_fluids> xfl{};
  /// `NUFL`: coefficient of fluid species k in the current reaction, at nufl[k - 1]
  std::array<double, max_fluids> nufl{};
  double xnacl = 0.0;  ///< NaCl fraction
  double delg = 0.0;   ///< `DELG`, J, of the current reaction at (p, t)
  ReactionSums sums;
};

/// `WATPRP`: the last water state of the Haar routine, from which the aqueous species take the
/// water density.
struct WaterProperties {
  double twat = 0.0;  ///< degrees C
  double pwat = 0.0;  ///< bar
  double vwat = 0.0;  ///< cm3/mol; above 10000 bar that of 10000 bar
  double gwat = 0.0;  ///< J/mol, with the reference constants and the high-pressure increment
};

}  // namespace thermo
