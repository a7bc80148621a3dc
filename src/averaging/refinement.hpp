#pragma once
// From the recorded intersections to the result: the weighted average with its spread, the
// reaction table, the refinement that leaves out intersections beyond 1.5 sigma and names the
// outlying equilibria, and the exclusion analysis phase by phase.

#include <optional>
#include <span>
#include <vector>

#include "averaging/intersections.hpp"
#include "averaging/plot_data.hpp"
#include "averaging/report.hpp"
#include "thermo/records/phases.hpp"

namespace averaging {

/// Means and deviations of a set of intersections. The means are weighted, the deviations not.
struct Average {
  double ym = 0.0, yd = 0.0, xm = 0.0, xd = 0.0;
  int used = 0;
  double wsum = 0.0;
  /// False when intersections were used but their weights sum to zero: no means then.
  [[nodiscard]] bool computed() const { return used == 0 || wsum > 0.0; }
};

/// The equilibria that control an average: more than three times the mean use of the
/// intersections; a single one only when no other has more than half its use.
std::vector<int> controlling_equilibria(std::span<const int> nuseq);

/// The verdict of one exclusion pass against the reference average.
enum class Verdict {
  none = -1,  ///< spreads too small to judge
  agrees = 0,
  outside = 1,          ///< outside 2 sigma of the reference
  tighter = 2,          ///< less than half the reference's deviations
  outside_scatter = 3,  ///< outside 2 sigma, with a large scatter
};
Verdict judge(const Average& pass, const Average& reference, const PlotContents& plot);

/// What the averaging needs besides the plot file and its intersections.
struct AveragingInputs {
  const thermo::PhaseTable& bank;
  GivenValues given;
  /// Per data-bank phase: its mole fraction in the rock (1 for a phase without a model).
  std::vector<double> mole_fraction;
};

/// The retained average of the refinement, the reference of the exclusion analysis.
struct AveragingResult {
  Average first;
  Average retained;
  std::vector<int> outliers;  ///< equilibria without a used intersection in the last pass
  int passes = 0;             ///< refinement passes run
};

/// Average, refine, tabulate and exclude. nullopt, with a message, when the weights sum to zero.
std::optional<AveragingResult> average_and_refine(PlotContents& plot, IntersectionSet& set,
                                                  const AveragingInputs& inputs, Report& report);

}  // namespace averaging
