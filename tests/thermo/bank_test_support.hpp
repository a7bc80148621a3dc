#pragma once
// A console that keeps the records it is given, for the data-bank tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace thermo::bank::testing {

class RecordingConsole final : public platform::Console {
 public:
  void write_record(std::string_view record) override { records.emplace_back(record); }
  std::optional<std::string> read_line() override { return std::nullopt; }

  std::vector<std::string> records;
};

}  // namespace thermo::bank::testing
