#include "diagram/composition_calculator.hpp"

namespace diagram {

CompositionCalculator::CompositionCalculator(CompositionContext& c, platform::Console* console,
                                             TraceDisplay* display)
    : dispatcher_(c.settings.eos, console),
      fluids_(dispatcher_),
      solutions_(c.models, c.recip),
      gibbs_(c.table, c.settings.diag.axes, fluids_, solutions_),
      physics_(c.settings.diag, c.settings.geoth, c.settings.state, c.table, gibbs_,
               c.setup.reacting(c.table) + c.table.nphx),
      output_(c.plot, c.listing, c.settings, c.axlab) {
  if (c.settings.diag.idiag == diagram_type::aa) {
    store_fixed_gibbs(c.table,
                      [this, &c](int index) { return gibbs_.gcalcs(index, c.settings.state); });
  }
  const int reacting = c.setup.reacting(c.table);
  ReactionContext reactions{c.table.phases, reacting, c.table.ncomp, c.setup.work.iproj,
                            c.settings.diag.axes};
  const ReactionDriverParts parts{c.table,
                                  c.settings.state,
                                  reactions,
                                  reacting + c.table.nphx,
                                  c.setup.work.ialway,
                                  physics_,
                                  physics_,
                                  c.settings.limits,
                                  c.trace,
                                  c.exclusions,
                                  c.restart,
                                  output_,
                                  c.listing,
                                  display != nullptr ? *display : display_};
  driver_ = std::make_unique<ReactionDriver>(parts);
}

}  // namespace diagram
