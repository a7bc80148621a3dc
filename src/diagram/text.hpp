#pragma once
// Blank-padded fields of the records as texts of their own length.

#include <string>
#include <string_view>

namespace diagram {

/// The text without its trailing blanks.
inline std::string right_trimmed(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

/// The text without its leading and trailing blanks.
inline std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace diagram
