#pragma once
// plotdxf: turns a plot file into drawing files. It asks five questions, reads the plot file
// and writes a frame with the two axis titles, tick marks with their values, every curve as
// polylines broken at its pen-up points and clipped to the frame, optional point markers and
// the label texts of the file. The plot file is never changed.
//
// Output files, named after the plot file's base:
//   mode 0 (the default)  base3.dxf frame, titles and tick marks; base4.dxf tick values;
//                         base1.dxf curves and markers; base2.dxf curve labels
//   mode 1                base.dxf, everything
//   modes 2 to 9          base3.dxf, everything

#include <string>
#include <string_view>

#include "dxf/dxf_writer.hpp"
#include "dxf/plot_file.hpp"

namespace platform {
class Console;
}

namespace dxf {

/// The answers of a run.
struct RunSettings {
  int iplt = 0;        ///< output mode from the command line
  int ialt = 0;        ///< 2 shifts every marker to the next point when not every point has one
  double xmult = 1.0;  ///< x multiplier
  int isl = 0;         ///< aspect choice, see aspect_factor
  int ishift = 0;      ///< the drawing moves up by ishift - 1 plot heights
};

/// The output mode from the command tail: the digit after the first "/" among its first 20
/// characters (a blank reads as 0); 0 without one. A non-digit there is an InputFault.
int output_mode(std::string_view command_tail);

/// The x multiplier from the reply to its question: the reply read as an integer when it is one
/// to three characters long (leading blanks count, a trailing "." does not); 1 for a longer,
/// blank or zero reply. A reply that is not an integer is an InputFault.
double x_multiplier(std::string_view reply);

/// The base of the output names: the name up to its first "." behind the last folder separator,
/// or up to two blanks in a row; a name without either is its own base.
std::string plot_base_name(std::string_view name);

/// Refuses, with an InputFault, limits that leave an axis no range: equal limits, limits in
/// the wrong order, or a multiplier that turns the x axis round.
void check_limits(const PlotLimits& limits, double xmult);

/// The drawing files of a run: one file, or four split by kind.
struct DrawingSinks {
  LineSink* frame = nullptr;        ///< base3.dxf, or the only file
  LineSink* tick_values = nullptr;  ///< base4.dxf (four files only)
  LineSink* curves = nullptr;       ///< base1.dxf (four files only)
  LineSink* labels = nullptr;       ///< base2.dxf (four files only)
  [[nodiscard]] bool split() const { return tick_values != nullptr; }
};

/// Writes the drawing of a plot file. The limits must have passed check_limits. Writes the
/// screen values of the geometry, and the progress lines of the ticks and curve blocks.
void convert(const PlotFile& plot, const RunSettings& settings, const DrawingSinks& sinks,
             platform::Console& console);

/// The whole program: questions on the console, files by name.
void plotdxf(platform::Console& console, std::string_view command_tail);

}  // namespace dxf
