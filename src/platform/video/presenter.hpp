#pragma once
// Shows the adapter in memory on a terminal: text cells in their colours, code page 437 as
// UTF-8, graphics pages as braille dots with their texts as readable characters (or pixel for
// pixel as sixel graphics where the terminal has them). Only what changed since the last frame
// is sent.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/video/adapter.hpp"

namespace platform::video {

struct TerminalSize {
  int rows = 24;
  int columns = 80;
  int pixel_width = 0;  // of the text area, in pixels; 0 where the terminal does not tell
  int pixel_height = 0;
};

/// One character cell of the terminal as the presenter last drew it.
struct ScreenCell {
  char32_t character = U' ';
  std::uint8_t foreground = 7;  ///< adapter colour 0-15
  std::uint8_t background = 0;  ///< adapter colour 0-7
  bool blink = false;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

/// The 25 rows of the adapter's display as terminal cells, before fitting to a terminal.
struct ScreenImage {
  static constexpr int kRows = 25;
  int columns = 80;
  std::vector<ScreenCell> cells;  ///< kRows x columns
  bool cursor_visible = false;
  int cursor_row = 0, cursor_column = 0;  ///< 0-based
  [[nodiscard]] const ScreenCell& at(int row, int column) const {
    return cells[as_index(row * columns + column)];
  }
};

class Presenter {
 public:
  Presenter();

  /// The display as cells: a text page as it stands, a graphics page as braille with the
  /// characters that its cells show.
  [[nodiscard]] ScreenImage compose(const Adapter& adapter) const;

  /// The bytes that bring the terminal from the last frame to this one.
  std::string render(const Adapter& adapter, TerminalSize size);
  /// The next frame is drawn whole (after a resize, or when the program comes back from ^Z).
  void invalidate() { valid_ = false; }
  /// Whether the adapter changed since the last frame.
  [[nodiscard]] bool changed(const Adapter& adapter) const;
  void use_sixel(bool on) { sixel_ = on; }
  [[nodiscard]] bool uses_sixel() const { return sixel_; }

 private:
  struct PixelSource;
  [[nodiscard]] std::optional<PixelSource> pixel_source(const Adapter& adapter) const;
  [[nodiscard]] ScreenCell graphics_cell(const PixelSource& source, int row, int column) const;
  [[nodiscard]] std::vector<int> rows_to_show(const ScreenImage& image, int terminal_rows);
  std::string render_sixel(const Adapter& adapter, const PixelSource& source);

  /// The graphics page of the last frame composed and its cells: a cell whose pixels are as
  /// they were is what it was.
  struct GraphicsMemo {
    std::array<int, 6> layout{};
    std::vector<std::uint8_t> page;
    std::vector<ScreenCell> cells;
  };
  mutable GraphicsMemo memo_;
  std::unordered_map<std::uint64_t, std::uint8_t> glyphs_14_;
  std::unordered_map<std::uint64_t, std::uint8_t> glyphs_8_;
  bool valid_ = false;
  bool sixel_ = false;
  bool sixel_shown_ = false;
  TerminalSize size_{};
  std::vector<ScreenCell> shown_;
  std::vector<int> shown_rows_;
  bool cursor_shown_ = false;
  int cursor_row_ = -1, cursor_column_ = -1;
  std::uint64_t bios_generation_ = ~0ULL, card_generation_ = ~0ULL, sounds_ = 0;
};

}  // namespace platform::video
