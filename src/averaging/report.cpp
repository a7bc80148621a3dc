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

std::string fixed_or_dash(const std::optional<double>& value, int width, int decimals) {
  if (!value) return platform::format_text("-", width);
  return platform::format_fixed(*value, width, decimals);
}

}  // namespace averaging
