/*
 * Formats values into records and passes them to the screen, the result file, the log or standard
 * error, skipping a destination whose pointer is null.
 */
#include "averaging/report.hpp"

namespace averaging {

void Report::screen(const std::vector<std::string>& records) {
  for (const auto& r : records) screen_.write_record(r);
}

void Report::result(const std::vector<std::string>& records) {
  if (result_ != nullptr) result_->write(records);
}

void Report::flog(const std::vector<std::string>& records) {
  if (flog_ != nullptr) flog_->write(records);
}

void Report::both(const std::vector<std::string>& records) {
  result(records);
  screen(records);
}

void Report::refusal(std::string_view layout, const std::vector<platform::FieldValue>& values) {
  // Formatted once, so that all destinations get the same records.
  const std::vector<std::string> records = platform::write_record(layout, values);
  both(records);
  if (errors_ == nullptr) return;
  for (const auto& r : records) *errors_ << platform::screen_text(r) << '\n';
  errors_->flush();
}

std::string fixed_or_dash(const std::optional<double>& value, int width, int decimals) {
  if (!value) return platform::format_text("-", width);
  return platform::format_fixed(*value, width, decimals);
}

std::string count_field(long long value, int width) {
  std::string whole = std::to_string(value);
  // A minus sign counts as a character too: -123 in width 3 is returned whole, as four characters.
  if (whole.size() > static_cast<std::size_t>(width)) return whole;
  return platform::format_integer(value, width);
}

std::string number_in_list(long long value, int width) {
  // In width 3, 99 still has a leading blank but 100 would fill the field; it becomes " 100", four
  // characters, whatever the width.
  if (value >= 100) return " " + std::to_string(value);
  return platform::format_integer(value, width);
}

}  // namespace averaging
