#pragma once
// What the screens ask of the screen, keyboard, speaker and graphics primitives. The screens
// draw through this interface only; the primitives behind it work on the adapter in memory,
// and a test puts a grid of cells and a key queue of its own in their place.
//
// Rows and columns are 1-based, pixels 0-based. Texts are code page 437 bytes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/video/scan_codes.hpp"

namespace frontend {

/// A key as the keyboard service hands it over: an ordinary character, or an extended key with
/// its scan code.
struct Key {
  enum class Kind { ordinary = 1, extended = 2 };
  Kind kind = Kind::ordinary;
  int code = 0;  ///< character code (ordinary) or scan code (extended)

  [[nodiscard]] bool ordinary() const { return kind == Kind::ordinary; }
  [[nodiscard]] bool is(int character) const { return ordinary() && code == character; }
  [[nodiscard]] bool scan(int scan_code) const { return !ordinary() && code == scan_code; }
};

/// Control and special character codes.
namespace keycode {
inline constexpr int ctrl_g = 7;
inline constexpr int backspace = 8;
inline constexpr int enter = 13;
inline constexpr int ctrl_p = 16;
inline constexpr int ctrl_q = 17;
inline constexpr int ctrl_r = 18;
inline constexpr int ctrl_s = 19;
inline constexpr int ctrl_t = 20;
inline constexpr int escape = 27;
inline constexpr int space = 32;
}  // namespace keycode

/// Scan codes of the extended keys.
namespace scancode = platform::video::scan;

/// Display classes of the mode-selection service.
namespace display_class {
inline constexpr int text80 = 0;      ///< 80-column text
inline constexpr int two_colour = 2;  ///< CGA 640 x 200 two colours, or the Hercules page
inline constexpr int monochrome = 3;  ///< monochrome text
inline constexpr int cga16 = 5;       ///< 640 x 200, 16 colours (mode 0Eh)
inline constexpr int ega = 7;         ///< 640 x 350 (mode 10h)
}  // namespace display_class

/// Kinds of the line primitive.
enum class LineKind { line = 0, rectangle = 1 };

/// The primitives. A refused position or colour is the primitive's business: the screens do not
/// examine status codes, and a primitive never writes outside its memory.
class Display {
 public:
  virtual ~Display() = default;

  // Text.
  virtual void clear_screen() = 0;
  virtual void set_video(int display_class, bool colour, int width, int page) = 0;
  virtual void set_cursor(int row, int column) = 0;
  [[nodiscard]] virtual std::pair<int, int> cursor() const = 0;
  virtual void set_cursor_shape(int top_line, int bottom_line) = 0;
  /// Writes a run of characters from the cursor, which is left behind them.
  virtual void put_text(std::string_view text, int foreground, int background, bool blink) = 0;
  /// Writes one character at the cursor; the cursor stays.
  virtual void put_char(char character, int foreground, int background, bool blink) = 0;

  // Keys and speaker.
  /// `KBLINE`: reads a line of at most `max_length` characters with echo in `colour` from the
  /// cursor; carriage return ends it. Returns the characters typed, control characters
  /// included; a key beyond the limit clicks and is not stored.
  virtual std::string kbline(int max_length, int colour) = 0;
  /// One poll; nullopt when no key is waiting.
  virtual std::optional<Key> poll_key() = 0;
  /// Waits, without using the processor, until a key arrives.
  virtual Key wait_key() = 0;
  virtual void beep() = 0;
  /// Shows the screen as it stands now, for a screen that reads no key (batch mode).
  virtual void show() = 0;

  // Graphics: they draw only while a graphics mode is set.
  virtual void plot_pixel(int x, int y, int colour) = 0;
  virtual void draw_line(int x1, int y1, int x2, int y2, LineKind kind, int colour) = 0;
  virtual void ellipse(int x, int y, int radius, int aspect_thousandths, int colour) = 0;
  /// The Hercules emulation: installed while the graph is shown on such a card.
  virtual void hercules_on() = 0;
  virtual void hercules_off() = 0;
};

}  // namespace frontend
