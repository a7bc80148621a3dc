/*
 * Stands in for a real screen so that a test can script the keys first, run a screen to its end
 * and then look at what was left. Text goes through a cursor, counted from 1, into one flat vector
 * of cells, while graphics calls are only logged. Keys come from two queues: polling sees the
 * first, and waiting falls back on the second once the first is empty. All keys must be queued
 * before the code under test runs, since a wait with none left throws.
 */
#pragma once
// A display in memory for the screens' tests: 25 x 80 cells with colours, a cursor, a key queue
// that the test fills, and a record of the graphics calls.

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontend/display.hpp"

namespace frontend::testing {

struct Cell {
  char c = ' ';
  int fg = 7;
  int bg = 0;
  bool blink = false;
};

struct LineCall {
  int x1, y1, x2, y2;
  LineKind kind;
  int colour;
};

struct EllipseCall {
  int x, y, radius, aspect, colour;
};

class FakeDisplay : public Display {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;

  FakeDisplay() { clear_screen(); }

  // Blanks the cells but leaves the cursor, the mode and the recorded graphics as they are. The
  // constructor calls it too, so `clears` is already 1 in a new display.
  void clear_screen() override {
    cells_.assign(static_cast<std::size_t>(rows * columns), Cell{});
    ++clears;
  }
  void set_video(int display_class, bool, int, int) override {
    video_classes.push_back(display_class);
    graphics = display_class != display_class::text80 && display_class != display_class::monochrome;
  }
  void set_cursor(int row, int column) override {
    // Both coordinates are checked before either is stored, so a refused call leaves the old
    // position whole.
    if (row < 1 || row > rows || column < 1 || column > columns) return;  // refused
    row_ = row;
    column_ = column;
  }
  [[nodiscard]] std::pair<int, int> cursor() const override { return {row_, column_}; }
  void set_cursor_shape(int, int) override {}
  void put_text(std::string_view text, int fg, int bg, bool blink) override {
    for (char c : text) {
      put_char(c, fg, bg, blink);
      // Past column 80 the text goes on in the next row; at row 25, column 80 the cursor stays,
      // and further characters overwrite that last cell.
      if (column_ < columns) {
        ++column_;
      } else if (row_ < rows) {
        column_ = 1;
        ++row_;
      }
    }
  }
  void put_char(char c, int fg, int bg, bool blink) override {
    // The cursor does not move here. Row 2, column 3 is index 1 * 80 + 3 - 1 = 82.
    cells_[static_cast<std::size_t>((row_ - 1) * columns + column_ - 1)] = Cell{c, fg, bg, blink};
  }
  // Only Enter returns; a script that ends before it leaves through the exception of wait_key().
  // The low four bits of `colour` are the foreground and the next three the background: 0x1E gives
  // 14 on 1.
  std::string kbline(int max_length, int colour) override {
    std::string typed;
    for (;;) {
      const Key key = wait_key();
      if (!key.ordinary()) continue;
      if (key.code == keycode::enter) return typed;
      if (key.code == keycode::backspace) {
        if (typed.empty()) continue;
        typed.pop_back();
        --column_;
        put_char(' ', colour & 15, (colour >> 4) & 7, false);
        continue;
      }
      // A full field drops the key and counts a click, but Enter and Backspace still work.
      if (static_cast<int>(typed.size()) >= max_length) {
        ++clicks;
        continue;
      }
      typed.push_back(static_cast<char>(key.code));
      put_text(std::string(1, static_cast<char>(key.code)), colour & 15, (colour >> 4) & 7, false);
    }
  }
  std::optional<Key> poll_key() override {
    ++polls;
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  Key wait_key() override {
    // Moves over one late key at a time, so polls between two waits still find nothing.
    if (keys_.empty() && !later_.empty()) {
      keys_.push_back(later_.front());
      later_.pop_front();
    }
    // Ends a test whose script is too short, where a real wait would hang.
    if (keys_.empty()) throw std::runtime_error("the test ran out of keys");
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void beep() override { ++beeps; }
  void show() override { ++shows; }
  void plot_pixel(int x, int y, int colour) override {
    // Outside graphics mode the pixel is not stored, yet the call is still logged below.
    if (graphics) pixels[{x, y}] = colour;
    pixel_calls.emplace_back(std::make_pair(x, y), colour);
  }
  void draw_line(int x1, int y1, int x2, int y2, LineKind kind, int colour) override {
    lines.push_back({x1, y1, x2, y2, kind, colour});
  }
  void ellipse(int x, int y, int radius, int aspect, int colour) override {
    ellipses.push_back({x, y, radius, aspect, colour});
  }
  void hercules_on() override { hercules = true; }
  void hercules_off() override { hercules = false; }

  // Test side.
  void type(std::string_view text) {
    // Through unsigned char, so that characters above 127 do not become negative codes.
    for (char c : text) keys_.push_back(Key{Key::Kind::ordinary, static_cast<unsigned char>(c)});
  }
  void press(int code) { keys_.push_back(Key{Key::Kind::ordinary, code}); }
  /// A key that arrives only while the program waits, after every poll has found nothing.
  void press_later(int code) { later_.push_back(Key{Key::Kind::ordinary, code}); }
  void press_scan(int scan) { keys_.push_back(Key{Key::Kind::extended, scan}); }
  [[nodiscard]] std::size_t keys_left() const { return keys_.size() + later_.size(); }

  /// The characters of a row, or of `length` columns from `column`.
  [[nodiscard]] std::string text(int row, int column = 1, int length = columns) const {
    std::string out;
    // Cut at the right edge: 10 columns from column 75 give 6 characters.
    for (int c = column; c < column + length && c <= columns; ++c) out += cell(row, c).c;
    return out;
  }
  [[nodiscard]] const Cell& cell(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns + column - 1)];
  }

  int clears = 0;
  int beeps = 0;
  int clicks = 0;
  int shows = 0;
  int polls = 0;
  bool graphics = false;
  bool hercules = false;
  std::vector<int> video_classes;
  std::map<std::pair<int, int>, int> pixels;
  std::vector<std::pair<std::pair<int, int>, int>> pixel_calls;
  std::vector<LineCall> lines;
  std::vector<EllipseCall> ellipses;

 private:
  std::vector<Cell> cells_;
  std::deque<Key> keys_;
  std::deque<Key> later_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace frontend::testing
