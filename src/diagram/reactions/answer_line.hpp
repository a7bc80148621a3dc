#pragma once
// The species lines of the activity axes: "CALCITE^2/QUARTZ", a mineral over a gas squared.
// Names are separated by "/", "*" and "^", not by blanks, so a name may hold blanks; every name
// after the first "/" is in the denominator; "^d" or "**d" gives a factor d of 1 to 9.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "thermo/records/axes.hpp"
#include "thermo/records/phases.hpp"

namespace diagram {

/// One name of a species line.
struct SpeciesName {
  int first = 0;   ///< 0-based column of its first character
  int last = 0;    ///< 0-based column of its last character
  int factor = 1;  ///< signed; negative in the denominator, 0 after a bad exponent
  [[nodiscard]] std::string_view text(std::string_view line) const {
    return line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
  }
};

struct SpeciesLine {
  std::vector<SpeciesName> names;  ///< `TOK`, at most five; NT = names.size()
  bool bad_exponent = false;       ///< an exponent mark not followed by a digit 1 to 9
};

/// `RIP`: splits a species line into its names and signed factors. After a bad exponent the
/// names up to and including that one are returned.
SpeciesLine rip(std::string_view line);

/// The name comparison of the species lines: the name, blank-padded or cut to 20 characters and
/// upper-cased, equals the phase's name, upper-cased, in all 20 characters.
bool names_phase(std::string_view name, const thermo::Phase& phase);

/// `COMPAR`: true when some name of the line is a phase of the "HELGESON" or "TANGER" form
/// (type -2 or below). The caller sets its flag when this is true and leaves it otherwise.
bool compar(std::string_view line, std::span<const thermo::Phase> phases);

/// An axis as a species line defines it.
using AxisLine = thermo::AxisSpecies;

/// `DEM11`: the axis that a species line defines. `error_count` is lowered by one for each name
/// that is not a phase, whose phase number is then -1, and a negative error count becomes the
/// axis's count.
thermo::AxisSpecies dem11(std::string_view line, int& error_count,
                          std::span<const thermo::Phase> phases);

/// `DEM12`: copies the data-bank entry of one slot into another: type, names, composition,
/// property and volume rows, transition and disorder rows, model tag and solution flag. The
/// reaction coefficient, the activity, the reciprocal solution, the saved name and activity and
/// the model map stay as they were.
void dem12(std::span<thermo::Phase> phases, int target, int source);

}  // namespace diagram
