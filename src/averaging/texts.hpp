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
  return thermo::nblank(text) == 0;
}

}  // namespace averaging
