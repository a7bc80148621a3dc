#pragma once
// The unit files of a run: the two data banks, the answers, the screen, the listing, the plot
// file and the new restart file, opened by the names the unit screen or the batch line gives.

#include <memory>
#include <optional>
#include <string>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "diagram/setup/config_file.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// The files of one run, open for its whole length.
struct RunFiles {
  platform::OpenFiles claims;  ///< refuses an output that is the same file as another of the run
  std::optional<platform::TextInput> mineral_bank;  ///< unit 3
  std::optional<platform::TextInput> aqueous_bank;  ///< unit 4
  std::optional<ReplayInput> answers;               ///< unit 5 when it names a file
  std::optional<platform::TextOutput> screen;       ///< unit 6 when it names a file
  std::optional<platform::TextOutput> listing;      ///< unit 7
  std::optional<platform::TextOutput> plot;         ///< unit 8
  std::optional<platform::TextOutput> restart;      ///< unit 10
};

/// The outcome of the unit set-up.
struct UnitSetup {
  UnitNames unitnm;
  bool replay = false;       ///< `IRESTR`: the answers come from unit 5
  std::optional<int> idiag;  ///< the diagram type chosen on the unit screen
  KoyConfigFile config;
  std::unique_ptr<RunFiles> files;
  std::string brstrt;  ///< the batch restart field as the naming left it
};

/// The message line of the unit screen after unit `unit` failed to open (43 characters).
std::string unit_error_message(int unit);

/// `UNITSS`. Reads the configuration file, takes the names from the unit screen (interactive) or
/// the batch line, and opens the seven units in the order 3, 4, 7, 8, 10, 5, 6. A failure in a
/// batch run throws InputFault with the record "UNIT nn: CANNOT OPEN FILE name"; interactively
/// the unit screen is shown again with the message. Writes the assignment to the listing.
UnitSetup unitss(bool replay, const Batch& batch, SetupQuestions* questions);

}  // namespace diagram
