/*
 * Stands in for the user in tests: each read_line() takes the next answer from the front of the
 * list, and written records collect in order for the test to search.
 */
#pragma once
// A console that answers from a list and keeps what was shown.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace dxf::testing {

class ScriptedConsole final : public platform::Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> answers = {})
      : answers_(answers.begin(), answers.end()) {}
  void write_record(std::string_view record) override { shown.emplace_back(record); }
  std::optional<std::string> read_line() override {
    // A used-up list looks like the end of input, not like an empty reply.
    if (answers_.empty()) return std::nullopt;
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Counts the records that contain the text, so a record with two occurrences counts once.
  [[nodiscard]] std::size_t count_shown(std::string_view text) const {
    std::size_t n = 0;
    for (const std::string& line : shown) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> shown;

 private:
  std::deque<std::string> answers_;
};

}  // namespace dxf::testing
