#pragma once
// Reading a plot file of koy for averaging: the axis titles with any fixed pressure or
// temperature they state, the limits, the text lines at the top, and every curve with the
// reaction its labels name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "averaging/plot_data.hpp"
#include "averaging/report.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"

namespace averaging {

/// The most points a curve may have; a longer one stops the program.
inline constexpr int max_curve_points = 75;

/// `PTFIX`: the fixed pressure (" b") or temperature (" C") that a title states after a number.
struct FixedValue {
  enum class Kind { pressure, temperature } kind;
  int value;
};
std::optional<FixedValue> ptfix(std::string_view title);

/// One item of a side text: a phase name and its coefficient times the side's sign.
struct SideItem {
  std::string name;
  int coef = 1;
};

/// `LABOUT`: the items of one side text ("2 QUARTZ + KYANITE  ..."), `sign` +1 for the left side
/// and -1 for the right.
std::vector<SideItem> labout(std::string_view side, int sign);

/// The first phase of the data bank whose abbreviation or name is `name`.
std::optional<int> find_phase(const thermo::PhaseTable& bank, std::string_view name);

/// The text of a side up to its first double blank.
std::string side_text(std::string_view side);

/// Reads the whole plot file. Writes the fixed-value, slope-limit and independent-reaction lines.
/// nullopt, with a message, for a file that ends before its limits. A curve of more than 75
/// points and a phase that the data bank lacks stop the program (InputFault).
std::optional<PlotContents> read_plot_file(platform::TextInput& file,
                                           const thermo::PhaseTable& bank, double slope_limit,
                                           Report& report);

}  // namespace averaging
