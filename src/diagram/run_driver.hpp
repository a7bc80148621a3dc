#pragma once
// One calculation run of koy: the unit files, the options, the data bank, the set-up, the head
// of the listing, then for the one composition or every composition of a list its plot file,
// the plot head and the reaction loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diagram/main_program.hpp"
#include "diagram/output/plot_file.hpp"
#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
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
  ReactionMode mode;
  platform::TextOutput* activity_table = nullptr;  ///< "scr", when the print option asks for it
  /// The screen, for the warnings of the property routines (those of the CO2 routine).
  platform::Console* console = nullptr;
};

/// Builds the per-reaction driver (tracer, stability test, curve output) of a composition.
using CalculatorFactory =
    std::function<std::unique_ptr<ReactionCalculator>(CompositionContext& context)>;

/// The molar Gibbs energy of a phase of the table at the current state (`GCALCS`), J/mol;
/// nullopt for the types that give none.
using PhaseGibbs = std::function<std::optional<double>(int index)>;

/// On a log a-log a diagram pressure and temperature are fixed, so the Gibbs energy of every
/// phase (reacting, test and further axis species) is computed once and kept in its slot 11,
/// which the activity-diagram energy reads. A type that gives none keeps 0.
void store_fixed_gibbs(thermo::PhaseTable& table, const PhaseGibbs& gcalcs);

/// What a run needs besides its answers.
struct KoyRunHooks {
  SetupQuestions* questions = nullptr;  ///< the screens; null in batch runs without a terminal
  ReactionLoopHost* host = nullptr;     ///< where warnings go; a plain one when null
  ProgressDisplay* display = nullptr;   ///< status screen and keys; a plain one when null
  CalculatorFactory calculator;
  /// The Gibbs energies of the composition's phases at the fixed point of a log a-log a diagram,
  /// asked once per composition before its reactions.
  std::function<PhaseGibbs(CompositionContext& context)> gibbs;
  platform::Console* console = nullptr;
};

/// `MAIN1`.
class KoyRun final : public Run {
 public:
  explicit KoyRun(KoyRunHooks hooks) : hooks_(std::move(hooks)) {}
  RunSummary run(const RunRequest& request) override;

 private:
  /// The reactions of one composition: its per-reaction driver, the dialog of "/S" when it is
  /// asked for, and the reaction loop. Returns the run title, the time the loop started.
  std::string calculate_reactions(CompositionContext& context, const ReactionSystem& system,
                                  ReactionLoopHost& host, RxSel& selection,
                                  platform::Console& console, ReactionLoopRequest& request,
                                  ReactionCounters& counters);
  /// "rxtn.lst" of "/S": opened at the first listing, then appended to for the whole program.
  platform::TextOutput& selection_list();

  KoyRunHooks hooks_;
  OptionAnswers screen_values_;  ///< the options screen's values, kept between runs
  std::optional<platform::TextOutput> rxtn_list_;
};

}  // namespace diagram
