#pragma once
// The code page 437 character shapes of the adapters: 8 x 14 cells for the 350-line modes and the
// Hercules card, 8 x 8 cells for the 200-line modes. Drawn for this program: letters and digits
// on a 5 x 9 grid, box-drawing and block characters generated from their line segments.

#include <array>
#include <cstdint>

namespace platform::video {

/// One character of the 8 x 14 font as the Hercules emulation stores it: two bytes 0Ah and 0Eh
/// that the drawing does not use, then 14 pixel rows, top first, the leftmost pixel in bit 7.
struct GlyphRecord {
  std::array<std::uint8_t, 16> bytes{};
  [[nodiscard]] std::uint8_t row(int r) const { return bytes[static_cast<std::size_t>(r) + 2]; }
};

using Font8x14 = std::array<GlyphRecord, 256>;
using Font8x8 = std::array<std::array<std::uint8_t, 8>, 256>;

/// The 8 x 14 font, 256 records in code order.
const Font8x14& font_8x14();
/// The 8 x 8 font of the 200-line graphics modes, 8 rows per code.
const Font8x8& font_8x8();

}  // namespace platform::video
