#pragma once
// The files of the program tests: a fresh copy of the examples, and the files the programs
// write, read whole or as records without their line ends.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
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

/// The bytes of a file.
inline std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// `to` emptied, then filled with a copy of every example file.
inline void copy_examples(const std::filesystem::path& to) {
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(KOY_EXAMPLES_DIR)) {
    std::filesystem::copy_file(entry.path(), to / entry.path().filename());
  }
}

/// A text without its leading and trailing blanks.
inline std::string trimmed(std::string s) {
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace program_test
