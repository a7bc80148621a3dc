/*
 * Puts text, frames and a one-line editor onto the Display that the caller passes in; nothing is
 * kept here between calls. put_string is the base: blanking, the editor's redraw, the element list
 * and message clearing go through it, so each of them overwrites a fixed number of cells. Frames
 * are placed one character at a time instead, because they carry a blink bit. The editor draws its
 * field again before each key and returns blank-padded text, which the caller cuts to its own
 * width.
 */
#include "frontend/text_screen.hpp"

#include <algorithm>
#include <array>

#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

// Code page 437 frame pieces: corners top-left, top-right, bottom-left, bottom-right, then the
// horizontal and the vertical line.
struct FramePieces {
  char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FramePieces single_frame{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FramePieces double_frame{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

constexpr int max_edit_keys = 9999;

}  // namespace

void put_string(Display& display, int row, int column, std::string_view text, int length,
                int foreground, int background) {
  // The cursor moves even when nothing is written. The length test also keeps a negative length
  // from turning into a huge size_t below.
  display.set_cursor(row, column);
  if (length <= 0) return;
  display.put_text(thermo::padded(text, static_cast<std::size_t>(length)), foreground, background,
                   false);
}

void blank(Display& display, int row, int column, int length, int foreground, int background) {
  put_string(display, row, column, "", length, foreground, background);
}

void draw_box(Display& display, int top, int left, int bottom, int right, int attribute,
              FrameStyle style) {
  if (style == FrameStyle::none) return;
  const FramePieces& p = style == FrameStyle::single ? single_frame : double_frame;
  // Bit 7 is blink, bits 4 to 6 are the background and bits 0 to 3 the foreground: colour::frame,
  // 31, gives 15 on 1 without blink.
  const bool blink = (attribute >> 7) != 0;
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  auto put = [&](int row, int column, char c) {
    display.set_cursor(row, column);
    display.put_char(c, foreground, background, blink);
  };
  for (int row = top; row <= bottom; ++row) {
    const bool edge = row == top || row == bottom;
    if (edge) {
      const bool upper = row == top;
      put(row, left, upper ? p.top_left : p.bottom_left);
      for (int column = left + 1; column < right; ++column) put(row, column, p.horizontal);
      put(row, right, upper ? p.top_right : p.bottom_right);
    } else {
      put(row, left, p.vertical);
      put(row, right, p.vertical);
    }
  }
}

EditedField edit_line(Display& display, int row, int column, int width, char first,
                      EscapeInField escape) {
  EditedField edited{std::string(80, ' ')};
  std::string& field = edited.text;
  field[0] = first;
  int next = 2;  // 1-based position of the next character
  // Storing a character in the last column ends the field: with width 40, the key stored at next =
  // 40 makes it 41 and the loop stops without Enter.
  for (int keys = 0; next <= width && keys < max_edit_keys; ++keys) {
    blank(display, row, column, width, colour::grey, colour::black);
    put_string(display, row, column, field, next - 1, colour::grey, colour::black);
    display.set_cursor(row, column + next - 1);
    const Key key = display.wait_key();
    if (key.is(keycode::enter)) break;
    if (key.is(keycode::escape) && escape == EscapeInField::ends_field) {
      edited.escaped = true;
      break;
    }
    if (key.is(keycode::backspace) || key.scan(scancode::left)) {
      // The cell that next steps back to is blanked, so the text holds nothing beyond the cursor.
      // At next = 1 the position stays, and Enter then returns an all-blank field.
      next = std::max(1, next - 1);
      field[static_cast<std::size_t>(next - 1)] = ' ';
    } else if (key.ordinary() &&
               !holds_control_character(std::string(1, static_cast<char>(key.code)))) {
      field[static_cast<std::size_t>(next - 1)] = static_cast<char>(key.code);
      ++next;
    }
  }
  // A field that filled up ends without a carriage return: show it whole.
  put_string(display, row, column, field, std::min(width, 80), colour::grey, colour::black);
  return edited;
}

bool holds_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, code page 437 characters from 128 up are negative; without the cast
    // they would compare below space and count as control characters.
    const auto code = static_cast<unsigned char>(c);
    return code < keycode::space || code == 127;
  });
}

std::string get_elements(Display& display, int prompt_background) {
  put_string(display, 5, 14, "Enter Elements Separated by Spaces and finish with<CR>", 55,
             colour::black, prompt_background);
  blank(display, 24, 29, 22, colour::grey, colour::black);
  display.set_cursor(7, 20);
  return display.kbline(118, colour::white);
}

std::string show_elements(Display& display, std::string_view typed, int count) {
  std::string work = thermo::padded(
      typed.substr(0, std::min<std::size_t>(typed.size(), static_cast<std::size_t>(count))), 120);
  thermo::cap(work);
  put_string(display, 7, 20, work, 60, colour::white, colour::black);
  return work;
}

void clear_message(Display& display, bool& shown, int row) {
  if (!shown) return;
  blank(display, row, 20, 42, colour::grey, colour::black);
  // The flag is the caller's; resetting it makes further calls do nothing until another message
  // sets it.
  shown = false;
}

}  // namespace frontend
