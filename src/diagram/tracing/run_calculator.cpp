/*
 * Assembles the objects that one composition's reactions are calculated with and hands each
 * reaction to the driver. The fluids and solutions feed the Gibbs energies, these feed the
 * physics, and the driver works through the physics and the curve output. The same Gibbs parts can
 * also be had alone, as a function of the phase index.
 */
#include "diagram/tracing/run_calculator.hpp"

#include "diagram/output/curve_output.hpp"
#include "diagram/tracing/reaction_driver.hpp"
#include "diagram/tracing/run_physics.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"
#include "thermo/gibbs/rock_solutions.hpp"

namespace diagram {
namespace {

/// The Gibbs energies of a composition's phases with the fluids and solutions they read.
struct GibbsParts {
  GibbsParts(CompositionContext& c)
      : dispatcher(c.settings.eos, c.console),
        fluids(dispatcher),
        solutions(c.models, c.recip),
        gibbs(c.table, c.settings.diag.axes, fluids, solutions) {}
  // Members are built in the order declared: the fluids take the dispatcher, and the Gibbs
  // calculator takes the fluids and solutions, so this order must be kept.
  thermo::FluidDispatcher dispatcher;
  thermo::gibbs::DispatcherFluids fluids;
  thermo::gibbs::RockSolutions solutions;
  thermo::gibbs::GibbsCalculator gibbs;
};

ReactionContext reaction_context(CompositionContext& c) {
  ReactionContext r;
  r.phases = c.table.phases;
  r.nph = c.setup.reacting(c.table);
  r.ncomp = c.table.ncomp;
  r.iproj = c.setup.work.iproj;
  r.axes = c.settings.diag.axes;
  return r;
}

class RunCalculator final : public ReactionCalculator {
 public:
  // One physics object serves the driver both for points and for curves. With 8 reacting phases
  // and an nphx of 2, 10 phases are compared.
  RunCalculator(CompositionContext& c, ProgressDisplay& display)
      : parts_(c),
        nt_(c.setup.reacting(c.table) + c.table.nphx),
        physics_(c.settings.diag, c.settings.geoth, c.settings.state, c.table, parts_.gibbs, nt_),
        output_(c.plot, c.listing, c.settings, c.axlab),
        driver_(ReactionDriverParts{c.table, c.settings.state, reaction_context(c), nt_,
                                    c.setup.work.ialway, c.setup.cmpflg, c.setup.cmpflg_ncomp,
                                    physics_, physics_, c.settings.limits, c.trace, c.exclusions,
                                    c.restart, output_, c.listing, display}) {
    if (c.activity_table) output_.set_activity_table({c.activity_table, &c.models, c.table.phases});
  }

  void ptcalc(std::span<const double> coef, ReactionMode mode,
              ReactionCounters& counters) override {
    driver_.ptcalc(coef, mode, counters);
  }

 private:
  GibbsParts parts_;
  // Must stay ahead of the physics and the driver, whose construction reads it.
  int nt_;
  RunPhysics physics_;
  CurveOutput output_;
  ReactionDriver driver_;
};

}  // namespace

CalculatorFactory tracing_calculator(ProgressDisplay& display) {
  return [&display](CompositionContext& c) -> std::unique_ptr<ReactionCalculator> {
    return std::make_unique<RunCalculator>(c, display);
  };
}

PhaseGibbs phase_gibbs(CompositionContext& context) {
  // Shared ownership lets the returned function be copied, all copies using one set of parts. The
  // context is held by reference and must outlive them; its state is read at each call, not here.
  auto parts = std::make_shared<GibbsParts>(context);
  return
      [parts, &context](int index) { return parts->gibbs.gcalcs(index, context.settings.state); };
}

void store_fixed_gibbs(thermo::PhaseTable& table, const PhaseGibbs& gcalcs) {
  // A function from phase_gibbs reads the current state, so pressure and temperature must be set
  // before this loop.
  for (int i = 0; i < table.nph(); ++i) {
    table.phases[static_cast<std::size_t>(i)].data[thermo::slot::gibbs] = gcalcs(i).value_or(0.0);
  }
}

}  // namespace diagram
