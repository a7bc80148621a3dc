#pragma once
// Blank-padded texts as the records of the averaging hold them.

#include <string>
#include <string_view>

#include "thermo/text_helpers.hpp"

namespace averaging {

using thermo::padded;
using thermo::right_trimmed;

/// True when a text holds nothing but blanks (or nothing).
inline bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace averaging
