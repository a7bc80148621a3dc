/*
 * Checks the drawing and input helpers for text screens by reading back characters, colours and
 * cursor from a fake display. Rows and columns count from 1, and keys are queued before the helper
 * that reads them is called. One test runs the element list through the real primitives and the
 * adapter in memory instead, since the limit and the click belong to that path.
 */
#include "frontend/text_screen.hpp"

#include <gtest/gtest.h>

#include "frontend/fake_display.hpp"
#include "frontend/primitives_display.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;

TEST(TextScreen, BoxDrawsItsFrameOnlyAndSplitsTheAttribute) {
  FakeDisplay d;
  d.put_text("", 7, 0, false);
  // The "x" lies inside the later box, rows 2 to 4 and columns 2 to 6, and has to be there before
  // the frame is drawn.
  d.set_cursor(3, 4);
  d.put_text("x", 7, 0, false);
  draw_box(d, 2, 2, 4, 6, 31, FrameStyle::double_line);
  EXPECT_EQ(d.text(2, 2, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(d.text(3, 2, 5), "\xBA\x20x\x20\xBA");  // the inside is kept
  EXPECT_EQ(d.text(4, 2, 5), "\xC8\xCD\xCD\xCD\xBC");
  // Attribute 31 is split into foreground 31 % 16 = 15 and background 31 / 16 = 1.
  EXPECT_EQ(d.cell(2, 2).fg, 15);
  EXPECT_EQ(d.cell(2, 2).bg, 1);

  FakeDisplay one;
  // Top and bottom are the same row here, and what remains visible is the upper edge with its
  // corners.
  draw_box(one, 5, 1, 5, 3, 31, FrameStyle::single);
  EXPECT_EQ(one.text(5, 1, 3), "\xDA\xC4\xBF");
  draw_box(one, 7, 1, 9, 3, 31, FrameStyle::none);
  EXPECT_EQ(one.text(8, 1, 3), "   ");
}

TEST(TextScreen, PutStringPadsAndMovesTheCursorEvenForNothing) {
  FakeDisplay d;
  put_string(d, 3, 5, "ab", 4, 15, 0);
  EXPECT_EQ(d.text(3, 5, 5), "ab   ");
  // The cursor moves by the length asked for, not by that of the text: 5 + 4 = 9.
  EXPECT_EQ(d.cursor(), (std::pair<int, int>{3, 9}));
  put_string(d, 10, 20, "zz", 0, 15, 0);
  EXPECT_EQ(d.cursor(), (std::pair<int, int>{10, 20}));
  EXPECT_EQ(d.text(10, 20, 2), "  ");
}

TEST(TextScreen, EditLineEndsOnReturnOnAFullFieldAndStepsBack) {
  struct Case {
    int width;
    std::vector<frontend::Key> keys;
    std::string field;  // first columns of the result
    // Shows where reading stopped: a key left over means the field ended before it was read.
    std::size_t keys_left;
    EscapeInField escape = EscapeInField::ignored;
    bool escaped = false;
  };
  // Carriage return, backspace, Escape and Tab arrive as ordinary keys with their character codes;
  // the arrows are extended keys with scan codes.
  const Key cr{Key::Kind::ordinary, 13};
  const Key bs{Key::Kind::ordinary, 8};
  const Key esc{Key::Kind::ordinary, 27};
  const Key tab{Key::Kind::ordinary, 9};
  const Key left{Key::Kind::extended, scancode::left};
  const Key up{Key::Kind::extended, scancode::up};
  auto ch = [](char c) { return Key{Key::Kind::ordinary, c}; };
  const std::vector<Case> cases = {
      {1, {ch('z')}, "9 ", 1},  // width 1: no key read
      {6, {ch('2'), ch('3'), ch('4'), ch('5'), ch('6'), ch('z')}, "923456", 1},  // full at 6
      {40, {bs, bs, ch('a'), cr}, "a  ", 0},             // never before position 1
      {40, {ch('1'), left, up, ch('2'), cr}, "92 ", 0},  // left steps back, up ignored
      // No control character is stored; in a name Escape ends the field with what was typed.
      {40, {ch('.'), esc, tab, ch('5'), cr}, "9.5 ", 0},
      {40, {ch('.'), ch('S'), esc, ch('x')}, "9.S ", 1, EscapeInField::ends_field, true},
  };
  for (const Case& c : cases) {
    FakeDisplay d;
    for (const Key& k : c.keys) {
      if (k.ordinary()) {
        d.press(k.code);
      } else {
        d.press_scan(k.code);
      }
    }
    // The character '9' was typed before the editor opened and already fills position 1. A field
    // of width 1 is thus full at once, and one of width 6 takes five more keys.
    const EditedField field = edit_line(d, 5, 10, c.width, '9', c.escape);
    // The text is padded to 80 characters whatever the width of the field on the screen.
    EXPECT_EQ(field.text.size(), 80U);
    EXPECT_EQ(field.text.substr(0, c.field.size()), c.field) << c.width;
    EXPECT_EQ(d.keys_left(), c.keys_left) << c.width;
    EXPECT_EQ(field.escaped, c.escaped) << c.width;
    // The expected text may be longer than the field, as "9 " is for width 1, so the comparison on
    // the screen stops at the field's own columns.
    const auto shown = std::min(c.field.size(), static_cast<std::size_t>(c.width));
    EXPECT_EQ(d.text(5, 10, static_cast<int>(shown)), c.field.substr(0, shown));
  }
}

TEST(TextScreen, TypedLinesAreReadByTheLinePrimitive) {
  // The element list on the primitives themselves: up to 118 characters, control characters
  // kept as typed, a click for a key beyond the limit.
  platform::video::Adapter adapter;
  screen::Primitives primitives(adapter);
  PrimitivesDisplay display(primitives);
  // Two letters, the Escape character and 115 times "o" make exactly 118, so "x" and "y" are the
  // two keys too many.
  adapter.type_text("si\x1b" + std::string(115, 'o') + "xy\r");
  const std::string typed = get_elements(display, 7);
  EXPECT_EQ(typed.size(), 118U);
  EXPECT_EQ(typed.substr(0, 4), "si\x1bo");
  EXPECT_EQ(adapter.sounds(), 2U);  // "x" and "y"
  EXPECT_EQ(adapter.bios().cell(0, 6, 19).character, 's');
}

TEST(TextScreen, ElementListIsCutToTheCountUpperCasedAndShown) {
  FakeDisplay d;
  const std::string list = show_elements(d, "sio2 al", 2);
  // The count cuts the list before it is shown: the first 2 characters are kept, and 118 blanks
  // fill the result to 120.
  EXPECT_EQ(list, "SI" + std::string(118, ' '));
  EXPECT_EQ(d.text(7, 20, 4), "SI  ");

  d.type("si al o\r");
  // Typed elements come back as entered, without the change to upper case that `show_elements`
  // makes.
  EXPECT_EQ(get_elements(d, 7), "si al o");
  EXPECT_EQ(d.text(5, 14, 54), "Enter Elements Separated by Spaces and finish with<CR>");
}

TEST(TextScreen, MessageLineIsClearedOnlyWhenShown) {
  FakeDisplay d;
  put_string(d, 8, 20, "message", 15, 0);
  // The flag is passed by reference and decides whether the row is touched; after clearing, the
  // helper resets it, so a second call would do nothing.
  bool shown = false;
  clear_message(d, shown, 8);
  EXPECT_EQ(d.text(8, 20, 7), "message");
  shown = true;
  clear_message(d, shown, 8);
  EXPECT_FALSE(shown);
  EXPECT_EQ(d.text(8, 20, 7), "       ");
}

}  // namespace
}  // namespace frontend
