/*
 * Finds where the equilibrium curves of a plot cross and gives each accepted crossing a weight.
 * `intersect_all` runs an `Intersector` over the pairs; two straight curves go through an
 * iterative chord search, other pairs through a comparison of segments. Both routes end in
 * `convrg`, which sets near-parallel pairs apart and records the rest in the `IntersectionSet`.
 * The plot is working storage as well as input: its x values may be shifted and its `dsr` and
 * `dvr` are overwritten on the way.
 */
#include "averaging/intersections.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "averaging/geometry.hpp"
#include "averaging/properties.hpp"
#include "thermo/constants.hpp"

namespace averaging {
namespace {

constexpr int max_refinement_passes = 11;

// Serves one plot for one call of `run`, which moves the result out. The plot, bank and report are
// held by reference and must outlive it.
class Intersector {
 public:
  Intersector(PlotContents& plot, std::optional<int> artificial, const thermo::PhaseTable& bank,
              double slope_limit, Report& report)
      : plot_(plot),
        artificial_(artificial),
        bank_(bank),
        slope_limit_(slope_limit),
        report_(report) {
    // One counter for each equilibrium, sized here, so an artificial equilibrium must already be
    // in the plot when the object is built.
    set_.nuseq.assign(plot.equilibria.size(), 0);
  }

  IntersectionSet run() {
    // With an artificial equilibrium, its index is also the loop limit: it is paired just with the
    // equilibria stored before it, so it belongs at the end of the list.
    const int neq = artificial_ ? *artificial_ : static_cast<int>(plot_.equilibria.size());
    if (artificial_) {
      for (int j = 0; j < neq; ++j) pair(*artificial_, j);
    } else {
      for (int i = 0; i < neq; ++i)
        for (int j = i + 1; j < neq; ++j) pair(i, j);
    }
    return std::move(set_);
  }

 private:
  AvCurve& curve(int n) { return plot_.equilibria[static_cast<std::size_t>(n)].curve; }

  void pair(int i, int j) {
    if (plot_.equilibria[static_cast<std::size_t>(i)].straight &&
        plot_.equilibria[static_cast<std::size_t>(j)].straight) {
      chord_method(i, j);
    } else {
      segment_method(i, j);
    }
  }

  SegmentCrossing cross(int i, Bracket bi, int j, Bracket bj) {
    SegmentCrossing c = cross_without_angles(i, bi, j, bj);
    add_angles(c, plot_.box.aspect());
    return c;
  }

  SegmentCrossing cross_without_angles(int i, Bracket bi, int j, Bracket bj) {
    AvCurve& ci = curve(i);
    AvCurve& cj = curve(j);
    const auto li = static_cast<std::size_t>(bi.low), hi = static_cast<std::size_t>(bi.high);
    const auto lj = static_cast<std::size_t>(bj.low), hj = static_cast<std::size_t>(bj.high);
    // The x of each `high` point is passed by reference, so a widened segment stays widened for
    // the later passes and pairs.
    return intsec_without_angles(ci.x[li], ci.y[li], ci.x[hi], ci.y[hi], cj.x[lj], cj.y[lj],
                                 cj.x[hj], cj.y[hj]);
  }

  /// Both curves straight: the chords' crossing, refined along the bracketing segments.
  void chord_method(int i, int j) {
    const Box& box = plot_.box;
    const SegmentCrossing chord =
        cross(i, Bracket{0, curve(i).npt() - 1}, j, Bracket{0, curve(j).npt() - 1});
    // The zeros are placeholders: `parallel_only` makes `test_and_record` return before it uses a
    // position.
    if (!chord.y) {
      convrg(0.0, 0.0, chord.angle1, chord.angle2, i, j, /*parallel_only=*/true);
      return;
    }
    // The pulled-in point serves just to choose the first segments; the crossing itself is
    // computed again from them.
    const auto [y, x] = pulled_inside(*chord.y, *chord.x, box);
    auto bi = close(y, x, curve(i));
    auto bj = close(y, x, curve(j));
    // One missing bracket replaces both, so the search restarts from a matching pair of default
    // segments.
    if (!bi || !bj) {
      bi = default_segment(curve(i));
      bj = default_segment(curve(j));
    }
    for (int pass = 1; pass <= max_refinement_passes; ++pass) {
      const SegmentCrossing c = cross(i, *bi, j, *bj);
      if (!c.y) break;  // parallel segments: nothing to refine towards
      // The previous estimate is not reset between pairs. A pair's first pass is thus compared
      // with what an earlier pair left, or with 0, 0 at the start, and can be accepted at once if
      // it falls within one `yres` and `xres` of that.
      const bool converged =
          std::abs(*c.y - previous_y_) <= box.yres() && std::abs(*c.x - previous_x_) <= box.xres();
      if (converged) {
        if (*c.y >= box.ymin && *c.y <= box.ymax && *c.x >= box.xmin && *c.x <= box.xmax) {
          convrg(*c.y, *c.x, c.angle1, c.angle2, i, j);
          return;
        }
        break;
      }
      previous_y_ = *c.y;
      previous_x_ = *c.x;
      // The new estimate selects the segments for the next pass, so the search walks along both
      // curves until the estimate stops moving.
      bi = close(*c.y, *c.x, curve(i));
      bj = close(*c.y, *c.x, curve(j));
      if (!bi || !bj || pass > 10) break;
    }
    const std::string a = number_in_list(i + 1, 3), b = number_in_list(j + 1, 3);
    report_.screen("(29X,2A,' - INTERSECTION OUTSIDE P-T OF DIAGRAM')",
                   {std::string_view{a}, std::string_view{b}});
    // Each `break` above ends here, so this count also takes in parallel segments, lost brackets
    // and searches that did not settle in eleven passes.
    ++set_.outside;
  }

  /// A crossing beyond the diagram moved just inside it, by a hundredth of the limit's value.
  static std::pair<double, double> pulled_inside(double y, double x, const Box& box) {
    const double pull = thermo::single(0.01F);
    // The shift is a share of the limit, not of the width of the box: a `ymax` of 10000 gives
    // about 9900, and a limit of 0 gives 0 itself.
    if (y > box.ymax) y = box.ymax - pull * box.ymax;
    if (y < box.ymin) y = box.ymin + pull * box.ymin;
    if (x < box.xmin) x = box.xmin + pull * box.xmin;
    if (x > box.xmax) x = box.xmax - pull * box.xmax;
    return {y, x};
  }

  static Bracket default_segment(const AvCurve& c) {
    // This bracket may span several points: nine points give {0, 3}. The `max` keeps the two ends
    // distinct on short curves, such as {0, 1} for two points.
    return Bracket{0, std::max(1, (c.npt() - 1) / 2 - 1)};
  }

  /// A curve with a bend or a gap: every pair of drawn segments.
  void segment_method(int i, int j) {
    const Box& box = plot_.box;
    bool first = true;
    for (int k1 = 0; k1 + 1 < curve(i).npt(); ++k1) {
      if (!curve(i).drawn(k1)) continue;
      for (int k2 = 0; k2 + 1 < curve(j).npt(); ++k2) {
        if (!curve(j).drawn(k2)) continue;
        SegmentCrossing c = cross_without_angles(i, Bracket{k1, k1 + 1}, j, Bracket{k2, k2 + 1});
        if (!c.y) continue;
        // The crossing belongs to the unbounded lines, so it must be shown to lie on both
        // segments.
        if (!within(curve(i), k1, *c.y, *c.x) || !within(curve(j), k2, *c.y, *c.x)) continue;
        add_angles(c, box.aspect());
        // Once a crossing has been passed on, another within 0.01 of the left or right edge ends
        // the whole pair, not just this segment. A first crossing at the edge is still accepted.
        if (!first && (std::abs(*c.x - box.xmin) < 0.01 || std::abs(*c.x - box.xmax) < 0.01)) {
          return;
        }
        first = false;
        convrg(*c.y, *c.x, c.angle1, c.angle2, i, j);
      }
    }
  }

  static bool within(const AvCurve& c, int k, double y, double x) {
    const auto a = static_cast<std::size_t>(k);
    // A product of zero or less puts the value between the ends, ends included: x = 5 between 3
    // and 8 gives 2 * -3 = -6.
    return (x - c.x[a]) * (x - c.x[a + 1]) <= 0.0 && (y - c.y[a]) * (y - c.y[a + 1]) <= 0.0;
  }

  /// `CONVRG`: tests one crossing for parallelism and records it with its weight. A value that
  /// cannot be written names the routine and the pressure and temperature of the crossing.
  void convrg(double y, double x, double angle1, double angle2, int i, int j,
              bool parallel_only = false) {
    try {
      test_and_record(y, x, angle1, angle2, i, j, parallel_only);
    } catch (platform::RunTimeError& error) {
      error.add_caller("CONVRG");
      error.add_detail("Equilibria " + std::to_string(i + 1) + " and " + std::to_string(j + 1));
      if (!parallel_only) {
        const EvaluationPoint at = evaluation_point(plot_, y, x);
        std::array<char, 80> text{};
        std::snprintf(text.data(), text.size(), "P = %.6g bar, T = %.6g C", at.bar, at.celsius);
        error.add_detail(text.data());
      }
      // Rethrows the same error object, which was caught by reference, so the added caller and
      // details travel with it.
      throw;
    }
  }

  void test_and_record(double y, double x, double angle1, double angle2, int i, int j,
                       bool parallel_only) {
    if (parallel_only || std::abs(angle1 - angle2) < slope_limit_) {
      ++set_.parallel;
      const std::string a = number_in_list(i + 1, 2), b = number_in_list(j + 1, 2);
      report_.screen("(30X,' PARALLEL EQUILIBRIA: ',2A,2F8.3)",
                     {std::string_view{a}, std::string_view{b}, angle1, angle2});
      return;
    }
    // Folds the two directions into the angle between the lines, 0 to 90: 20 and -40 become 20 and
    // 140, differ by 120, and give 60.
    if (angle1 < 0.0) angle1 += 180.0;
    if (angle2 < 0.0) angle2 += 180.0;
    double angle = std::abs(angle1 - angle2);
    if (angle > 90.0) angle = std::abs(angle - 180.0);

    const EvaluationPoint at = evaluation_point(plot_, y, x);
    // Both equilibria are evaluated afresh at this crossing, so afterwards `dsr` and `dvr` hold
    // the values of the latest one. The artificial equilibrium is given no phases to evaluate and
    // keeps its constant 1000.
    for (const int n : {i, j}) {
      Equilibrium& eq = plot_.equilibria[static_cast<std::size_t>(n)];
      if (artificial_ && n == *artificial_) {
        eq.dsr = 1000.0;
        eq.dvr = 1000.0;
      } else {
        const ReactionChange change = sreact(bank_, eq.phases, at.bar, at.celsius);
        eq.dsr = change.ds;
        eq.dvr = change.dv;
      }
    }
    ++set_.nuseq[static_cast<std::size_t>(i)];
    ++set_.nuseq[static_cast<std::size_t>(j)];
    const Equilibrium& a = plot_.equilibria[static_cast<std::size_t>(i)];
    const Equilibrium& b = plot_.equilibria[static_cast<std::size_t>(j)];
    // With `dsr` 10 and 20, `dvr` 2 and 3, `rlnk` 1 and 2 and an angle of 60, the weight is 1200 /
    // 2 * 60 = 36000. `abs` drops the signs of the changes.
    const double weight = std::abs(a.dsr * b.dsr * b.dvr * a.dvr / a.rlnk / b.rlnk) * angle;

    report_.flog("(2(F10.2,','))", {y, x});
    const std::string na = number_in_list(i + 1, 3), nb = number_in_list(j + 1, 3);
    report_.both("(' PT INTERSECTION: ',2A,2F9.2)",
                 {std::string_view{na}, std::string_view{nb}, y, x});
    // The stored indices stay 0-based, while the reports above show them plus one.
    set_.points.push_back(
        {static_cast<float>(y), static_cast<float>(x), static_cast<float>(weight), i, j});
  }

  PlotContents& plot_;
  std::optional<int> artificial_;
  const thermo::PhaseTable& bank_;
  double slope_limit_;
  Report& report_;
  IntersectionSet set_;
  /// The last estimate of the chord refinement, shared by the pairs of one plot file.
  double previous_y_ = 0.0;
  double previous_x_ = 0.0;
};

}  // namespace

EvaluationPoint evaluation_point(const PlotContents& plot, double y, double x) {
  // A value smaller than 1e-4 in size means "not fixed". With a fixed pressure the temperature is
  // on the Y axis: `fixed_p` = 2000 and y = 600 give 2000 bar and 600 C.
  const bool fixed_p = std::abs(plot.fixed_p) >= 1e-4;
  const bool fixed_t = std::abs(plot.fixed_t) >= 1e-4;
  EvaluationPoint at;
  at.bar = fixed_p ? plot.fixed_p : y;
  at.celsius = fixed_t ? plot.fixed_t : (fixed_p ? y : x);
  return at;
}

Equilibrium artificial_equilibrium(const Box& box, const GivenValues& given) {
  Equilibrium eq;
  AvCurve& c = eq.curve;
  if (given.x_given()) {
    const auto x = static_cast<float>(given.x);
    // A vertical line with three equal x values; the crossing code moves the end point by 1e-4
    // when it needs a slope.
    c.x = {x, x, x};
    c.y = {static_cast<float>(box.ymin), static_cast<float>((box.ymin + box.ymax) / 2.0),
           static_cast<float>(box.ymax)};
  } else {
    const auto y = static_cast<float>(given.y);
    c.x = {static_cast<float>(box.xmin), static_cast<float>((box.xmin + box.xmax) / 2.0),
           static_cast<float>(box.xmax)};
    c.y = {y, y, y};
  }
  c.pen = {pen_draw, pen_draw, pen_draw};
  // Lets a straight partner use the chord search. The `rlnk` of 1 below leaves the weight's
  // division unchanged.
  eq.straight = true;
  eq.dsr = 1000.0;
  eq.dvr = 1000.0;
  eq.rlnk = 1.0;
  return eq;
}

IntersectionSet intersect_all(PlotContents& plot, std::optional<int> artificial,
                              const thermo::PhaseTable& bank, double slope_limit, Report& report) {
  return Intersector(plot, artificial, bank, slope_limit, report).run();
}

}  // namespace averaging
