#pragma once
// The phases that stand on the activity axes of a diagram (part of `DIAG`).

#include <array>

namespace thermo {

inline constexpr int max_axis_species = 5;

/// The species of one activity axis: `NAXX`/`NAXY`, `IAXX`/`IAXY` and that axis's column of
/// `NUAX`. The first species stands for the whole combination in the reaction sums.
struct AxisSpecies {
  int count = 0;                               ///< `NAXX` or `NAXY`
  std::array<int, max_axis_species> phase{};   ///< phase numbers, 0-based
  std::array<int, max_axis_species> factor{};  ///< `NUAX`, integer factor of each species

  /// True when `index` is the axis's first species.
  [[nodiscard]] bool leads(int index) const { return count > 0 && phase[0] == index; }
};

/// The X and Y activity axes; an axis of another kind has count 0.
struct ActivityAxes {
  AxisSpecies x;
  AxisSpecies y;
};

}  // namespace thermo
