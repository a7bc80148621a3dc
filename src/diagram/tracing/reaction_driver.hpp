#pragma once
// The per-reaction driver: one reaction from its text to its written curve, with the start-point
// search, the traces from the start and from every border entry, the restart record, the
// listing and plot output and, when only stable curves are wanted, the exclusions it leads to.

#include <span>
#include <string>
#include <vector>

#include "diagram/output/curve_output.hpp"
#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/reactions/reaction_set.hpp"
#include "diagram/reactions/reaction_text.hpp"
#include "diagram/records/run.hpp"
#include "diagram/tracing/curve_tracer.hpp"
#include "diagram/tracing/run_physics.hpp"
#include "diagram/tracing/stability_test.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// What the driver works on: the run's records and writers.
struct ReactionDriverParts {
  thermo::PhaseTable& table;
  thermo::State& state;
  ReactionContext context;  ///< for the reaction text and sums
  int nt = 0;               ///< phases compared: those of the enumeration, then the test phases
  std::span<const int> ialway;
  /// `CMPFLG` per compared phase over its own count of components; empty: the compositions.
  std::span<const std::array<bool, thermo::max_components>> cmpflg;
  int cmpflg_ncomp = 0;
  PointPhysics& point_physics;
  CurvePhysics& curve_physics;
  Limits& limits;
  const Trace& trace;
  ExclusionList& exclusions;
  platform::TextOutput& restart;
  CurveOutput& output;
  platform::TextOutput* listing;  ///< null when the listing switch suppresses it
  ProgressDisplay& display;
};

/// `PTCALC`.
class ReactionDriver final : public ReactionCalculator {
 public:
  explicit ReactionDriver(const ReactionDriverParts& parts);

  void ptcalc(std::span<const double> coef, ReactionMode mode, ReactionCounters& counters) override;

  /// The curve of the last reaction traced.
  [[nodiscard]] const Curve& curve() const { return curve_; }

 private:
  void set_reaction(std::span<const double> coef, const ReactionTerms& terms);
  void prune(double delg, std::span<const double> coef);
  /// After a traced curve: the exclusion of the set of its phases, every coefficient taken as
  /// positive.
  void exclude_traced(std::span<const double> coef);
  void conclude(std::string_view text);

  ReactionDriverParts parts_;
  StabilityTest stability_;
  Curve curve_;
  std::vector<double> coef_all_;  ///< one coefficient per compared phase
  std::vector<double> g_;         ///< the compared phases' Gibbs energies at a point
  std::vector<double> excluded_;  ///< the reaction's phases as one assemblage
  /// The reactions whose curves were drawn. A restart file of a composition list holds the
  /// reactions of every composition, and each composition replays them all: a repeated one
  /// would draw the same curve again.
  ReactionSet drawn_;
  std::string_view prune_text_;  ///< the conclusion of the last prune
};

}  // namespace diagram
