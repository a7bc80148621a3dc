#pragma once
// The current point of a calculation and the choices of equation of state.

#include <array>
#include <concepts>

namespace thermo {

inline constexpr int max_fluids = 10;  ///< fluid species by gas type code 1..10

/// The water routine of `EOSOPT`, by its code in the answer records.
enum class WaterEos { haar = 1, kerrick_jacobs = 2, holland_powell = 3 };
/// The CO2 routine of `EOSOPT`, by its code in the answer records.
enum class Co2Eos { mader_halvik = 1, kerrick_jacobs = 2, holland_powell = 3 };
/// The H2O-CO2 mixing rule of `EOSOPT`, by its code in the answer records.
enum class Mixing { kerrick_jacobs = 1, ideal = 2, holland_powell = 3 };

template <class Eos>
concept EosChoice =
    std::same_as<Eos, WaterEos> || std::same_as<Eos, Co2Eos> || std::same_as<Eos, Mixing>;

/// The answer-record code of a routine. A code read from a record is kept as it was read until
/// the options are checked, so the record and the listing show it and the check names it.
template <EosChoice Eos>
constexpr int file_code(Eos eos) {
  return static_cast<int>(eos);
}
/// The routine of an answer-record code.
template <EosChoice Eos>
constexpr Eos eos_from_file_code(int code) {
  return static_cast<Eos>(code);
}
/// Whether a code names one of the three routines.
template <EosChoice Eos>
constexpr bool is_known(Eos eos) {
  return file_code(eos) >= 1 && file_code(eos) <= 3;
}

/// `EOSOPT`: the routines for water, CO2 and their mixture.
struct EosOpt {
  WaterEos kh2o = WaterEos::haar;  ///< Haar et al. (1984), Kerrick and Jacobs, Holland and Powell
  Co2Eos kco2 = Co2Eos::mader_halvik;  ///< Mader and Halvik, Kerrick and Jacobs, Holland and Powell
  Mixing kmix =
      Mixing::kerrick_jacobs;  ///< Kerrick and Jacobs non-ideal, ideal, Holland and Powell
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

}  // namespace thermo
