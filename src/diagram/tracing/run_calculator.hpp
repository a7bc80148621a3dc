#pragma once
// The per-reaction driver of one composition of a run, with everything it works through: the
// fluids, the solid solutions, the Gibbs energies, the point physics and the curve output.

#include <functional>
#include <memory>
#include <optional>

#include "diagram/output/plot_file.hpp"
#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/records/run.hpp"
#include "diagram/setup/questionnaire.hpp"
#include "diagram/setup/run_setup.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"

namespace diagram {

/// What the per-reaction driver of one composition works with.
struct CompositionContext {
  thermo::PhaseTable& table;
  const RunSetup& setup;
  DiagramSettings& settings;
  const AxLab& axlab;
  const Trace& trace;
  thermo::SolutionModels& models;
  thermo::ReciprocalSolutions& recip;
  ExclusionList& exclusions;
  PlotFileWriter& plot;
  platform::TextOutput* listing;  ///< null when the listing switch suppresses the curves
  platform::TextOutput& restart;
  platform::TextOutput* activity_table = nullptr;  ///< "scr", when the print option asks for it
  /// The screen, for the warnings of the property routines (those of the CO2 routine).
  platform::Console* console = nullptr;
};

/// Builds the per-reaction driver (tracer, stability test, curve output) of a composition.
using CalculatorFactory =
    std::function<std::unique_ptr<ReactionCalculator>(CompositionContext& context)>;

/// The factory of the tracing driver, shown on `display`, which outlives the run.
CalculatorFactory tracing_calculator(ProgressDisplay& display);

/// The molar Gibbs energy of a phase of the table at the current state (`GCALCS`), J/mol;
/// nullopt for the types that give none.
using PhaseGibbs = std::function<std::optional<double>(int index)>;

/// `GCALCS` for the phases of a composition, with the fluids and solutions it reads.
PhaseGibbs phase_gibbs(CompositionContext& context);

/// On a log a-log a diagram pressure and temperature are fixed, so the Gibbs energy of every
/// phase (reacting, test and further axis species) is computed once and kept in its slot 11,
/// which the activity-diagram energy reads. A type that gives none keeps 0.
void store_fixed_gibbs(thermo::PhaseTable& table, const PhaseGibbs& gcalcs);

}  // namespace diagram
