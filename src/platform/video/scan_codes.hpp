#pragma once
// The scan codes of the PC keyboard's extended keys, as the keyboard service reports them with
// character 0. The key parser produces them; the screens compare with them.

#include <cstdint>

namespace platform::video::scan {

inline constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77;
inline constexpr std::uint8_t page_up = 73, page_down = 81, home = 71, end = 79;
inline constexpr std::uint8_t insert = 82, del = 83, f1 = 59, f11 = 133, f12 = 134;

}  // namespace platform::video::scan
