#pragma once
// One calculation run of koy: the unit files, the options, the data bank, the set-up, the head
// of the listing, then for the one composition or every composition of a list its plot file,
// the plot head and the reaction loop.

#include <optional>
#include <utility>

#include "diagram/main_program.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/setup/answers.hpp"
#include "diagram/setup/questionnaire.hpp"
#include "diagram/tracing/run_calculator.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// What a run needs besides its answers.
struct KoyRunHooks {
  SetupScreens* questions = nullptr;     ///< the screens; null in batch runs without a terminal
  ReactionLoopHost* host = nullptr;      ///< where warnings go; a plain one when null
  ProgressDisplay* display = nullptr;    ///< status screen, keys and live graph; plain when null
  platform::Console* console = nullptr;  ///< unit 6; standard input and output when null
  /// The per-reaction driver of each composition in place of the tracer, for a test that
  /// counts, checks or bounds the reactions; the tracer when empty.
  CalculatorFactory calculator;
};

/// `MAIN1`.
class KoyRun final : public Run {
 public:
  explicit KoyRun(KoyRunHooks hooks) : hooks_(std::move(hooks)) {}
  RunSummary run(const RunRequest& request) override;

 private:
  KoyRunHooks hooks_;
  /// "rxtn.lst" of "/S": opened at the first listing, then appended to for the whole program.
  std::optional<platform::TextOutput> rxtn_list_;
};

}  // namespace diagram
