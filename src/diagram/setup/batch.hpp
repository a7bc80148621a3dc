#pragma once
// The command line of koy and the lines of batch.dat.

#include <string>
#include <string_view>

#include "diagram/records/run.hpp"

namespace diagram {

/// The switches of the command tail.
struct CommandSwitches {
  bool batch = false;   ///< "/B": one run per line of batch.dat
  bool iseleq = false;  ///< "/S": list the independent equilibria for selection
};

/// Scans the first 20 characters of the command tail. A tail blank in its first ten columns is
/// an interactive run; "/S" counts only ahead of "/B", where the scan ends; letters in any case.
CommandSwitches parse_command_tail(std::string_view tail);

/// One line of batch.dat split at its first four commas.
struct BatchLine {
  Batch batch;         ///< fields 1 to 4, with the batch flag set
  std::string cmplst;  ///< field 5: the composition-list file; empty when the line names none
};

/// Splits a line (80 columns) of batch.dat. A line blank in its first ten columns, or one with
/// fewer commas, leaves the missing fields blank.
BatchLine parse_batch_line(std::string_view line);

/// The path of a batch line as it is put in front of names: the characters ahead of its first
/// pair of adjacent blanks in the first 20 columns, or the whole path when there is no such pair.
std::string batch_path(const Batch& batch);

/// The name under which the composition list of a line is opened: the rest of the field after
/// a leading "*" unchanged, otherwise behind the path when the path's first five columns are
/// not blank.
std::string composition_list_name(const Batch& batch, std::string_view cmplst);

/// True when the first `n` columns of a text (taken as blank padded) are blank.
bool blank_columns(std::string_view text, std::size_t n);

}  // namespace diagram
