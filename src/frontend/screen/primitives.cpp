/*
 * Turns the front end's screen, keyboard and drawing calls into requests to the adapter, mostly as
 * `Registers` built by `call` and passed to `adapter_.video`. `putcha`, `puttxt`, `plotpx`,
 * `drline` and `ellips` first read the current mode, take its sizes from `limits`, check their
 * arguments and only then write. Lines go through `run` and circles through
 * `for_each_ellipse_pixel`; both end in `pixel`, unless a kept circle is handed over whole. What
 * lasts between calls is the dash counter, the last small circle and the emulation, whose presence
 * in the interrupt vector changes the limits of mode 6.
 */
#include "frontend/screen/primitives.hpp"

#include <algorithm>
#include <cstdlib>

namespace frontend::screen {

using platform::video::Registers;
namespace video_function = platform::video::video_function;

namespace {

// Public calls count rows from 1 and the services from 0, so the last row is 25 for `curset` but
// 24 in the registers.
constexpr int kRows = 25;

bool is_text_mode(int mode) {
  return (mode >= 0 && mode <= 3) || mode == 7;
}

// Page, colour and position checks compare without sign, so a negative value is above the last.
bool above(int value, int count) {
  // With a count of 8, the values -1 and 8 are above and 0 to 7 are not. A count of 0 refuses
  // every value, which is how a mode unknown to `limits` ends in a bad page status.
  return value < 0 || value > count - 1;
}

Registers call(int function, int al = 0) {
  Registers r;
  r.set_ah(static_cast<std::uint8_t>(function));
  r.set_al(static_cast<std::uint8_t>(al));
  return r;
}

// Calls `put`(dx, dy) for each pixel of the circle around (0, 0), in the order of drawing.
template <class Put>
void for_each_ellipse_pixel(int radius, std::int32_t aspect, Put&& put) {
  // A point on an axis is its own mirror image, so it is put once or twice instead of four times;
  // under exclusive-or a second write would cancel the first.
  auto symmetric = [&](int x, int v_offset) {
    if (x == 0 && v_offset == 0) {
      put(0, 0);
    } else if (x == 0) {
      put(0, v_offset);
      put(0, -v_offset);
    } else if (v_offset == 0) {
      put(x, 0);
      put(-x, 0);
    } else {
      put(x, v_offset);
      put(-x, v_offset);
      put(x, -v_offset);
      put(-x, -v_offset);
    }
  };
  int last_v = 0;
  auto plot = [&](int x, int u) {
    // The product is taken in 64 bits before the division. With aspect 2500, u = 1 gives row 2 and
    // u = 2 gives row 5, so rows 3 and 4 have to be filled in.
    const int v_offset = static_cast<int>(static_cast<std::int64_t>(u) * aspect / 1000);
    // Aspects above 1000 can skip rows; they are filled along the new column offset.
    for (int fill = last_v + 1; fill < v_offset; ++fill) symmetric(x, fill);
    symmetric(x, v_offset);
    last_v = v_offset;
  };

  // The ends of the horizontal axis come first because the loops start at u = 1. `radius` must not
  // be 0, since the first step divides by it; `ellips` returns earlier for 0. Radius 2 at aspect
  // 1000 gives 2 pixels here, then 4 at (2, 1), 4 at (1, 2) and 2 at (0, 2) with their mirror
  // images.
  put(radius, 0);
  put(-radius, 0);
  int x = radius;
  int u = 0;
  // Thousandths of a column by which the circle has moved inwards since `x` last changed. After
  // its step u is at most x, so one turn adds at most 1000 and a single subtraction brings the sum
  // below 1000 again.
  int accumulator = 0;
  do {  // steep part
    ++u;
    accumulator += 1000 * u / x;
    if (accumulator >= 1000) {
      accumulator -= 1000;
      --x;
    }
    plot(x, u);
  } while (u < x);
  accumulator = 0;
  // Here the column moves on each turn and the row follows when enough slope has gathered. u is at
  // least 1 by now, so the division is defined. With radius 1 the steep part already ends at x = 0
  // and this loop does not run.
  while (x != 0) {  // flat part
    --x;
    accumulator += 1000 * x / u;
    if (accumulator >= 1000) {
      accumulator -= 1000;
      ++u;
    }
    plot(x, u);
  }
}

}  // namespace

Primitives::Primitives(platform::video::Adapter& adapter)
    : adapter_(adapter), emulation_(adapter.hercules()) {}

// Compares addresses instead of asking `hgctst`, so that only this object's own emulation is taken
// out. The vector must not go on pointing at `emulation_` after the object is gone. Unlike
// `hgcoff`, this leaves the video mode alone.
Primitives::~Primitives() {
  if (&adapter_.interrupt_vector() == &emulation_)
    adapter_.set_interrupt_vector(emulation_.previous());
}

Primitives::VideoState Primitives::current_mode() {
  Registers r = call(video_function::video_state);
  adapter_.video(r);
  return {r.al(), r.ah(), r.bh()};
}

// Widths and heights are in pixels, for the text modes too. A mode that is not listed yields
// zeros, so a caller that tests the page with `above` refuses it before using the other limits.
ModeLimits Primitives::limits(int mode) const {
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
      return {640, 200, 16, 8};
    case 4:
    case 5:
      return {320, 200, 4, 1};
    case 6:
      return hgctst() ? ModeLimits{720, 348, 2, 2} : ModeLimits{640, 200, 2, 1};
    case 7:
      return {720, 350, 4, 8};
    case 13:
      return {320, 200, 16, 8};
    case 14:
      return {640, 200, 16, 4};
    case 15:
      return {640, 350, 4, 2};
    case 16:
      return {640, 350, 16, 2};
    default:
      return {};
  }
}

// Takes a 0-based row and column and checks nothing; each value is cut to a byte.
void Primitives::set_cursor(int page, int row, int column) {
  Registers r = call(video_function::set_cursor);
  r.set_bh(static_cast<std::uint8_t>(page));
  r.set_dh(static_cast<std::uint8_t>(row));
  r.set_dl(static_cast<std::uint8_t>(column));
  adapter_.video(r);
}

// Leaves the cursor where it is, which is why `puttxt` and `kbline` move it themselves. In a
// graphics mode bit 7 of `attribute` asks for exclusive-or instead of blinking.
void Primitives::write_at_cursor(int page, std::uint8_t character, std::uint8_t attribute) {
  Registers r = call(video_function::write_cell, character);
  r.set_bh(static_cast<std::uint8_t>(page));
  r.set_bl(attribute);
  r.cx = 1;
  adapter_.video(r);
}

void Primitives::set_mode(int mode) {
  Registers r = call(video_function::set_mode, mode);
  adapter_.video(r);
}

void Primitives::select_page(int page) {
  Registers r = call(video_function::select_page, page);
  adapter_.video(r);
}

// ---- text and cursor ----

void Primitives::scrclr() {
  const VideoState v = current_mode();
  // A scroll by 0 lines blanks the whole window instead of moving it. Text cells are filled with
  // attribute 7, graphics pixels with 0.
  Registers r = call(video_function::scroll_up, 0);
  r.set_bh(is_text_mode(v.mode) ? 7 : 0);
  r.cx = 0;
  r.set_dh(kRows - 1);
  r.set_dl(static_cast<std::uint8_t>(v.columns - 1));
  adapter_.video(r);
  set_cursor(v.page, 0, 0);
}

void Primitives::curshp(int start_line, int end_line) {
  Registers r = call(video_function::cursor_shape);
  // Only the low five bits are passed on, so 33 becomes 1.
  r.set_ch(static_cast<std::uint8_t>(start_line & 31));
  r.set_cl(static_cast<std::uint8_t>(end_line & 31));
  adapter_.video(r);
}

CursetStatus Primitives::curset(int row, int column, int page) {
  const VideoState v = current_mode();
  // A negative page is not refused here; the video service ignores a page it does not have.
  if (page > limits(v.mode).pages - 1) return CursetStatus::page_above_last;
  if (column < 1 || column > v.columns || row < 1 || row > kRows) {
    return CursetStatus::outside_screen;
  }
  // Row 25, column 80 reaches the service as 24, 79.
  set_cursor(page, row - 1, column - 1);
  return CursetStatus::done;
}

CursorPlace Primitives::curget(int page) {
  const VideoState v = current_mode();
  // Row and column 0 cannot be mistaken for a place, since real ones start at 1.
  if (above(page, limits(v.mode).pages)) return {0, 0, CurgetStatus::bad_page};
  Registers r = call(video_function::read_cursor);
  r.set_bh(static_cast<std::uint8_t>(page));
  adapter_.video(r);
  return {r.dh() + 1, r.dl() + 1, CurgetStatus::done};
}

bool Primitives::ega_present() {
  Registers r = call(video_function::ega_information);
  // BL and CL start with values outside the ranges accepted below. If the service leaves them as
  // they are, 0x10 and 0x0F fail the tests and the answer is no.
  r.set_bl(0x10);
  r.set_bh(0xFF);
  r.set_cl(0x0F);
  adapter_.video(r);
  return r.cl() < 0x0C && r.bl() <= 3 && static_cast<std::int8_t>(r.bh()) <= 1;
}

SetvidStatus Primitives::setvid(int display_class, int colour_flag, int width, int page) {
  const bool ega = ega_present();
  // Classes 4 to 7 need an EGA; without one the last class is 3.
  if (display_class < 0 || display_class > (ega ? 7 : 3)) return SetvidStatus::bad_class;
  const int current = current_mode().mode;

  auto change_mode = [&](int mode, bool rewrite_equipment) {
    // Setting a mode again would clear the screen, so a mode already in force is left alone.
    if (mode == current) return;
    if (rewrite_equipment) {
      // Replaces only bits 4 and 5 of the equipment byte, before the mode is set, so that the
      // service finds them matching the new mode. For mode 7 an equipment byte of 0x6D becomes
      // 0x4D and then 0x7D.
      const int bits = (mode == 7 || mode == 0x0F)                                          ? 0x30
                       : (mode == 0 || mode == 1 || mode == 4 || mode == 5 || mode == 0x0D) ? 0x10
                                                                                            : 0x20;
      adapter_.set_equipment(static_cast<std::uint8_t>((adapter_.equipment() & 0xCF) | bits));
    }
    set_mode(mode);
  };

  switch (display_class) {
    case 0: {
      if (colour_flag != 0 && colour_flag != 1) return SetvidStatus::bad_colour_flag;
      if (width != 80 && width != 40) return SetvidStatus::bad_width;
      // Width 40 gives mode 0 or 1 and width 80 gives 2 or 3, the colour flag choosing within the
      // pair: 80 with flag 1 is 2 * 1 + 1 = 3.
      change_mode(2 * (width / 80) + colour_flag, ega);
      if (page < 0 || page > 8) return SetvidStatus::bad_page;
      select_page(page);
      return SetvidStatus::done;
    }
    case 1:
      if (colour_flag != 0 && colour_flag != 1) return SetvidStatus::bad_colour_flag;
      // Flag 1 gives mode 4 and flag 0 gives mode 5; `width` and `page` play no part in this
      // class.
      change_mode(5 - colour_flag, ega);
      return SetvidStatus::done;
    case 2: {
      if (current == 6) return SetvidStatus::done;
      const bool emulated = hgctst();
      // With the emulation installed, mode 6 is the Hercules page: the equipment bits stay as they
      // are, and one of two pages is then selected.
      change_mode(6, ega && !emulated);
      if (!emulated) return SetvidStatus::done;
      if (page < 0 || page > 1) return SetvidStatus::bad_page;
      select_page(page);
      return SetvidStatus::done;
    }
    default: {
      // Indexed by display class; the first three entries are never read, as those classes have
      // their own cases. The others are one less than the page counts in `limits`. The page is
      // checked before the mode changes, so a refused one leaves the mode alone.
      constexpr int kLastPage[] = {0, 0, 0, 7, 7, 3, 1, 1};
      if (page < 0 || page > kLastPage[display_class]) return SetvidStatus::bad_page;
      change_mode(display_class == 3 ? 7 : display_class + 9, ega);
      select_page(page);
      return SetvidStatus::done;
    }
  }
}

PutStatus Primitives::putcha(int page, std::uint8_t character, int foreground, int background,
                             int blink) {
  const VideoState v = current_mode();
  const ModeLimits m = limits(v.mode);
  const bool text = is_text_mode(v.mode);
  if (above(page, m.pages)) return PutStatus::bad_page;
  if (above(foreground, text ? 16 : m.colours)) return PutStatus::bad_foreground;
  if (above(background, 8)) return PutStatus::bad_background;
  // In text, foreground 14 on background 1 with blinking gives 14 + 16 + 128 = 158. In graphics
  // the background is checked but not used, and 128 asks for exclusive-or.
  const int attribute = text ? foreground + 16 * background + (blink != 0 ? 128 : 0)
                             : foreground + (blink != 0 ? 128 : 0);
  // The two-colour CGA mode draws a character in colour 0 as a blank.
  if (v.mode == 6 && !hgctst() && foreground == 0) character = ' ';
  write_at_cursor(page, character, static_cast<std::uint8_t>(attribute));
  return PutStatus::done;
}

PutStatus Primitives::puttxt(int page, std::string_view text, int length, int foreground,
                             int background, int blink) {
  const VideoState v = current_mode();
  const ModeLimits m = limits(v.mode);
  if (above(page, m.pages)) return PutStatus::bad_page;
  // Comes after the page check but before the colour checks, so an empty text succeeds whatever
  // its colours.
  if (length <= 0) return PutStatus::done;
  const bool text_mode = is_text_mode(v.mode);
  if (above(foreground, text_mode ? 16 : m.colours)) return PutStatus::bad_foreground;
  if (above(background, 8)) return PutStatus::bad_background;
  for (int i = 0; i < length; ++i) {
    // Characters asked for beyond the end of the text are blanks.
    const auto c = static_cast<std::size_t>(i) < text.size()
                       ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                       : static_cast<std::uint8_t>(' ');
    const PutStatus s = putcha(page, c, foreground, background, blink);
    if (s != PutStatus::done) return s;
    // The cursor is read back for each character because `putcha` does not move it.
    Registers r = call(video_function::read_cursor);
    r.set_bh(static_cast<std::uint8_t>(page));
    adapter_.video(r);
    int row = r.dh();
    int column = r.dl() + 1;
    // On an 80-column screen a character at row 24, column 79 is followed by one at 0, 0.
    if (column >= v.columns) {
      column = 0;
      row = row >= kRows - 1 ? 0 : row + 1;  // the screen never scrolls
    }
    set_cursor(page, row, column);
  }
  return PutStatus::done;
}

// ---- keyboard and speaker ----

KeyPress Primitives::inkey() {
  // Reading is tried only when a key is there, because `read_key` waits for one.
  if (!adapter_.key_available()) return {};
  const auto key = adapter_.read_key();
  // Character 0 marks a key without a character code; its scan code then tells which key it was.
  return {key.character, key.scan,
          key.character == 0 ? InkeyStatus::extended : InkeyStatus::ordinary};
}

KeyPress Primitives::wait_key() {
  const auto key = adapter_.read_key();
  return {key.character, key.scan,
          key.character == 0 ? InkeyStatus::extended : InkeyStatus::ordinary};
}

void Primitives::beep() {
  adapter_.sound();
}

void Primitives::click() {
  adapter_.sound();
}

// Enter ends the line and its code is not stored. Codes 0, 8 and 13 are handled apart; other
// control codes, such as 27, go into the buffer like letters.
int Primitives::kbline(std::string& buffer, int max_length, int colour) {
  max_length = std::clamp(max_length, 0, 255);
  // The buffer gets its full length at once, so `count` below `max_length` is a valid index and
  // the untyped rest is already blank.
  buffer.assign(static_cast<std::size_t>(max_length), ' ');
  int count = 0;
  const auto attribute = static_cast<std::uint8_t>(colour);
  for (;;) {
    const VideoState v = current_mode();
    const bool text = is_text_mode(v.mode);
    KeyPress key;
    if (text) {
      key = wait_key();
    } else {
      // In a graphics mode the cursor is an underscore drawn exclusive-or while waiting.
      write_at_cursor(v.page, '_', static_cast<std::uint8_t>(attribute | 0x80));
      key = wait_key();
      // The same character with the same attribute at the same place undoes the first exclusive-or
      // write. It has to come before the key is handled, while the cursor is still there.
      write_at_cursor(v.page, '_', static_cast<std::uint8_t>(attribute | 0x80));
    }
    if (key.character == 0) continue;
    if (key.character == 13) return count;
    Registers where = call(video_function::read_cursor);
    where.set_bh(static_cast<std::uint8_t>(v.page));
    adapter_.video(where);
    int row = where.dh();
    int column = where.dl();
    if (key.character == 8) {
      // Nothing typed is left to erase, so the cursor cannot back up over what stood before the
      // line.
      if (count == 0) continue;
      // From column 0 the cursor goes to the last column of the row above, which takes back the
      // wrap made when the line ran over.
      if (column > 0) {
        --column;
      } else if (row > 0) {
        --row;
        column = v.columns - 1;
      }
      set_cursor(v.page, row, column);
      --count;
      buffer[static_cast<std::size_t>(count)] = ' ';
      write_at_cursor(v.page, ' ', attribute);
      continue;
    }
    // A full buffer still accepts backspace and Enter, which were dealt with above. With
    // `max_length` 0 each other character only clicks.
    if (count >= max_length) {
      click();
      continue;
    }
    buffer[static_cast<std::size_t>(count)] = static_cast<char>(key.character);
    ++count;
    write_at_cursor(v.page, key.character, attribute);
    if (++column >= v.columns) {
      column = 0;
      // Unlike `puttxt`, typing past the bottom right corner scrolls the screen up one line and
      // goes on in row 24. The new line is filled with the typing attribute in text and with 0 in
      // graphics.
      if (++row > kRows - 1) {
        Registers scroll = call(video_function::scroll_up, 1);
        scroll.set_bh(text ? attribute : 0);
        scroll.cx = 0;
        scroll.set_dh(kRows - 1);
        scroll.set_dl(static_cast<std::uint8_t>(v.columns - 1));
        adapter_.video(scroll);
        row = kRows - 1;
      }
    }
    set_cursor(v.page, row, column);
  }
}

// ---- graphics ----

void Primitives::pixel(int page, int x, int y, int colour) {
  if (own_services_in_vector()) {
    // The values as the registers would carry them.
    adapter_.bios().write_pixel(static_cast<std::uint8_t>(page), static_cast<std::uint16_t>(x),
                                static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(colour));
    return;
  }
  // This path goes through whatever is in the vector, so an installed emulation gets the pixel.
  // Both paths cut the values alike: an x of -1 becomes 65535 in either.
  Registers r = call(video_function::write_pixel, colour);
  r.set_bh(static_cast<std::uint8_t>(page));
  r.cx = static_cast<std::uint16_t>(x);
  r.dx = static_cast<std::uint16_t>(y);
  adapter_.video(r);
}

PlotpxStatus Primitives::plotpx(int page, int row, int column, int colour, int exclusive_or) {
  const VideoState v = current_mode();
  if (is_text_mode(v.mode)) return PlotpxStatus::text_mode;
  const ModeLimits m = limits(v.mode);
  if (above(page, m.pages)) return PlotpxStatus::bad_page;
  if (above(row, m.height) || above(column, m.width)) return PlotpxStatus::bad_position;
  if (above(colour, m.colours)) return PlotpxStatus::bad_colour;
  // `pixel` takes x before y, so column goes before row. The colour is at most 15 here, so adding
  // 128 sets bit 7 and disturbs no colour bit.
  pixel(page, column, row, colour + (exclusive_or != 0 ? 128 : 0));
  return PlotpxStatus::done;
}

void Primitives::run(int page, int x1, int y1, int x2, int y2, int colour, int pattern_length,
                     std::span<const std::uint8_t> pattern) {
  // The pattern is read only as far as it goes.
  const auto bytes = static_cast<std::size_t>(
      std::min<std::size_t>(static_cast<std::size_t>(std::abs(pattern_length)), pattern.size()));
  auto put = [&](int x, int y) {
    int c = colour;
    // Bits are taken from the highest down and the bytes repeat. With 2 bytes, pixel 10 tests 0x20
    // in the second byte. A clear bit writes colour 0 without the exclusive-or bit; with no bytes
    // the line is solid.
    if (bytes > 0) {
      const auto k = static_cast<std::size_t>(pattern_counter_);
      const std::uint8_t b = pattern[(k / 8) % bytes];
      if ((b & (0x80 >> (k % 8))) == 0) c = 0;
    }
    pixel(page, x, y, c);
    ++pattern_counter_;
  };
  const int dx = x1 - x2;
  const int dy = y1 - y2;
  // Also covers a single point. Vertical and horizontal runs go from the smaller coordinate up, so
  // swapping the ends does not move the dashes; sloping ones start at the first end.
  if (dx == 0) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) put(x1, y);
  } else if (dy == 0) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) put(x, y1);
  } else if (std::abs(dx) <= std::abs(dy)) {
    // `dy` cannot be 0 here. `offset` is chosen so that the first point falls exactly on x1. From
    // 0, 0 to 2, 4 the columns are 0, 0, 1, 1, 2.
    const std::int64_t offset = x1 - static_cast<std::int64_t>(dx) * y1 / dy;
    const int step = y2 > y1 ? 1 : -1;
    for (int y = y1;; y += step) {
      put(static_cast<int>(static_cast<std::int64_t>(dx) * y / dy + offset), y);
      // Tested after drawing, so the row of the second end is included in either direction.
      if (y == y2) break;
    }
  } else {
    const std::int64_t offset = y1 - static_cast<std::int64_t>(dy) * x1 / dx;
    const int step = x2 > x1 ? 1 : -1;
    for (int x = x1;; x += step) {
      put(x, static_cast<int>(static_cast<std::int64_t>(dy) * x / dx + offset));
      if (x == x2) break;
    }
  }
}

DrlineStatus Primitives::drline(int page, int x1, int y1, int x2, int y2, int colour, int kind,
                                int exclusive_or, int pattern_length,
                                std::span<const std::uint8_t> pattern) {
  const VideoState v = current_mode();
  if (is_text_mode(v.mode)) return DrlineStatus::text_mode;
  const ModeLimits m = limits(v.mode);
  if (above(page, m.pages)) return DrlineStatus::bad_page;
  if (above(colour, m.colours)) return DrlineStatus::bad_colour;
  if (kind < 0 || kind > 2) return DrlineStatus::bad_kind;
  // `std::clamp` needs an upper bound of at least 0. The page check above ensures it, since a mode
  // with no sizes has no pages either. Clamping an end can change the slope of a line.
  x1 = std::clamp(x1, 0, m.width - 1);
  x2 = std::clamp(x2, 0, m.width - 1);
  y1 = std::clamp(y1, 0, m.height - 1);
  y2 = std::clamp(y2, 0, m.height - 1);
  const int c = colour + (exclusive_or != 0 ? 128 : 0);
  // A negative length goes on from the old count, but only for a plain line; the other kinds
  // restart it themselves.
  if (pattern_length >= 0) pattern_counter_ = 0;
  switch (static_cast<LineKind>(kind)) {
    case LineKind::line:
      run(page, x1, y1, x2, y2, c, pattern_length, pattern);
      break;
    case LineKind::outline: {
      const int left = std::min(x1, x2), right = std::max(x1, x2);
      const int top = std::min(y1, y2), bottom = std::max(y1, y2);
      pattern_counter_ = 0;
      run(page, left, top, right, top, c, pattern_length, pattern);
      pattern_counter_ = 0;
      run(page, left, bottom, right, bottom, c, pattern_length, pattern);
      pattern_counter_ = 0;
      run(page, right, top, right, bottom, c, pattern_length, pattern);
      pattern_counter_ = 0;
      run(page, left, top, left, bottom, c, pattern_length, pattern);
      break;
    }
    case LineKind::filled: {
      const int left = std::min(x1, x2), right = std::max(x1, x2);
      for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        // Restarting on each row lines the dashes up into vertical stripes: 0xF0 gives four
        // columns in the colour, then four in colour 0.
        pattern_counter_ = 0;
        run(page, left, y, right, y, c, pattern_length, pattern);
      }
      break;
    }
  }
  return DrlineStatus::done;
}

platform::video::PixelShape ellipse_shape(int radius, std::int32_t aspect) {
  platform::video::PixelShape shape;
  for_each_ellipse_pixel(radius, aspect, [&](int dx, int dy) { shape.add(dx, dy); });
  return shape;
}

EllipsStatus Primitives::ellips(int page, int centre_column, int centre_row, int radius, int colour,
                                int exclusive_or, std::int32_t aspect) {
  const VideoState v = current_mode();
  if (is_text_mode(v.mode)) return EllipsStatus::text_mode;
  const ModeLimits m = limits(v.mode);
  if (above(page, m.pages)) return EllipsStatus::bad_page;
  if (radius < 0) return EllipsStatus::bad_radius;
  if (above(colour, m.colours)) return EllipsStatus::bad_colour;
  // A radius of 0 draws nothing and must not reach the circle code, which divides by it.
  if (radius == 0) return EllipsStatus::done;
  const int c = colour + (exclusive_or != 0 ? 128 : 0);
  auto put = [&](int dx, int dy) { pixel(page, centre_column + dx, centre_row + dy, c); };
  if (!EllipseShapes::keeps(radius, aspect)) {
    for_each_ellipse_pixel(radius, aspect, put);
    return EllipsStatus::done;
  }
  const platform::video::PixelShape& shape = ellipse_shapes_.get(radius, aspect);
  // With the adapter's own services in the vector the shape is written in one call; otherwise each
  // pixel goes through the vector.
  if (own_services_in_vector()) {
    adapter_.bios().write_shape(page, centre_column, centre_row, shape,
                                static_cast<std::uint8_t>(c));
    return EllipsStatus::done;
  }
  for (const platform::video::PixelShape::Offset& o : shape.offsets) put(o.dx, o.dy);
  return EllipsStatus::done;
}

// ---- Hercules emulation ----

bool Primitives::hgctst() const {
  // Looks at the entry bytes and not the address, so an emulation installed by another object
  // counts as well.
  return adapter_.interrupt_vector().entry_bytes() == HerculesEmulation::kSignature;
}

void Primitives::hgcon() {
  if (hgctst()) return;
  // The present vector must be recorded before it is replaced; afterwards the emulation would
  // record itself as its own predecessor.
  emulation_.installed_over(&adapter_.interrupt_vector());
  adapter_.set_interrupt_vector(&emulation_);
}

void Primitives::hgcoff() {
  if (!hgctst()) return;
  emulation_.set_emulated_mode(7);
  // The vector is restored before `set_mode`, so the services that were there before the emulation
  // carry out the change to mode 7.
  adapter_.set_interrupt_vector(emulation_.previous());
  set_mode(7);
}

}  // namespace frontend::screen
