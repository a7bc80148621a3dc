#pragma once
// Code page 437, the character set of the adapters' text cells, and its Unicode equivalents.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::video {

/// The Unicode character that shows a code page 437 code on a terminal. Code 0 and the control
/// codes are the symbols the adapter's font draws for them; code 0 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t code);

/// The code page 437 code of a typed Unicode character, when the code page has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

/// Appends the UTF-8 bytes of a character.
void append_utf8(std::string& out, char32_t character);

}  // namespace platform::video
