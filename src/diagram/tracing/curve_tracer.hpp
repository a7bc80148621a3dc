#pragma once
// The search for a first point of a reaction's curve, the tracing of the curve with the
// stability of every point, and the search for further entries of the curve at the border.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "diagram/reactions/progress_display.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "diagram/tracing/coordinates.hpp"
#include "diagram/tracing/root_finder.hpp"
#include "diagram/tracing/stability_test.hpp"

namespace diagram {

/// Edges of the frame: 0 bottom (Y = YMIN), 1 right (X = XMAX), 2 top (Y = YMAX), 3 left
/// (X = XMIN). Per edge the coordinate along it of the last crossing recorded there (X on the
/// bottom and top, Y on the sides) and the number of crossings recorded.
struct BorderTable {
  std::array<double, 4> coordinate{};
  std::array<int, 4> count{};
};

/// Two points of opposite ΔG that bracket the curve: where a trace starts.
struct StartBracket {
  DiagramPoint first;
  DiagramPoint second;
};

/// The outcome of the start-point search.
struct SearchResult {
  std::optional<StartBracket> bracket;  ///< empty: ΔG has one sign over the whole diagram
  double last_delg = 0.0;               ///< ΔG of the last point the search evaluated, J
};

enum class FollowStatus {
  traced,
  test_failed,   ///< the stability test failed, or did not build its basis at the start
  no_direction,  ///< no second point of the curve near the start
};

/// What one call of the tracer shares with the per-reaction driver.
struct ReactionTrace {
  Curve& curve;
  BorderTable& border;
  int call = 1;         ///< 1 for the trace from the start-point search, then 2, 3, ...
  int border_ends = 0;  ///< branch ends counted in this call (1 at once for a start on the border)
};

class CurveTracer {
 public:
  /// `coef` and `g` are the reaction's coefficients and a buffer of one Gibbs energy per phase
  /// compared by `stability`.
  CurveTracer(PointPhysics& physics, const Limits& limits, const Trace& trace,
              ProgressDisplay& display, StabilityTest& stability, std::span<const double> coef,
              std::span<double> g);

  /// `WHERE`: a coordinate descent on |ΔG| from the centre of the frame until two neighbouring
  /// points differ in sign. Before it gives up it looks at the four corners: a corner of the
  /// other sign gives a bracket on the way to it.
  SearchResult where();

  /// `FOLLOW`: traces the curve from the bracket, appending the points of its stable pieces (all
  /// points with `metastable_too`) to the reaction's curve, and records its border crossings.
  FollowStatus follow(const StartBracket& start, ReactionMode mode, ReactionTrace& reaction,
                      const ReactionCounters& counters);

  /// `AXCHEC`: an untraced crossing of the border as a new bracket; also clears the stability
  /// test's basis and the reaction's branch ends for the next trace. The corners' ΔG are taken
  /// once per reaction, at call 1.
  std::optional<StartBracket> axchec(ReactionTrace& reaction);

  [[nodiscard]] const Trace& trace() const { return trace_; }

 public:
  /// The tracer's state along one branch.
  struct Walk;
  /// A piece of the stored points, first to last, and the chord of it (ending at `chord`) that a
  /// branch came beside.
  struct StoredPiece {
    std::size_t first = 0, last = 0, chord = 0;
  };

 private:
  /// The line through the newer point along the last chord, as X = s·Y + b1 and Y = si·X + b2:
  /// `s` = dX/dY and `si` = dY/dX (a near-zero component of the chord is taken as a tiny one of
  /// its sign); the steps are made along `step_y` (Y) when the line is steeper than the diagonal
  /// of the frame, otherwise along X.
  struct Line {
    double s = 0.0, si = 0.0, b1 = 0.0, b2 = 0.0;
    bool step_y = false;
  };
  /// The start of a trace, kept for the second branch.
  struct Start {
    DiagramPoint point;
    bool stable = true;
    double margin = 0.0;
    std::size_t index = 0;  ///< its place in the list, when it is stored
  };
  /// The first branch's line and first steps (`dxs`, `dys`), which the second branch takes
  /// reversed.
  struct FirstSteps {
    Line line;
    double dxs = 0.0, dys = 0.0;
  };

  std::optional<StartBracket> corner_bracket(const DiagramPoint& best);
  StabilityResult test_point(double x, double y);
  std::optional<Line> line_through(double xo, double yo, double xn, double yn) const;

  /// The start point closed on the bracket, tested and stored; empty when the stability test
  /// fails there or builds no basis.
  std::optional<Start> begin_trace(const StartBracket& bracket, bool testing,
                                   ReactionTrace& reaction);
  /// A second point of the curve close to the start, which gives the first direction.
  std::optional<DiagramPoint> initial_direction(const DiagramPoint& start);
  void begin_second_branch(Walk& w, const Start& start, const FirstSteps& first,
                           std::vector<CurvePoint>& points) const;
  /// How a step along the curve ended.
  enum class StepEnd { on, branch_over, loop_closed, test_failed };
  /// One step: the next point corrected onto the curve, tested, stored, and the step after it.
  StepEnd step(Walk& w, const Start& start, bool testing, ReactionTrace& reaction,
               const ReactionCounters& counters);
  /// The next point: a bracket across the curve at the predicted step, closed by the root finder.
  std::optional<DiagramPoint> correct(const Walk& w);
  /// Shorter steps after a failed correction; true when the branch ends there.
  bool failed_step(Walk& w) const;
  /// The stored piece, of the first points of the list, whose stretch the newer point runs along.
  std::optional<StoredPiece> runs_along(const Walk& w, std::span<const CurvePoint> earlier) const;
  /// Stores the newer point by its stability, with the switch point where stability changed.
  void store(Walk& w, const StabilityResult& r, std::vector<CurvePoint>& points);
  /// A stable point on a stretch that an earlier branch stored: the piece ends where it is
  /// joined, and nothing more is stored while the branch runs along it.
  void join_stored(Walk& w, const StabilityResult& r, const StoredPiece& piece,
                   std::vector<CurvePoint>& points);
  /// A stable point elsewhere: drawn to, after the switch point or the point of leaving a
  /// stored stretch where a new piece begins.
  void store_stable(Walk& w, const StabilityResult& r, std::vector<CurvePoint>& points);
  /// A metastable point: kept back, after the switch point that closes a stable piece.
  void store_metastable(Walk& w, const StabilityResult& r, std::vector<CurvePoint>& points);
  /// The line and steps from the last chord; false when the chord is too short for a line.
  bool next_step(Walk& w) const;
  /// `AHALF`: where stability changes between a metastable and a stable point of the curve, by
  /// bisection along it; the stable end of the last bisection.
  DiagramPoint ahalf(DiagramPoint metastable, DiagramPoint stable);
  /// The predicted distances to a change of stability, from the margin `mc` of the newer point
  /// and that of the point before, when the margin falls towards zero.
  void extrapolate(Walk& w, double mc) const;
  /// Records a crossing where the point lies on the border; true when it does.
  bool on_border(const DiagramPoint& p, BorderTable& border) const;
  [[nodiscard]] double clamp_x(double x) const;
  [[nodiscard]] double clamp_y(double y) const;

  PointPhysics& physics_;
  const Limits& limits_;
  const Trace& trace_;
  ProgressDisplay& display_;
  StabilityTest& stability_;
  std::span<const double> coef_;
  std::span<double> g_;
  std::array<double, 4> corner_g_{};
};

/// The traces of one reaction: from the start bracket, then from every untraced border entry,
/// all into `curve`. False when a trace failed and the reaction is abandoned.
bool trace_reaction(CurveTracer& tracer, const StartBracket& start, ReactionMode mode, Curve& curve,
                    const ReactionCounters& counters);

}  // namespace diagram
