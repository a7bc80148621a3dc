/*
 * Computes crossings of lines, finds the segment of a curve near a value, and tests curves for
 * straightness. Crossings are found in two steps: `intsec_without_angles` stores the slopes, and
 * `add_angles` later turns them into degrees. Near-vertical segments are widened in the caller's
 * own coordinates, so a crossing search or a call of `slopes` can change the stored curve.
 * `line_through` builds on `close` and leaves the curve as it is.
 */
#include "averaging/geometry.hpp"

#include <array>
#include <cmath>

namespace averaging {
namespace {

constexpr float narrow = 1e-4F;  ///< the x-extent below which a segment counts as vertical

double angle_of(double slope, double aspect) {
  return std::atan(slope / aspect) * degrees_per_radian;
}

/// Moves the second point of a nearly vertical segment aside, so that it has a slope.
void widen(float x1, float& x2) {
  // The shift can be lost in rounding: near x = 3000 neighbouring floats are about 0.00024 apart,
  // so subtracting 0.0001 gives x2 back unchanged. `slope_of` therefore still has to handle zero
  // width.
  if (std::abs(x2 - x1) < narrow) x2 = x2 - narrow;
}

/// The slope of a segment; a segment that still has no width after `widen` is vertical.
double slope_of(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y2) - static_cast<double>(y1);
  if (dx == 0.0) return dy >= 0.0 ? HUGE_VAL : -HUGE_VAL;
  return dy / dx;
}

/// The first point along the scan whose value exceeds `v`, as a bracket on the curve.
template <class Value>
std::optional<Bracket> scan(const AvCurve& curve, double v, bool ascending, Value value) {
  const int n = curve.npt();
  const int step = ascending ? 1 : -1;
  const int first = ascending ? 0 : n - 1;
  for (int k = first; k >= 0 && k < n; k += step) {
    if (v < value(k)) {
      // The first point of the scan has no point before it: its own segment brackets instead.
      if (k == first) return Bracket{k, k + step};
      // `low` is the earlier point of the scan, not the smaller index: a descending scan that
      // stops at k = 3 returns {4, 3}.
      return Bracket{k - step, k};
    }
  }
  return std::nullopt;
}

}  // namespace

SegmentCrossing intsec(float x1, float y1, float& x2, float y2, float x3, float y3, float& x4,
                       float y4, double aspect) {
  SegmentCrossing c = intsec_without_angles(x1, y1, x2, y2, x3, y3, x4, y4);
  add_angles(c, aspect);
  return c;
}

SegmentCrossing intsec_without_angles(float x1, float y1, float& x2, float y2, float x3, float y3,
                                      float& x4, float y4) {
  widen(x1, x2);
  widen(x3, x4);
  const double s1 = slope_of(x1, y1, x2, y2);
  const double s2 = slope_of(x3, y3, x4, y4);
  SegmentCrossing c;
  c.slope1 = s1;
  c.slope2 = s2;
  // The slopes are already stored here, so `add_angles` still works for a pair without a crossing;
  // an infinite slope gives about 90 degrees.
  if (!std::isfinite(s1) || !std::isfinite(s2) || std::abs(s1 - s2) <= 1e-6) return c;
  const double b1 = static_cast<double>(y1) - s1 * static_cast<double>(x1);
  const double b2 = static_cast<double>(y3) - s2 * static_cast<double>(x3);
  // Solves s1 * x + b1 = s2 * x + b2. For (0,0)-(2,2) and (0,2)-(2,0), s1 = 1, b1 = 0, s2 = -1 and
  // b2 = 2, so x = 2 / 2 = 1 and y = 1. The lines are unbounded, so the crossing may lie off both
  // segments.
  const double x = (b2 - b1) / (s1 - s2);
  c.x = x;
  c.y = s1 * x + b1;
  return c;
}

void add_angles(SegmentCrossing& crossing, double aspect) {
  crossing.angle1 = angle_of(crossing.slope1, aspect);
  crossing.angle2 = angle_of(crossing.slope2, aspect);
}

std::optional<Bracket> close(double y, double x, const AvCurve& curve) {
  const int n = curve.npt();
  if (n < 2) return std::nullopt;
  const auto yv = [&](int k) { return static_cast<double>(curve.y[static_cast<std::size_t>(k)]); };
  const auto xv = [&](int k) { return static_cast<double>(curve.x[static_cast<std::size_t>(k)]); };
  const bool y_up = yv(1) <= yv(n - 1);
  const double y_first = y_up ? yv(0) : yv(n - 1);
  const double y_last = y_up ? yv(n - 1) : yv(0);
  // The comparisons are strict: a Y equal to an end value goes on to the X scan.
  const bool between = (y_first < y && y < y_last) || (y_last < y && y < y_first);
  if (between) {
    if (auto b = scan(curve, y, y_up, yv)) return b;
  }
  const bool x_up = xv(1) <= xv(n - 1);
  // X has no such range test: a value below the whole curve takes the scan's first segment, and
  // one that no point exceeds gives none.
  return scan(curve, x, x_up, xv);
}

LineValues line_through(const AvCurve& curve, double y, double x) {
  const Bracket b = close(y, x, curve).value_or(Bracket{0, 1});
  const auto lo = static_cast<std::size_t>(b.low);
  const auto hi = static_cast<std::size_t>(b.high);
  const double xl = curve.x[lo];
  const double xh = curve.x[hi];
  // Keeps the division finite on a vertical segment: with equal x, a rise of 2 gives a slope of 2
  // / 0.0001 = 20000.
  const double step = std::abs(xh - xl) < static_cast<double>(narrow) ? 1e-4 : 0.0;
  const double slope = (static_cast<double>(curve.y[hi]) - curve.y[lo]) / (xh + step - xl);
  const double intercept = curve.y[lo] - slope * xl;
  LineValues v;
  v.ycalc = slope * x + intercept;
  if (slope != 0.0) v.xcalc = (y - intercept) / slope;
  return v;
}

bool slopes(AvCurve& curve, double aspect) {
  const int n = curve.npt();
  if (n < 2 || curve.has_gaps()) return false;
  // First, last and middle segments by their starting point: 0, 3 and 1 for five points. With two
  // points all three are the same segment, so the curve counts as straight.
  const std::array<int, 3> starts{0, n - 2, n / 2 - 1};
  std::array<double, 3> angle{};
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const auto i = static_cast<std::size_t>(starts[k]);
    widen(curve.x[i], curve.x[i + 1]);
    angle[k] = angle_of(slope_of(curve.x[i], curve.y[i], curve.x[i + 1], curve.y[i + 1]), aspect);
  }
  return std::abs(angle[0] - angle[1]) <= 30.0 && std::abs(angle[0] - angle[2]) <= 30.0 &&
         std::abs(angle[1] - angle[2]) <= 30.0;
}

}  // namespace averaging
