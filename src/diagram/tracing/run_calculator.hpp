#pragma once
// The per-reaction driver of one composition of a run, with everything it works through: the
// fluids, the solid solutions, the Gibbs energies, the point physics and the curve output.

#include <memory>

#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/run_driver.hpp"

namespace diagram {

/// The factory the run driver asks for each composition's per-reaction driver. `display`
/// outlives the run.
CalculatorFactory tracing_calculator(ProgressDisplay& display);

/// The Gibbs energies at the fixed point of a log a-log a diagram.
std::function<PhaseGibbs(CompositionContext& context)> fixed_point_gibbs();

}  // namespace diagram
