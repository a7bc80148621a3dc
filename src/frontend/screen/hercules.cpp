/*
 * Answers video service requests by drawing straight into the card's memory while the emulated
 * mode is 6, and hands them to the earlier handler otherwise. A mode 6 request programs the
 * controller and resets the state; after that, service picks the work by function number. Cell and
 * pixel services first name a page, which loads the drawing segment and the working cursor that
 * the drawing methods then read. All drawing ends in set_pixel and all reading in pixel_lit, which
 * share the bounds check. Scrolling and page selection depend on mode_control_ instead, whose top
 * bit tells which page is displayed.
 */
#include "frontend/screen/hercules.hpp"

#include <algorithm>

#include "platform/video/font.hpp"

namespace frontend::screen {

using platform::video::HerculesCard;
using platform::video::Registers;
namespace video_function = platform::video::video_function;

namespace {
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 14;
constexpr int kLastLeft = 711;  // a cell further right does not fit
constexpr int kLastRow = HerculesCard::kHeight - 1;

// Block and box-drawing characters repeat their eighth pixel into the gap, so lines join.
bool joins(std::uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
}

// The screen's 348 lines are not a multiple of 14, so text row 24 is cut short: its top is 336 and
// only 12 scan lines fit. Callers must rule out a top below the screen first, since the result
// would then be zero or negative.
int rows_drawn(int top) {
  return std::min(kCellHeight, kLastRow + 1 - top);
}
}  // namespace

// With no earlier handler the request is dropped and the registers stay as they were.
void HerculesEmulation::pass_on(Registers& regs) {
  if (previous_ != nullptr) previous_->service(regs);
}

void HerculesEmulation::service(Registers& regs) {
  const std::uint8_t function = regs.ah();
  if (function == video_function::set_mode) {
    // Mode 6 is not passed on, so the earlier handler cannot reprogram the controller afterwards.
    if (regs.al() == 6) {
      enter_graphics();
      return;
    }
    if (regs.al() == 7) emulated_mode_ = 7;
    pass_on(regs);
    return;
  }
  if (emulated_mode_ != 6) {
    pass_on(regs);
    return;
  }
  // Any page number other than 1 counts as page 0, which keeps the index into page_cursor_ in
  // range.
  const int page = regs.bh() == 1 ? 1 : 0;
  switch (function) {
    case video_function::cursor_shape:
    case video_function::light_pen:
    case video_function::palette:
      return;
    case video_function::set_cursor:
      // Only the stored cursor changes here; the working cursor picks it up at the next name_page.
      page_cursor_[static_cast<std::size_t>(page)] = {regs.dh(), regs.dl()};
      return;
    case video_function::read_cursor: {
      const Cursor c = page_cursor_[static_cast<std::size_t>(page)];
      regs.set_dh(static_cast<std::uint8_t>(c.row));
      regs.set_dl(static_cast<std::uint8_t>(c.column));
      regs.cx = 0;
      return;
    }
    case video_function::select_page:
      if ((mode_control_ & 0x02) != 0) {
        // The whole register is written at once, so the other bits come from the kept copy: 0x0A
        // becomes 0x8A for page 1 and returns to 0x0A for page 0.
        mode_control_ = regs.al() == 0 ? static_cast<std::uint8_t>(mode_control_ & 0x7F)
                                       : static_cast<std::uint8_t>(mode_control_ | 0x80);
        card_.out(0x3B8, mode_control_);
      }
      return;
    case video_function::scroll_up:
      scroll(regs, true);
      return;
    case video_function::scroll_down:
      scroll(regs, false);
      return;
    case video_function::read_cell:
      name_page(page);
      read_character(regs);
      return;
    case video_function::write_cell:
      name_page(page);
      write_character(regs.al(), regs.bl());
      return;
    case video_function::write_character:
      name_page(page);
      write_character(regs.al(), 1);
      return;
    case video_function::write_pixel:
      name_page(page);
      // The signed casts turn a coordinate such as 0xFFFF into -1, which the bounds check then
      // ignores.
      write_pixel(drawing_segment_, static_cast<std::int16_t>(regs.cx),
                  static_cast<std::int16_t>(regs.dx), regs.al());
      return;
    case video_function::read_pixel:
      name_page(page);
      regs.set_al(pixel_lit(drawing_segment_, static_cast<std::int16_t>(regs.cx),
                            static_cast<std::int16_t>(regs.dx))
                      ? 1
                      : 0);
      return;
    case video_function::teletype:
      // Teletype output goes to the displayed page, whatever BH holds.
      name_page((mode_control_ & 0x80) != 0 ? 1 : 0);
      write_character(regs.al(), regs.bl());
      return;
    case video_function::video_state:
      regs.set_al(6);
      regs.set_ah(80);
      regs.set_bh((mode_control_ & 0x80) != 0 ? 1 : 0);
      return;
    default:
      pass_on(regs);
      return;
  }
}

void HerculesEmulation::enter_graphics() {
  card_.out(0x3B8, 0x02);  // graphics, video off while the controller is programmed
  for (std::size_t n = 0; n < kCrtc.size(); ++n) {
    card_.out(0x3B4, static_cast<std::uint8_t>(n));
    card_.out(0x3B5, kCrtc[n]);
  }
  mode_control_ = 0x0A;
  drawing_segment_ = kPage0;
  card_.out(0x3B8, mode_control_);
  page_cursor_.fill({});
  cursor_ = {};
  drawing_ = DrawingClass::normal;
  emulated_mode_ = 6;
}

// Must run before the cell services, because the working cursor is a copy and goes stale when
// set_cursor changes the page's own.
void HerculesEmulation::name_page(int page) {
  drawing_segment_ = page == 1 ? kPage1 : kPage0;
  cursor_ = page_cursor_[static_cast<std::size_t>(page)];
}

bool HerculesEmulation::pixel_lit(std::uint16_t segment, int x, int y) const {
  if (x < 0 || x >= HerculesCard::kWidth || y < 0 || y >= HerculesCard::kHeight) return false;
  return (card_.read(segment, HerculesCard::pixel_offset(x, y)) & (0x80 >> (x % 8))) != 0;
}

void HerculesEmulation::set_pixel(std::uint16_t segment, int x, int y, bool on) {
  if (x < 0 || x >= HerculesCard::kWidth || y < 0 || y >= HerculesCard::kHeight) return;
  const std::size_t at = HerculesCard::pixel_offset(x, y);
  // The leftmost pixel is the top bit of its byte: x = 10 gives 0x80 >> 2 = 0x20.
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
  const std::uint8_t old = card_.read(segment, at);
  const auto value = static_cast<std::uint8_t>(on ? (old | mask) : (old & ~mask));
  if (value != old) card_.write(segment, at, value);
}

void HerculesEmulation::write_pixel(std::uint16_t segment, int x, int y, std::uint8_t colour) {
  if (colour == 0x80) return;  // exclusive-or with colour 0
  if (colour == 0) {
    set_pixel(segment, x, y, false);
  } else if ((colour & 0x80) != 0) {
    // Inverting twice restores the pixel, so a mark drawn with bit 7 set is erased by drawing it
    // again.
    set_pixel(segment, x, y, !pixel_lit(segment, x, y));
  } else {
    set_pixel(segment, x, y, true);
  }
}

void HerculesEmulation::write_character(std::uint8_t character, std::uint8_t attribute) {
  const int left = kCellWidth * cursor_.column;
  const int top = kCellHeight * cursor_.row;
  if (left > kLastLeft || top > kLastRow) return;
  // Zero is tested first, then bit 7; every other attribute draws normally, as the card has no
  // colours.
  drawing_ = attribute == 0            ? DrawingClass::inverse
             : (attribute & 0x80) != 0 ? DrawingClass::exclusive_or
                                       : DrawingClass::normal;
  const auto& glyph = platform::video::font_8x14()[character];
  for (int y = 0; y < rows_drawn(top); ++y) {
    const std::uint8_t bits = glyph.row(y);
    for (int x = 0; x < 8; ++x) {
      const bool on = (bits & (0x80 >> x)) != 0;
      switch (drawing_) {
        case DrawingClass::normal:
          set_pixel(drawing_segment_, left + x, top + y, on);
          break;
        case DrawingClass::inverse:
          set_pixel(drawing_segment_, left + x, top + y, !on);
          break;
        case DrawingClass::exclusive_or:
          if (on)
            set_pixel(drawing_segment_, left + x, top + y,
                      !pixel_lit(drawing_segment_, left + x, top + y));
          break;
      }
    }
    // The ninth column is not in the font. Normal drawing darkens it and inverse drawing lights
    // it, except for joining characters; exclusive-or leaves it untouched, so a second drawing
    // still restores the cell.
    const bool eighth = (bits & 0x01) != 0;
    switch (drawing_) {
      case DrawingClass::normal:
        set_pixel(drawing_segment_, left + 8, top + y, joins(character) && eighth);
        break;
      case DrawingClass::inverse:
        set_pixel(drawing_segment_, left + 8, top + y, joins(character) ? !eighth : true);
        break;
      case DrawingClass::exclusive_or:
        break;
    }
  }
}

// Finds the character by comparing the cell's pixels with each glyph, as no character codes are
// stored. The lowest matching code wins, and on row 24 only the 12 visible lines are compared.
void HerculesEmulation::read_character(Registers& regs) {
  const int left = kCellWidth * cursor_.column;
  const int top = kCellHeight * cursor_.row;
  const int rows = top > kLastRow ? 0 : rows_drawn(top);
  // The cell as it stands, nine pixels a row.
  std::array<std::uint16_t, kCellHeight> cell{};
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (pixel_lit(drawing_segment_, left + x, top + y)) {
        cell[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(0x100 >> x);
      }
    }
  }
  for (int code = 0; code < 256; ++code) {
    const auto& glyph = platform::video::font_8x14()[static_cast<std::size_t>(code)];
    bool normal = true;
    bool inverse = true;
    for (int y = 0; y < rows && (normal || inverse); ++y) {
      // The shift leaves the ninth pixel dark, as normal drawing does for ordinary characters:
      // 0x81 becomes 0x102, and its inverse within nine bits is 0x0FD.
      const auto drawn = static_cast<std::uint16_t>(glyph.row(y) << 1);
      normal = normal && cell[static_cast<std::size_t>(y)] == drawn;
      inverse = inverse && cell[static_cast<std::size_t>(y)] == ((~drawn) & 0x1FF);
    }
    if (normal || inverse) {
      regs.set_al(static_cast<std::uint8_t>(code));
      // The attribute returned, 1 or 0, is one that write_character would draw the same way.
      regs.set_ah(normal ? 1 : 0);
      return;
    }
  }
  regs.set_al(0);
  regs.set_ah(0);
}

void HerculesEmulation::scroll(const Registers& regs, bool up) {
  const std::uint16_t segment = displayed_segment();
  const int top = regs.ch();
  const int left = regs.cl();
  const int bottom = std::min<int>(regs.dh(), 24);
  const int right = std::min<int>(regs.dl(), 79);
  const int lines = regs.al();
  // Clearing the full screen skips the pixel loop: video goes off by dropping bit 3 (0x0A to
  // 0x02), the page is filled, and video returns with the page bit unchanged.
  if (top == 0 && left == 0 && regs.dh() == 24 && regs.dl() == 79 && lines == 0) {
    card_.out(0x3B8, static_cast<std::uint8_t>(mode_control_ - 8));
    card_.fill(segment, 0);
    card_.out(0x3B8, mode_control_);
    return;
  }
  if (top > bottom || left > right) return;
  const int y_top = top * kCellHeight;
  const int y_bottom = std::min((bottom + 1) * kCellHeight, HerculesCard::kHeight) - 1;
  const int x_left = left * kCellWidth;
  const int x_right = (right + 1) * kCellWidth - 1;
  const int height = bottom - top + 1;
  // A shift of the full window height leaves no source line inside the window, so all of it goes
  // dark.
  const int shift = (lines == 0 || lines >= height) ? y_bottom - y_top + 1 : lines * kCellHeight;
  for (int i = 0; i <= y_bottom - y_top; ++i) {
    const int y = up ? y_top + i : y_bottom - i;
    const int from = up ? y + shift : y - shift;
    const bool moved = from >= y_top && from <= y_bottom;
    for (int x = x_left; x <= x_right; ++x) {
      set_pixel(segment, x, y, moved && pixel_lit(segment, x, from));
    }
  }
}

}  // namespace frontend::screen
