#pragma once
// The averaging program: configuration, data bank, then one plot file named at the keyboard
// or, in batch, every composition of the lists named in BATCH.DAT.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/errors.hpp"

namespace averaging {

/// Batch mode: the first 10 characters of the command tail are not all blank and a "/" among
/// its first 20 is followed by "B" or "b".
bool batch_requested(std::string_view tail);

/// The part of a name before its first "." (behind the last folder separator) or blank.
std::string base_of(std::string_view name);

/// The fields of one BATCH.DAT line that the averaging uses.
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

/// The composition-list file of a batch line: field 5 as it stands after a "*", otherwise
/// behind the path of field 1.
std::string list_name(const BatchLine& line);

/// The files of one composition of a batch line's list.
struct CompositionFiles {
  std::string composition;  ///< the composition file, in the folder of the list after a "*"
  std::string plot;         ///< path, the composition's stem, ".P" and the run number (I1 or I2)
};
CompositionFiles composition_files(const BatchLine& line, std::string_view cmp, int run);

/// Runs the program on its command tail. Messages of the batch (a list, a plot file or a result
/// file that cannot be opened) go to `batch_messages`, standard error, as does the reason for a
/// plot file that is not averaged; the program then goes on, and ends with status 2.
platform::ExitStatus run_quorvex(std::string_view command_tail, platform::Console& console,
                                 std::ostream& batch_messages);

}  // namespace averaging
