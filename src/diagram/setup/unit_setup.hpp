#pragma once
// The unit files of a run: the two data banks, the answers, the screen, the listing, the plot
// file and the new restart file, opened by the names the unit screen or the batch line gives.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "diagram/setup/config_file.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// The files of one run, open for its whole length.
struct RunFiles {
  explicit RunFiles(const platform::OpenFiles* program = nullptr)
      : claims(platform::OpenFiles::Keep::all, program) {}
  /// Refuses an output that is the same file as an input or another output of the run, or as
  /// a file of the program around it. Every file read or written stays claimed for the run.
  platform::OpenFiles claims;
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

/// What the files of a run are checked against before its first output is opened.
struct RunInputs {
  const platform::OpenFiles* program = nullptr;  ///< batch.dat, batch.log and the line's list
  std::vector<std::string> compositions;         ///< the rock files that the list names
};

/// The message line of the unit screen after unit `unit` failed to open (43 characters).
std::string unit_error_message(int unit);

/// `UNITSS`. Reads the configuration file, takes the names from the unit screen (interactive) or
/// the batch line, and opens the seven units in the order 3, 4, 7, 8, 10, 5, 6. The files the
/// run reads later (the configuration file, the model file, "RECIP.sln", the rock files of the
/// list, the rock file that replayed answers name) are claimed first, so that no unit can be
/// opened on one of them. A failure in a
/// batch run throws InputFault with the record "UNIT nn: CANNOT OPEN FILE name"; interactively
/// the unit screen is shown again with the message. Writes the assignment to the listing.
UnitSetup unitss(bool replay, const Batch& batch, SetupScreens* questions,
                 const RunInputs& inputs = {});

}  // namespace diagram
