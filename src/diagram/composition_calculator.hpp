#pragma once
// The per-reaction driver of one composition with everything it works with: the fluids, the
// solid solutions and the Gibbs energies of the run, the point physics, the curve output and a
// display that shows nothing.

#include <memory>

#include "diagram/output/curve_output.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/run_driver.hpp"
#include "diagram/tracing/reaction_driver.hpp"
#include "diagram/tracing/run_physics.hpp"
#include "diagram/tracing/trace_display.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"
#include "thermo/gibbs/rock_solutions.hpp"

namespace diagram {

/// `PTCALC` for the reactions of one composition.
class CompositionCalculator final : public ReactionCalculator {
 public:
  /// On a log a-log a diagram the fixed-point Gibbs energies are stored here. `display` shows
  /// the search and the curves; without one nothing is shown.
  CompositionCalculator(CompositionContext& context, platform::Console* console,
                        TraceDisplay* display = nullptr);

  void ptcalc(std::span<const double> coef, ReactionMode mode,
              ReactionCounters& counters) override {
    driver_->ptcalc(coef, mode, counters);
  }

 private:
  thermo::FluidDispatcher dispatcher_;
  thermo::gibbs::DispatcherFluids fluids_;
  thermo::gibbs::RockSolutions solutions_;
  thermo::gibbs::GibbsCalculator gibbs_;
  RunPhysics physics_;
  CurveOutput output_;
  PlainTraceDisplay display_;
  std::unique_ptr<ReactionDriver> driver_;
};

}  // namespace diagram
