#pragma once
// Column access to the records of the model, composition and reciprocal files: columns count
// from 1, and a record reads as blank beyond its end, as a fixed-length text does.

#include <string>
#include <string_view>

namespace thermo::columns {

/// The character in column `col` (1-based); a blank beyond the text.
inline char at(std::string_view text, int col) {
  if (col < 1 || static_cast<std::size_t>(col) > text.size()) return ' ';
  return text[static_cast<std::size_t>(col - 1)];
}

/// Columns first..last (1-based, inclusive), blank padded beyond the text; empty when last < first.
inline std::string span(std::string_view text, int first, int last) {
  std::string out;
  for (int col = first; col <= last; ++col) out.push_back(at(text, col));
  return out;
}

}  // namespace thermo::columns
