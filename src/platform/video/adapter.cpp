/*
 * Carries out video service calls on plain memory: a register set goes through the adapter's
 * vector to BiosVideo::service, which picks the operation by AH and puts results back into the
 * same registers. Setting a mode has to come first, and the constructor does it, because it sizes
 * the pixel memory and sets the geometry that later bounds checks rely on. Text cells and pixels
 * are separate stores, and the current mode decides which one characters and scrolling change. The
 * Hercules card has its own memory and is touched by the BIOS part only for mode 7. Keys wait in a
 * queue, and an attached host is asked for more when it is empty.
 */
#include "platform/video/adapter.hpp"

#include <algorithm>

#include "platform/errors.hpp"
#include "platform/video/font.hpp"

namespace platform::video {

// The values follow the field order of ModeGeometry: text, columns, width, height, colours, pages,
// cell height. Each graphics height is 25 cells high (200 / 8 or 350 / 14), so kRows holds for
// every mode. An unknown mode gives 0 columns, which set_mode takes as a refusal.
ModeGeometry mode_geometry(int mode) {
  switch (mode) {
    case 0:
    case 1:
      return {true, 40, 0, 0, 16, 8, 8};
    case 2:
    case 3:
    case 7:
      return {true, 80, 0, 0, 16, 8, 8};
    case 4:
    case 5:
      return {false, 40, 320, 200, 4, 1, 8};
    case 6:
      return {false, 80, 640, 200, 2, 1, 8};
    case 0x0D:
      return {false, 40, 320, 200, 16, 8, 8};
    case 0x0E:
      return {false, 80, 640, 200, 16, 4, 8};
    case 0x0F:
      return {false, 80, 640, 350, 4, 2, 14};
    case 0x10:
      return {false, 80, 640, 350, 16, 2, 14};
    default:
      return {true, 0, 0, 0, 0, 0, 8};
  }
}

// ---- the colour adapter's BIOS ----

BiosVideo::BiosVideo(HerculesCard& card, bool ega_present)
    : card_(card),
      ega_present_(ega_present),
      text_(static_cast<std::size_t>(kTextPages * kRows * kMaxColumns)) {
  set_mode(3);
}

// Function numbers without a case, such as light_pen and palette, leave the registers and the
// screen as they were.
void BiosVideo::service(Registers& regs) {
  switch (regs.ah()) {
    case video_function::set_mode:
      set_mode(regs.al());
      break;
    case video_function::cursor_shape:
      cursor_start_ = regs.ch();
      cursor_end_ = regs.cl();
      ++generation_;
      break;
    case video_function::set_cursor:
      // The page is checked because it indexes cursors_, but row and column are stored as given. A
      // position off the screen is therefore possible, and write_character draws nothing there.
      if (regs.bh() < kTextPages) {
        cursors_[regs.bh()] = {regs.dh(), regs.dl()};
        ++generation_;
      }
      break;
    case video_function::read_cursor: {
      const Cursor c = cursor(regs.bh());
      regs.set_dh(static_cast<std::uint8_t>(c.row));
      regs.set_dl(static_cast<std::uint8_t>(c.column));
      regs.set_ch(cursor_start_);
      regs.set_cl(cursor_end_);
      break;
    }
    case video_function::select_page:
      // Only pages of the current mode are accepted: mode 4 has one, so selecting page 1 there
      // changes nothing.
      if (regs.al() < geometry_.pages) {
        active_page_ = regs.al();
        ++generation_;
      }
      break;
    case video_function::scroll_up:
      scroll(regs, true);
      break;
    case video_function::scroll_down:
      scroll(regs, false);
      break;
    case video_function::read_cell: {
      const Cursor c = cursor(regs.bh());
      // Characters are not recognised from pixels, so a graphics mode answers character 0 and
      // attribute 0.
      const TextCell t = geometry_.text ? cell(regs.bh(), c.row, c.column) : TextCell{0, 0};
      regs.set_al(t.character);
      regs.set_ah(t.attribute);
      break;
    }
    case video_function::write_cell:
      write_character(regs.bh(), regs.al(), regs.bl(), regs.cx, false);
      break;
    case video_function::write_character:
      write_character(regs.bh(), regs.al(), regs.bl(), regs.cx, true);
      break;
    case video_function::write_pixel:
      write_pixel(regs.bh(), regs.cx, regs.dx, regs.al());
      break;
    case video_function::read_pixel:
      regs.set_al(pixel(regs.bh(), regs.cx, regs.dx));
      break;
    case video_function::teletype:
      teletype(regs.al(), regs.bl());
      break;
    case video_function::video_state:
      regs.set_al(static_cast<std::uint8_t>(mode_));
      regs.set_ah(static_cast<std::uint8_t>(geometry_.columns));
      regs.set_bh(static_cast<std::uint8_t>(active_page_));
      break;
    case video_function::ega_information:
      // EGA information: colour, 256 KB, switch setting 9. Without an EGA the registers come
      // back as the caller preset them.
      if (ega_present_ && regs.bl() == 0x10) {
        regs.set_bh(0);
        regs.set_bl(3);
        regs.set_ch(0);
        regs.set_cl(9);
      }
      break;
    default:
      break;
  }
}

// Both refusals come before the first assignment, so a mode that is not available leaves the
// screen, cursors and mode as they were. An accepted mode clears everything, even when it is the
// current one; only the cursor shape survives.
void BiosVideo::set_mode(int mode) {
  const ModeGeometry g = mode_geometry(mode);
  if (g.columns == 0) return;
  if (!ega_present_ && mode >= 0x0D) return;
  mode_ = mode;
  geometry_ = g;
  active_page_ = 0;
  cursors_.fill({});
  std::fill(text_.begin(), text_.end(), TextCell{' ', 7});
  // One byte per pixel for all pages together: mode 10h takes 640 x 350 x 2 = 448000 bytes. A text
  // mode leaves the store empty, which is why pixel access tests geometry_.text first.
  pixels_.assign(g.text ? 0U
                        : static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height) *
                              static_cast<std::size_t>(g.pages),
                 0);
  // The monochrome text mode is the Hercules card's text mode.
  if (mode == 7) card_.out(0x3B8, 0x28);
  ++generation_;
}

// Rows are 80 cells apart in every mode, also those with 40 columns: page 1, row 2, column 5 is (1
// * 25 + 2) * 80 + 5 = 2165. A position outside gives a default cell, a blank with attribute 7.
TextCell BiosVideo::cell(int page, int row, int column) const {
  if (page < 0 || page >= kTextPages || row < 0 || row >= kRows || column < 0 ||
      column >= kMaxColumns) {
    return {};
  }
  return text_[as_index((page * kRows + row) * kMaxColumns + column)];
}

BiosVideo::Cursor BiosVideo::cursor(int page) const {
  if (page < 0 || page >= kTextPages) return {};
  return cursors_[static_cast<std::size_t>(page)];
}

// Checks nothing; callers must have tested the page and the position. In mode 0Dh, page 1, x 10, y
// 2 is (200 + 2) * 320 + 10 = 64650.
std::size_t BiosVideo::pixel_index(int page, int x, int y) const {
  return (static_cast<std::size_t>(page) * static_cast<std::size_t>(geometry_.height) +
          static_cast<std::size_t>(y)) *
             static_cast<std::size_t>(geometry_.width) +
         static_cast<std::size_t>(x);
}

std::uint8_t BiosVideo::pixel(int page, int x, int y) const {
  if (geometry_.text || page < 0 || page >= geometry_.pages || x < 0 || x >= geometry_.width ||
      y < 0 || y >= geometry_.height) {
    return 0;
  }
  return pixels_[pixel_index(page, x, y)];
}

void BiosVideo::write_pixel(int page, int x, int y, std::uint8_t colour) {
  if (geometry_.text || page < 0 || page >= geometry_.pages || x < 0 || x >= geometry_.width ||
      y < 0 || y >= geometry_.height) {
    return;
  }
  // Works as a mask because the colour counts are powers of two. With 4 colours the mask is 3:
  // colour 83h on a pixel of 1 gives 1 ^ 3 = 2, and writing it again restores 1.
  const auto mask = static_cast<std::uint8_t>(geometry_.colours - 1);
  auto& p = pixels_[pixel_index(page, x, y)];
  p = (colour & 0x80) != 0 ? static_cast<std::uint8_t>(p ^ (colour & mask))
                           : static_cast<std::uint8_t>(colour & mask);
  ++generation_;
}

// The span points into pixels_, so it must not be kept across a mode change, which refills that
// vector and may move it.
std::span<const std::uint8_t> BiosVideo::pixel_page(int page) const {
  if (geometry_.text || page < 0 || page >= geometry_.pages) return {};
  return {pixels_.data() + pixel_index(page, 0, 0),
          static_cast<std::size_t>(geometry_.width) * static_cast<std::size_t>(geometry_.height)};
}

// Gives the same pixels as calling write_pixel for each offset, but sorts the shape by its box
// first: wholly off the page does nothing, wholly inside writes straight to memory, and the rest
// goes pixel by pixel. The shape's box must really hold all its offsets, since the direct path
// checks no single pixel.
void BiosVideo::write_shape(int page, int x, int y, const PixelShape& shape, std::uint8_t colour) {
  if (geometry_.text || page < 0 || page >= geometry_.pages) return;
  // 64-bit sums keep a large coordinate plus an offset from overflowing int.
  const auto wide_x = static_cast<std::int64_t>(x);
  const auto wide_y = static_cast<std::int64_t>(y);
  const bool inside = wide_x + shape.left >= 0 && wide_x + shape.right < geometry_.width &&
                      wide_y + shape.top >= 0 && wide_y + shape.bottom < geometry_.height;
  // 16-bit positions from the page's edge up to 65535, or below 0 down to the edge less 65536,
  // are all off the page.
  auto off_page = [](std::int64_t first, std::int64_t last, int size) {
    // With a width of 320, positions -10 to -5 become 65526 to 65531 in 16 bits and stay off the
    // page. Position -65300 would become 236, which is visible, so the lower bound is 320 - 65536
    // = -65216 and such a shape takes the slow path.
    return (first >= size && last <= 0xFFFF) || (last < 0 && first >= size - 0x10000);
  };
  if (off_page(wide_x + shape.left, wide_x + shape.right, geometry_.width) ||
      off_page(wide_y + shape.top, wide_y + shape.bottom, geometry_.height)) {
    return;
  }
  if (!inside) {
    for (const PixelShape::Offset& o : shape.offsets) {
      // The cast wraps the position as a 16-bit register would, and write_pixel then drops what is
      // off the page.
      write_pixel(page, static_cast<std::uint16_t>(wide_x + o.dx),
                  static_cast<std::uint16_t>(wide_y + o.dy), colour);
    }
    return;
  }
  const auto mask = static_cast<std::uint8_t>(geometry_.colours - 1);
  const auto value = static_cast<std::uint8_t>(colour & mask);
  std::uint8_t* const origin = pixels_.data() + pixel_index(page, x, y);
  // Signed, because offsets above or to the left of the point make dy * width + dx negative.
  const auto width = static_cast<std::ptrdiff_t>(geometry_.width);
  for (const PixelShape::Offset& o : shape.offsets) {
    std::uint8_t& p = origin[o.dy * width + o.dx];
    // The order and repeats of the offsets matter: a position listed twice under exclusive-or ends
    // with its old value.
    p = (colour & 0x80) != 0 ? static_cast<std::uint8_t>(p ^ value) : value;
  }
  ++generation_;
}

// A plain colour paints the whole cell, with 0 behind the character. With bit 7 set only the lit
// dots are exclusive-ored, so drawing the same character twice brings the background back.
void BiosVideo::draw_glyph(int page, int row, int column, std::uint8_t character,
                           std::uint8_t colour) {
  const int h = geometry_.cell_height;
  const bool exclusive = (colour & 0x80) != 0;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t bits = h == 14 ? font_8x14()[character].row(y)
                                      : font_8x8()[character][static_cast<std::size_t>(y)];
    for (int x = 0; x < 8; ++x) {
      // Bit 7 is the leftmost dot: a row of 18h lights x = 3 and x = 4.
      const bool on = (bits & (0x80 >> x)) != 0;
      if (exclusive) {
        if (on) write_pixel(page, column * 8 + x, row * h + y, colour);
      } else {
        write_pixel(page, column * 8 + x, row * h + y, on ? colour : 0);
      }
    }
  }
}

// Writes from the page's cursor onwards, running on into following rows, and does not move the
// cursor. The page test also keeps the cursors_ index in range, as no mode has more than 8 pages.
void BiosVideo::write_character(int page, std::uint8_t character, std::uint8_t attribute, int count,
                                bool keep_attribute) {
  if (page < 0 || page >= geometry_.pages) return;
  const Cursor c = cursors_[static_cast<std::size_t>(page)];
  const int columns = geometry_.columns;
  if (c.row >= kRows || c.column >= columns) return;
  // A run never goes beyond the last cell of the page.
  const int first = c.row * columns + c.column;
  // In 80 columns, a cursor at row 24, column 78 gives first = 1998; a count of 5 is cut at 2000,
  // so two cells are written.
  const int last = std::min(first + count, kRows * columns);
  for (int at = first; at < last; ++at) {
    const int row = at / columns;
    const int column = at % columns;
    if (geometry_.text) {
      auto& t = text_[as_index((page * kRows + row) * kMaxColumns + column)];
      t.character = character;
      if (!keep_attribute) t.attribute = attribute;
    } else {
      // Without an attribute of its own to use, a graphics character is drawn in colour 1.
      draw_glyph(page, row, column, character, keep_attribute ? 1 : attribute);
    }
  }
  ++generation_;
}

// The window on the active page runs from CH, CL to DH, DL, with AL lines to move and BH as the
// fill. Its lower right corner is clipped to the screen; a window left empty is ignored.
void BiosVideo::scroll(Registers& regs, bool up) {
  const int columns = geometry_.columns;
  const int top = regs.ch();
  const int left = regs.cl();
  const int bottom = std::min<int>(regs.dh(), kRows - 1);
  const int right = std::min<int>(regs.dl(), columns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines, or more than the window holds, means clearing the whole window.
  const int lines = regs.al() == 0 || regs.al() > height ? height : regs.al();
  const int page = active_page_;
  if (geometry_.text) {
    const TextCell blank{' ', regs.bh()};
    auto at = [&](int row, int column) -> TextCell& {
      return text_[as_index((page * kRows + row) * kMaxColumns + column)];
    };
    for (int i = 0; i < height; ++i) {
      // Rows are handled starting at the edge the text moves towards, so each source row is read
      // before it is overwritten. Scrolling rows 0 to 24 up by 1 copies row 1 to 0, then 2 to 1,
      // and blanks row 24 last.
      const int row = up ? top + i : bottom - i;
      const int from = up ? row + lines : row - lines;
      for (int column = left; column <= right; ++column) {
        at(row, column) = (i < height - lines) ? at(from, column) : blank;
      }
    }
  } else {
    const int h = geometry_.cell_height;
    const auto mask = static_cast<std::uint8_t>(geometry_.colours - 1);
    const int y_top = top * h;
    const int y_bottom = std::min((bottom + 1) * h, geometry_.height) - 1;
    const int x_left = left * 8;
    const int x_right = std::min((right + 1) * 8, geometry_.width) - 1;
    const int shift = lines * h;
    for (int i = 0; i <= y_bottom - y_top; ++i) {
      const int y = up ? y_top + i : y_bottom - i;
      const int from = up ? y + shift : y - shift;
      // When the whole window is cleared, the shift equals its height, so no source row lies
      // inside and every pixel gets the fill.
      const bool moved = from >= y_top && from <= y_bottom;
      for (int x = x_left; x <= x_right; ++x) {
        pixels_[pixel_index(page, x, y)] = moved ? pixels_[pixel_index(page, x, from)]
                                                 : static_cast<std::uint8_t>(regs.bh() & mask);
      }
    }
  }
  ++generation_;
}

// Writes at the active page's cursor and moves it. Only a line feed or a wrap past the last column
// can change the row, so the other control characters return before the scroll test.
void BiosVideo::teletype(std::uint8_t character, std::uint8_t colour) {
  Cursor& c = cursors_[static_cast<std::size_t>(active_page_)];
  const int columns = geometry_.columns;
  switch (character) {
    case 7:
      return;
    case 8:
      // Backspace only moves the cursor: it erases nothing and stops at column 0.
      if (c.column > 0) --c.column;
      return;
    case 10:
      ++c.row;
      break;
    case 13:
      c.column = 0;
      return;
    default:
      // Must come before the column advances, since write_character takes its position from the
      // same cursor. A text mode keeps the cell's attribute; a graphics mode uses the given
      // colour.
      write_character(active_page_, character, colour, 1, geometry_.text);
      if (++c.column >= columns) {
        c.column = 0;
        ++c.row;
      }
  }
  if (c.row >= kRows) {
    Registers scroll_regs;
    scroll_regs.ax = 0x0601;
    scroll_regs.bx = 0x0700;
    // CX stays 0, so the window is the full screen: for 80 columns DX is 184Fh, row 24 and column
    // 79. AL asks for one line.
    scroll_regs.dx = static_cast<std::uint16_t>(((kRows - 1) << 8) | (columns - 1));
    scroll(scroll_regs, true);
    c.row = kRows - 1;
  }
}

// ---- the Hercules card ----

HerculesCard::HerculesCard() : memory_(2 * kPageBytes, 0) {}

void HerculesCard::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3B4:
      crtc_index_ = value;
      break;
    case 0x3B5:
      // The data port reaches the register chosen by the last write to 3B4h; an index of 18 or
      // more is accepted there but its data is dropped.
      if (crtc_index_ < crtc_.size()) crtc_[crtc_index_] = value;
      break;
    case 0x3B8:
      mode_control_ = value;
      break;
    default:
      return;
  }
  ++generation_;
}

std::optional<std::size_t> HerculesCard::base(std::uint16_t segment) {
  if (segment == 0xB000) return 0;
  if (segment == 0xB800) return kPageBytes;
  return std::nullopt;
}

std::uint8_t HerculesCard::read(std::uint16_t segment, std::size_t offset) const {
  const auto b = base(segment);
  // The offset is limited to one page, so running past the end of B000h does not reach the page at
  // B800h.
  if (!b || offset >= kPageBytes) return 0;
  return memory_[*b + offset];
}

void HerculesCard::write(std::uint16_t segment, std::size_t offset, std::uint8_t value) {
  const auto b = base(segment);
  if (!b || offset >= kPageBytes) return;
  memory_[*b + offset] = value;
  ++generation_;
}

void HerculesCard::fill(std::uint16_t segment, std::uint8_t value) {
  const auto b = base(segment);
  if (!b) return;
  std::fill_n(memory_.begin() + static_cast<std::ptrdiff_t>(*b), kPageBytes, value);
  ++generation_;
}

bool HerculesCard::lit(int page, int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
  // Any page other than 1 reads page 0. Pixel (10, 5) is in byte 2000h + 90 + 1 = 8283 of its
  // page, under the bit 80h >> 2 = 20h.
  const std::size_t at = (page == 1 ? kPageBytes : 0) + pixel_offset(x, y);
  return (memory_[at] & (0x80 >> (x % 8))) != 0;
}

// ---- the machine ----

Adapter::Adapter(bool ega_present) : bios_(card_, ega_present), vector_(&bios_) {}

bool Adapter::key_available() {
  // The host is polled only when the queue is empty; it gets this adapter so that it can queue
  // keys with type().
  if (keys_.empty() && host_ != nullptr) host_->poll(*this);
  return !keys_.empty();
}

KeyStroke Adapter::read_key() {
  if (keys_.empty() && host_ != nullptr) host_->wait_for_key(*this);
  // Reached without a host, or when the host came back from its wait without queueing a key.
  if (keys_.empty()) throw RunTimeError("end of keyboard input", "keyboard");
  const KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

void Adapter::type_text(std::string_view text) {
  for (const char c : text) {
    // The cast keeps characters from 80h up positive where char is signed. A character with no key
    // is still queued, with scan code 0.
    const auto code = static_cast<std::uint8_t>(c);
    type({code, scan_code_of(code)});
  }
}

// The code is that of a row's first key plus the position in the row: 'S' is at position 1 of the
// third shifted row, so 30 + 1 = 31.
std::uint8_t scan_code_of(std::uint8_t character) {
  // Scan codes of the PC keyboard, by the unshifted or shifted character on the key.
  constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                        "\\zxcvbnm,./"};
  constexpr std::string_view kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                           "|ZXCVBNM<>?"};
  constexpr std::uint8_t kFirst[] = {2, 16, 30, 43};
  switch (character) {
    case 27:
      return 1;
    case 8:
      return 14;
    case 9:
      return 15;
    case 13:
      return 28;
    case ' ':
      return 57;
    default:
      break;
  }
  // Control characters share their letter's key: 3 becomes 'c', giving 43 + 3 = 46. Codes 8, 9 and
  // 13 never get here, as the switch gives them Backspace, Tab and Enter. The recursion ends after
  // one step because letters lie above 26.
  if (character >= 1 && character <= 26)
    return scan_code_of(static_cast<std::uint8_t>('a' + character - 1));
  for (std::size_t r = 0; r < 4; ++r) {
    for (const auto* row : {&kRows[r], &kShifted[r]}) {
      const auto at = row->find(static_cast<char>(character));
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirst[r] + at);
    }
  }
  return 0;
}

}  // namespace platform::video
