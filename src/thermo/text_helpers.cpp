/*
 * Searches, trims, pads and compares texts that follow the rules of fixed-length, blank-padded
 * fields. The search routines take 1-based columns and convert them to 0-based offsets internally,
 * clipping ranges so that short texts need no padding first. `right_trimmed` and `trimmed` both
 * rest on `nblank`, and just the blank character counts as padding, so a tab is text.
 */
#include "thermo/text_helpers.hpp"

#include <algorithm>

namespace thermo {

namespace {

/// The effective end of a range: its last position clipped to the text's length.
int range_end(std::string_view text, int last) {
  return std::min(last, static_cast<int>(text.size()));
}

}  // namespace

int ignore(std::string_view text, std::string_view skip, int first, int last) {
  const int step = static_cast<int>(skip.size());
  // An empty `skip` would give a step of 0 and a loop that does not end.
  if (step == 0) return 0;
  const int end = range_end(text, last);
  // Only whole steps are compared, so a shorter rest is not looked at: skipping "aa" in "aab"
  // gives 0, in "aaab" 3.
  for (int i = std::max(first, 1); i <= end - step + 1; i += step) {
    if (text.substr(static_cast<std::size_t>(i - 1), skip.size()) != skip) return i;
  }
  return 0;
}

int findc(std::string_view text, std::string_view pattern, int first, int last) {
  const int begin = std::max(first, 1);
  const int end = range_end(text, last);
  // Has to precede `substr`, which throws when its start lies beyond the text.
  if (begin > end) return 0;
  const std::string_view range =
      text.substr(static_cast<std::size_t>(begin - 1), static_cast<std::size_t>(end - begin + 1));
  const auto at = range.find(pattern);
  // Looking for "=" in columns 3 to 5 of "A=B=C" finds offset 1 of "B=C", which is column 4.
  return at == std::string_view::npos ? 0 : begin + static_cast<int>(at);
}

void cap(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::optional<int> lens(std::string_view text) {
  constexpr std::size_t name_columns = 20;
  const auto column = [&](std::size_t k) { return k < text.size() ? text[k] : ' '; };
  // The last pair tested is columns 19 and 20: an unbroken text of 18 characters gives 18, one of
  // 19 gives nullopt.
  for (std::size_t i = 0; i + 1 < name_columns; ++i) {
    if (column(i) == ' ' && column(i + 1) == ' ') return static_cast<int>(i);
  }
  return std::nullopt;
}

int nblank(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
}

void movec(int n, int s, std::span<const char> source, std::span<char> target) {
  // Only cells inside both arrays are copied.
  for (int i = 0; i < n; ++i) {
    const long from = static_cast<long>(s) - 1 + i;
    if (static_cast<std::size_t>(i) >= target.size()) return;
    // Target cells that fall before the source's start keep their content: with s = 0 the first
    // cell is left alone and the second gets the first source character.
    if (from < 0) continue;
    if (static_cast<std::size_t>(from) >= source.size()) return;
    target[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(from)];
  }
}

std::string right_trimmed(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(nblank(text))));
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return right_trimmed(text.substr(first));
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

bool same_text(std::string_view a, std::string_view b) {
  const std::string_view longer = a.size() >= b.size() ? a : b;
  const std::string_view shorter = a.size() >= b.size() ? b : a;
  // Whatever the longer text has beyond the shorter must be blank: "AB" equals "AB  " but not
  // "ABC", and an empty text equals an all-blank one.
  return longer.substr(0, shorter.size()) == shorter &&
         longer.find_first_not_of(' ', shorter.size()) == std::string_view::npos;
}

}  // namespace thermo
