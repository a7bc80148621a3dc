/*
 * Builds both character tables at compile time and hands out references to them. For every code
 * from 0 to 255 the two make functions call glyph, which picks a drawing method by code: grid art,
 * line segments, block patterns or the table of extras, and a blank cell when none applies. Each
 * method takes the cell height, 14 or 8, and returns a Bitmap with the top row first and the
 * leftmost pixel in bit 7; at height 8 the last six rows stay unused. Nothing changes at run time,
 * so callers need no set-up.
 */
#include "platform/video/font.hpp"

#include <string_view>

namespace platform::video {
namespace {

// Printable characters 21h to 7Eh on a 5 x 9 grid: rows 0 to 6 stand on the base line, rows 7
// and 8 hold the descenders. '#' is a lit pixel.
constexpr std::array<std::string_view, 94> kPrintable = {
    // !
    "..#....#....#....#....#.........#............",
    // "
    ".#.#..#.#..#.#...............................",
    // #
    ".#.#..#.#.#####.#.#.#####.#.#..#.#...........",
    // $
    "..#...#####.#...###...#.#####...#............",
    // %
    "##...##..#...#...#...#...#..##...##..........",
    // &
    ".##..#..#.#.#...#...#.#.##..#..##.#..........",
    // '
    "..#....#...#.................................",
    // (
    "...#...#...#....#....#.....#.....#...........",
    // )
    ".#.....#.....#....#....#...#...#.............",
    // *
    ".......#..#.#.#.###.#.#.#..#.................",
    // +
    ".......#....#..#####..#....#.................",
    // ,
    ".....................##....#...#.............",
    // -
    "...............#####.........................",
    // .
    "..........................##...##............",
    // /
    ".........#...#...#...#...#...................",
    // 0
    ".###.#...##..###.#.###..##...#.###...........",
    // 1
    "..#...##....#....#....#....#...###...........",
    // 2
    ".###.#...#....#...#...#...#...#####..........",
    // 3
    "#####...#...#.....#.....##...#.###...........",
    // 4
    "...#...##..#.#.#..#.#####...#....#...........",
    // 5
    "######....####.....#....##...#.###...........",
    // 6
    "..##..#...#....####.#...##...#.###...........",
    // 7
    "#####....#...#...#...#....#....#.............",
    // 8
    ".###.#...##...#.###.#...##...#.###...........",
    // 9
    ".###.#...##...#.####....#...#..##............",
    // :
    "......##...##........##...##.................",
    // ;
    "......##...##........##....#...#.............",
    // <
    "...#...#...#...#.....#.....#.....#...........",
    // =
    "..........#####.....#####....................",
    // >
    ".#.....#.....#.....#...#...#...#.............",
    // ?
    ".###.#...#....#...#...#.........#............",
    // @
    ".###.#...#....#.##.##.#.##.#.#.###...........",
    // A
    ".###.#...##...#######...##...##...#..........",
    // B
    "####.#...##...#####.#...##...#####...........",
    // C
    ".###.#...##....#....#....#...#.###...........",
    // D
    "###..#..#.#...##...##...##..#.###............",
    // E
    "######....#....####.#....#....#####..........",
    // F
    "######....#....####.#....#....#..............",
    // G
    ".###.#...##....#.####...##...#.####..........",
    // H
    "#...##...##...#######...##...##...#..........",
    // I
    ".###...#....#....#....#....#...###...........",
    // J
    "..###...#....#....#....#.#..#..##............",
    // K
    "#...##..#.#.#..##...#.#..#..#.#...#..........",
    // L
    "#....#....#....#....#....#....#####..........",
    // M
    "#...###.###.#.##.#.##...##...##...#..........",
    // N
    "#...##...###..##.#.##..###...##...#..........",
    // O
    ".###.#...##...##...##...##...#.###...........",
    // P
    "####.#...##...#####.#....#....#..............",
    // Q
    ".###.#...##...##...##.#.##..#..##.#..........",
    // R
    "####.#...##...#####.#.#..#..#.#...#..........",
    // S
    ".#####....#.....###.....#....#####...........",
    // T
    "#####..#....#....#....#....#....#............",
    // U
    "#...##...##...##...##...##...#.###...........",
    // V
    "#...##...##...##...##...#.#.#...#............",
    // W
    "#...##...##...##.#.##.#.##.#.#.#.#...........",
    // X
    "#...##...#.#.#...#...#.#.#...##...#..........",
    // Y
    "#...##...#.#.#...#....#....#....#............",
    // Z
    "#####....#...#...#...#...#....#####..........",
    // [
    ".###..#....#....#....#....#....###...........",
    // backslash
    ".....#.....#.....#.....#.....#...............",
    // ]
    ".###....#....#....#....#....#..###...........",
    // ^
    "..#...#.#.#...#..............................",
    // _
    "...................................#####.....",
    // `
    ".#.....#.....#...............................",
    // a
    "...........###.....#.#####...#.####..........",
    // b
    "#....#....#.##.##..##...##...#####...........",
    // c
    "...........###.#....#....#...#.###...........",
    // d
    "....#....#.##.##..###...##...#.####..........",
    // e
    "...........###.#...#######.....###...........",
    // f
    "..##..#..#.#...###...#....#....#.............",
    // g
    "...........#####...##...#.####....##...#.###.",
    // h
    "#....#....#.##.##..##...##...##...#..........",
    // i
    "..#........##....#....#....#...###...........",
    // j
    "...#........##....#....#....#....#.#..#..##..",
    // k
    "#....#....#..#.#.#..##...#.#..#..#...........",
    // l
    ".##....#....#....#....#....#...###...........",
    // m
    "..........##.#.#.#.##.#.##...##...#..........",
    // n
    "..........#.##.##..##...##...##...#..........",
    // o
    "...........###.#...##...##...#.###...........",
    // p
    "..........####.#...##...#####.#....#....#....",
    // q
    "...........#####...##...#.####....#....#....#",
    // r
    "..........#.##.##..##....#....#..............",
    // s
    "...........###.#.....###.....#####...........",
    // t
    ".#....#...###...#....#....#..#..##...........",
    // u
    "..........#...##...##...##..##.##.#..........",
    // v
    "..........#...##...##...#.#.#...#............",
    // w
    "..........#...##...##.#.##.#.#.#.#...........",
    // x
    "..........#...#.#.#...#...#.#.#...#..........",
    // y
    "..........#...##...##...#.####....##...#.###.",
    // z
    "..........#####...#...#...#...#####..........",
    // {
    "...#...#....#...#.....#....#.....#...........",
    // |
    "..#....#....#....#....#....#....#............",
    // }
    ".#.....#....#.....#...#....#...#.............",
    // ~
    ".#...#.#.#...#...............................",
};

// Pixel rows of the 14-row cell covered by each of the nine grid rows.
constexpr std::array<int, 10> kRowStart14 = {1, 2, 3, 5, 6, 7, 9, 10, 11, 12};

// Code page 437 box-drawing characters B3h to DAh: the segments up, down, left, right, each
// 0 (none), 1 (single) or 2 (double).
struct BoxSegments {
  // No entry of the table mixes 1 and 2 on one axis: up and down, like left and right, are equal
  // or one of them is 0. box_glyph depends on that, because it decides doubling once per axis and
  // its branch for two double axes ignores segments of value 1.
  int up, down, left, right;
};
// Entry n belongs to code B3h + n, so the order counts. C9h, for instance, is entry 22, {0, 2, 0,
// 2}: a corner with double lines going down and right.
constexpr std::array<BoxSegments, 40> kBoxSegments = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
}};

using Bitmap = std::array<std::uint8_t, 14>;

// Mask of a pixel column counted from the left: 0 gives 80h, 3 gives 10h, 7 gives 01h. Keep x
// within 0 to 7; 8 would already give an empty mask.
constexpr std::uint8_t bit(int x) {
  return static_cast<std::uint8_t>(0x80U >> x);
}

// A box character in a cell of `height` rows: single lines run through column 3 and the middle
// row, double lines through columns 2 and 5 and the rows either side of the middle.
constexpr Bitmap box_glyph(BoxSegments s, int height) {
  Bitmap rows{};
  // Height 14 gives mid 6 and double rows 5 and 8; height 8 gives mid 3 and double rows 2 and 5.
  // Both leave two rows between the double lines, as columns 2 and 5 leave two columns.
  const int mid = height / 2 - 1;
  const int x_single = 3;
  const std::array<int, 2> x_double = {2, 5};
  const std::array<int, 2> y_double = {mid - 1, mid + 2};
  const bool horizontal_double = s.left == 2 || s.right == 2;
  const bool vertical_double = s.up == 2 || s.down == 2;
  // An arm that meets a double pair runs on to the far line, so it touches both. In D4h, up single
  // and right double, column 3 goes down to row 8 at height 14; ending it at mid, row 6, would
  // leave the lower line detached.
  const int y_low = horizontal_double ? y_double[0] : mid;
  const int y_high = horizontal_double ? y_double[1] : mid;
  const int x_low = vertical_double ? x_double[0] : x_single;
  const int x_high = vertical_double ? x_double[1] : x_single;
  // Pixels are ORed in, so arms may overlap at the junction, and style 0 draws nothing, so a
  // missing arm needs no check by the caller.
  auto vertical = [&](int style, int from, int to) {
    for (int y = from; y <= to; ++y) {
      if (style == 1) rows[static_cast<std::size_t>(y)] |= bit(x_single);
      if (style == 2) {
        rows[static_cast<std::size_t>(y)] |= bit(x_double[0]);
        rows[static_cast<std::size_t>(y)] |= bit(x_double[1]);
      }
    }
  };
  auto horizontal = [&](int style, int from, int to) {
    for (int x = from; x <= to; ++x) {
      if (style == 1) rows[static_cast<std::size_t>(mid)] |= bit(x);
      if (style == 2) {
        rows[static_cast<std::size_t>(y_double[0])] |= bit(x);
        rows[static_cast<std::size_t>(y_double[1])] |= bit(x);
      }
    }
  };
  // The general arms further down would run right through the junction and close the gap between
  // the double lines, hence a separate branch that returns early.
  if (vertical_double && horizontal_double) {
    // Double lines meeting double lines: each line stops at the near line of the pair it
    // meets on its own side, or runs on to the far one where that side is open.
    auto column_run = [&](int x, bool side_open, bool downwards) {
      // Going down, stop is the first row and the run ends at the bottom edge; going up, it is the
      // last row and the run starts at row 0. side_open says that no arm leaves on this column's
      // side, which makes it the outer line. row_run applies the same rule to columns.
      const int stop = downwards ? (side_open ? y_double[0] : y_double[1])
                                 : (side_open ? y_double[1] : y_double[0]);
      for (int y = downwards ? stop : 0; y <= (downwards ? height - 1 : stop); ++y) {
        rows[static_cast<std::size_t>(y)] |= bit(x);
      }
    };
    auto row_run = [&](int y, bool side_open, bool rightwards) {
      const int stop = rightwards ? (side_open ? x_double[0] : x_double[1])
                                  : (side_open ? x_double[1] : x_double[0]);
      for (int x = rightwards ? stop : 0; x <= (rightwards ? 7 : stop); ++x) {
        rows[static_cast<std::size_t>(y)] |= bit(x);
      }
    };
    // C9h at height 14: left is 0, so column 2 runs from row 5 to 13; right is 2, so column 5
    // starts at row 8. Further down, row 5 runs from column 2 to 7 because up is 0, and row 8 from
    // column 5 to 7. That gives an outer corner at row 5, column 2 and an inner one at row 8,
    // column 5.
    if (s.down == 2) {
      column_run(x_double[0], s.left == 0, true);
      column_run(x_double[1], s.right == 0, true);
    }
    if (s.up == 2) {
      column_run(x_double[0], s.left == 0, false);
      column_run(x_double[1], s.right == 0, false);
    }
    if (s.right == 2) {
      row_run(y_double[0], s.up == 0, true);
      row_run(y_double[1], s.down == 0, true);
    }
    if (s.left == 2) {
      row_run(y_double[0], s.up == 0, false);
      row_run(y_double[1], s.down == 0, false);
    }
    return rows;
  }
  vertical(s.up, 0, y_high);
  vertical(s.down, y_low, height - 1);
  horizontal(s.left, 0, x_high);
  horizontal(s.right, x_low, 7);
  return rows;
}

// The grid glyph of a printable character placed in a cell of 14 rows (or 8, with the
// descender rows folded onto the last row).
constexpr Bitmap printable_glyph(std::string_view art, int height) {
  Bitmap rows{};
  for (int r = 0; r < 9; ++r) {
    std::uint8_t pattern = 0;
    for (int x = 0; x < 5; ++x) {
      const auto at = static_cast<std::size_t>(r) * 5 + static_cast<std::size_t>(x);
      // Grid columns 0 to 4 land in cell columns 1 to 5, leaving blank columns on both sides as
      // spacing. The top row of 'A', .###., becomes 38h. Art shorter than 45 characters reads as
      // blank from its end on.
      if (at < art.size() && art[at] == '#') pattern |= bit(x + 1);
    }
    if (height == 14) {
      // Each table entry is the first cell row of a grid row and the next entry is its end, which
      // is why nine rows need ten entries. Grid row 2 covers cell rows 3 and 4, grid row 5 covers
      // 7 and 8, and the others cover one row each. Cell rows 0, 12 and 13 stay blank.
      for (int y = kRowStart14[static_cast<std::size_t>(r)];
           y < kRowStart14[static_cast<std::size_t>(r) + 1]; ++y) {
        rows[static_cast<std::size_t>(y)] |= pattern;
      }
    } else {
      // Grid rows 7 and 8 share the last cell row, and the OR keeps the pixels of both. In 'g' the
      // rows #...# and .###. merge into one line of five pixels.
      rows[static_cast<std::size_t>(r < 7 ? r : 7)] |= pattern;
    }
  }
  return rows;
}

// Both heights in use are even, so the two patterns keep alternating across the border to the cell
// underneath and a shaded area shows no seam. The shades light two, four and six of the eight
// pixels in a row.
constexpr Bitmap filled(int height, std::uint8_t even, std::uint8_t odd) {
  Bitmap rows{};
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = (y % 2 == 0) ? even : odd;
  return rows;
}

// Block characters B0h-B2h (shades) and DBh-DFh (full, lower, left, right and upper halves).
constexpr Bitmap block_glyph(int code, int height) {
  Bitmap rows{};
  switch (code) {
    case 0xB0:
      return filled(height, 0x88, 0x22);
    case 0xB1:
      return filled(height, 0xAA, 0x55);
    case 0xB2:
      return filled(height, 0x77, 0xDD);
    case 0xDB:
      return filled(height, 0xFF, 0xFF);
    case 0xDD:
      return filled(height, 0xF0, 0xF0);
    case 0xDE:
      return filled(height, 0x0F, 0x0F);
    case 0xDC:
      // The lower half begins where DFh ends: rows 7 to 13 against 0 to 6 at height 14, rows 4 to
      // 7 against 0 to 3 at height 8.
      for (int y = height / 2; y < height; ++y) rows[static_cast<std::size_t>(y)] = 0xFF;
      return rows;
    case 0xDF:
      for (int y = 0; y < height / 2; ++y) rows[static_cast<std::size_t>(y)] = 0xFF;
      return rows;
    default:
      return rows;
  }
}

// A few signs and accented letters the screens and labels may show, drawn on the grid like
// the letters.
struct ExtraGlyph {
  int code;
  std::string_view art;
};
// The order is free, but the size must follow the number of entries: one too many does not
// compile, and a missing one leaves an entry of code 0 with empty art, which draws blank.
constexpr std::array<ExtraGlyph, 35> kExtras = {{
    {0x18, "..#...###.#.#.#..#....#....#....#............"},
    {0x19, "..#....#....#....#..#.#.#.###...#............"},
    {0x1A, ".......#.....#.#####...#...#................."},
    {0x1B, ".......#...#...#####.#.....#................."},
    {0x10, "#....##...###..####.###..##...#.............."},
    {0x11, "....#...##..###.####..###...##....#.........."},
    {0xE6, "..........#...##...##...###..##.##.#....#...."},
    {0xF1, "..#....#..#####..#....#.......#####.........."},
    {0xF8, ".##..#..#.#..#..##..........................."},
    {0xF9, "................##...##......................"},
    {0xFA, ".................#..........................."},
    {0xFE, "...........###..###..###....................."},
    // lower-case letters with accents
    {0x81, ".#.#......#...##...##...##..##.##.#.........."},
    {0x82, "...#...#...###.#...#######.....###..........."},
    {0x83, "..#...#.#..###.....#.#####...#.####.........."},
    {0x84, ".#.#.......###.....#.#####...#.####.........."},
    {0x85, ".#.....#...###.....#.#####...#.####.........."},
    {0x88, "..#...#.#..###.#...#######.....###..........."},
    {0x89, ".#.#.......###.#...#######.....###..........."},
    {0x8A, ".#.....#...###.#...#######.....###..........."},
    {0x8B, ".#.#.......##....#....#....#...###..........."},
    {0x8C, "..#...#.#..##....#....#....#...###..........."},
    {0x8D, ".#.....#...##....#....#....#...###..........."},
    {0x93, "..#...#.#..###.#...##...##...#.###..........."},
    {0x94, ".#.#.......###.#...##...##...#.###..........."},
    {0x95, ".#.....#...###.#...##...##...#.###..........."},
    {0x96, "..#...#.#.#...##...##...##..##.##.#.........."},
    {0x97, ".#.....#..#...##...##...##..##.##.#.........."},
    {0x98, ".#.#......#...##...##...#.####....##...#.###."},
    {0xA0, "...#...#...###.....#.#####...#.####.........."},
    {0xA1, "...#...#...##....#....#....#...###..........."},
    {0xA2, "...#...#...###.#...##...##...#.###..........."},
    {0xA3, "...#...#..#...##...##...##..##.##.#.........."},
    {0xA4, ".#..##.##.#.##.##..##...##...##...#.........."},
    {0x87, "...........###.#....#....#...#.###...#...#..."},
}};

constexpr Bitmap glyph(int code, int height) {
  if (code >= 0x21 && code <= 0x7E) {
    return printable_glyph(kPrintable[static_cast<std::size_t>(code - 0x21)], height);
  }
  if (code >= 0xB3 && code <= 0xDA) {
    return box_glyph(kBoxSegments[static_cast<std::size_t>(code - 0xB3)], height);
  }
  if ((code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF)) {
    return block_glyph(code, height);
  }
  // The ranges tested before this win, so an entry in kExtras for a code inside one of them would
  // never be drawn. Codes found nowhere, such as 20h and 7Fh, give a blank cell.
  for (const auto& extra : kExtras) {
    if (extra.code == code) return printable_glyph(extra.art, height);
  }
  return {};
}

constexpr Font8x14 make_font_8x14() {
  Font8x14 font{};
  for (int code = 0; code < 256; ++code) {
    auto& record = font[static_cast<std::size_t>(code)];
    record.bytes[0] = 0x0A;
    record.bytes[1] = 0x0E;
    const Bitmap rows = glyph(code, 14);
    // Pixel rows start at byte 2, after the two lead bytes. GlyphRecord::row adds the same 2, so
    // the two places must change together.
    for (std::size_t y = 0; y < 14; ++y) record.bytes[y + 2] = rows[y];
  }
  return font;
}

constexpr Font8x8 make_font_8x8() {
  Font8x8 font{};
  for (int code = 0; code < 256; ++code) {
    const Bitmap rows = glyph(code, 8);
    for (std::size_t y = 0; y < 8; ++y) font[static_cast<std::size_t>(code)][y] = rows[y];
  }
  return font;
}

// Being constexpr, the tables are worked out by the compiler, which rejects an index outside an
// array in any drawing function. They are ready before any code runs, and references to them stay
// valid for the whole program.
constexpr Font8x14 kFont8x14 = make_font_8x14();
constexpr Font8x8 kFont8x8 = make_font_8x8();

}  // namespace

const Font8x14& font_8x14() {
  return kFont8x14;
}
const Font8x8& font_8x8() {
  return kFont8x8;
}

}  // namespace platform::video
