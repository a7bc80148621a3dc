#pragma once
// The screen, keyboard, speaker and graphics primitives of the front end, on the adapter in
// memory. Each asks the video services for the current mode on every call, and reports a
// refused argument by its status; a refused call changes nothing on the screen.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/screen/hercules.hpp"
#include "platform/video/adapter.hpp"

namespace frontend::screen {

enum class CursetStatus { done = 0, outside_screen = 1, page_above_last = 2 };
enum class CurgetStatus { done = 0, bad_page = 1 };
enum class SetvidStatus {
  done = 0,
  bad_class = 1,
  bad_colour_flag = 2,
  bad_width = 3,
  bad_page = 4
};
enum class PutStatus { done = 0, bad_page = 1, bad_foreground = 2, bad_background = 3 };
enum class InkeyStatus { no_key = 0, ordinary = 1, extended = 2 };
enum class PlotpxStatus { done = 0, text_mode = 1, bad_position = 2, bad_colour = 3, bad_page = 4 };
enum class DrlineStatus { done = 0, text_mode = 1, bad_colour = 2, bad_kind = 3, bad_page = 4 };
enum class EllipsStatus { done = 0, text_mode = 1, bad_colour = 2, bad_radius = 3, bad_page = 4 };

enum class LineKind { line = 0, outline = 1, filled = 2 };

struct CursorPlace {
  int row = 0;     ///< 1-based
  int column = 0;  ///< 1-based
  CurgetStatus status = CurgetStatus::done;
};

struct KeyPress {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  InkeyStatus status = InkeyStatus::no_key;
};

/// Sizes and counts of a video mode as the range checks see them.
struct ModeLimits {
  int width = 0, height = 0, colours = 0, pages = 0;
};

/// The pixels of the circle `ellips` draws around (0, 0), in the order it draws them.
platform::video::PixelShape ellipse_shape(int radius, std::int32_t aspect);

/// `ellipse_shape` of the last radius and aspect asked for: the search circles of the live
/// graph are all alike.
class EllipseShapes {
 public:
  /// Whether a circle is small enough to be kept; larger ones are drawn as they are computed.
  static bool keeps(int radius, std::int32_t aspect) {
    return radius <= 64 && aspect >= -4000 && aspect <= 4000;  // pixels, thousandths
  }

  const platform::video::PixelShape& get(int radius, std::int32_t aspect) {
    if (!shape_ || radius != radius_ || aspect != aspect_) {
      shape_ = ellipse_shape(radius, aspect);
      radius_ = radius;
      aspect_ = aspect;
    }
    return *shape_;
  }

 private:
  std::optional<platform::video::PixelShape> shape_;
  int radius_ = 0;
  std::int32_t aspect_ = 0;
};

class Primitives {
 public:
  explicit Primitives(platform::video::Adapter& adapter);
  /// Takes the emulation out of the vector if it is still there.
  ~Primitives();
  Primitives(const Primitives&) = delete;
  Primitives& operator=(const Primitives&) = delete;

  /// `SCRCLR`: blanks the screen and puts the cursor at the top left of the page shown.
  void scrclr();
  /// `CURSHP`: the cursor's first and last scan line.
  void curshp(int start_line, int end_line);
  /// `CURSET`: the cursor to a 1-based row and column of `page`.
  CursetStatus curset(int row, int column, int page);
  /// `CURGET`: the cursor's 1-based row and column on `page`.
  [[nodiscard]] CursorPlace curget(int page);
  /// `SETVID`: the video mode of a display class (see `display_class` of the screens), with
  /// colour or not, 40 or 80 columns, and the page shown.
  SetvidStatus setvid(int display_class, int colour_flag, int width, int page);
  /// `PUTCHA`: one character at the cursor.
  PutStatus putcha(int page, std::uint8_t character, int foreground, int background, int blink);
  /// `PUTTXT`: the first `length` characters of `text` (blanks past its end) at the cursor.
  PutStatus puttxt(int page, std::string_view text, int length, int foreground, int background,
                   int blink);
  /// `KBLINE`: reads a line with echo at the cursor into `buffer` (blank-padded to `max_length`);
  /// returns the number of characters typed.
  int kbline(std::string& buffer, int max_length, int colour);
  /// `INKEY`: returns at once: the waiting key, or status no_key.
  KeyPress inkey();
  /// Waits, without using the processor, for the next key; for screens that would otherwise
  /// poll `inkey` in a loop.
  KeyPress wait_key();
  /// `BEEP`: sounds the speaker.
  void beep();
  /// Shows the screen at once on whatever shows the adapter.
  void show() { adapter_.show(); }
  /// `BITAND` and `BITSHR`: the bit operations of the screens on 16-bit words.
  [[nodiscard]] static int bitand_(int value, int mask) { return value & mask; }
  [[nodiscard]] static int bitshr(int value, int count) {
    return static_cast<int>(static_cast<std::uint16_t>(value) >> (count & 15));
  }

  /// `PLOTPX`: one pixel at a row and column; with `exclusive_or` it is XORed onto the screen.
  PlotpxStatus plotpx(int page, int row, int column, int colour, int exclusive_or);
  /// `DRLINE`: a line, or a rectangle outlined or filled (`kind` 0, 1, 2), its ends clamped to
  /// the page; the first `pattern_length` bytes of `pattern` dash it, continued from the last
  /// call when `pattern_length` is negative.
  DrlineStatus drline(int page, int x1, int y1, int x2, int y2, int colour, int kind,
                      int exclusive_or, int pattern_length, std::span<const std::uint8_t> pattern);
  /// `ELLIPS`: a circle of `radius` pixels, its height scaled by `aspect` thousandths.
  EllipsStatus ellips(int page, int centre_column, int centre_row, int radius, int colour,
                      int exclusive_or, std::int32_t aspect);

  /// `HGCON`, `HGCOFF`, `HGCTST`: the Hercules emulation: install, remove, installed?
  void hgcon();
  void hgcoff();
  [[nodiscard]] bool hgctst() const;

  /// The limits of a BIOS mode for the range checks (mode 6 is the Hercules page while the
  /// emulation is installed).
  [[nodiscard]] ModeLimits limits(int mode) const;
  struct VideoState {
    int mode = 0, columns = 0, page = 0;
  };
  [[nodiscard]] VideoState current_mode();

 private:
  void write_at_cursor(int page, std::uint8_t character, std::uint8_t attribute);
  void set_cursor(int page, int row, int column);
  void set_mode(int mode);
  void select_page(int page);
  /// One pixel by the write-pixel service; straight into the adapter's frame when its own
  /// services are in the vector, as the service would do nothing else.
  void pixel(int page, int x, int y, int colour);
  [[nodiscard]] bool own_services_in_vector() const {
    return &adapter_.interrupt_vector() == &adapter_.bios();
  }
  void run(int page, int x1, int y1, int x2, int y2, int colour, int pattern_length,
           std::span<const std::uint8_t> pattern);
  void click();
  bool ega_present();

  platform::video::Adapter& adapter_;
  HerculesEmulation emulation_;
  int pattern_counter_ = 0;  // pixels that `drline` drew since its pattern last started
  EllipseShapes ellipse_shapes_;
};

}  // namespace frontend::screen
