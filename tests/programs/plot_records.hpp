#pragma once
// Reading the files the programs write, for the program tests: records without their line ends.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace program_test {

/// The records of a file, CR LF or LF, without their line ends.
inline std::vector<std::string> read_records(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

/// A text without its leading and trailing blanks.
inline std::string trimmed(std::string s) {
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace program_test
