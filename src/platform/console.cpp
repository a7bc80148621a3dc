#include "platform/console.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>

#include "platform/errors.hpp"
#include "platform/stop_request.hpp"

namespace platform {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "0" and "1" are both spacing characters and digits. Followed by another digit or a decimal
// point they begin a number ("12.5", "0.25", "100 bar"), and the record is data; followed by
// anything else ("1  REACTION", "0Pressure", a lone "0") they are spacing.
bool begins_number(std::string_view record) {
  return record.size() > 1 && (is_digit(record[1]) || record[1] == '.');
}

[[noreturn]] void console_lost(const char* routine) {
  const int error = errno;
  std::string description = "standard output cannot be written";
  if (error != 0) description += std::string(": ") + std::strerror(error);
  throw ConsoleLost(RunTimeError(std::move(description), routine));
}

}  // namespace

void hold_closed_standard_descriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY);  // the lowest free number: fd itself
    if (held != -1 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

void check_console_flushed() {
  errno = 0;
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) console_lost("flush");
}

std::string screen_text(std::string_view record, char* spacing) {
  char taken = ' ';
  std::string_view shown = record;
  if (!record.empty()) {
    const char c = record.front();
    const bool is_spacing =
        c == ' ' || c == '+' || c == '&' || ((c == '0' || c == '1') && !begins_number(record));
    if (is_spacing) {
      taken = c;
      shown.remove_prefix(1);
    }
  }
  if (spacing) *spacing = taken;
  return std::string(shown);
}

std::string read_answer(Console& console, std::string routine) {
  auto line = console.read_line();
  if (!line) throw RunTimeError("end of input at a prompt", std::move(routine));
  return std::move(*line);
}

void StreamConsole::write_record(std::string_view record) {
  check_stop_request();
  errno = 0;
  char spacing = ' ';
  const std::string text = screen_text(record, &spacing);
  // A prompt that got no answer ends its line before anything else is shown.
  if (pending_prompt_) out_ << '\n';
  pending_prompt_ = false;
  if (spacing == '0') out_ << '\n';
  out_ << text;
  if (spacing == '&') {
    pending_prompt_ = true;
    out_.flush();
  } else {
    out_ << '\n';
  }
  if (!out_) console_lost("write_record");
}

std::optional<std::string> StreamConsole::read_line() {
  check_stop_request();
  errno = 0;
  out_.flush();
  if (!out_) console_lost("read_line");
  std::string line;
  if (!std::getline(in_, line)) {
    // A stop signal breaks off the wait for a line; that is the stop, not the end of input.
    check_stop_request();
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  pending_prompt_ = false;
  return line;
}

}  // namespace platform
