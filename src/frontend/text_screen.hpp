#pragma once
// The small routines that every screen of koy shares: a text at a place, a framed box, a
// one-line field editor, a typed line with echo, the element list of the options screen and the
// clearing of a message line. All work on page 0 of the 25 x 80 text screen.

#include <string>
#include <string_view>

#include "frontend/display.hpp"

namespace frontend {

/// Colours of the text screen.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int grey = 7;
inline constexpr int white = 15;
inline constexpr int frame = 31;  ///< attribute: bright white on blue
}  // namespace colour

enum class FrameStyle { none = 0, single = 1, double_line = 2 };

/// `PUTSTR`: the first `length` characters of `text` (blank-padded) at a place.
void put_string(Display& display, int row, int column, std::string_view text, int length,
                int foreground, int background);
/// `PUTSTR` of a whole text.
inline void put_string(Display& display, int row, int column, std::string_view text, int foreground,
                       int background) {
  put_string(display, row, column, text, static_cast<int>(text.size()), foreground, background);
}
/// Blanks `length` cells from a place.
void blank(Display& display, int row, int column, int length, int foreground, int background);

/// `BOX`: a frame of code page 437 lines; the attribute holds blink, background and foreground.
void draw_box(Display& display, int top, int left, int bottom, int right, int attribute,
              FrameStyle style);

/// What Escape does in a field of `edit_line`.
enum class EscapeInField {
  ignored,     ///< a number: the field goes on
  ends_field,  ///< a name: the field ends with what was typed, and the screen goes on
};

/// A field as `edit_line` leaves it.
struct EditedField {
  std::string text;      ///< 80 columns, blank-padded
  bool escaped = false;  ///< ended by Escape
};

/// `LINEDT`: edits a field of `width` columns that the key `first` opened. Carriage return ends
/// it, and so does a full field. No control character is stored: a file name or a number
/// holds none.
EditedField edit_line(Display& display, int row, int column, int width, char first,
                      EscapeInField escape);

/// Whether a typed text holds a control character, which no file name may hold.
bool holds_control_character(std::string_view text);

/// `GETELE`: asks for the element list; returns what was typed.
std::string get_elements(Display& display, int prompt_background);

/// `GETSTG`: the first `count` characters of the typed list, upper-cased and padded to 120
/// columns; its first 60 columns are shown at row 7, column 20.
std::string show_elements(Display& display, std::string_view typed, int count);

/// `SJMESS`: clears the message line `row` (42 cells from column 20) when the flag is set.
void clear_message(Display& display, bool& shown, int row);

}  // namespace frontend
