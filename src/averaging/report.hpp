#pragma once
// Where the averaging writes: the screen (unit 6), the result file (unit 7) and the results log
// "flog.dat" (unit 37). A record sent to "both" goes to the result file and then to the screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"

namespace averaging {

class Report {
 public:
  /// `result` and `flog` may be null (nothing is written there).
  Report(platform::Console& screen, platform::TextOutput* result, platform::TextOutput* flog)
      : screen_(screen), result_(result), flog_(flog) {}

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

 private:
  platform::Console& screen_;
  platform::TextOutput* result_;
  platform::TextOutput* flog_;
};

/// Fw.d, or a dash right-aligned in the field when the value could not be computed.
std::string fixed_or_dash(const std::optional<double>& value, int width, int decimals);

}  // namespace averaging
