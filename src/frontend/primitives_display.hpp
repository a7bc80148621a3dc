/*
 * Carries out the Display interface by forwarding to the in-memory screen primitives, reordering
 * arguments and turning flags into integers. Calls that take a page number are given page 0. Key
 * presses from polling and waiting both pass through key_of(), so they reach the screens in one
 * form.
 */
#pragma once
// The screens' display on the primitives of the adapter in memory.

#include "frontend/display.hpp"
#include "frontend/screen/primitives.hpp"

namespace frontend {

class PrimitivesDisplay final : public Display {
 public:
  // Keeps a reference only, so the primitives must outlive this object.
  explicit PrimitivesDisplay(screen::Primitives& primitives) : p_(primitives) {}

  void clear_screen() override { p_.scrclr(); }
  void set_video(int display_class, bool colour, int width, int page) override {
    p_.setvid(display_class, colour ? 1 : 0, width, page);
  }
  void set_cursor(int row, int column) override { p_.curset(row, column, 0); }
  [[nodiscard]] std::pair<int, int> cursor() const override {
    const screen::CursorPlace place = p_.curget(0);
    return {place.row, place.column};
  }
  void set_cursor_shape(int top_line, int bottom_line) override {
    p_.curshp(top_line, bottom_line);
  }
  void put_text(std::string_view text, int foreground, int background, bool blink) override {
    p_.puttxt(0, text, static_cast<int>(text.size()), foreground, background, blink ? 1 : 0);
  }
  void put_char(char character, int foreground, int background, bool blink) override {
    // The cast to an unsigned byte keeps characters above 127 as 128 to 255 where char is signed.
    p_.putcha(0, static_cast<std::uint8_t>(character), foreground, background, blink ? 1 : 0);
  }
  std::string kbline(int max_length, int colour) override {
    std::string buffer;
    const int count = p_.kbline(buffer, max_length, colour);
    return buffer.substr(0, static_cast<std::size_t>(count));
  }
  std::optional<Key> poll_key() override { return key_of(p_.inkey()); }
  Key wait_key() override {
    for (;;) {
      // Waits again when a press comes back as no key, so callers are given a real one.
      if (const auto key = key_of(p_.wait_key())) return *key;
    }
  }
  void beep() override { p_.beep(); }
  void show() override { p_.show(); }
  // The primitive takes the row before the column, hence y ahead of x.
  void plot_pixel(int x, int y, int colour) override { p_.plotpx(0, y, x, colour, 0); }
  void draw_line(int x1, int y1, int x2, int y2, LineKind kind, int colour) override {
    // A rectangle is the same call with its flag set to 1, the two points then being opposite
    // corners.
    p_.drline(0, x1, y1, x2, y2, colour, kind == LineKind::rectangle ? 1 : 0, 0, 0, {});
  }
  void ellipse(int x, int y, int radius, int aspect_thousandths, int colour) override {
    p_.ellips(0, x, y, radius, colour, 0, aspect_thousandths);
  }
  void hercules_on() override { p_.hgcon(); }
  void hercules_off() override { p_.hgcoff(); }

 private:
  static std::optional<Key> key_of(const screen::KeyPress& press) {
    switch (press.status) {
      case screen::InkeyStatus::ordinary:
        // The kind tells what the number means: a character code for ordinary keys, a scan code
        // for extended ones.
        return Key{Key::Kind::ordinary, press.character};
      case screen::InkeyStatus::extended:
        return Key{Key::Kind::extended, press.scan};
      case screen::InkeyStatus::no_key:
        break;
    }
    return std::nullopt;
  }

  screen::Primitives& p_;
};

}  // namespace frontend
