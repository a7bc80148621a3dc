#pragma once
// The phase table of a run: every phase kept from the data bank, with its property rows, its
// composition over the system's components and its part in the current reaction.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace thermo {

inline constexpr int maxphs = 100;  ///< phases a run may hold (a stated limit with its message)
inline constexpr int max_components = 15;  ///< components of a system
inline constexpr int max_elements = 120;   ///< element symbols of a data bank

/// Phase type codes (`ITYPE`).
namespace phase_type {
inline constexpr int mineral = 0;
inline constexpr int water = 1;
inline constexpr int carbon_dioxide = 2;
inline constexpr int oxygen = 3;
inline constexpr int hydrogen = 4;
inline constexpr int sulfur = 5;
inline constexpr int aqueous = -1;
inline constexpr int aqueous_helgeson = -2;
inline constexpr int aqueous_tanger = -3;
}  // namespace phase_type

/// True for the gas species, whose type code is their place in the built-in gas list.
constexpr bool is_fluid(int itype) {
  return itype >= 1 && itype <= 98;
}

/// Slots of the property row `DATA` as minerals and gases use them: data[k - 1] is DATA(k) of the
/// data bank. Aqueous species give some slots other meanings (see the aqueous routines).
namespace slot {
inline constexpr int enthalpy = 0;    ///< DATA(1), J/mol
inline constexpr int entropy = 1;     ///< DATA(2), J/(mol K)
inline constexpr int cp_k0 = 2;       ///< DATA(3), Cp term K0
inline constexpr int cp_t = 3;        ///< DATA(4), Cp term K5 T
inline constexpr int cp_t_m2 = 4;     ///< DATA(5), Cp term K2 T^-2
inline constexpr int volume = 5;      ///< DATA(6), J/bar
inline constexpr int cp_t_mhalf = 6;  ///< DATA(7), Cp term K1 T^-1/2
inline constexpr int cp_t_m1 = 7;     ///< DATA(8), Cp term K4 T^-1
inline constexpr int cp_t2 = 8;       ///< DATA(9), Cp term K6 T^2
inline constexpr int cp_t_m3 = 9;     ///< DATA(10), Cp term K3 T^-3
inline constexpr int gibbs = 10;      ///< DATA(11), J/mol
}  // namespace slot

using PropertyRow = std::array<double, 11>;  ///< `DATA`
using VolumeRow = std::array<double, 7>;     ///< `VOL`; vol[k - 1] is VOL(k)
using LambdaRow = std::array<double, 9>;     ///< a row of `LAMTAB`; row[k - 1] is LAM(k)
using DisorderRow = std::array<double, 10>;  ///< a row of `DISTAB`; row[k - 1] is DIS(k)
using Composition = std::array<double, max_components>;  ///< `COMPOS`

/// One phase of the table (a slot of `PHASES` with its `PHNAME`, `PHSAVE`, `SLNTAG` and `SSMAP`
/// entries).
struct Phase {
  std::string name;   ///< `NAME`, at most 20 characters, no padding
  std::string abbr;   ///< `ABBR`, at most 8 characters
  std::string name2;  ///< `NAME2`, the second copy of the name
  int itype = phase_type::mineral;
  PropertyRow data{};
  VolumeRow vol{};
  Composition compos{};
  double comp1 = 0.0;      ///< `COMP1`, the amount of the first component
  double coef = 0.0;       ///< `COEF`, the coefficient in the current reaction
  double act = 0.0;        ///< `ACT`, log10 activity
  double saved_act = 0.0;  ///< `PHSAVE`'s saved log10 fixed activity
  int isoln = 0;           ///< `ISOLN`: 1 = takes an activity from a solid-solution model
  std::string slntag;      ///< `SLNTAG`, the 4-character model tag of the data bank
  std::string hcode;       ///< `HCODE`, quorvex's 4-character fourth header field (kept, unused)
  /// `ELCOMP`: the amount of each data-bank element, in header order, when a reader keeps every
  /// phase of the data bank (quorvex); empty when `compos` holds the system's components.
  std::vector<double> elcomp;
  std::optional<int> irecip;               ///< `IRECIP`: reciprocal solution, 0-based
  std::optional<int> idis;                 ///< `IDIS`: row of `distab`, 0-based
  std::array<std::optional<int>, 3> ilam;  ///< `ILAM`: rows of `lamtab`, 0-based
  std::optional<int> iss;                  ///< `SSMAP` `ISS`: solution model, 0-based
  std::optional<int> iend;                 ///< `SSMAP` `IEND`: end-member of that model, 0-based
};

/// `PHASES`: the phases of a run and the shared lambda and disorder tables. The two tables grow
/// with the phases that take rows, so they have no limit of their own.
struct PhaseTable {
  std::vector<Phase> phases;        ///< `NPH` = phases.size()
  std::vector<LambdaRow> lamtab;    ///< `LAMTAB`
  std::vector<DisorderRow> distab;  ///< `DISTAB`
  int ncomp = 0;                    ///< `NCOMP`
  int nrxph = 0;                    ///< `NRXPH`, phases in the current reaction
  int nphx = 0;                     ///< `NPHX`, test-only phases (the last ones of the table)

  [[nodiscard]] int nph() const { return static_cast<int>(phases.size()); }
};

/// `ELDATA`, `ELNAME` and `DBTITL`: the elements of the data bank and of the system.
struct ElementTable {
  std::string dbtitl;              ///< the 13-character data-bank label
  std::vector<std::string> elsym;  ///< `ELSYM`, symbols of at most 8 characters
  std::vector<double> elwt;        ///< `ELWT`, atomic weights
  std::vector<double> elsel;       ///< `ELSEL`, non-zero = the element belongs to the system
  int nel = 0;                     ///< `NEL`; after the body is read, the number of components
};

}  // namespace thermo
