#pragma once
// The plot file as the converter reads it: two axis titles, the limits, then curve blocks until
// the file ends. A block is a header, its points seven to a record and its label records.

#include <string>
#include <vector>

#include "dxf/geometry.hpp"

namespace platform {
class TextInput;
}

namespace dxf {

/// The two layouts of a curve header. The calculation program writes the five-column one;
/// hand-made files may give the marker interval and code in two and three columns.
enum class HeaderLayout {
  five_column,  ///< (6I5): NLAB, NPTS, NSKIP, ISYM and two fields not used
  two_three,    ///< (2I5,I2,I3,2I5)
};

/// A text placed in the drawing: plot-file units, a height factor and an angle in degrees.
struct PlotLabel {
  double x = 0.0;
  double y = 0.0;
  double height_factor = 0.0;
  double angle = 0.0;
  std::string text;  ///< from column 46, without trailing blanks
};

struct CurveBlock {
  HeaderLayout layout = HeaderLayout::five_column;
  int nlab = 0;   ///< label records after the points
  int npts = 0;   ///< as the header gives it; 0 or less means no points
  int nskip = 1;  ///< marker interval, at least 1
  int isym = 0;   ///< marker code, 0 for none
  CurvePoints points;
  std::vector<PlotLabel> labels;
};

struct PlotFile {
  std::string title1;  ///< x axis
  std::string title2;  ///< y axis
  PlotLimits limits;
  std::vector<CurveBlock> blocks;
};

/// Reads a whole plot file. Only at the start of a curve block may the file end; an end
/// anywhere else, or a field that is not a number, is an InputFault with the file and line.
PlotFile read_plot_file(platform::TextInput& input);

}  // namespace dxf
