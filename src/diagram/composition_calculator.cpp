/*
 * Stores the fixed-point energies in the context's table before building the driver from that same
 * context.
 */
#include "diagram/composition_calculator.hpp"

#include "diagram/tracing/run_calculator.hpp"

namespace diagram {

CompositionCalculator::CompositionCalculator(CompositionContext& context,
                                             platform::Console* /*console*/,
                                             ProgressDisplay* display) {
  if (context.settings.diag.idiag == diagram_type::aa) {
    store_fixed_gibbs(context.table, fixed_point_gibbs()(context));
  }
  // plain_ is declared before driver_, so it is destroyed after it.
  driver_ = tracing_calculator(display ? *display : plain_)(context);
}

}  // namespace diagram
