#include "diagram/tracing/curve_tracer.hpp"

#include <algorithm>
#include <cmath>

#include "thermo/constants.hpp"

namespace diagram {
namespace {

using thermo::single;

/// How far off a chord of length `len` a point of the same curve may lie, at least `floor`, at
/// most `cap` (frame units).
double bow_allowance(double len, double floor, double cap) {
  return std::min(cap, std::max(floor, len / 8.0));
}

double with_sign(double magnitude, double sign) {
  return std::copysign(std::abs(magnitude), sign);
}

/// The frame in units of its own ranges, so that closeness means the same along both axes.
struct Scale {
  double x = 1.0, y = 1.0;
  [[nodiscard]] double distance(double dx, double dy) const { return std::hypot(dx / x, dy / y); }
};

Scale scale_of(const Limits& l) {
  return {std::abs(l.xmax - l.xmin), std::abs(l.ymax - l.ymin)};
}

/// The half-widths of a bracket across the curve: a two-hundredth of each range.
struct Window {
  double dx = 0.0, dy = 0.0;
};
Window window_of(const Limits& l) {
  return {std::abs(l.xmax - l.xmin) / 200.0, std::abs(l.ymax - l.ymin) / 200.0};
}

/// Whether the point lies on each edge, in the order in which the edges are looked at: left,
/// bottom, right, top.
std::array<std::pair<int, bool>, 4> edges_at(const DiagramPoint& p, const Limits& l) {
  return {{{3, p.x == l.xmin}, {0, p.y == l.ymin}, {1, p.x == l.xmax}, {2, p.y == l.ymax}}};
}

/// A crossing of an edge, at the point's coordinate along it.
void record_crossing(BorderTable& border, int edge, const DiagramPoint& p) {
  const auto e = static_cast<std::size_t>(edge);
  ++border.count[e];
  border.coordinate[e] = (edge == 0 || edge == 2) ? p.x : p.y;
}

}  // namespace

/// The state of the tracer along one branch.
struct CurveTracer::Walk {
  DiagramPoint older, newer;  ///< the last two points accepted on the curve
  bool newer_stable = false;  ///< the stability of the newer point
  double prev_margin = 0.0;   ///< the stability margin of the point before the newer one
  /// The next step from the newer point, diagram units: the last chord, grown while steps
  /// succeed, halved after a failed one, and cut to the predicted distance to a change of
  /// stability.
  double dxs = 0.0, dys = 0.0;
  Line line;         ///< the line along the last chord through the newer point
  bool grow = true;  ///< the next step may be longer than the chord (none after a failure)
  int failures = 0;  ///< failed steps at the tolerances in a row: the second ends the branch
  /// The predicted distances, in X and in Y, from the newer point to where its stability margin
  /// reaches zero; 1e9 when nothing is predicted.
  double xz = 1e9, yz = 1e9;
  std::optional<CurvePoint> pending;  ///< the last metastable point, not stored
  double reach = 0.0;  ///< the farthest the branch has been from its start, frame units
  std::optional<std::array<double, 2>> heading;  ///< the branch's first direction, frame units
  std::size_t earlier = 0;  ///< the points stored by earlier branches, which this one may run along
  bool hidden = false;      ///< on such a stretch: its points are not stored a second time
  StoredPiece along;        ///< the stored piece that the branch runs along
  bool second = false;      ///< the second branch of the call, after the first was reversed
};

namespace {

std::array<double, 2> direction(const DiagramPoint& from, const DiagramPoint& to,
                                const Scale& scale) {
  const double dx = (to.x - from.x) / scale.x;
  const double dy = (to.y - from.y) / scale.y;
  const double n = std::hypot(dx, dy);
  if (n == 0.0) return {0.0, 0.0};
  return {dx / n, dy / n};
}

/// Whether the last chord passes the start of the branch heading the way the branch left it: a
/// univariant curve does not cross itself, so it has come round a closed loop.
bool closes_on(const CurveTracer::Walk& w, const DiagramPoint& start, const Scale& scale,
               const Trace& trace) {
  const double ax = w.older.x / scale.x, ay = w.older.y / scale.y;
  const double bx = w.newer.x / scale.x, by = w.newer.y / scale.y;
  const double px = start.x / scale.x, py = start.y / scale.y;
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0.0 || !w.heading) return false;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
  const double gap = std::hypot(ax + t * dx - px, ay + t * dy - py);
  const auto chord = direction(w.older, w.newer, scale);
  const double along = chord[0] * (*w.heading)[0] + chord[1] * (*w.heading)[1];
  return gap < trace.loop_gap && along > trace.loop_alignment;
}

/// The piece of the stored points that holds the chord ending at point `j`.
CurveTracer::StoredPiece piece_of(std::span<const CurvePoint> points, std::size_t j) {
  CurveTracer::StoredPiece piece{j, j, j};
  while (piece.first > 0 && points[piece.first].icode != pen::move) --piece.first;
  while (piece.last + 1 < points.size() && points[piece.last + 1].icode != pen::move) ++piece.last;
  return piece;
}

/// The distance of `p` from the chord from `a` to `b` in frame units, and where along it `p` lies
/// (0 at `a`, 1 at `b`).
std::pair<double, double> from_chord(const DiagramPoint& p, const CurvePoint& a,
                                     const CurvePoint& b, const Scale& scale) {
  const double ax = a.x / scale.x, ay = a.y / scale.y;
  const double dx = b.x / scale.x - ax, dy = b.y / scale.y - ay;
  const double px = p.x / scale.x, py = p.y / scale.y;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 == 0.0 ? 0.0 : ((px - ax) * dx + (py - ay) * dy) / len2;
  const double tc = std::clamp(t, 0.0, 1.0);
  return {std::hypot(ax + tc * dx - px, ay + tc * dy - py), t};
}

/// Whether `p` lies on the piece: within `stay_gap` of it, or of a long chord by its bow.
bool near_piece(const DiagramPoint& p, std::span<const CurvePoint> points,
                const CurveTracer::StoredPiece& piece, const Scale& scale, const Trace& trace) {
  const auto [first, last, chord] = piece;
  if (scale.distance(p.x - points[first].x, p.y - points[first].y) < trace.stay_gap) return true;
  for (std::size_t j = first + 1; j <= last; ++j) {
    const double len = scale.distance(points[j].x - points[j - 1].x, points[j].y - points[j - 1].y);
    if (from_chord(p, points[j - 1], points[j], scale).first <
        bow_allowance(len, trace.stay_gap, trace.stay_reach)) {
      return true;
    }
  }
  return false;
}

/// Where a branch that came from `older` to `newer` leaves a stored piece: the point of the
/// piece beside that chord closest to `newer`, or `older` when none is.
CurvePoint leave_point(std::span<const CurvePoint> points, const CurveTracer::StoredPiece& piece,
                       const DiagramPoint& older, const DiagramPoint& newer, const Scale& scale,
                       const Trace& trace) {
  const CurvePoint o{older.x, older.y, pen::draw};
  const CurvePoint n{newer.x, newer.y, pen::draw};
  CurvePoint best = o;
  double best_distance = scale.distance(older.x - newer.x, older.y - newer.y);
  for (std::size_t j = piece.first; j <= piece.last; ++j) {
    const DiagramPoint q{points[j].x, points[j].y, 0.0};
    if (from_chord(q, o, n, scale).first >= trace.stay_gap) continue;
    const double d = scale.distance(q.x - newer.x, q.y - newer.y);
    if (d < best_distance) {
      best = points[j];
      best_distance = d;
    }
  }
  return best;
}

/// Where a branch that came from `older` to `newer` beside a stored chord joins its piece: from
/// the end of that chord nearer to `older`, on along the piece towards `older` while its points
/// come nearer to it and stay beside the branch's own last chord; `newer` itself when that end
/// does not lie beside it.
CurvePoint join_point(std::span<const CurvePoint> points, const CurveTracer::StoredPiece& piece,
                      const DiagramPoint& older, const DiagramPoint& newer, const Scale& scale,
                      const Trace& trace) {
  const auto to_older = [&](std::size_t j) {
    return scale.distance(points[j].x - older.x, points[j].y - older.y);
  };
  const CurvePoint o{older.x, older.y, pen::draw};
  const CurvePoint n{newer.x, newer.y, pen::draw};
  const auto beside = [&](std::size_t j) {
    return from_chord({points[j].x, points[j].y, 0.0}, o, n, scale).first < trace.stay_gap;
  };
  std::size_t k = to_older(piece.chord - 1) < to_older(piece.chord) ? piece.chord - 1 : piece.chord;
  if (!beside(k)) return n;  // a long stored chord: the piece ends on the newer point
  const int way = k < piece.chord ? -1 : 1;
  for (;;) {
    const std::size_t next = k + static_cast<std::size_t>(way);
    if ((way < 0 && k == piece.first) || (way > 0 && k == piece.last)) break;
    if (to_older(next) >= to_older(k) || !beside(next)) break;
    k = next;
  }
  return points[k];
}

}  // namespace

std::optional<CurveTracer::StoredPiece> CurveTracer::runs_along(
    const Walk& w, std::span<const CurvePoint> earlier) const {
  const Scale scale = scale_of(limits_);
  const auto chord_gap = [&](std::size_t j) {
    return from_chord(w.newer, earlier[j - 1], earlier[j], scale);
  };
  if (w.hidden) {
    if (near_piece(w.newer, earlier, w.along, scale, trace_)) return w.along;
    return std::nullopt;
  }
  // It joins the stretch beside one of its chords, heading along it, closer to the chord than its
  // bow and the tolerances put a root of the same curve.
  const auto chord = direction(w.older, w.newer, scale);
  if (chord[0] == 0.0 && chord[1] == 0.0) return std::nullopt;
  const double tol = std::hypot(trace_.tolx / scale.x, trace_.toly / scale.y);
  for (std::size_t j = 1; j < earlier.size(); ++j) {
    if (earlier[j].icode == pen::move) continue;
    const auto stored = direction({earlier[j - 1].x, earlier[j - 1].y, 0.0},
                                  {earlier[j].x, earlier[j].y, 0.0}, scale);
    const double len =
        scale.distance(earlier[j].x - earlier[j - 1].x, earlier[j].y - earlier[j - 1].y);
    const auto [gap, t] = chord_gap(j);
    if (t <= 0.0 || t >= 1.0 || gap >= bow_allowance(len, 2.0 * tol, trace_.join_gap)) {
      continue;
    }
    if (std::abs(chord[0] * stored[0] + chord[1] * stored[1]) > trace_.join_alignment) {
      return piece_of(earlier, j);
    }
  }
  return std::nullopt;
}

namespace {

/// Reverses the points of a branch so that a second branch can be appended after its start;
/// every piece keeps its points: a point is drawn to when its old successor was.
void reverse_pieces(std::vector<CurvePoint>& points) {
  const std::size_t n = points.size();
  if (n == 0) return;
  std::vector<int> old_codes(n);
  for (std::size_t j = 0; j < n; ++j) old_codes[j] = points[j].icode;
  std::reverse(points.begin(), points.end());
  points[0].icode = pen::move;
  for (std::size_t j = 1; j < n; ++j) points[j].icode = old_codes[n - j];
}

/// The corrected point becomes the newer one of the history.
void advance(CurveTracer::Walk& w, const DiagramPoint& root, const Scale& scale) {
  w.failures = 0;
  w.older = w.newer;
  w.newer = root;
  w.xz = w.yz = 1e9;
  if (!w.heading) w.heading = direction(w.older, w.newer, scale);
}

}  // namespace

CurveTracer::CurveTracer(PointPhysics& physics, const Limits& limits, const Trace& trace,
                         ProgressDisplay& display, StabilityTest& stability,
                         std::span<const double> coef, std::span<double> g)
    : physics_(physics),
      limits_(limits),
      trace_(trace),
      display_(display),
      stability_(stability),
      coef_(coef),
      g_(g) {}

double CurveTracer::clamp_x(double x) const {
  if (x < limits_.xmin) x = limits_.xmin;
  if (x > limits_.xmax) x = limits_.xmax;
  return x;
}
double CurveTracer::clamp_y(double y) const {
  if (y < limits_.ymin) y = limits_.ymin;
  if (y > limits_.ymax) y = limits_.ymax;
  return y;
}

StabilityResult CurveTracer::test_point(double x, double y) {
  if (const auto early = stability_.prepare(coef_)) return *early;
  physics_.phase_energies(x, y, g_, stability_.wanted());
  return stability_.evaluate(g_);
}

// ---- start-point search ----

SearchResult CurveTracer::where() {
  const Limits& l = limits_;
  display_.begin_search(limits_);
  std::array<double, 2> step = {-(l.xmax - l.xmin) / 10.0, (l.ymax - l.ymin) / 10.0};
  DiagramPoint current{l.xmin + (l.xmax - l.xmin) * 0.5 + 1e-6,
                       l.ymin + (l.ymax - l.ymin) * 0.5 + 1e-6, 0.0};
  display_.search_point(current.x, current.y);
  current.g = physics_.delg(current.x, current.y);
  double last = current.g;
  int corners = 0;

  const auto is_corner = [&](const DiagramPoint& p) {
    return (p.x == l.xmin || p.x == l.xmax) && (p.y == l.ymin || p.y == l.ymax);
  };
  bool give_up = false;
  for (int move = 0, axis = 0; move < trace_.max_search_moves && !give_up;
       ++move, axis = 1 - axis) {
    int tries = 0;
    bool improved = false;
    while (tries < 2 && !improved) {
      DiagramPoint trial = current;
      if (axis == 0) {
        trial.x = clamp_x(current.x + step[0]);
      } else {
        trial.y = clamp_y(current.y + step[1]);
      }
      if (trial.x == current.x && trial.y == current.y) {
        step[static_cast<std::size_t>(axis)] = -step[static_cast<std::size_t>(axis)];
        ++tries;
        continue;
      }
      display_.search_point(trial.x, trial.y);
      trial.g = physics_.delg(trial.x, trial.y);
      last = trial.g;
      if (trial.g * current.g < 0.0) return {StartBracket{current, trial}, last};
      if (std::abs(current.g) - std::abs(trial.g) > 0.0) {
        current = trial;
        step[static_cast<std::size_t>(axis)] *= 2.0;
        improved = true;
        if (is_corner(current)) {
          if (corners < trace_.max_corner_moves) {
            ++corners;
          } else {
            give_up = true;
          }
        }
      } else {
        step[static_cast<std::size_t>(axis)] = -step[static_cast<std::size_t>(axis)];
        ++tries;
      }
    }
    if (!improved) {
      step[static_cast<std::size_t>(axis)] *= 0.5;
      if (std::abs(step[0]) < trace_.tolx && std::abs(step[1]) < trace_.toly) give_up = true;
    }
  }
  if (auto bracket = corner_bracket(current)) return {bracket, last};
  return {std::nullopt, last};
}

std::optional<StartBracket> CurveTracer::corner_bracket(const DiagramPoint& best) {
  // A curve that the descent missed, such as one close to a corner, still shows as a corner of
  // the other sign: bracket it along X to that corner's edge, then along the edge.
  const Limits& l = limits_;
  const std::array<std::array<double, 2>, 4> corners = {
      {{l.xmin, l.ymin}, {l.xmax, l.ymin}, {l.xmax, l.ymax}, {l.xmin, l.ymax}}};
  for (const auto& [cx, cy] : corners) {
    display_.search_point(cx, cy);
    const DiagramPoint corner{cx, cy, physics_.delg(cx, cy)};
    if (corner.g * best.g >= 0.0) continue;
    if (best.x != cx) {
      display_.search_point(cx, best.y);
      const DiagramPoint edge{cx, best.y, physics_.delg(cx, best.y)};
      if (edge.g * best.g <= 0.0) return StartBracket{best, edge};
      if (edge.y != cy) return StartBracket{edge, corner};
    } else {
      return StartBracket{best, corner};
    }
  }
  return std::nullopt;
}

// ---- curve tracer ----

std::optional<CurveTracer::Line> CurveTracer::line_through(double xo, double yo, double xn,
                                                           double yn) const {
  const double dx = xn - xo;
  const double dy = yn - yo;
  const double eps = single(1e-8F);
  const bool dy_ok = std::abs(dy) >= trace_.toly * eps;
  const bool dx_ok = std::abs(dx) >= trace_.tolx * eps;
  Line line;
  if (dy_ok && dx_ok) {
    line.s = dx / dy;
    line.si = dy / dx;
  } else if (dy_ok) {
    line.s = dx / dy;
    line.si = with_sign(1.0 / (trace_.toly * eps), line.s);
  } else if (dx_ok) {
    line.si = dy / dx;
    line.s = with_sign(1.0 / (trace_.tolx * eps), line.si);
  } else {
    return std::nullopt;
  }
  // Along Y where the curve is steeper than the diagonal of the frame.
  const Window win = window_of(limits_);
  line.step_y = std::abs(line.si * win.dx / win.dy) > std::abs(line.s * win.dy / win.dx);
  line.b1 = xn - line.s * yn;
  line.b2 = yn - line.si * xn;
  return line;
}

std::optional<DiagramPoint> CurveTracer::correct(const Walk& w) {
  const Limits& l = limits_;
  const Window win = window_of(l);
  bool step_y = w.line.step_y;
  Bracket b;
  // A bracket that would lie wholly outside the frame is tried across the other coordinate.
  for (int tries = 1;; ++tries) {
    if (tries > 3) return std::nullopt;
    if (!step_y) {
      const double xp = clamp_x(w.newer.x + w.dxs);
      const double yc = w.line.si * xp + w.line.b2;
      if (yc - win.dy > l.ymax || yc + win.dy < l.ymin) {
        step_y = true;
        continue;
      }
      b.x1 = b.x2 = xp;
      b.y1 = clamp_y(yc - win.dy);
      b.y2 = clamp_y(yc + win.dy);
    } else {
      const double yp = clamp_y(w.newer.y + w.dys);
      const double xc = w.line.s * yp + w.line.b1;
      if (xc - win.dx > l.xmax || xc + win.dx < l.xmin) {
        step_y = false;
        continue;
      }
      b.y1 = b.y2 = yp;
      b.x1 = clamp_x(xc - win.dx);
      b.x2 = clamp_x(xc + win.dx);
    }
    break;
  }
  const RootResult r = calcu(physics_, limits_, trace_, b, {true, true});
  if (r.outcome != RootOutcome::root) return std::nullopt;
  return r.point;
}

DiagramPoint CurveTracer::ahalf(DiagramPoint a, DiagramPoint b) {
  const Limits& l = limits_;
  const double hx = 100.0 * trace_.tolx;
  const double hy = 100.0 * trace_.toly;
  for (int i = 0; i < trace_.nhalf; ++i) {
    const double xm = (a.x + b.x) * 0.5;
    const double ym = (a.y + b.y) * 0.5;
    Bracket br;
    if (std::abs(b.y - a.y) >= std::abs(b.x - a.x)) {
      br.y1 = br.y2 = clamp_y(ym);
      br.x1 = clamp_x(xm - hx);
      br.x2 = clamp_x(xm + hx);
    } else {
      br.x1 = br.x2 = clamp_x(xm);
      br.y1 = clamp_y(ym - hy);
      br.y2 = clamp_y(ym + hy);
    }
    const DiagramPoint p = calcu(physics_, l, trace_, br, {true, false}).point;
    if (test_point(p.x, p.y).outcome == Stability::stable) {
      b = p;
    } else {
      a = p;
    }
    if (std::abs(a.x - b.x) < trace_.tolx / 10.0 && std::abs(a.y - b.y) < trace_.toly / 10.0) {
      break;
    }
  }
  return b;
}

void CurveTracer::extrapolate(Walk& w, double mc) const {
  const double mp = w.prev_margin;
  if (mc * mp < 0.0 || std::abs(mc) >= std::abs(mp)) return;
  // The margin falls towards a switch: the distance to the zero of its line through the last two
  // points limits the next step.
  const auto distance = [&](double co, double cn, double eps) {
    const double slope = (mc - mp) / (cn - co);
    double z = (cn - mc / slope) - cn;
    if (std::abs(z) < std::abs(eps)) z = with_sign(eps, z);
    return z * 1.00101;
  };
  if (w.newer.x != w.older.x) w.xz = distance(w.older.x, w.newer.x, trace_.tolx * 1e-5);
  if (w.newer.y != w.older.y) w.yz = distance(w.older.y, w.newer.y, trace_.toly * 1e-5);
}

bool CurveTracer::on_border(const DiagramPoint& p, BorderTable& border) const {
  for (const auto& [edge, hit] : edges_at(p, limits_)) {
    if (!hit) continue;
    record_crossing(border, edge, p);
    return true;
  }
  return false;
}

std::optional<CurveTracer::Start> CurveTracer::begin_trace(const StartBracket& bracket,
                                                           bool testing, ReactionTrace& reaction) {
  // The start point closes the bracket without evaluating its ends again.
  Bracket b{bracket.first.x,  bracket.first.y,  bracket.first.g,
            bracket.second.x, bracket.second.y, bracket.second.g};
  Start start;
  start.point = calcu(physics_, limits_, trace_, b, {false, true}).point;
  if (testing) {
    const StabilityResult r = test_point(start.point.x, start.point.y);
    if (r.outcome == Stability::failure) return std::nullopt;
    start.stable = r.outcome == Stability::stable;
    start.margin = r.margin;
  }
  auto& points = reaction.curve.points;
  start.index = points.size();
  if (start.stable) points.push_back({start.point.x, start.point.y, pen::draw});

  // Every edge that the start lies on is recorded, and a stable start begins a piece there.
  for (const auto& [edge, hit] : edges_at(start.point, limits_)) {
    if (!hit) continue;
    reaction.border_ends = 1;
    if (start.stable) points.back().icode = pen::move;
    record_crossing(reaction.border, edge, start.point);
  }
  if (testing && !stability_.built()) return std::nullopt;
  return start;
}

std::optional<DiagramPoint> CurveTracer::initial_direction(const DiagramPoint& start) {
  const Limits& l = limits_;
  const Window win = window_of(l);
  // A segment that would lie beyond the edge the start is on is not tried.
  const auto beyond = [](double c, double at, double cmin, double cmax) {
    return (c > cmax && at == cmax) || (c < cmin && at == cmin);
  };
  const auto root_on = [&](Bracket b) -> std::optional<DiagramPoint> {
    const RootResult r = calcu(physics_, l, trace_, b, {true, true});
    if (r.outcome == RootOutcome::root) return r.point;
    return std::nullopt;
  };
  // Short segments beside the start: across X above it, across Y to its right, then below and
  // to the left.
  for (const double f : {1.0, -1.0}) {
    const double y = start.y + f * win.dy / 2.0;
    if (!beyond(y, start.y, l.ymin, l.ymax)) {
      if (auto r = root_on({clamp_x(start.x - win.dx / 2.0), clamp_y(y), 0.0,
                            clamp_x(start.x + win.dx / 2.0), clamp_y(y), 0.0})) {
        return r;
      }
    }
    const double x = start.x + f * win.dx / 2.0;
    if (!beyond(x, start.x, l.xmin, l.xmax)) {
      if (auto r = root_on({clamp_x(x), clamp_y(start.y - win.dy / 2.0), 0.0, clamp_x(x),
                            clamp_y(start.y + win.dy / 2.0), 0.0})) {
        return r;
      }
    }
  }
  return std::nullopt;
}

void CurveTracer::begin_second_branch(Walk& w, const Start& start, const FirstSteps& first,
                                      std::vector<CurvePoint>& points) const {
  // The first branch is reversed in front of the start, each piece keeping its points.
  reverse_pieces(points);
  w.earlier = points.size();
  w.hidden = false;
  w.second = true;
  w.failures = 0;
  w.dxs = -first.dxs;
  w.dys = -first.dys;
  w.line = first.line;
  w.newer = start.point;
  w.newer_stable = start.stable;
  w.prev_margin = start.margin;
  w.pending.reset();
  if (!start.stable) w.pending = CurvePoint{start.point.x, start.point.y, pen::draw};
  w.reach = 0.0;
  w.heading.reset();
}

bool CurveTracer::failed_step(Walk& w) const {
  w.dxs *= single(0.5F);
  w.dys *= single(0.5F);
  w.grow = false;
  if (!(std::abs(w.dxs) < trace_.tolx && std::abs(w.dys) < trace_.toly)) return false;
  if (++w.failures >= 2) return true;
  // The first failure at steps below the tolerances: on along the other coordinate.
  w.line.step_y = !w.line.step_y;
  w.dxs = with_sign(1.5 * trace_.tolx, w.dxs);
  w.dys = with_sign(1.5 * trace_.toly, w.dys);
  return false;
}

void CurveTracer::store(Walk& w, const StabilityResult& r, std::vector<CurvePoint>& points) {
  if (r.outcome != Stability::stable) {
    store_metastable(w, r, points);
    return;
  }
  // A branch that runs along a stretch that an earlier branch stored goes on without storing
  // it again: its piece ends where the stretch is joined and a new one begins where it is left.
  const std::span<const CurvePoint> earlier(points.data(), w.earlier);
  if (const auto piece = runs_along(w, earlier)) {
    join_stored(w, r, *piece, points);
  } else {
    store_stable(w, r, points);
  }
}

void CurveTracer::join_stored(Walk& w, const StabilityResult& r, const StoredPiece& piece,
                              std::vector<CurvePoint>& points) {
  const DiagramPoint& p = w.newer;
  const Scale scale = scale_of(limits_);
  const std::span<const CurvePoint> earlier(points.data(), w.earlier);
  if (w.newer_stable) {
    extrapolate(w, r.margin);
    w.prev_margin = r.margin;
    if (!w.hidden) {
      const CurvePoint q = join_point(earlier, piece, w.older, w.newer, scale, trace_);
      points.push_back({q.x, q.y, pen::draw});
    }
  } else {
    // Back from a metastable stretch onto a stored one: the switch point begins a piece when it
    // lies off the stored stretch.
    const DiagramPoint s = ahalf({w.pending->x, w.pending->y, 0.0}, p);
    if (!near_piece(s, earlier, piece, scale, trace_)) {
      const CurvePoint q = join_point(earlier, piece, s, p, scale, trace_);
      points.push_back({s.x, s.y, pen::move});
      points.push_back({q.x, q.y, pen::draw});
      display_.stable_segment(s.x, s.y, q.x, q.y);
    }
  }
  w.along = piece;
  w.pending.reset();
  w.hidden = true;
  w.newer_stable = true;
}

void CurveTracer::store_stable(Walk& w, const StabilityResult& r, std::vector<CurvePoint>& points) {
  const DiagramPoint& p = w.newer;
  if (w.hidden && w.newer_stable) {
    // Off a stored stretch: a new piece begins where the branch leaves it.
    const std::span<const CurvePoint> earlier(points.data(), w.earlier);
    const CurvePoint q = leave_point(earlier, w.along, w.older, w.newer, scale_of(limits_), trace_);
    points.push_back({q.x, q.y, pen::move});
  }
  w.hidden = false;
  if (w.newer_stable) {
    extrapolate(w, r.margin);
    w.prev_margin = r.margin;
  } else {
    // Back from a metastable stretch: the switch point begins a new piece. The previous
    // margin stays the last metastable one, so the next point, whose margin has the other
    // sign, is not extrapolated.
    const DiagramPoint a{w.pending->x, w.pending->y, 0.0};
    const DiagramPoint s = ahalf(a, p);
    points.push_back({s.x, s.y, pen::move});
    w.pending.reset();
  }
  points.push_back({p.x, p.y, pen::draw});
  if (points.size() >= 2) {
    const CurvePoint& p0 = points[points.size() - 2];
    display_.stable_segment(p0.x, p0.y, p.x, p.y);
  }
  w.newer_stable = true;
}

void CurveTracer::store_metastable(Walk& w, const StabilityResult& r,
                                   std::vector<CurvePoint>& points) {
  const DiagramPoint& p = w.newer;
  if (r.margin != 0.0) extrapolate(w, r.margin);
  if (w.newer_stable && !w.hidden) {
    // Into a metastable stretch: the switch point closes the stable piece.
    const CurvePoint last = points.back();  // a copy: the push below may move the list
    const DiagramPoint s = ahalf(p, DiagramPoint{last.x, last.y, 0.0});
    points.push_back({s.x, s.y, pen::draw});
    display_.stable_segment(last.x, last.y, s.x, s.y);
  } else if (w.newer_stable) {
    // From a stretch already stored: what lies between its end and the switch is a piece.
    const DiagramPoint s = ahalf(p, w.older);
    const Scale scale = scale_of(limits_);
    const std::span<const CurvePoint> earlier(points.data(), w.earlier);
    if (!near_piece(s, earlier, w.along, scale, trace_)) {
      const CurvePoint q = leave_point(earlier, w.along, w.older, s, scale, trace_);
      points.push_back({q.x, q.y, pen::move});
      points.push_back({s.x, s.y, pen::draw});
      display_.stable_segment(q.x, q.y, s.x, s.y);
    }
  }
  w.pending = CurvePoint{p.x, p.y, pen::draw};
  w.prev_margin = r.margin;
  display_.metastable_point(p.x, p.y);
  w.newer_stable = false;
  w.hidden = false;
}

bool CurveTracer::next_step(Walk& w) const {
  const Limits& l = limits_;
  const auto line = line_through(w.older.x, w.older.y, w.newer.x, w.newer.y);
  if (!line) return false;
  w.line = *line;
  // The chord, four times over after a step that went well, at most a sixth of the frame, and
  // no further than the predicted change of stability.
  w.dxs = w.newer.x - w.older.x;
  w.dys = w.newer.y - w.older.y;
  if (w.grow) {
    w.dxs *= 4.0;
    w.dys *= 4.0;
    if (std::abs(w.dxs) > (l.xmax - l.xmin) / 6.0)
      w.dxs = with_sign((l.xmax - l.xmin) / 6.0, w.dxs);
    if (std::abs(w.dys) > (l.ymax - l.ymin) / 6.0)
      w.dys = with_sign((l.ymax - l.ymin) / 6.0, w.dys);
  }
  w.grow = true;
  if (std::abs(w.dxs) > std::abs(w.xz)) w.dxs = with_sign(w.xz, w.dxs);
  if (std::abs(w.dys) > std::abs(w.yz)) w.dys = with_sign(w.yz, w.dys);
  return true;
}

FollowStatus CurveTracer::follow(const StartBracket& start_bracket, ReactionMode mode,
                                 ReactionTrace& reaction, const ReactionCounters& counters) {
  const Limits& l = limits_;
  const bool testing = mode == ReactionMode::stable_only;
  auto& points = reaction.curve.points;

  const std::optional<Start> begun = begin_trace(start_bracket, testing, reaction);
  if (!begun) return FollowStatus::test_failed;
  const Start& start = *begun;
  const std::optional<DiagramPoint> second = initial_direction(start.point);
  if (!second) return FollowStatus::no_direction;

  // The first steps: a thousandth of the frame towards the second point.
  const std::optional<Line> first_line =
      line_through(start.point.x, start.point.y, second->x, second->y);
  FirstSteps first;
  first.dxs = with_sign((l.xmax - l.xmin) / 1000.0, second->x - start.point.x < 0.0 ? -1 : 1);
  first.dys = with_sign((l.ymax - l.ymin) / 1000.0, second->y - start.point.y < 0.0 ? -1 : 1);
  if (first_line) first.line = *first_line;

  Walk w;
  w.older = w.newer = start.point;
  w.newer_stable = start.stable;
  w.prev_margin = start.margin;
  if (!start.stable) w.pending = CurvePoint{start.point.x, start.point.y, pen::draw};
  w.dxs = first.dxs;
  w.dys = first.dys;
  w.line = first.line;
  w.earlier = start.index;
  bool branch_over = !first_line;
  if (branch_over) ++reaction.border_ends;

  for (int steps = 0;; ++steps) {
    if (branch_over) {
      // The second branch leaves the start the other way; only the call from the start-point
      // search makes it, and not when the start lies on the border.
      if (reaction.border_ends > 1 || reaction.call != 1 || !first_line) {
        return FollowStatus::traced;
      }
      begin_second_branch(w, start, first, points);
    }
    const StepEnd end = steps < trace_.max_trace_steps ? step(w, start, testing, reaction, counters)
                                                       : StepEnd::branch_over;
    if (end == StepEnd::test_failed) return FollowStatus::test_failed;
    if (end == StepEnd::loop_closed) return FollowStatus::traced;
    branch_over = end == StepEnd::branch_over;
    if (branch_over) ++reaction.border_ends;
  }
}

CurveTracer::StepEnd CurveTracer::step(Walk& w, const Start& start, bool testing,
                                       ReactionTrace& reaction, const ReactionCounters& counters) {
  auto& points = reaction.curve.points;
  const Scale scale = scale_of(limits_);
  display_.poll_keys(counters);
  const std::optional<DiagramPoint> root = correct(w);
  if (!root) return failed_step(w) ? StepEnd::branch_over : StepEnd::on;
  advance(w, *root, scale);
  StabilityResult r{Stability::stable, 0.0};
  if (testing) {
    r = test_point(root->x, root->y);
    if (r.outcome == Stability::failure) return StepEnd::test_failed;
  }
  store(w, r, points);

  if (on_border(w.newer, reaction.border)) return StepEnd::branch_over;
  // A closed curve comes back to its start: the loop is closed and the call ends.
  w.reach = std::max(w.reach, scale.distance(w.older.x - start.point.x, w.older.y - start.point.y));
  if (w.reach > trace_.min_loop_reach && closes_on(w, start.point, scale, trace_)) {
    // The loop ends on the start. On the first branch the start still begins the list; on the
    // second it lies inside the reversed first branch, whose far end begins the list.
    if (start.stable) {
      if (!w.second) points[start.index].icode = pen::move;
      if (w.newer_stable && !w.hidden) points.push_back({start.point.x, start.point.y, pen::draw});
    }
    return StepEnd::loop_closed;
  }
  return next_step(w) ? StepEnd::on : StepEnd::branch_over;
}

// ---- border crossings ----

std::optional<StartBracket> CurveTracer::axchec(ReactionTrace& reaction) {
  const Limits& l = limits_;
  const std::array<std::array<double, 2>, 4> corners = {
      {{l.xmin, l.ymin}, {l.xmax, l.ymin}, {l.xmax, l.ymax}, {l.xmin, l.ymax}}};
  if (reaction.call <= 1) {
    for (std::size_t k = 0; k < 4; ++k) corner_g_[k] = physics_.delg(corners[k][0], corners[k][1]);
  }
  stability_.reset();
  reaction.border_ends = 0;

  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t k2 = (k + 1) % 4;
    const DiagramPoint ck{corners[k][0], corners[k][1], corner_g_[k]};
    const DiagramPoint ck2{corners[k2][0], corners[k2][1], corner_g_[k2]};
    const int count = reaction.border.count[k];
    if (count == 0) {
      if (ck.g * ck2.g <= 0.0) return StartBracket{ck, ck2};
      continue;
    }
    if (count >= 2) continue;
    // One crossing recorded: a second one on either side of it, ten tolerances away.
    const bool horizontal = k == 0 || k == 2;
    const double tol = 10.0 * (horizontal ? trace_.tolx : trace_.toly);
    const double c = reaction.border.coordinate[k];
    for (const DiagramPoint* corner : {&ck, &ck2}) {
      const double along = horizontal ? corner->x : corner->y;
      const double t = c - with_sign(tol, c - along);
      DiagramPoint p = *corner;
      if (horizontal) {
        p.x = clamp_x(t);
      } else {
        p.y = clamp_y(t);
      }
      p.g = physics_.delg(p.x, p.y);
      if (p.g * corner->g <= 0.0) return StartBracket{*corner, p};
    }
  }
  return std::nullopt;
}

bool trace_reaction(CurveTracer& tracer, const StartBracket& start, ReactionMode mode, Curve& curve,
                    const ReactionCounters& counters) {
  BorderTable border;
  ReactionTrace reaction{curve, border, 0, 0};
  StartBracket next = start;
  for (int traces = 0; traces < tracer.trace().max_traces; ++traces) {
    ++reaction.call;
    if (tracer.follow(next, mode, reaction, counters) != FollowStatus::traced) return false;
    const auto entry = tracer.axchec(reaction);
    if (!entry) break;
    next = *entry;
  }
  return true;
}

}  // namespace diagram
