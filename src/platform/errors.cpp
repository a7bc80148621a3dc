/*
 * Carries a failure from the point where it is thrown to the end of the program, and turns it into
 * lines on standard error and an exit status. The exceptions gather facts on their way out: a
 * place is filled in where it is still unknown, and diagnostic() lays the facts out in a fixed
 * order. run_program is the outer frame: it makes its preparations, runs the body, checks the
 * console and maps whatever was thrown to a status.
 */
#include "platform/errors.hpp"

#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/console.hpp"
#include "platform/stop_request.hpp"

namespace platform {

namespace {

// what() needs a single string, while the separate lines are kept for printing.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

/// "File: NAME, unit U, line N", with the unit and number where they are known.
std::string place_line(const RecordPlace& place, const char* number_word) {
  std::string out = "File: " + (place.file.empty() ? std::string("(unnamed)") : place.file);
  if (place.unit != 0) out += ", unit " + std::to_string(place.unit);
  if (place.line > 0) out += std::string(", ") + number_word + " " + std::to_string(place.line);
  return out;
}

void print_lines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

}  // namespace

// The base class is initialised before the members, so joined() still sees the lines that lines_
// then takes over.
InputFault::InputFault(std::vector<std::string> lines, std::optional<RecordPlace> place)
    : std::runtime_error(joined(lines)), lines_(std::move(lines)), place_(std::move(place)) {}

InputFault::InputFault(std::string line, std::optional<RecordPlace> place)
    : InputFault(std::vector<std::string>{std::move(line)}, std::move(place)) {}

void InputFault::set_place_if_unknown(const RecordPlace& place) {
  // The first place set wins, since it was given closest to the faulty record.
  if (!place_) place_ = place;
}

RunTimeError::RunTimeError(std::string description, std::string routine,
                           std::optional<RecordPlace> place)
    : std::runtime_error(description),
      description_(std::move(description)),
      place_(std::move(place)) {
  // With an empty routine the chain starts empty, and diagnostic() leaves its line out until a
  // caller is added.
  if (!routine.empty()) routines_.push_back(std::move(routine));
}

void RunTimeError::set_place_if_unknown(const RecordPlace& place) {
  if (!place_) place_ = place;
}

std::vector<std::string> RunTimeError::diagnostic() const {
  std::vector<std::string> lines{"Run-time error: " + description_};
  if (!routines_.empty()) {
    std::string chain = "Routine chain: ";
    // Thrown in "read" and passed on by "LOAD", this gives "read <- LOAD".
    for (std::size_t k = 0; k < routines_.size(); ++k) {
      if (k > 0) chain += " <- ";
      chain += routines_[k];
    }
    lines.push_back(std::move(chain));
  }
  if (place_) {
    lines.push_back(place_line(*place_, "record"));
    if (!place_->record.empty()) lines.push_back("Record text: " + place_->record);
  }
  for (const auto& d : details_) lines.push_back(d);
  return lines;
}

int run_program(const std::function<void()>& body) {
  hold_closed_standard_descriptors();
  // Declared outside the try block, so it lives until the handlers have finished too.
  const StopSignals stop_signals;
  try {
    body();
    // Inside the try block, so that what it throws also becomes a message and a status.
    check_console_flushed();
    return static_cast<int>(ExitStatus::normal);
  } catch (const ConsoleLost& lost) {
    print_lines(lost.error().diagnostic());
    return static_cast<int>(ExitStatus::run_time_error);
  } catch (const InputFault& fault) {
    std::vector<std::string> lines = fault.lines();
    if (fault.place()) lines.push_back(place_line(*fault.place(), "line"));
    print_lines(lines);
    return static_cast<int>(ExitStatus::bad_input);
  } catch (const RunTimeError& error) {
    print_lines(error.diagnostic());
    return static_cast<int>(ExitStatus::run_time_error);
  } catch (const ProgramStop& stop) {
    if (stop.status == ExitStatus::interrupted) {
      print_lines({"Interrupted: the files written so far are closed, the inputs untouched"});
    }
    return static_cast<int>(stop.status);
  } catch (const std::exception& e) {
    // InputFault, RunTimeError and ConsoleLost derive from std::exception too, so this handler has
    // to stay below theirs.
    print_lines({std::string("Run-time error: ") + e.what()});
    return static_cast<int>(ExitStatus::run_time_error);
  } catch (...) {
    print_lines({"Run-time error: unknown exception"});
    return static_cast<int>(ExitStatus::run_time_error);
  }
}

}  // namespace platform
