#pragma once
// The root of a reaction's Gibbs energy change on a short segment of the diagram that crosses
// its curve: secant steps with a bisection every fourth step, inside the frame.

#include "diagram/records/run.hpp"
#include "diagram/tracing/coordinates.hpp"

namespace diagram {

/// `BRACK`: the two ends of a segment with one coordinate in common, and their ΔG (J).
struct Bracket {
  double x1 = 0.0, y1 = 0.0, g1 = 0.0;
  double x2 = 0.0, y2 = 0.0, g2 = 0.0;
};

/// A diagram point with the reaction's ΔG there, J.
struct DiagramPoint {
  double x = 0.0;
  double y = 0.0;
  double g = 0.0;
};

enum class RootOutcome {
  root,            ///< the point is the root
  no_sign_change,  ///< the ends have ΔG of one sign (only when a sign change is required)
  no_convergence,  ///< the point is the last iterate
};

struct RootResult {
  RootOutcome outcome = RootOutcome::root;
  DiagramPoint point;
};

/// What the root finder asks of its caller.
struct RootRequest {
  bool evaluate_ends = true;        ///< IEVAL <= 0: ΔG of both ends first
  bool require_sign_change = true;  ///< ICHK < 0
};

/// `CALCU`: the root on the bracket, whose ends the iteration replaces.
RootResult calcu(PointPhysics& physics, const Limits& limits, const Trace& trace, Bracket& bracket,
                 RootRequest request);

}  // namespace diagram
