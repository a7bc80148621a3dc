#pragma once
// Blank-padded texts as the records of the averaging hold them.

#include <string>
#include <string_view>

#include "thermo/text_helpers.hpp"

namespace averaging {

using thermo::padded;

/// A text without its trailing blanks.
inline std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string{} : std::string(text.substr(0, end + 1));
}

/// True when a text holds nothing but blanks (or nothing).
inline bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace averaging
