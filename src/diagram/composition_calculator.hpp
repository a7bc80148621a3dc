#pragma once
// The per-reaction driver of one composition as a front end starts it: the tracing driver of
// the run, shown on a display of the caller's or on none.

#include <memory>

#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/run_driver.hpp"
#include "platform/console.hpp"

namespace diagram {

/// `PTCALC` for the reactions of one composition.
class CompositionCalculator final : public ReactionCalculator {
 public:
  /// On a log a-log a diagram the fixed-point Gibbs energies are stored here. `display` shows
  /// the search and the curves; without one nothing is shown. `console` is where the caller
  /// shows messages; the driver itself writes none there.
  CompositionCalculator(CompositionContext& context, platform::Console* console,
                        ProgressDisplay* display = nullptr);

  void ptcalc(std::span<const double> coef, ReactionMode mode,
              ReactionCounters& counters) override {
    driver_->ptcalc(coef, mode, counters);
  }

 private:
  PlainProgressDisplay plain_;
  std::unique_ptr<ReactionCalculator> driver_;
};

}  // namespace diagram
