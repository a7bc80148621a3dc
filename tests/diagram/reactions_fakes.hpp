#pragma once
// Stand-ins for the per-reaction driver and the front end, which record what the reaction loop
// hands them.

#include <string>
#include <vector>

#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"

namespace diagram::testing {

/// Records every reaction; when given an exclusion list, excludes each one as a traced curve
/// is excluded in the stable-only mode.
class RecordingCalculator final : public ReactionCalculator {
 public:
  explicit RecordingCalculator(ExclusionList* exclusions = nullptr) : exclusions_(exclusions) {}
  void ptcalc(std::span<const double> coef, ReactionMode mode,
              ReactionCounters& counters) override {
    reactions.emplace_back(coef.begin(), coef.end());
    ++counters.ncalc;
    if (exclusions_ != nullptr && mode == ReactionMode::stable_only) {
      std::vector<double> magnitudes;
      for (double c : coef) magnitudes.push_back(std::abs(c) > 0.001 ? std::abs(c) : 0.0);
      exclusions_->exclu(1.0, magnitudes);
    }
  }
  std::vector<std::vector<double>> reactions;

 private:
  ExclusionList* exclusions_;
};

/// The front end's two sides in one: the display of progress and the place of the warnings.
class RecordingHost final : public ReactionLoopHost, public ProgressDisplay {
 public:
  void start(const LoopStart& s) override { started = s; }
  void clear_step_mode() override { ++step_mode_cleared; }
  void update(const ReactionCounters& counters) override {
    percents.push_back(counters.ipcrem);
    last_nplot = counters.nplot;
  }
  void poll_keys(const ReactionCounters&) override { ++polls; }
  void warn(std::string_view message) override { warnings.emplace_back(message); }
  void end_replayed_answers() override { ++replay_ended; }

  LoopStart started;
  int step_mode_cleared = 0;
  std::vector<std::int64_t> percents;
  std::optional<std::int64_t> last_nplot;
  int polls = 0;
  std::vector<std::string> warnings;
  int replay_ended = 0;
};

}  // namespace diagram::testing
