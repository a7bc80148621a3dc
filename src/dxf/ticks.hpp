#pragma once
// Tick marks and tick values on both axes, and the small text routines that the titles use.

#include <string>
#include <string_view>

#include "dxf/dxf_writer.hpp"
#include "dxf/geometry.hpp"

namespace platform {
class Console;
}

namespace dxf {

/// A tick step of 1, 2 or 5 times a power of ten, about a tenth of the axis.
struct TickStep {
  double step = 0.0;   ///< signed like maximum - minimum
  double first = 0.0;  ///< the first tick: a multiple of the step at or above the minimum
                       ///< (its integer part taken toward zero)
  int exponent = 0;    ///< the power of ten of the step
};

/// `FINDC`: the tick step for an axis from `minimum` to `maximum`. The two must differ.
TickStep findc(double minimum, double maximum);

/// The number of decimals that the values of ticks `step` apart need to tell them apart exactly:
/// 0 for 50, 1 for 0.5, 2 for 0.05; at most 6.
int tick_decimals(double step);

/// `STRNG`: `value` as a text with `decimals` decimals, cut and not rounded beyond the sixth
/// decimal: 450 with 0 gives "450", 2.95 with 1 gives "2.9". A value that reads as zero has
/// no minus sign.
std::string strng(double value, int decimals);

/// `LDBLAK`: removes the leading blanks of a text.
void ldblak(std::string& text);

/// `TRALBL`: the 1-based position of the last non-blank of a text; 1 when it is all blank.
int tralbl(std::string_view text);

/// The streams that the tick layout writes to: marks with the frame, values with the labels.
struct TickStreams {
  DxfStream& marks;
  DxfStream& values;
};

/// Tick marks and values on both axes; writes "hgt: " with the two text heights to the screen
/// for every x tick.
void draw_ticks(const Geometry& g, TickStreams out, platform::Console& console);

}  // namespace dxf
