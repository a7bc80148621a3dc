/*
 * Closes a bracket on the point where ΔG vanishes, moving along one coordinate while the other
 * stays fixed. Each pass predicts a point from the two ends, evaluates ΔG there and puts it in
 * place of one end, so the caller's bracket is changed.
 */
#include "diagram/tracing/root_finder.hpp"

#include <algorithm>
#include <cmath>

namespace diagram {

RootResult calcu(PointPhysics& physics, const Limits& limits, const Trace& trace, Bracket& b,
                 RootRequest request) {
  const bool moves_y = std::abs(b.y2 - b.y1) > std::abs(b.x2 - b.x1);
  if (request.evaluate_ends) {
    b.g1 = physics.delg(b.x1, b.y1);
    b.g2 = physics.delg(b.x2, b.y2);
    if (request.require_sign_change && b.g1 * b.g2 > 0.0) {
      return {RootOutcome::no_sign_change, {b.x2, b.y2, b.g2}};
    }
  }
  // An end already within tolerance is returned before any step, also when its ΔG came from the
  // caller.
  if (std::abs(b.g1) < trace.tolg) return {RootOutcome::root, {b.x1, b.y1, b.g1}};
  if (std::abs(b.g2) < trace.tolg) return {RootOutcome::root, {b.x2, b.y2, b.g2}};

  const double cmin = moves_y ? limits.ymin : limits.xmin;
  const double cmax = moves_y ? limits.ymax : limits.xmax;
  DiagramPoint p{b.x1, b.y1, b.g1};
  for (int iteration = 1; iteration <= trace.nitmax; ++iteration) {
    const double c1 = moves_y ? b.y1 : b.x1;
    const double c2 = moves_y ? b.y2 : b.x2;
    const bool sign_change = b.g1 * b.g2 < 0.0;
    const double slope = (b.g2 - b.g1) / (c2 - c1);
    double c = 0.0;
    if (slope == 0.0 || !std::isfinite(slope)) {
      // A flat or zero-width secant has no root: halve a bracket that still has a sign change.
      if (!sign_change) return {RootOutcome::no_convergence, p};
      c = (c1 + c2) * 0.5;
    } else {
      // Ends at 0 and 10 with ΔG -100 and 300 give a slope of 40 and a new point at 2.5.
      c = -(b.g2 - slope * c2) / slope;
      if ((iteration % 4 == 0 || c == c1 || c == c2) && sign_change) c = (c1 + c2) * 0.5;
    }
    if (c < cmin) c = cmin;
    if (c > cmax) c = cmax;
    if (moves_y) {
      p.y = c;
    } else {
      p.x = c;
    }
    p.g = physics.delg(p.x, p.y);

    // With a sign change, the new point replaces the end of its own sign, so the root stays
    // enclosed. Without one, the end of larger ΔG is dropped, unless that would leave two equal
    // values and a flat secant.
    const bool replace_second =
        sign_change ? p.g * b.g1 < 0.0 : (std::abs(b.g2) > std::abs(b.g1) && p.g != b.g1);
    if (replace_second) {
      b.x2 = p.x, b.y2 = p.y, b.g2 = p.g;
    } else {
      b.x1 = p.x, b.y1 = p.y, b.g1 = p.g;
    }
    const double span_x = std::abs(b.x2 - b.x1);
    const double span_y = std::abs(b.y2 - b.y1);
    if (std::abs(p.g) < trace.tolg) return {RootOutcome::root, p};
    if (span_y < trace.toly && span_x < trace.tolx && std::abs(p.g) < 10.0 * trace.tolg) {
      return {RootOutcome::root, p};
    }
    // A bracket collapsed on a step of ΔG.
    if (span_y < trace.toly / 100.0 && span_x < trace.tolx / 100.0) {
      return {RootOutcome::root, p};
    }
  }
  return {RootOutcome::no_convergence, p};
}

}  // namespace diagram
