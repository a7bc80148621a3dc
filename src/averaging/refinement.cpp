/*
 * Turns the intersections into a weighted average with deviations, then tests how firmly that
 * average stands. A first average takes in every intersection; repeated passes drop those too far
 * away and those of outlying equilibria, and a last stage leaves out one phase at a time and
 * judges the shift. All of them select points for one accumulating routine, so their averages are
 * formed alike. ΔS and ΔV are stored in the equilibria and must be evaluated at an average before
 * the reaction table for it is written.
 */
#include "averaging/refinement.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "averaging/geometry.hpp"
#include "averaging/properties.hpp"
#include "averaging/texts.hpp"
#include "thermo/constants.hpp"

namespace averaging {
namespace {

using platform::FieldValue;
using thermo::single;

constexpr int max_passes = 100;  ///< a bound on the refinement; it normally ends in a few
constexpr std::string_view table_header =
    "(/,' Tot Ints # Used   Yavg     Ydev       Xavg      Xdev')";

long long ll(int v) {
  return static_cast<long long>(v);
}

/// A row of the average table, (3X,I3,5X,I3,2X,F9.2,F9.2,F10.2,F10.2): the counts, then the
/// means and deviations, or dashes for a pass whose weights sum to zero.
std::string table_row(int total, const Average& a) {
  const auto value = [&a](double v, int width) {
    return fixed_or_dash(a.computed() ? std::optional<double>(v) : std::nullopt, width, 2);
  };
  return "   " + count_field(total, 3) + "     " + count_field(a.used, 3) + "  " + value(a.ym, 9) +
         value(a.yd, 9) + value(a.xm, 10) + value(a.xd, 10);
}

bool contains(const Equilibrium& eq, int phase) {
  return std::any_of(eq.phases.begin(), eq.phases.end(),
                     [&](const RxPhase& p) { return p.phase == phase; });
}

bool listed(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

/// `OUT`: starts the common-phase list with the phases of an equilibrium, or keeps only the
/// entries that are phases of it.
void out(const Equilibrium& eq, bool start, std::vector<int>& common) {
  // Over successive calls the list shrinks to the phases that all the equilibria passed in share.
  // Only the first call of a series may set start, since it discards what the list held.
  if (start) {
    common.clear();
    for (const RxPhase& p : eq.phases)
      if (!listed(common, p.phase)) common.push_back(p.phase);
    return;
  }
  for (std::size_t i = 0; i < common.size();) {
    if (contains(eq, common[i])) {
      ++i;
    } else {
      // The last entry fills the gap and i stays put, so the moved entry is tested next. Order is
      // lost: dropping 2 from 1, 2, 3, 4 leaves 1, 4, 3.
      common[i] = common.back();
      common.pop_back();
    }
  }
}

/// The reliability level of a phase's data: DATA(11), where the bank's ST line puts its first
/// value, truncated to a whole number.
int reliability_level(const thermo::Phase& phase) {
  const double v = phase.data[thermo::slot::gibbs];
  // Converting a double outside the range of int is undefined, so huge and infinite values are
  // held at plus or minus 1000000000, and NaN takes the negative one. A value of 2.7 gives level
  // 2.
  if (!std::isfinite(v) || std::abs(v) > 1e9) return v > 0 ? 1000000000 : -1000000000;
  return static_cast<int>(v);
}

// One object serves one run. It refers to the plot, intersections, inputs and report of its
// caller, which must outlive it, and it writes dsr and dvr into the plot's equilibria. The last
// refinement pass leaves its counts in members that the stage after it reads, so the order of the
// stages in run() is fixed.
class Averager {
 public:
  // neq_ counts the real equilibria. A given value adds one curve at the end of the list, so 7 use
  // counters with a given value mean 6 equilibria, and loops up to neq_ leave that curve out.
  Averager(PlotContents& plot, IntersectionSet& set, const AveragingInputs& in, Report& report)
      : plot_(plot),
        set_(set),
        in_(in),
        report_(report),
        neq_(static_cast<int>(set.nuseq.size()) - (in.given.any() ? 1 : 0)) {}

  std::optional<AveragingResult> run() {
    // The first average is computed as every pass computes its own, so that a pass that takes
    // all the intersections has this very average.
    result_.first = accumulate([](const Intersection&) { return true; }, nullptr, nullptr);
    // The negated test also stops on a NaN sum. Without a first average the refinement has no
    // window to start from.
    if (!(result_.first.wsum > 0.0)) {
      report_.refusal(
          "(' !! The weights of the intersections sum to zero: no average is computed !!')");
      return std::nullopt;
    }
    first_average();
    refine();
    after_refinement();
    exclusion_analysis();
    return result_;
  }

 private:
  Equilibrium& eq(int n) { return plot_.equilibria[static_cast<std::size_t>(n)]; }
  int nint() const { return static_cast<int>(set_.points.size()); }

  void write_row(const Average& a) { report_.both(std::vector<std::string>{table_row(nint(), a)}); }

  /// The table of the first average, and the reaction table at it.
  void first_average() {
    const Average& a = result_.first;
    report_.both(table_header);
    report_.flog("(4(F10.2,','))", {a.ym, a.yd, a.xm, a.xd});
    write_row(a);
    const std::string outside = count_field(set_.outside, 3);
    const std::string parallel = count_field(set_.parallel, 3);
    report_.both("(' # INTERSECTIONS OUTSIDE DIAGRAM LIMITS = ',A)", {std::string_view{outside}});
    report_.both("(' # INTERSECTIONS DISCARDED DUE TO PARALLELISM = ',A)",
                 {std::string_view{parallel}});
    // The reaction table written next reads dsr and dvr, so they have to be computed at this
    // average first.
    evaluate_at(a);
    eqmnum(a.ym, a.xm, set_.nuseq, true);
    report_.both("(/,' Refining average by discarding intersections outside of 1.5 sigma')");
  }

  /// ΔS and ΔV of every equilibrium at an average.
  void evaluate_at(const Average& a) {
    // The axis values are turned into bar and °C for the property calculation. Each call
    // overwrites the changes stored at the average before.
    const EvaluationPoint at = evaluation_point(plot_, a.ym, a.xm);
    for (int n = 0; n < neq_; ++n) {
      const ReactionChange c = sreact(in_.bank, eq(n).phases, at.bar, at.celsius);
      eq(n).dsr = c.ds;
      eq(n).dvr = c.dv;
    }
  }

  /// The means and deviations of the intersections that `take` selects; counts their use. The
  /// means are taken about the first intersection chosen, so that intersections that all lie
  /// at one value (those of a given value) give that value exactly, and a deviation of 0.
  template <class Take>
  Average accumulate(Take take, std::vector<int>* nuseq, std::vector<int>* covered) {
    Average a;
    double wy = 0.0, wx = 0.0;
    double y0 = 0.0, x0 = 0.0;
    std::vector<const Intersection*> chosen;
    for (const Intersection& p : set_.points) {
      if (!take(p)) continue;
      // The first chosen point is the origin of the sums: Y values of 5000 with weight 1 and 5100
      // with weight 3 give wy = 300 and a mean of 5000 + 300 / 4 = 5075.
      if (chosen.empty()) {
        y0 = p.y;
        x0 = p.x;
      }
      chosen.push_back(&p);
      if (nuseq != nullptr) {
        ++(*nuseq)[static_cast<std::size_t>(p.a)];
        ++(*nuseq)[static_cast<std::size_t>(p.b)];
      }
      if (covered != nullptr) {
        for (const int n : {p.a, p.b}) {
          for (const RxPhase& ph : eq(n).phases) {
            // The search stops once the list is as long as that of the distinct phases. The end
            // test of a pass compares the same two lengths to see whether a phase was lost.
            if (covered->size() < plot_.distinct.size() && !listed(*covered, ph.phase))
              covered->push_back(ph.phase);
          }
        }
      }
      ++a.used;
      a.wsum += p.w;
      wy += static_cast<double>(p.w) * (p.y - y0);
      wx += static_cast<double>(p.w) * (p.x - x0);
    }
    if (a.used > 0 && a.wsum > 0.0) {
      a.ym = y0 + wy / a.wsum;
      a.xm = x0 + wx / a.wsum;
    }
    // Deviations are unweighted root mean squares about the weighted mean, divided by the count
    // itself: for 5000 and 5100 about a mean of 5075 that is sqrt((5625 + 625) / 2), about 55.9.
    if (a.used > 1) {
      double sy = 0.0, sx = 0.0;
      for (const Intersection* p : chosen) {
        sy += (p->y - a.ym) * (p->y - a.ym);
        sx += (p->x - a.xm) * (p->x - a.xm);
      }
      a.yd = std::sqrt(sy / a.used);
      a.xd = std::sqrt(sx / a.used);
    }
    return a;
  }

  struct Window {
    double lo, hi;
    [[nodiscard]] bool holds(double v) const { return v >= lo && v <= hi; }
  };
  // Spans 1.5 deviations to either side: a mean of 5000 with a deviation of 100 gives 4850 to
  // 5150, ends included. A width of zero is opened by 1 % of the mean, here to 4950 and 5050; a
  // mean of exactly 0 keeps its zero width and holds only 0.
  static Window window(double mean, double dev) {
    const double k = single(1.5F);
    Window w{mean - k * dev, mean + k * dev};
    if (w.hi - w.lo == 0.0) {
      w.lo -= 0.01 * std::abs(w.lo);
      w.hi += 0.01 * std::abs(w.hi);
    }
    return w;
  }

  bool spread_exceeded(const Average& a) const {
    return a.yd > plot_.yspread || a.xd > plot_.xspread;
  }

  /// Passes until the average settles: each leaves out the intersections beyond 1.5 sigma of
  /// the average before it and those of the outlying equilibria it names.
  void refine() {
    Average current = result_.first;
    std::vector<int> outliers;
    std::vector<int> common;
    bool stop = false;  // set once a fifth of the equilibria are outliers: one pass more
    for (int pass = 1;; ++pass) {
      result_.passes = pass;
      // The average that entered the pass is kept before a new one is formed, so each exit of the
      // loop leaves a computed result. Only another_pass replaces it by the new one.
      result_.retained = current;
      const std::size_t retained_outliers = outliers.size();
      std::vector<int> covered;
      current = refinement_pass(current, outliers, covered);
      if (!current.computed()) {
        report_.both(
            "(' !! The weights of these intersections sum to zero: preceding average "
            "retained !!')");
        break;
      }
      // Renewing the list comes before the end test, which compares its length with that before
      // the pass. Once stop is set the list is frozen for the final pass.
      if (spread_exceeded(current) && !stop) outlier_table(current, outliers, common);
      if (!another_pass(current, covered, outliers.size(), retained_outliers, stop)) break;
      if (pass >= max_passes) {
        report_.both("(' Refinement stopped after ',I3,' passes; preceding average retained')",
                     {ll(pass)});
        break;
      }
    }
  }

  /// The average of the intersections inside the 1.5-sigma window of `previous` whose
  /// equilibria are no outliers; `covered` gets the phases they take in.
  Average refinement_pass(const Average& previous, const std::vector<int>& outliers,
                          std::vector<int>& covered) {
    last_nuseq_.assign(set_.nuseq.size(), 0);
    const Window wy = window(previous.ym, previous.yd);
    const Window wx = window(previous.xm, previous.xd);
    const Average current = accumulate(
        [&](const Intersection& p) {
          return !listed(outliers, p.a) && !listed(outliers, p.b) && wy.holds(p.y) && wx.holds(p.x);
        },
        &last_nuseq_, &covered);
    last_used_ = current.used;
    // A pass that takes every intersection has the first average again, so its row is not
    // repeated.
    if (current.used < nint()) {
      report_.both(table_header);
      if (current.computed())
        report_.flog("(4(F10.2,','))", {current.ym, current.yd, current.xm, current.xd});
      write_row(current);
    }
    return current;
  }

  /// The end test of a pass. The refinement ends when too few equilibria remain, when some
  /// phase is no longer covered (the preceding average stays), when the spreads are within
  /// their minimum (this average stays), or when the average no longer moves.
  bool another_pass(const Average& current, const std::vector<int>& covered, std::size_t outliers,
                    std::size_t retained_outliers, bool& stop) {
    if (neq_ - static_cast<int>(outliers) <= 2) return false;
    // Coverage is tested ahead of the spread: a tight average that has lost a phase must not be
    // retained.
    if (covered.size() < plot_.distinct.size()) {
      report_.both(
          "('** Last average not based on maximum number of independent reactions **  "
          "Preceding average retained')");
      return false;
    }
    report_.result("('Results based on independent set of reactions')");
    if (!spread_exceeded(current)) {
      result_.retained = current;
      return false;
    }
    if (stop) return false;
    // With 11 equilibria the limit is 2.2, so three outliers set the flag. If another pass follows
    // it is the last, and its average is retained only when its spread is within the minimum.
    if (static_cast<double>(outliers) >= single(0.2F) * neq_) stop = true;
    // Going on needs a shift of more than 0.01 in Y or 1.01 in X, or a changed number of outliers.
    // The outliers are compared by number, so exchanging one for another does not count by itself.
    return std::abs(current.ym - result_.retained.ym) > 0.01 ||
           std::abs(current.xm - result_.retained.xm) > single(1.01F) ||
           outliers != retained_outliers;
  }

  // Builds the list anew, so an equilibrium left out earlier can come back. A curve is judged by
  // how far it passes from the average: with a Y deviation of 100, one that lies 160 off at the
  // mean X is beyond the limit of 150.
  void outlier_table(const Average& a, std::vector<int>& outliers, std::vector<int>& common) {
    report_.both("(/,' Eqm #   Ycalc at Xavg   Xcalc at Yavg')");
    outliers.clear();
    common.clear();
    const double k = single(1.5F);
    for (int n = 0; n < neq_; ++n) {
      const LineValues v = line_through(eq(n).curve, a.ym, a.xm);
      const bool y_far = std::abs(v.ycalc - a.ym) >= k * a.yd;
      // A curve without an X value at the mean Y is not far in X, so when no value is given it
      // cannot become an outlier.
      const bool x_far = v.xcalc && std::abs(*v.xcalc - a.xm) >= k * a.xd;
      bool outlier = false;
      // Without a given value both coordinates must be far. With one, the given coordinate has no
      // spread, so its limit is 0 and even a curve exactly on the average would meet the >= test;
      // only the other coordinate is judged.
      if (!in_.given.any()) {
        report_.both(std::vector<std::string>{platform::format_integer(n + 1, 3) +
                                              std::string(5, ' ') +
                                              platform::format_fixed(v.ycalc, 10, 2) +
                                              std::string(4, ' ') + fixed_or_dash(v.xcalc, 10, 2)});
        outlier = y_far && x_far;
      } else if (in_.given.x_given()) {
        report_.both("(I3,5X,F10.2)", {ll(n + 1), v.ycalc});
        outlier = y_far;
      } else {
        report_.both(std::vector<std::string>{platform::format_integer(n + 1, 3) +
                                              std::string(19, ' ') +
                                              fixed_or_dash(v.xcalc, 10, 2)});
        outlier = x_far;
      }
      if (!outlier) continue;
      outliers.push_back(n);
      report_.both("(' Outlier: Eqm # ',I3,': ',A,' = ',A)",
                   {ll(n + 1), std::string_view{eq(n).left}, std::string_view{eq(n).right}});
      out(eq(n), outliers.size() == 1, common);
    }
  }

  void after_refinement() {
    const Average& r = result_.retained;
    // The stored ΔS and ΔV still belong to the first average and are renewed here at the retained
    // one.
    evaluate_at(r);
    if (last_used_ < nint()) eqmnum(r.ym, r.xm, last_nuseq_, false);
    std::vector<int> common;
    for (int n = 0; n < neq_; ++n) {
      // An equilibrium is outlying here when none of its intersections was used in the last pass,
      // whether it was named an outlier or all its crossings fell outside the window.
      if (last_nuseq_[static_cast<std::size_t>(n)] != 0) continue;
      result_.outliers.push_back(n);
      out(eq(n), result_.outliers.size() == 1, common);
    }
    if (result_.outliers.empty()) return;
    report_.both("(/,' Equilibria more than 1.5 sigma outside average P-T')");
    for (const int n : result_.outliers) {
      report_.both("(I3,': ',A,' = ',A)",
                   {ll(n + 1), std::string_view{eq(n).left}, std::string_view{eq(n).right}});
    }
    // A single outlier shares all its phases with itself, so the table of common phases needs at
    // least two.
    if (common.empty() || result_.outliers.size() < 2) return;
    report_.both(
        "(/,' Phases involved in outlying equilibria: reexamination would be worthwhile!',/,"
        "' Component  Mole fraction',/,'                            Eqm     Rxtn Coeff')");
    for (const int phase : common) {
      const std::string abbr = padded(in_.bank.phases[static_cast<std::size_t>(phase)].abbr, 6);
      report_.both("(3X,A6,2X,F8.3)",
                   {std::string_view{abbr}, in_.mole_fraction[static_cast<std::size_t>(phase)]});
      for (const int n : result_.outliers) {
        for (const RxPhase& p : eq(n).phases) {
          if (p.phase == phase) report_.both("(27X,I3,5X,F8.1)", {ll(n + 1), p.coef});
        }
      }
    }
  }

  /// `EQMNUM`: the reaction table and the equilibria that control the average.
  void eqmnum(double y, double x, const std::vector<int>& nuseq, bool full) {
    report_.both("(/,' Reaction   Intersection use   dS        dV               dSdV/RlnK\"')");
    // The span stops at neq_ so that the curve of a given value does not enter the mean use.
    const std::vector<int> control =
        controlling_equilibria(std::span<const int>(nuseq.data(), static_cast<std::size_t>(neq_)));
    for (int n = 0; n < neq_; ++n) {
      const std::string use = count_field(nuseq[static_cast<std::size_t>(n)], 3);
      report_.both("(2X,I3,11X,A,6X,F8.1,3X,F8.2,3X,F20.4)",
                   {ll(n + 1), std::string_view{use}, eq(n).dsr, eq(n).dvr, reliability(n)});
    }
    if (control.size() >= 2) {
      std::vector<std::string> texts;
      texts.reserve(control.size());
      for (const int n : control) texts.push_back(number_in_list(n + 1, 3));
      const std::vector<FieldValue> numbers(texts.begin(), texts.end());
      report_.both(
          "(' First order reliability is proportional to S*V/RlnK',/,"
          "' Intersections controlled by equilibria #: ',10A)",
          numbers);
    } else if (control.size() == 1) {
      report_.both(
          "(' Equilibrium # ',I3,' controls P-T; consider using an independent P or T estimate')",
          {ll(control[0] + 1)});
    }
    if (full && !control.empty()) controlling_curves(y, x, control);
  }

  /// Where each controlling curve passes the average, the phases of doubtful data it holds, and
  /// whether the controlling curves agree.
  void controlling_curves(double y, double x, const std::vector<int>& control) {
    report_.both("(/,' Reaction   P      T           dS        dV               dSdV/RlnK\"')");
    std::optional<LineValues> first;
    for (const int k : control) {
      const LineValues v = line_through(eq(k).curve, y, x);
      report_.both(std::vector<std::string>{"  " + platform::format_integer(k + 1, 3) + "   " +
                                            platform::format_fixed(v.ycalc, 6, 1) + "  " +
                                            fixed_or_dash(v.xcalc, 6, 1) + "   " +
                                            platform::format_fixed(eq(k).dsr, 8, 1) + "   " +
                                            platform::format_fixed(eq(k).dvr, 8, 2) + "   " +
                                            platform::format_fixed(reliability(k), 20, 4)});
      for (const RxPhase& p : eq(k).phases) {
        const thermo::Phase& phase = in_.bank.phases[static_cast<std::size_t>(p.phase)];
        const int level = reliability_level(phase);
        if (level <= 1) continue;
        const std::string abbr = padded(phase.abbr, 8);
        report_.both(
            "(' Eqm # ',I3,' contains ',A20,' with reliability level ',I1,/,"
            "' Consider running without this equilibrium')",
            {ll(k + 1), std::string_view{abbr}, ll(level)});
      }
      if (!first) {
        first = v;
        continue;
      }
      // Disagreement needs both differences: 1.5 in Y with 30 in X still agrees, as does a curve
      // without an X value. The comparison is with the first controlling curve, not with the
      // preceding one.
      const bool far = std::abs(v.ycalc - first->ycalc) > 1.0 && v.xcalc && first->xcalc &&
                       std::abs(*v.xcalc - *first->xcalc) > 50.0;
      report_.screen(far ? "(' Eqm # ',I3,' does not agree well with eqm # ',I3)"
                         : "(' Eqm # ',I3,' agrees reasonably with ',I3)",
                     {ll(k + 1), ll(control[0] + 1)});
    }
  }

  // rlnk is not 0 for these equilibria, since the function that sets it puts 1 for sums near zero.
  // With dS = 50, dV = 2 and R ln K = -20 the result is 5.
  double reliability(int n) { return std::abs(eq(n).dsr * eq(n).dvr / eq(n).rlnk); }

  void exclusion_analysis() {
    const Average reference = result_.retained;
    report_.both("(' ------------Exclusion Analysis--------------')");
    if (plot_.nir == 3) report_.both("('----Results include only 2 independent reactions----')");
    if (plot_.nir == 2) {
      report_.both("('----Only 1 independent reaction remains - FINIS-----')");
      return;
    }
    for (std::size_t p = 0; p < plot_.distinct.size(); ++p) {
      const int phase = plot_.distinct[p];
      // Starts from all the intersections again, not from the refined selection, and forms one
      // plain average per phase without further passes. Only the comparison uses the retained
      // average.
      const Average a = accumulate(
          [&](const Intersection& i) {
            return !contains(eq(i.a), phase) && !contains(eq(i.b), phase);
          },
          nullptr, nullptr);
      if (p == 0 && a.used < nint()) report_.both(table_header);
      const thermo::Phase& excluded = in_.bank.phases[static_cast<std::size_t>(phase)];
      report_.both(std::vector<std::string>{table_row(nint(), a) + " excluding " +
                                            padded(excluded.abbr, 8)});
      // Without a computed average the row of dashes stands alone, as there is nothing to judge.
      if (a.used < 1 || !a.computed()) continue;
      const Verdict v = judge(a, reference, plot_);
      if (v == Verdict::outside)
        report_.both("('      ** Results outside 2 sigma of average ** ')");
      if (v == Verdict::tighter)
        report_.both(
            "('      ** Results give less than 1/2 standard deviations icluding all phases **')");
      if (v == Verdict::outside_scatter)
        report_.both("('      Results outside 2 sigma of average with large scatter')");
      if (v == Verdict::outside || v == Verdict::tighter) {
        const int level = reliability_level(excluded);
        if (level < 2)
          report_.both("('      Check textures and data; consider rerunning without this phase')");
        if (level > 2)
          report_.both("('      ** Phase with less reliable thermo data - level',I1)", {ll(level)});
      }
    }
    report_.both("(/,' ---------------------------------------------------',/)");
  }

  PlotContents& plot_;
  IntersectionSet& set_;
  const AveragingInputs& in_;
  Report& report_;
  int neq_;
  AveragingResult result_;
  // Uses of each curve in the last pass that ran, which need not be the pass that formed the
  // retained average.
  std::vector<int> last_nuseq_;
  int last_used_ = 0;
};

}  // namespace

// A controlling equilibrium is used more than three times the mean: of 9, 5, 1, 1 and four zeros
// the mean is 2, and only 9 exceeds 6. A lone one must also stand out: 5 is above half of 9, so
// this list gives none. Fewer than four counts cannot give one, as the largest is at most the
// total.
std::vector<int> controlling_equilibria(std::span<const int> nuseq) {
  std::vector<int> control;
  if (nuseq.empty()) return control;
  double total = 0.0;
  for (const int u : nuseq) total += u;
  const double mean = total / static_cast<double>(nuseq.size());
  for (std::size_t n = 0; n < nuseq.size(); ++n)
    if (nuseq[n] > 3.0 * mean) control.push_back(static_cast<int>(n));
  if (control.size() == 1) {
    const int top = nuseq[static_cast<std::size_t>(control[0])];
    for (std::size_t n = 0; n < nuseq.size(); ++n) {
      if (static_cast<int>(n) != control[0] && nuseq[n] > top / 2.0) return {};
    }
  }
  return control;
}

// Later tests override earlier ones, so their order matters: a tighter spread replaces a shift,
// and spreads already below the minimum silence both. Before those overrides, with X given and a
// reference Y of 5000 with deviation 100, a mean of 5250 lies beyond 5200; its own deviation of
// 150 gives outside, 250 gives outside_scatter.
Verdict judge(const Average& a, const Average& r, const PlotContents& plot) {
  // A coordinate in which the reference has no spread at all (that of a given value) decides
  // nothing: its mean is no test of the pass, and its deviations neither.
  const bool y_counts = r.yd != 0.0;
  const bool x_counts = r.xd != 0.0;
  const auto beyond = [](double mean, double ref, double dev) {
    return mean < ref - 2.0 * dev || mean > ref + 2.0 * dev;
  };
  Verdict v = Verdict::agrees;
  const bool outside =
      (y_counts && beyond(a.ym, r.ym, r.yd)) || (x_counts && beyond(a.xm, r.xm, r.xd));
  if (outside) {
    const bool tight = (!x_counts || a.xd < 2.0 * r.xd) && (!y_counts || a.yd < 2.0 * r.yd);
    v = tight ? Verdict::outside : Verdict::outside_scatter;
  }
  const bool x_tighter = !x_counts || (a.xd < 0.5 * r.xd && a.xd >= plot.box.x200());
  const bool y_tighter = !y_counts || (a.yd < 0.5 * r.yd && a.yd >= plot.box.y200());
  if ((x_counts || y_counts) && x_tighter && y_tighter) v = Verdict::tighter;
  if (r.xd < plot.xspread && r.yd < plot.yspread) v = Verdict::none;
  if (a.xd < plot.box.x200() && a.yd < plot.box.y200()) v = Verdict::none;
  return v;
}

std::optional<AveragingResult> average_and_refine(PlotContents& plot, IntersectionSet& set,
                                                  const AveragingInputs& inputs, Report& report) {
  return Averager(plot, set, inputs, report).run();
}

}  // namespace averaging
