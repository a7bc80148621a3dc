// The adapter in memory, its font and character set, the key parser and the presenter.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/video/adapter.hpp"
#include "platform/video/cp437.hpp"
#include "platform/video/font.hpp"
#include "platform/video/keys.hpp"
#include "platform/video/presenter.hpp"

namespace platform::video {
namespace {

using std::chrono::milliseconds;

Registers call(int function, int al = 0) {
  Registers r;
  r.set_ah(static_cast<std::uint8_t>(function));
  r.set_al(static_cast<std::uint8_t>(al));
  return r;
}

void set_cursor(Adapter& a, int page, int row, int column) {
  Registers r = call(0x02);
  r.set_bh(static_cast<std::uint8_t>(page));
  r.set_dh(static_cast<std::uint8_t>(row));
  r.set_dl(static_cast<std::uint8_t>(column));
  a.video(r);
}

void write_chars(Adapter& a, int page, char c, int attribute, int count) {
  Registers r = call(0x09, static_cast<unsigned char>(c));
  r.set_bh(static_cast<std::uint8_t>(page));
  r.set_bl(static_cast<std::uint8_t>(attribute));
  r.cx = static_cast<std::uint16_t>(count);
  a.video(r);
}

std::string row_text(const Adapter& a, int row) {
  std::string s;
  for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(a.bios().cell(0, row, c).character));
  return s;
}

TEST(VideoAdapter, WritesStayInsideThePage) {
  Adapter a;
  set_cursor(a, 0, 24, 78);
  write_chars(a, 0, 'X', 0x1F, 500);  // a run far beyond the last cell
  EXPECT_EQ(row_text(a, 24).substr(76), "  XX");
  EXPECT_EQ(a.bios().cell(1, 0, 0).character, ' ');  // the next page is untouched
  // A cursor or a page the adapter does not have reaches nothing.
  set_cursor(a, 0, 200, 200);
  write_chars(a, 0, 'Y', 7, 3);
  set_cursor(a, 9, 0, 0);
  write_chars(a, 9, 'Z', 7, 3);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(row_text(a, r).find_first_of("YZ"), std::string::npos);
  }
  // Pixels outside a graphics page, and a scroll window beyond the screen, likewise.
  Registers mode = call(0x00, 0x10);
  a.video(mode);
  for (const auto& [x, y] : {std::pair{-1, 0}, {640, 10}, {10, 350}, {30000, 30000}}) {
    Registers p = call(0x0C, 15);
    p.cx = static_cast<std::uint16_t>(x);
    p.dx = static_cast<std::uint16_t>(y);
    a.video(p);
  }
  Registers scroll = call(0x06, 3);
  scroll.dx = 0xFFFF;
  a.video(scroll);
  EXPECT_EQ(a.bios().pixel(0, 639, 349), 0);
}

TEST(VideoAdapter, KeysComeInOrderAndTheirEndIsAnError) {
  Adapter a;
  a.type_text("ab");
  a.type({0, 72});
  ASSERT_TRUE(a.key_available());
  EXPECT_EQ(a.read_key(), (KeyStroke{'a', 30}));
  EXPECT_EQ(a.read_key(), (KeyStroke{'b', 48}));
  EXPECT_EQ(a.read_key(), (KeyStroke{0, 72}));
  EXPECT_FALSE(a.key_available());
  EXPECT_THROW(a.read_key(), RunTimeError);
}

TEST(VideoFont, EveryShapedCodeHasItsOwnGlyph) {
  // Distinct glyphs are what lets the presenter and the Hercules read-back tell characters
  // apart; an empty one would read as a blank.
  std::set<std::array<std::uint8_t, 14>> seen14;
  std::set<std::array<std::uint8_t, 8>> seen8;
  std::vector<int> codes;
  for (int c = 0x21; c <= 0x7E; ++c) codes.push_back(c);
  for (int c = 0xB0; c <= 0xDF; ++c) codes.push_back(c);
  for (const int c : {0x10, 0x11, 0x18, 0x19, 0x1A, 0x1B, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87,
                      0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
                      0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xE6, 0xF1, 0xF8, 0xF9, 0xFA, 0xFE}) {
    codes.push_back(c);
  }
  for (const int c : codes) {
    std::array<std::uint8_t, 14> rows{};
    bool any = false;
    for (int y = 0; y < 14; ++y) {
      rows[static_cast<std::size_t>(y)] = font_8x14()[static_cast<std::size_t>(c)].row(y);
      any = any || rows[static_cast<std::size_t>(y)] != 0;
    }
    EXPECT_TRUE(any) << std::hex << c;
    EXPECT_TRUE(seen14.insert(rows).second) << std::hex << c;
    EXPECT_TRUE(seen8.insert(font_8x8()[static_cast<std::size_t>(c)]).second) << std::hex << c;
  }
  EXPECT_EQ(font_8x14()[0].bytes[0], 0x0A);
  EXPECT_EQ(font_8x14()[0].bytes[1], 0x0E);
  // The horizontal line spans the cell, so that neighbours join.
  bool full_row = false;
  for (int y = 0; y < 14; ++y) full_row = full_row || font_8x14()[0xC4].row(y) == 0xFF;
  EXPECT_TRUE(full_row);
}

TEST(VideoCodePage, BoxCharactersAndLettersRoundTrip) {
  for (const auto& [code, unicode] : {std::pair<int, char32_t>{0xC9, U'╔'},
                                      {0xCD, U'═'},
                                      {0xB3, U'│'},
                                      {0x82, U'é'},
                                      {0xF8, U'°'},
                                      {'A', U'A'}}) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), unicode);
    EXPECT_EQ(unicode_to_cp437(unicode), code);
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  std::string s;
  append_utf8(s, U'╔');
  EXPECT_EQ(s, "\xE2\x95\x94");
}

// ---------------------------------------------------------------- key parser

struct Typed {
  std::string bytes;
  int at_ms;
};
struct KeyCase {
  const char* name;
  std::vector<Typed> input;
  int settle_ms;  // when advance() is last called
  std::vector<KeyStroke> keys;
};

TEST(VideoKeyParser, TellsKeysFromSequencesByTime) {
  constexpr KeyStroke esc{27, 1};
  const std::vector<KeyCase> cases = {
      {"lone escape after its wait", {{"\x1b", 0}}, 30, {esc}},
      {"lone escape still waiting", {{"\x1b", 0}}, 10, {}},
      {"arrow in one read", {{"\x1b[A", 0}}, 0, {{0, 72}}},
      {"arrow split across reads", {{"\x1b", 0}, {"[", 5}, {"B", 12}}, 12, {{0, 80}}},
      {"escape then a letter typed later", {{"\x1b", 0}, {"x", 60}}, 60, {esc, {'x', 45}}},
      {"escape then a letter at once", {{"\x1bx", 0}}, 0, {esc, {'x', 45}}},
      {"two escapes", {{"\x1b\x1b", 0}}, 40, {esc, esc}},
      {"page keys and arrows with modifiers",
       {{"\x1b[5~\x1b[6~\x1b[1;5C\x1bOD", 0}},
       0,
       {{0, 73}, {0, 81}, {0, 77}, {0, 75}}},
      {"both backspace codes", {{"\x7f\x08", 0}}, 0, {{8, 14}, {8, 14}}},
      {"control keys reach the program",
       {{"\x10\x11\x13\x14\x07\x12\r", 0}},
       0,
       {{16, 25}, {17, 16}, {19, 31}, {20, 20}, {7, 34}, {18, 19}, {13, 28}}},
      {"terminal's answer is not a key",
       {{"a\x1b[?62;4;6c", 0}, {"b", 1}},
       1,
       {{'a', 30}, {'b', 48}}},
      {"code page characters typed in UTF-8",
       {{"\xc3\xa9\xe2\x95\x90", 0}},
       0,
       {{0x82, 0}, {0xCD, 0}}},
      {"unfinished sequence becomes keys", {{"\x1b[", 0}}, 30, {esc, {'[', 26}}},
      {"terminal's answer in pieces",
       {{"\x1b[?6", 0}, {"2;4c", 300}, {"z", 301}},
       301,
       {{'z', 44}}},
  };
  for (const auto& c : cases) {
    KeyParser parser;
    for (const auto& t : c.input) parser.feed(t.bytes, milliseconds{t.at_ms});
    parser.advance(milliseconds{c.settle_ms});
    std::vector<KeyStroke> got;
    while (const auto k = parser.next()) got.push_back(*k);
    EXPECT_EQ(got, c.keys) << c.name;
  }
}

TEST(VideoKeyParser, ReportsSixelAndItsDeadline) {
  KeyParser parser;
  EXPECT_FALSE(parser.sixel_reported().has_value());
  parser.feed("\x1b[?1;2c", milliseconds{0});
  EXPECT_EQ(parser.sixel_reported(), false);
  parser.feed("\x1b[?63;1;4c", milliseconds{1});
  EXPECT_EQ(parser.sixel_reported(), true);
  EXPECT_FALSE(parser.deadline().has_value());
  parser.feed("\x1b", milliseconds{100});
  EXPECT_EQ(parser.deadline(), milliseconds{100} + KeyParser::kEscapeWait);
}

// ---------------------------------------------------------------- presenter

TEST(VideoPresenter, SendsOnlyWhatChanged) {
  Adapter a;
  Registers hide = call(0x01);
  hide.set_ch(0x20);
  a.video(hide);
  Presenter p;
  const std::string first = p.render(a, {25, 80});
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0U);
  EXPECT_EQ(p.render(a, {25, 80}), "");  // nothing changed
  set_cursor(a, 0, 2, 4);
  write_chars(a, 0, '\xC9', 0x1F, 2);  // bright white on blue
  EXPECT_TRUE(p.changed(a));
  EXPECT_EQ(p.render(a, {25, 80}), "\x1b[3;5H\x1b[0;97;44m\xE2\x95\x94\xE2\x95\x94");
  a.sound();
  EXPECT_EQ(p.render(a, {25, 80}), "\a");
}

TEST(VideoPresenter, ShowsTheCursorWhereTheAdapterHasIt) {
  Adapter a;
  Presenter p;
  p.render(a, {25, 80});
  set_cursor(a, 0, 6, 19);
  EXPECT_EQ(p.render(a, {25, 80}), "\x1b[7;20H");
}

TEST(VideoPresenter, FitsTwentyFiveRowsIntoTwentyFour) {
  Adapter a;
  // A framed screen: row 1 and row 25 are frame lines, a prompt stands on row 24.
  for (int r = 0; r < 25; ++r) {
    set_cursor(a, 0, r, 0);
    write_chars(a, 0, r == 0 || r == 24 ? '\xCD' : '\xBA', 0x1F, 1);
  }
  set_cursor(a, 0, 23, 28);
  for (const char c : std::string("Type <ESC> to continue")) {
    write_chars(a, 0, c, 0x70, 1);
    Registers where = call(0x03);
    a.video(where);
    set_cursor(a, 0, where.dh(), where.dl() + 1);
  }
  Presenter p;
  const ScreenImage image = p.compose(a);
  EXPECT_EQ(image.at(23, 28).character, U'T');
  p.render(a, {24, 80});
  // The bottom frame line is left out; the prompt's row stays the terminal's last row.
  set_cursor(a, 0, 23, 60);
  write_chars(a, 0, 'Q', 7, 1);
  EXPECT_EQ(p.render(a, {24, 80}), "\x1b[24;61H\x1b[0;37;40mQ\x1b[24;61H");  // the cursor goes back
  // Text on the last row: the top frame line goes instead.
  set_cursor(a, 0, 24, 33);
  write_chars(a, 0, 'X', 7, 1);
  Presenter q;
  q.render(a, {24, 80});
  set_cursor(a, 0, 24, 50);
  write_chars(a, 0, 'Y', 7, 1);
  set_cursor(a, 0, 1, 50);
  write_chars(a, 0, 'Z', 7, 1);
  EXPECT_EQ(q.render(a, {24, 80}), "\x1b[1;51H\x1b[0;37;40mZ\x1b[24;51HY\x1b[1;51H");
}

TEST(VideoPresenter, GraphicsShowTextAsCharactersAndLinesAsBraille) {
  Adapter a;
  Registers mode = call(0x00, 0x10);  // 640 x 350, 16 colours
  a.video(mode);
  set_cursor(a, 0, 0, 5);
  write_chars(a, 0, 'P', 2, 1);
  for (int x = 0; x < 640; ++x) {
    Registers px = call(0x0C, 14);
    px.cx = static_cast<std::uint16_t>(x);
    px.dx = 100;  // text row 7 (14-pixel cells), pixel row 2 of the cell
    a.video(px);
  }
  Presenter p;
  const ScreenImage image = p.compose(a);
  EXPECT_EQ(image.at(0, 5).character, U'P');
  EXPECT_EQ(image.at(0, 5).foreground, 2);
  EXPECT_EQ(image.at(7, 10).character, U'\u2809');  // top dots of both columns
  EXPECT_EQ(image.at(7, 10).foreground, 14);
  EXPECT_EQ(image.at(3, 3).character, U' ');
  // Sixel, where the terminal has it: the page as one image.
  p.use_sixel(true);
  const std::string out = p.render(a, {25, 80});
  EXPECT_NE(out.find("\x1bP0;1;0q\"1;1;640;350"), std::string::npos);
  // The rest of the window is cleared to black, not to the terminal's default background.
  EXPECT_EQ(out.find("\x1b[0;40m\x1b[2J"), 0U);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  // A window too narrow for the page in pixels gets the dots instead of a cut-off image;
  // one that is large enough keeps the image.
  Presenter narrow;
  narrow.use_sixel(true);
  const std::string dots = narrow.render(a, {25, 80, 560, 425});
  EXPECT_EQ(dots.find("\x1bP"), std::string::npos);
  EXPECT_NE(dots.find("\u2809"), std::string::npos);
  Presenter wide;
  wide.use_sixel(true);
  EXPECT_NE(wide.render(a, {25, 80, 720, 425}).find("\x1bP0;1;0q"), std::string::npos);
}

// What the presenter sends for a page of scattered pixels and characters, as one number.
std::uint64_t rendering_of_scattered_page(int mode, bool hercules, bool sixel) {
  Adapter a;
  Registers set = call(0x00, mode);
  a.video(set);
  // The numbers are drawn in a fixed order, the last argument of a call first, as the outputs
  // were pinned: the order in which a call's arguments are evaluated is the compiler's choice.
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245U + 12345U;
    return static_cast<int>((state >> 8) & 0xFFFF);
  };
  if (hercules) {
    a.hercules().out(0x3B8, 0x0A);
    for (int i = 0; i < 3000; ++i) {
      const auto value = static_cast<std::uint8_t>(next());
      const auto offset = static_cast<std::size_t>(next() % 0x8000);
      a.hercules().write(0xB000, offset, value);
    }
  } else {
    for (int i = 0; i < 6000; ++i) {
      Registers px = call(0x0C, next() % 16);
      px.cx = static_cast<std::uint16_t>(next() % 700);
      px.dx = static_cast<std::uint16_t>(next() % 360);
      a.video(px);
    }
    for (int i = 0; i < 40; ++i) {
      const int column = next() % 80;
      const int row = next() % 25;
      set_cursor(a, 0, row, column);
      const int count = 1 + next() % 3;
      const int attribute = 1 + next() % 15;
      write_chars(a, 0, static_cast<char>('A' + next() % 26), attribute, count);
    }
  }
  Presenter p;
  p.use_sixel(sixel);
  const std::string out = p.render(a, {25, 80});
  std::uint64_t hash = 1469598103934665603ULL;
  for (const char c : out) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ULL;
  return hash;
}

TEST(VideoPresenter, RendersEveryKindOfPageAsItAlwaysHas) {
  struct Case {
    int mode;
    bool hercules;
    std::uint64_t dots, sixel;  // the output as it was when read one pixel at a time
  };
  const std::vector<Case> cases = {
      {0x10, false, 0xe04cadb108eee943ULL, 0x3504fc307b84196aULL},
      {0x0F, false, 0xaa11ba31b2fc932bULL, 0xdb751a435dda6eaULL},
      {0x06, false, 0xa4a5abd7a2179fedULL, 0x1379d451f96a6928ULL},
      {0x04, false, 0x1acfd4235158b3cfULL, 0x4f3fbc68d33f3142ULL},
      {0x07, true, 0xc7575fe95c3ef400ULL, 0xffa9fc9d16f7c0d7ULL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rendering_of_scattered_page(c.mode, c.hercules, false), c.dots) << c.mode;
    EXPECT_EQ(rendering_of_scattered_page(c.mode, c.hercules, true), c.sixel) << c.mode;
  }
}

TEST(VideoPresenter, AFrameAfterChangesIsTheFrameOfThePageAsItNowIs) {
  Adapter a;
  Registers mode = call(0x00, 0x10);
  a.video(mode);
  auto plot = [&a](int x, int y, int colour) {
    Registers px = call(0x0C, colour);
    px.cx = static_cast<std::uint16_t>(x);
    px.dx = static_cast<std::uint16_t>(y);
    a.video(px);
  };
  for (int x = 0; x < 640; ++x) plot(x, x / 2, 14);
  set_cursor(a, 0, 3, 10);
  write_chars(a, 0, 'K', 2, 3);
  Presenter p;
  static_cast<void>(p.compose(a));
  plot(81, 40, 9);    // a pixel more in a lit cell
  plot(300, 150, 0);  // one less on the line
  plot(5, 300, 4);    // a blank cell lit
  set_cursor(a, 0, 3, 11);
  write_chars(a, 0, 'Y', 2, 1);
  EXPECT_EQ(p.compose(a).cells, Presenter().compose(a).cells);
  Registers other = call(0x00, 0x0E);  // another mode: nothing of before is taken over
  a.video(other);
  plot(20, 20, 3);
  EXPECT_EQ(p.compose(a).cells, Presenter().compose(a).cells);
}

}  // namespace
}  // namespace platform::video
