#pragma once
// The options of a run: fixed pressure or temperature, limits and plot lengths, the coupling of
// the variable on no axis, the fluid and its equations of state, and whether metastable
// reactions are wanted. Asked of the set-up questions; written to the new restart file as they
// are fixed, and summarised at the head of the listing.

#include <optional>
#include <string>

#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// What the questionnaire hands back to the run driver.
struct QuestResult {
  ReactionMode mode = ReactionMode::stable_only;
  int irxrpl = 0;          ///< reaction-replay flag read from the limits record
  char label_style = 'Y';  ///< the style of the axis titles, "Y" = abbreviations
};

/// `QUEST`. `settings.diag.idiag` holds the type chosen on the unit screen; the answers may
/// bring their own. Writes the answer records to `restart`. Throws InputFault for an answer
/// without a routine code and for options that cannot make a diagram (limits not increasing, a
/// negative pressure, a temperature at or below absolute zero, a mole fraction outside 0 to 1,
/// an unknown diagram or routine code).
QuestResult quest(DiagramSettings& settings, SetupQuestions& questions,
                  platform::TextOutput& restart, platform::TextOutput& listing);

/// The number of routine records (water, CO2, mixing rule) that answered options call for: the
/// fluid of an X(CO2) diagram starts at the middle of its axis.
int fluid_routine_records(const RunOptions& options);

/// A real written in a fixed field with `decimals` decimals, or, when those would change it,
/// with the digits it needs in the same width.
std::string format_exact(double value, int width, int decimals);

}  // namespace diagram
