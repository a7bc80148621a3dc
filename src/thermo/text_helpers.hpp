#pragma once
// Small routines on blank-padded texts, used by the readers of the data bank, the model files and
// the answer lines. Positions are 1-based columns of the whole text and 0 means "none"; a range's
// last position is clipped to the text's length.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace thermo {

/// `IGNORE`: the first column of text(first..last) that does not hold `skip`, stepping by the
/// length of `skip`; 0 if none.
int ignore(std::string_view text, std::string_view skip, int first, int last);

/// `FINDC`: the column of the first occurrence of the whole pattern (trailing blanks included)
/// inside text(first..last); 0 if absent.
int findc(std::string_view text, std::string_view pattern, int first, int last);

/// `CAP`: upper-cases the letters a to z in place; nothing else changes.
void cap(std::string& text);

/// `LENS`: the number of characters ahead of the first pair of adjacent blanks within the first
/// 20 characters (the text taken as blank padded to 20); nullopt when there is no such pair, in
/// which case the caller keeps the length it had.
std::optional<int> lens(std::string_view text);

/// `NBLANK`: the column of the last character that is not a blank; 0 for an all-blank text.
int nblank(std::string_view text);

/// `MOVEC`: target[0..n) = source[s-1 .. s-1+n); n <= 0 copies nothing.
void movec(int n, int s, std::span<const char> source, std::span<char> target);

/// The text without its trailing blanks: its first `nblank` characters.
std::string right_trimmed(std::string_view text);

/// The text without its leading and trailing blanks.
std::string trimmed(std::string_view text);

/// A text blank padded or cut to `width`, as a fixed-length field is assigned.
std::string padded(std::string_view text, std::size_t width);

/// Comparison of fixed-length texts: the shorter is taken as padded with blanks.
bool same_text(std::string_view a, std::string_view b);

}  // namespace thermo
