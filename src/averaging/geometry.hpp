#pragma once
// The plane geometry of the averaging: where two segments cross and at what angles, which
// segment of a curve brackets a value, and whether a curve is straight. Angles are measured on
// axes scaled to equal length (the slope divided by the aspect YRNG/XRNG).

#include <optional>

#include "averaging/plot_data.hpp"

namespace averaging {

/// The radians-to-degrees factor of the averaging (this value, not 180/pi).
inline constexpr double degrees_per_radian = 57.29582276;

/// A crossing of two segments, and the angles of the two segments in degrees (-90 to 90).
struct SegmentCrossing {
  std::optional<double> y;  ///< none for parallel segments
  std::optional<double> x;
  double angle1 = 0.0;
  double angle2 = 0.0;
  double slope1 = 0.0;  ///< of the two segments, whose angles `add_angles` gives
  double slope2 = 0.0;
};

/// `INTSEC`: the crossing of the lines through (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4). A segment
/// narrower than 1e-4 in x has its second point moved by -1e-4 in x, in the stored curve.
/// Slopes that differ by at most 1e-6 give no crossing.
SegmentCrossing intsec(float x1, float y1, float& x2, float y2, float x3, float y3, float& x4,
                       float y4, double aspect);

/// The same without the angles (left at 0), for a search over many pairs of segments that wants
/// the angles only of the few crossings that it keeps.
SegmentCrossing intsec_without_angles(float x1, float y1, float& x2, float y2, float x3, float y3,
                                      float& x4, float y4);

/// Sets the two angles of a crossing from its slopes, on a plot of the given aspect.
void add_angles(SegmentCrossing& crossing, double aspect);

/// The segment of a curve from point `low` to point `high` (0-based; they differ by one).
struct Bracket {
  int low = 0;
  int high = 0;
};

/// `CLOSE`: the segment of the curve that brackets the Y value, else the X value; none when
/// neither does. The segment always lies on the curve.
std::optional<Bracket> close(double y, double x, const AvCurve& curve);

/// The line through a bracketing segment, as the outlier and reaction tables use it: Y at the
/// given X and X at the given Y (none on a horizontal segment).
struct LineValues {
  double ycalc = 0.0;
  std::optional<double> xcalc;
};
LineValues line_through(const AvCurve& curve, double y, double x);

/// `SLOPES`: true when the curve is straight (the angles of its first, middle and last
/// segments agree within 30 degrees). A curve of several drawn pieces is never straight.
bool slopes(AvCurve& curve, double aspect);

}  // namespace averaging
