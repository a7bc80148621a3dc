// The root finder and the curve tracer on curves whose shape is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "diagram/tracing/curve_tracer.hpp"
#include "diagram/tracing/root_finder.hpp"
#include "tracing_fixtures.hpp"

namespace diagram {
namespace {

using testing::FormulaPhysics;
using testing::unit_frame;

// ---- root finder ----

TEST(RootFinder, ClosesBracketsOnTheCurve) {
  const Limits l = unit_frame();
  const Trace t = trace_for(l);
  struct Case {
    const char* what;
    FormulaPhysics::Field g;
    Bracket b;
    RootOutcome outcome;
    double x, y;
  };
  const std::vector<Case> cases = {
      {"linear along X",
       [](double x, double) { return 1000.0 * (x - 0.3); },
       {0.1, 0.5, 0, 0.6, 0.5, 0},
       RootOutcome::root,
       0.3,
       0.5},
      {"curved along Y",
       [](double, double y) { return 500.0 * (y * y - 0.49); },
       {0.2, 0.1, 0, 0.2, 0.9, 0},
       RootOutcome::root,
       0.2,
       0.7},
      {"a step of ΔG",
       [](double x, double) { return x < 0.42 ? -50.0 : 50.0; },
       {0.0, 0.5, 0, 1.0, 0.5, 0},
       RootOutcome::root,
       0.42,
       0.5},
      {"one sign",
       [](double x, double) { return 10.0 + x; },
       {0.0, 0.5, 0, 1.0, 0.5, 0},
       RootOutcome::no_sign_change,
       1.0,
       0.5},
  };
  for (const Case& c : cases) {
    FormulaPhysics physics(c.g);
    Bracket b = c.b;
    const RootResult r = calcu(physics, l, t, b, {true, true});
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_NEAR(r.point.x, c.x, t.tolx) << c.what;
    EXPECT_NEAR(r.point.y, c.y, t.toly) << c.what;
    if (c.outcome == RootOutcome::root && std::string_view(c.what) != "a step of ΔG") {
      EXPECT_LT(std::abs(r.point.g), 10.0 * t.tolg) << c.what;
    }
  }
}

TEST(RootFinder, EndWithinTheToleranceIsTheRootAndTheFrameBoundsTheSecant) {
  const Limits l = unit_frame();
  Trace t = trace_for(l);
  FormulaPhysics near_end([](double x, double) { return 0.05 + x; });
  Bracket b{0.0, 0.5, 0.05, 0.4, 0.5, 0.45};
  const RootResult r = calcu(near_end, l, t, b, {false, true});
  EXPECT_EQ(r.outcome, RootOutcome::root);
  EXPECT_EQ(near_end.evaluations, 0);
  EXPECT_DOUBLE_EQ(r.point.x, 0.0);

  // Without a sign change the secant points past the frame: the border point is evaluated.
  FormulaPhysics outside([](double x, double) { return 100.0 * (x - 1.5); });
  Bracket o{0.2, 0.5, 0, 0.6, 0.5, 0};
  t.nitmax = 3;
  const RootResult ro = calcu(outside, l, t, o, {true, false});
  EXPECT_EQ(ro.outcome, RootOutcome::no_convergence);
  EXPECT_DOUBLE_EQ(ro.point.x, 1.0);
}

// ---- tracer ----

struct Tracing {
  explicit Tracing(FormulaPhysics::Field g, std::vector<FormulaPhysics::Field> phases = {},
                   std::vector<thermo::Phase> table = {}, std::vector<double> coefficients = {},
                   int ncomp = 0)
      : physics(std::move(g), std::move(phases)),
        limits(unit_frame()),
        trace(trace_for(limits)),
        table_phases(std::move(table)),
        coef(std::move(coefficients)),
        energies(table_phases.size(), 0.0),
        stability({table_phases, static_cast<int>(table_phases.size()), ncomp, {}}),
        tracer(physics, limits, trace, display, stability, coef, energies) {}

  bool run(ReactionMode mode) {
    stability.reset();
    const SearchResult s = tracer.where();
    if (!s.bracket) return false;
    return trace_reaction(tracer, *s.bracket, mode, curve, counters);
  }
  [[nodiscard]] int pieces() const {
    int n = 0;
    for (const CurvePoint& p : curve.points) n += p.icode == pen::move ? 1 : 0;
    return n;
  }

  FormulaPhysics physics;
  Limits limits;
  Trace trace;
  std::vector<thermo::Phase> table_phases;
  std::vector<double> coef;
  std::vector<double> energies;
  StabilityTest stability;
  PlainProgressDisplay display;
  CurveTracer tracer;
  Curve curve;
  ReactionCounters counters;
};

bool on_edge(const CurvePoint& p, const Limits& l) {
  return p.x == l.xmin || p.x == l.xmax || p.y == l.ymin || p.y == l.ymax;
}

TEST(CurveTracer, StraightCurveAcrossTheFrameIsOnePieceFromEdgeToEdge) {
  const auto g = [](double x, double y) { return 800.0 * (x - 0.3 * y - 0.35); };
  Tracing t(g);
  ASSERT_TRUE(t.run(ReactionMode::metastable_too));
  const auto& pts = t.curve.points;
  ASSERT_GE(pts.size(), 5U);
  EXPECT_EQ(t.pieces(), 1);
  EXPECT_EQ(pts.front().icode, pen::move);
  EXPECT_TRUE(on_edge(pts.front(), t.limits));
  EXPECT_TRUE(on_edge(pts.back(), t.limits));
  const double direction = pts.back().y > pts.front().y ? 1.0 : -1.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_LT(std::abs(g(pts[i].x, pts[i].y)), 1.0) << i;
    if (i > 0) {
      EXPECT_GT(direction * (pts[i].y - pts[i - 1].y), 0.0) << "points in order along the curve";
    }
  }
  EXPECT_NEAR(pts.front().y + pts.back().y, 1.0, 1e-9);  // bottom to top (or top to bottom)
}

TEST(CurveTracer, TwoSeparateCurvesAreBothFoundThroughTheBorder) {
  // ΔG = 0 on x = 0.2 and x = 0.8: the search finds one, the border check the other.
  const auto g = [](double x, double) { return 1000.0 * ((x - 0.5) * (x - 0.5) - 0.09); };
  Tracing t(g);
  ASSERT_TRUE(t.run(ReactionMode::metastable_too));
  EXPECT_EQ(t.pieces(), 2);
  bool left = false, right = false;
  for (const CurvePoint& p : t.curve.points) {
    left = left || std::abs(p.x - 0.2) < 1e-3;
    right = right || std::abs(p.x - 0.8) < 1e-3;
    EXPECT_TRUE(std::abs(p.x - 0.2) < 1e-3 || std::abs(p.x - 0.8) < 1e-3) << p.x;
  }
  EXPECT_TRUE(left && right);
}

TEST(CurveTracer, ClosedCurveEndsClosed) {
  // Circles about (0.5, 0.45), down to one a few times the closing gap across.
  for (const double r : {0.2, 0.05, 0.025}) {
    const auto g = [r](double x, double y) {
      return 1000.0 * ((x - 0.5) * (x - 0.5) + (y - 0.45) * (y - 0.45) - r * r);
    };
    Tracing t(g);
    ASSERT_TRUE(t.run(ReactionMode::metastable_too)) << r;
    const auto& pts = t.curve.points;
    ASSERT_GE(pts.size(), 8U) << r;
    EXPECT_LT(pts.size(), 2000U) << r;
    EXPECT_EQ(t.pieces(), 1) << r;
    EXPECT_NEAR(pts.front().x, pts.back().x, 1e-9) << r;
    EXPECT_NEAR(pts.front().y, pts.back().y, 1e-9) << r;
    double turned = 0.0;  // the loop goes round once
    for (std::size_t i = 1; i < pts.size(); ++i) {
      const double a0 = std::atan2(pts[i - 1].y - 0.45, pts[i - 1].x - 0.5);
      const double a1 = std::atan2(pts[i].y - 0.45, pts[i].x - 0.5);
      turned += std::remainder(a1 - a0, 2.0 * M_PI);
    }
    EXPECT_NEAR(std::abs(turned), 2.0 * M_PI, 1e-6) << r;
  }
}

thermo::Phase phase_of(double a, double b) {
  thermo::Phase p;
  p.compos[0] = a;
  p.compos[1] = b;
  return p;
}

TEST(CurveTracer, MetastableStretchSplitsTheCurveAtTheSwitchPoints) {
  // A + B = AB along y = 0.5 + 0.2 (x - 0.5); A2B is below 2 A + B for 0.3 < x < 0.7, where
  // the curve is metastable. The start, at the centre, is metastable.
  const auto g = [](double x, double y) { return 1000.0 * (y - 0.5 - 0.2 * (x - 0.5)); };
  const auto zero = [](double, double) { return 0.0; };
  const auto a2b = [](double x, double) { return 1000.0 * (x - 0.3) * (x - 0.7); };
  Tracing t(g, {zero, zero, g, a2b},
            {phase_of(1, 0), phase_of(0, 1), phase_of(1, 1), phase_of(2, 1)}, {-1, -1, 1, 0}, 2);
  ASSERT_TRUE(t.run(ReactionMode::stable_only));
  const auto& pts = t.curve.points;
  EXPECT_EQ(t.pieces(), 2);
  std::vector<double> switches;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_FALSE(pts[i].x > 0.301 && pts[i].x < 0.699) << "metastable point stored: " << pts[i].x;
    const bool piece_end = i + 1 == pts.size() || pts[i + 1].icode == pen::move;
    if ((pts[i].icode == pen::move && !on_edge(pts[i], t.limits)) ||
        (piece_end && !on_edge(pts[i], t.limits))) {
      switches.push_back(pts[i].x);
    }
  }
  ASSERT_EQ(switches.size(), 2U);
  std::sort(switches.begin(), switches.end());
  EXPECT_NEAR(switches[0], 0.3, 2e-3);
  EXPECT_NEAR(switches[1], 0.7, 2e-3);
}

TEST(CurveTracer, OpenCurveThatTurnsMetastableNearItsStartIsTracedBothWays) {
  // A + B = AB along y = 0.52 + 0.1 x, from a start at x = 0.4; A2B makes the curve metastable
  // beyond x = xs. The first branch leaves to the right and its steps are held short by the
  // switch, so that its chords begin close to the start; it goes on metastable to the right
  // edge, and the second branch draws the stable stretch to the left edge, once.
  for (const double xs : {0.41, 0.415, 0.418, 0.43}) {
    const auto g = [](double x, double y) { return 1000.0 * (y - 0.52 - 0.1 * x); };
    const auto zero = [](double, double) { return 0.0; };
    const auto a2b = [xs](double x, double) { return 1000.0 * (xs - x); };
    Tracing t(g, {zero, zero, g, a2b},
              {phase_of(1, 0), phase_of(0, 1), phase_of(1, 1), phase_of(2, 1)}, {-1, -1, 1, 0}, 2);
    ASSERT_TRUE(t.run(ReactionMode::stable_only)) << xs;
    const auto& pts = t.curve.points;
    EXPECT_EQ(t.pieces(), 1) << xs;
    ASSERT_GE(pts.size(), 3U) << xs;
    const auto [left, right] = std::minmax(pts.front().x, pts.back().x);
    EXPECT_EQ(left, 0.0) << xs;
    EXPECT_NEAR(right, xs, 2e-3) << xs;
  }
}

/// The extent of the curve's pieces along Y, and whether any two pieces share a stretch of it.
struct Coverage {
  double length = 0.0;
  bool overlap = false;
};
Coverage coverage_in_y(const std::vector<CurvePoint>& pts) {
  std::vector<std::pair<double, double>> spans;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (pts[i].icode == pen::move || i == 0) spans.emplace_back(pts[i].y, pts[i].y);
    spans.back().first = std::min(spans.back().first, pts[i].y);
    spans.back().second = std::max(spans.back().second, pts[i].y);
  }
  Coverage c;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    c.length += spans[i].second - spans[i].first;
    for (std::size_t j = 0; j < i; ++j) {
      const double shared =
          std::min(spans[i].second, spans[j].second) - std::max(spans[i].first, spans[j].first);
      c.overlap = c.overlap || shared > 1e-3;
    }
  }
  return c;
}

TEST(CurveTracer, BranchRunningAlongAStoredStretchDoesNotDrawItAgain) {
  // A band where ΔG has one sign breaks the curve just above the start, so that the first branch
  // ends there after failed steps and the second goes down to the bottom edge. The entry from the
  // top edge steps over the band with long steps and meets the stretch that the first call
  // stored: the curve is drawn once from edge to edge, the band bridged by one chord.
  const auto band = [](double y) { return y > 0.505 && y < 0.56; };
  const auto g = [&](double x, double y) {
    return band(y) ? 100.0 : 1000.0 * (x - 0.5 - 0.1 * (y - 0.5));
  };
  Tracing t(g);
  ASSERT_TRUE(t.run(ReactionMode::metastable_too));
  const Coverage cov = coverage_in_y(t.curve.points);
  EXPECT_FALSE(cov.overlap);
  EXPECT_NEAR(cov.length, 1.0, 1e-9);
  EXPECT_EQ(t.pieces(), 2);
  for (const CurvePoint& p : t.curve.points) EXPECT_FALSE(band(p.y)) << p.y;
}

TEST(CurveTracer, SearchLooksAtTheCornersBeforeGivingUp) {
  // ΔG is flat around the centre and changes sign only near the corner (1, 1): the descent
  // finds no improvement, the corners show the curve x + y = 1.825.
  const auto g = [](double x, double y) { return 100.0 - 800.0 * std::max(0.0, x + y - 1.7); };
  Tracing t(g);
  const SearchResult s = t.tracer.where();
  ASSERT_TRUE(s.bracket.has_value());
  EXPECT_LT(s.bracket->first.g * s.bracket->second.g, 0.0);
  ASSERT_TRUE(
      trace_reaction(t.tracer, *s.bracket, ReactionMode::metastable_too, t.curve, t.counters));
  ASSERT_GE(t.curve.points.size(), 2U);
  for (const CurvePoint& p : t.curve.points) EXPECT_NEAR(p.x + p.y, 1.825, 1e-3);

  Tracing flat([](double, double) { return 100.0; });
  const SearchResult none = flat.tracer.where();
  EXPECT_FALSE(none.bracket.has_value());
  EXPECT_GT(none.last_delg, 0.0);
}

}  // namespace
}  // namespace diagram
