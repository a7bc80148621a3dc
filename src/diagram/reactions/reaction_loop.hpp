#pragma once
// The reaction loop of one composition: the reactions of a restart file are replayed, or every
// possible reaction is enumerated, or under "/S" the enumerated reactions are offered for
// selection.

#include <functional>
#include <string>

#include "diagram/reactions/enumeration.hpp"
#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/records/reactions.hpp"
#include "platform/text_file.hpp"

namespace diagram {

class SelectionDialog;

/// What the loop works with. The exclusion list is the one that the calculator adds to.
struct ReactionLoopContext {
  const ReactionSystem& system;
  ExclusionList& exclusions;
  ReactionCalculator& calculator;
  ReactionLoopHost& host;
  ProgressDisplay& display;
  RxSel& selection;
  SelectionDialog* dialog = nullptr;  ///< needed under "/S"
  /// The time of day as "HH:MM:SS.hh"; the platform clock unless a test gives another.
  std::function<std::string()> clock;
};

/// How the loop is to run.
struct ReactionLoopRequest {
  bool irestr = false;  ///< `IRESTR`: the dialogue answers are replayed from a file
  bool irxrpl = false;  ///< `IRXRPL`: compute only the reactions recorded in the replayed file
  ReactionMode mode = ReactionMode::stable_only;
  /// The reaction records of the replayed file (unit 55 in batch, else unit 5), positioned at
  /// the first of them; needed when `irxrpl` is set.
  platform::TextInput* records = nullptr;
};

/// `INREAC`. Returns `RUNTTL`, the starting-time text; `request.irxrpl` is cleared when "/S"
/// overrides a replay.
std::string inreac(const ReactionLoopContext& context, ReactionLoopRequest& request,
                   ReactionCounters& counters);

/// Reads the next reaction record, ceil(nph / 16) lines of (16F8.1); nullopt at the end of the
/// file. An unreadable field is a run-time error naming the record.
std::optional<std::vector<double>> read_reaction_record(platform::TextInput& records, int nph);

}  // namespace diagram
