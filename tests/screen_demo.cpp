// A small program to try the terminal presenter by hand or in tmux: a framed text screen with
// a line input, and the three graph screens. Keys: type a line and CR; then g (EGA graph),
// c (CGA graph), h (Hercules graph), t (text), arrows move a marker, Esc ends.

#include <string>

#include "frontend/screen/primitives.hpp"
#include "platform/errors.hpp"
#include "platform/video/terminal.hpp"

namespace {

using frontend::screen::Primitives;

// The cursor goes first because `puttxt` takes no position of its own; the frame's 1 to 25 and 1
// to 80 show that rows and columns count from 1.
void put(Primitives& s, int row, int column, std::string_view text, int fg, int bg) {
  s.curset(row, column, 0);
  s.puttxt(0, text, static_cast<int>(text.size()), fg, bg, 0);
}

// Walks the whole rectangle but skips the inside, so text already there stays.
void frame(Primitives& s, int top, int left, int bottom, int right, int fg, int bg) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const bool edge_row = r == top || r == bottom;
      const bool edge_column = c == left || c == right;
      if (!edge_row && !edge_column) continue;
      // Double-line box characters of code page 437. The corner tests come after this choice
      // because a corner also counts as an edge row.
      std::uint8_t ch = edge_row ? 0xCD : 0xBA;
      if (r == top && c == left) ch = 0xC9;
      if (r == top && c == right) ch = 0xBB;
      if (r == bottom && c == left) ch = 0xC8;
      if (r == bottom && c == right) ch = 0xBC;
      s.curset(r, c, 0);
      s.putcha(0, ch, fg, bg, 0);
    }
  }
}

// Redraws everything from `typed` and `marker`, so it can follow any graph screen.
void text_screen(Primitives& s, const std::string& typed, int marker) {
  s.hgcoff();
  s.setvid(0, 1, 80, 0);
  s.scrclr();
  frame(s, 1, 1, 25, 80, 15, 1);
  put(s, 3, 33, "SCREEN DEMO", 15, 0);
  put(s, 5, 10, "Enter a line and finish with<CR>", 0, 7);
  put(s, 7, 10, "Typed: ", 7, 0);
  put(s, 7, 20, typed, 15, 0);
  // `marker` must stay within 0 to 4: it puts the arrow on rows 9 to 13, beside the five choices.
  put(s, 9 + marker, 14, "->", 14, 0);
  for (int i = 0; i < 5; ++i) put(s, 9 + i, 17, "Choice " + std::to_string(i + 1), 7, 0);
  put(s, 24, 6, "g EGA  c CGA  h HERC  t text  arrows move  <ESC> ends", 15, 0);
  // Leaves the cursor just after the typed text, or at column 20 while that is still empty, ready
  // for the line input in `demo`.
  s.curset(7, 20 + static_cast<int>(typed.size()), 0);
}

// Any `kind` other than 'g' and 'c' takes the Hercules branch.
void graph_screen(Primitives& s, char kind) {
  int width = 640, height = 350, colour = 2;
  s.hgcoff();
  if (kind == 'g') {
    s.setvid(7, 1, 80, 0);
  } else if (kind == 'c') {
    s.setvid(5, 1, 80, 0);
    height = 200;
  } else {
    s.setvid(3, 0, 80, 0);
    s.scrclr();
    s.hgcon();
    s.setvid(2, 0, 80, 0);
    s.scrclr();
    width = 720;
    height = 350;
    colour = 1;
  }
  // Integer division: height 350 gives rows 17 and 315, height 200 gives 10 and 180.
  const int top = height / 20, bottom = height - height / 10;
  s.drline(0, 40, top, width, bottom, colour, 1, 0, 0, {});
  for (int i = 0; i < 6; ++i) {
    s.drline(0, 40 + i * 90, bottom, 140 + i * 100, top, colour, 0, 0, 0, {});
    s.ellips(0, 100 + i * 90, (top + bottom) / 2, 3, colour, 0, 600);
  }
  const std::array<std::uint8_t, 1> dash = {0xF0};
  s.drline(0, 40, (top + bottom) / 2, width, (top + bottom) / 3, colour, 0, 0, 1, dash);
  // Writes the label downwards, one letter a row: rows 7 to 20 map to indexes 0 to 13, exactly its
  // 14 characters, so a new label needs new bounds.
  for (int r = 7; r <= 20; ++r) {
    s.curset(r, 1, 0);
    s.puttxt(0, std::string(1, "Pressure(bars)"[r - 7]), 1, colour, 0, 0);
  }
  put(s, 25, 34, "Temperature(C)", colour, 0);
  put(s, 1, 6, "Current Reaction:", colour, 0);
  put(s, 1, 24, "A + B = C + D", colour, 0);
  put(s, 24, 1, " 42% remains", colour, 0);
  put(s, 25, 1, "   123 rxtns", colour, 0);
}

void demo() {
  platform::video::Adapter adapter;
  Primitives screen(adapter);
  // Declared after `adapter`, so it is destroyed before the adapter it was built on.
  std::optional<platform::video::TerminalScreen> terminal;
  if (platform::video::Terminal::available()) terminal.emplace(adapter);
  std::string typed;
  int marker = 0;
  text_screen(screen, typed, marker);
  std::string buffer;
  const int n = screen.kbline(buffer, 40, 15);
  typed = buffer.substr(0, static_cast<std::size_t>(n));
  text_screen(screen, typed, marker);
  for (;;) {
    const auto key = screen.wait_key();
    if (key.character == 27) break;
    if (key.character == 'g' || key.character == 'c' || key.character == 'h') {
      graph_screen(screen, static_cast<char>(key.character));
    } else if (key.character == 't') {
      text_screen(screen, typed, marker);
    } else if (key.character == 0 && (key.scan == 72 || key.scan == 80)) {
      // Adding 4 modulo 5 steps up without going negative: 0 wraps to 4, and down from 4 gives 0.
      marker = (marker + (key.scan == 80 ? 1 : 4)) % 5;
      text_screen(screen, typed, marker);
    } else if (key.character == 'b') {
      screen.beep();
    }
  }
  screen.hgcoff();
}

}  // namespace

int main() {
  return platform::run_program(demo);
}
