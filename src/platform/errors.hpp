#pragma once
// The two ways a program ends early, and the exit statuses of all three programs.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

/// Exit statuses shared by koy, quorvex and plotdxf.
enum class ExitStatus : int {
  normal = 0,          ///< a normal end, or a quit by the user
  interrupted = 1,     ///< Ctrl-C
  bad_input = 2,       ///< a fatal fault in a data file, a typed answer or a batch line
  run_time_error = 4,  ///< an unreadable record, a failed write, a value that cannot be computed
};

/// Where a record came from. Every fault that a record causes names it.
struct RecordPlace {
  std::string file;    ///< the file's name as the user gave it
  long line = 0;       ///< 1-based record number; 0 when not known
  int unit = 0;        ///< the traditional unit number; 0 when none
  std::string record;  ///< the record's text, when it helps
};

/// A fatal fault in what the user gave. The message lines are the system's own texts, shown as
/// they stand; the place, when known, is added below them. Exit status 2.
class InputFault : public std::runtime_error {
 public:
  explicit InputFault(std::vector<std::string> lines, std::optional<RecordPlace> place = {});
  InputFault(std::string line, std::optional<RecordPlace> place = {});

  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  [[nodiscard]] const std::optional<RecordPlace>& place() const { return place_; }
  /// Adds the place where the caller knows it and the thrower did not.
  void set_place_if_unknown(const RecordPlace& place);

 private:
  std::vector<std::string> lines_;
  std::optional<RecordPlace> place_;
};

/// A run-time error: the diagnostic names the routine chain (innermost first), and the file, unit
/// and record where one is involved. Exit status 4.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(std::string description, std::string routine, std::optional<RecordPlace> place = {});

  [[nodiscard]] const std::string& description() const { return description_; }
  [[nodiscard]] const std::vector<std::string>& routines() const { return routines_; }
  [[nodiscard]] const std::optional<RecordPlace>& place() const { return place_; }

  /// Called by each routine that the error passes through on its way out.
  void add_caller(std::string routine) { routines_.push_back(std::move(routine)); }
  void set_place_if_unknown(const RecordPlace& place);
  /// Extra facts, such as the pressure and temperature of the point being computed.
  void add_detail(std::string detail) { details_.push_back(std::move(detail)); }
  [[nodiscard]] const std::vector<std::string>& details() const { return details_; }

  /// The whole diagnostic, one line per fact.
  [[nodiscard]] std::vector<std::string> diagnostic() const;

 private:
  std::string description_;
  std::vector<std::string> routines_;
  std::optional<RecordPlace> place_;
  std::vector<std::string> details_;
};

/// Standard output can no longer be written: a closed pipe or descriptor, a full device. A
/// run-time error that ends the whole program, as Ctrl-C does: no batch line takes it as its own
/// failure, since every line after it would fail the same way. Exit status 4.
class ConsoleLost : public std::runtime_error {
 public:
  explicit ConsoleLost(RunTimeError error)
      : std::runtime_error(error.what()), error_(std::move(error)) {}
  [[nodiscard]] const RunTimeError& error() const { return error_; }

 private:
  RunTimeError error_;
};

/// The user ended the program on purpose: a quit (status 0) or Ctrl-C (status 1). Unwinding
/// closes the files and restores the terminal through destructors.
struct ProgramStop {
  ExitStatus status = ExitStatus::normal;
};

/// Runs a program's body and turns its ending into an exit status. This is the one place where
/// each program catches InputFault, RunTimeError, ConsoleLost and ProgramStop; the messages are
/// written to standard error after the body's objects (and so the terminal) have been put back.
/// Standard output that cannot be flushed at the end is a run-time error too.
int run_program(const std::function<void()>& body);

}  // namespace platform
