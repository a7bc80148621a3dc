#pragma once
// Units 5 and 6 of the traditional programs: the keyboard and the screen, for the routines that
// ask a question or write a message. The front end gives a terminal; batch mode and tests give
// plain lines.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Where screen records go and typed answers come from.
class Console {
 public:
  virtual ~Console() = default;
  /// A screen record: its first character is the vertical-spacing character (blank next line,
  /// "0" one blank line, "1" new page, "+" overprint, "&" stay on the line, for prompts). A
  /// record whose first character is data, a letter or a digit of a number, is shown whole.
  virtual void write_record(std::string_view record) = 0;
  /// One typed line; nullopt at the end of input (the caller makes that a run-time error).
  virtual std::optional<std::string> read_line() = 0;
};

/// The screen text of a record: the vertical-spacing character removed, or kept when it is data.
/// `spacing` receives the character that was taken as spacing (' ' when the record was data).
std::string screen_text(std::string_view record, char* spacing = nullptr);

/// The next typed answer. The end of input at a prompt is a run-time error of `routine`, so that
/// a batch or replayed run whose answers run out stops instead of waiting.
std::string read_answer(Console& console, std::string routine);

/// Standard input, output or error that is closed when the program starts is held by the null
/// device, opened for reading only: input then ends at once and writing fails, as on the closed
/// descriptor, and no file that the program opens can take its place.
void hold_closed_standard_descriptors();

/// Flushes standard output; ConsoleLost when anything written to it is lost.
void check_console_flushed();

/// A console on two streams, as plain lines: for batch runs and tests. A record that cannot be
/// written, a closed pipe for one, is ConsoleLost; a read that a stop signal breaks off is the
/// stop (ProgramStop), not the end of input.
class StreamConsole final : public Console {
 public:
  StreamConsole(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  void write_record(std::string_view record) override;
  std::optional<std::string> read_line() override;

 private:
  std::istream& in_;
  std::ostream& out_;
  bool pending_prompt_ = false;
};

}  // namespace platform
