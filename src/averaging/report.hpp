#pragma once
// Where the averaging writes: the screen (unit 6), the result file (unit 7) and the results log
// "flog.dat" (unit 37). A record sent to "both" goes to the result file and then to the screen.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"

namespace averaging {

class Report {
 public:
  /// `result` and `flog` may be null (nothing is written there). `errors` is standard error,
  /// where a plot file that is refused is told of as well; null for none.
  Report(platform::Console& screen, platform::TextOutput* result, platform::TextOutput* flog,
         std::ostream* errors = nullptr)
      : screen_(screen), result_(result), flog_(flog), errors_(errors) {}

  void screen(const std::vector<std::string>& records);
  void result(const std::vector<std::string>& records);
  void flog(const std::vector<std::string>& records);
  /// The result file, then the screen.
  void both(const std::vector<std::string>& records);

  void screen(std::string_view layout, const std::vector<platform::FieldValue>& values = {}) {
    screen(platform::write_record(layout, values));
  }
  void result(std::string_view layout, const std::vector<platform::FieldValue>& values = {}) {
    result(platform::write_record(layout, values));
  }
  void flog(std::string_view layout, const std::vector<platform::FieldValue>& values = {}) {
    flog(platform::write_record(layout, values));
  }
  void both(std::string_view layout, const std::vector<platform::FieldValue>& values = {}) {
    both(platform::write_record(layout, values));
  }
  /// Why a plot file is not averaged (the program ends with status 2): the result file and the
  /// screen, and standard error.
  void refusal(std::string_view layout, const std::vector<platform::FieldValue>& values = {});

 private:
  platform::Console& screen_;
  platform::TextOutput* result_;
  platform::TextOutput* flog_;
  std::ostream* errors_;
};

/// Fw.d, or a dash right-aligned in the field when the value could not be computed.
std::string fixed_or_dash(const std::optional<double>& value, int width, int decimals);

/// Iw for a count: one too wide for its field is written whole, never as asterisks.
std::string count_field(long long value, int width);

/// Iw for an equilibrium number in a run of numbers (a pair, the controlling list): from 100 on
/// it is written whole behind a blank, so that two numbers never run together.
std::string number_in_list(long long value, int width);

}  // namespace averaging
