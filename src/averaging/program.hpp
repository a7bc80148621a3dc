#pragma once
// The averaging program: configuration, data bank, then one plot file named at the keyboard
// or, in batch, every composition of the lists named in BATCH.DAT.

#include <ostream>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/errors.hpp"

namespace averaging {

/// Batch mode: the first 10 characters of the command tail are not all blank and a "/" among
/// its first 20 is followed by "B" or "b".
bool batch_requested(std::string_view tail);

/// The command tail: the arguments, each behind one blank.
std::string command_tail(const std::vector<std::string>& args);

/// The part of a name before its first "." (behind the last folder separator) or blank.
std::string base_of(std::string_view name);

/// One field of a BATCH.DAT line.
struct BatchLine {
  std::string path;               ///< field 1: put in front of file names
  std::string field5;             ///< field 5 as written, for the message when it cannot be opened
  std::string list;               ///< the composition-list file that field 5 names
  bool list_is_complete = false;  ///< field 5 began with "*"
  double given_y = -1000.0;       ///< thousands of Y units in the file; -1000 = not given
  double given_x = -1000.0;
};

/// Splits a line of BATCH.DAT; nullopt for a line without a fifth field.
std::optional<BatchLine> parse_batch_line(const std::string& record,
                                          const platform::RecordPlace& place);

/// Runs the program. Messages of the batch (a list or a plot file that cannot be opened) go to
/// `batch_messages`; the program then goes on, and ends with status 2.
platform::ExitStatus run_quorvex(const std::vector<std::string>& args, platform::Console& console,
                                 std::ostream& batch_messages);

}  // namespace averaging
