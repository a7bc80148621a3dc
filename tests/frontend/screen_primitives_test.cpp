// The screen, keyboard, speaker and graphics primitives, and the Hercules emulation, on the
// adapter in memory.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "frontend/screen/primitives.hpp"
#include "platform/errors.hpp"
#include "platform/video/font.hpp"
#include "platform/video/presenter.hpp"

namespace frontend::screen {
namespace {

using platform::video::Adapter;
using platform::video::HerculesCard;

// Rows and columns count from 0 here, as the adapter's cells do, while the primitives count both
// from 1: what `curset(25, 79, 0)` addresses is read back as row 24, index 78.
std::string row_text(const Adapter& a, int row, int page = 0) {
  std::string s;
  for (int c = 0; c < 80; ++c)
    s.push_back(static_cast<char>(a.bios().cell(page, row, c).character));
  return s;
}

// The adapter must stay declared before the primitives: members are built in order, and `screen`
// is constructed from it. Googletest builds a new fixture for each test, so no mode, cursor or
// waiting key carries over.
struct Fixture : ::testing::Test {
  Adapter adapter;
  Primitives screen{adapter};
};

using ScreenText = Fixture;

TEST_F(ScreenText, CursorPlacesAreCheckedPageFirst) {
  struct Case {
    int row, column, page;
    CursetStatus status;
  };
  // The last case is wrong in row, column and page at once and must answer for the page, which
  // pins the order of the checks. The three before it step just outside the ranges, 1 to 25 for
  // rows and 1 to 80 for columns.
  for (const Case c :
       {Case{25, 80, 0, CursetStatus::done}, Case{26, 1, 0, CursetStatus::outside_screen},
        Case{1, 81, 0, CursetStatus::outside_screen}, Case{0, 5, 0, CursetStatus::outside_screen},
        Case{26, 81, 8, CursetStatus::page_above_last}}) {
    EXPECT_EQ(screen.curset(c.row, c.column, c.page), c.status) << c.row << "," << c.column;
  }
  screen.curset(7, 20, 0);
  const CursorPlace at = screen.curget(0);
  EXPECT_EQ(at.row, 7);
  EXPECT_EQ(at.column, 20);
  EXPECT_EQ(screen.curget(8).status, CurgetStatus::bad_page);
  EXPECT_EQ(screen.curget(-1).status, CurgetStatus::bad_page);
  EXPECT_EQ(screen.curset(1, 1, -1), CursetStatus::done);  // not refused, and reaches nothing
}

TEST_F(ScreenText, TextWrapsToTheTopWithoutScrolling) {
  // Two cells are left on the last row, so "AB" fills columns 79 and 80 and "CD" goes on at the
  // start of row 1. The cursor ends behind the last character, at row 1, column 3.
  screen.curset(25, 79, 0);
  EXPECT_EQ(screen.puttxt(0, "ABCD", 4, 15, 1, 0), PutStatus::done);
  EXPECT_EQ(row_text(adapter, 24).substr(78), "AB");
  EXPECT_EQ(row_text(adapter, 0).substr(0, 3), "CD ");
  // The attribute is foreground + 16 * background, here 15 + 16 * 1 = 31.
  EXPECT_EQ(adapter.bios().cell(0, 0, 0).attribute, 15 + 16);
  const CursorPlace at = screen.curget(0);
  EXPECT_EQ(at.row, 1);
  EXPECT_EQ(at.column, 3);
  // Length 0 writes nothing; bad colours and pages are refused before anything is written.
  EXPECT_EQ(screen.puttxt(0, "Z", 0, 7, 0, 0), PutStatus::done);
  EXPECT_EQ(screen.puttxt(0, "Z", 1, 16, 0, 0), PutStatus::bad_foreground);
  EXPECT_EQ(screen.puttxt(0, "Z", 1, 7, 8, 0), PutStatus::bad_background);
  EXPECT_EQ(screen.puttxt(8, "Z", 1, 7, 0, 0), PutStatus::bad_page);
  EXPECT_EQ(row_text(adapter, 0).substr(0, 3), "CD ");
  // The refused calls left the cursor at row 1, column 3, so this character lands at index 2. The
  // last argument adds the blink bit: 4 + 16 * 7 + 128 = 244.
  EXPECT_EQ(screen.putcha(0, 'Q', 4, 7, 1), PutStatus::done);
  EXPECT_EQ(adapter.bios().cell(0, 0, 2).attribute, 4 + 16 * 7 + 128);
  screen.scrclr();
  EXPECT_EQ(row_text(adapter, 24), std::string(80, ' '));
  EXPECT_EQ(screen.curget(0).row, 1);
}

TEST_F(ScreenText, LineInputEchoesEditsAndClicksWhenFull) {
  screen.curset(7, 20, 0);
  // The first backspace meets an empty line and does nothing. Then "ab" loses its "b", "c" and "d"
  // fill the limit of 3, and "e" is turned away with a click; the line still waits for carriage
  // return.
  adapter.type_text("\bab\bcde\r");
  std::string buffer;
  EXPECT_EQ(screen.kbline(buffer, 3, 15), 3);
  EXPECT_EQ(buffer, "acd");
  EXPECT_EQ(adapter.sounds(), 1U);  // the "e" did not fit
  // The blank behind "acd" shows that the rejected "e" was not echoed either.
  EXPECT_EQ(row_text(adapter, 6).substr(19, 4), "acd ");
  EXPECT_EQ(adapter.bios().cell(0, 6, 19).attribute, 15);
  // Extended keys are ignored; escape and tab are stored like letters.
  adapter.type({0, 72});
  adapter.type_text("\x1b\t\r");
  // The result is the count of characters typed, while the buffer is padded with blanks to the
  // limit: 2 typed and 3 blanks for a limit of 5. The old content "acd" is replaced.
  EXPECT_EQ(screen.kbline(buffer, 5, 7), 2);
  EXPECT_EQ(buffer, "\x1b\t   ");
  // Input that ends before carriage return is a run-time error, not a hang.
  adapter.type_text("x");
  EXPECT_THROW(screen.kbline(buffer, 5, 7), platform::RunTimeError);
}

TEST_F(ScreenText, LineInputScrollsBelowTheLastRow) {
  screen.curset(25, 80, 0);
  // Typed text differs here from `puttxt`, which wraps to row 1. "a" fills the last cell, the
  // screen moves up one row and takes it to index 23, and "b" starts the emptied last row.
  adapter.type_text("ab\r");
  std::string buffer;
  EXPECT_EQ(screen.kbline(buffer, 10, 7), 2);
  EXPECT_EQ(row_text(adapter, 23).back(), 'a');
  EXPECT_EQ(row_text(adapter, 24)[0], 'b');
}

TEST_F(ScreenText, InkeyReportsOrdinaryAndExtendedKeys) {
  // With no key waiting the call returns at once and does not wait for one.
  EXPECT_EQ(screen.inkey().status, InkeyStatus::no_key);
  for (const std::uint8_t scan : {72, 80, 75, 77, 73, 81}) adapter.type({0, scan});
  adapter.type_text("q");
  // An extended key has character 0 and is told apart by its scan code, so a caller has to look at
  // the status before using the character. Keys come out in the order they were typed.
  for (const int scan : {72, 80, 75, 77, 73, 81}) {
    const KeyPress k = screen.inkey();
    EXPECT_EQ(k.character, 0);
    EXPECT_EQ(k.scan, scan);
    EXPECT_EQ(k.status, InkeyStatus::extended);
  }
  const KeyPress q = screen.inkey();
  EXPECT_EQ(q.character, 'q');
  EXPECT_EQ(q.status, InkeyStatus::ordinary);
  EXPECT_EQ(Primitives::bitand_(0x9F, 15), 15);
  EXPECT_EQ(Primitives::bitshr(0x9F, 7), 1);
  // The shift works on 16 bits without sign: -1 counts as 0xFFFF, and 0xFFFF >> 12 is 15. A signed
  // shift would give -1.
  EXPECT_EQ(Primitives::bitshr(-1, 12), 15);
}

TEST_F(ScreenText, DisplayClassesChooseModesPagesAndEquipmentBits) {
  screen.curset(3, 3, 0);
  screen.puttxt(0, "keep", 4, 7, 0, 0);
  EXPECT_EQ(screen.setvid(0, 1, 80, 0), SetvidStatus::done);  // the current mode: no reset
  EXPECT_EQ(row_text(adapter, 2).substr(2, 4), "keep");
  EXPECT_EQ(screen.setvid(0, 2, 80, 0), SetvidStatus::bad_colour_flag);
  EXPECT_EQ(screen.setvid(0, 1, 60, 0), SetvidStatus::bad_width);
  EXPECT_EQ(screen.setvid(8, 0, 80, 0), SetvidStatus::bad_class);
  // Class 3 would change the mode if the page were valid, so the mode still being 3 afterwards
  // proves that the page is checked before anything is set.
  EXPECT_EQ(screen.setvid(3, 0, 80, 8), SetvidStatus::bad_page);
  EXPECT_EQ(adapter.bios().mode(), 3);  // refused before the mode was set
  EXPECT_EQ(screen.setvid(7, 1, 80, 0), SetvidStatus::done);
  EXPECT_EQ(adapter.bios().mode(), 0x10);
  // Bits 4 and 5 of the equipment byte name the start-up display: 0x10 for 40-column colour, 0x20
  // for 80-column colour, 0x30 for monochrome. With this adapter they follow the mode chosen.
  EXPECT_EQ(adapter.equipment() & 0x30, 0x20);
  EXPECT_EQ(screen.setvid(3, 0, 80, 0), SetvidStatus::done);
  EXPECT_EQ(adapter.bios().mode(), 7);
  EXPECT_EQ(adapter.equipment() & 0x30, 0x30);
  EXPECT_EQ(screen.setvid(0, 0, 40, 2), SetvidStatus::done);
  EXPECT_EQ(adapter.bios().mode(), 0);
  EXPECT_EQ(adapter.bios().active_page(), 2);
  EXPECT_EQ(adapter.equipment() & 0x30, 0x10);

  // The adapter built with `false` lacks the EGA classes: class 4 is refused, though class 2 still
  // sets mode 6.
  Adapter cga(false);
  Primitives plain(cga);
  EXPECT_EQ(plain.setvid(4, 1, 80, 0), SetvidStatus::bad_class);
  EXPECT_EQ(plain.setvid(2, 1, 80, 0), SetvidStatus::done);
  EXPECT_EQ(cga.bios().mode(), 6);
  EXPECT_EQ(cga.equipment(), 0x20);  // no EGA: the equipment byte is left alone
}

// ---------------------------------------------------------------- graphics

using ScreenGraphics = Fixture;

// Counts pixels of any colour but 0, on page 0 alone and within the size of the current mode.
// Drawing on another page does not change the result.
int lit_count(const Adapter& a) {
  int n = 0;
  for (int y = 0; y < a.bios().geometry().height; ++y) {
    for (int x = 0; x < a.bios().geometry().width; ++x) n += a.bios().pixel(0, x, y) != 0;
  }
  return n;
}

TEST_F(ScreenGraphics, ArgumentsAreCheckedInTheirOrder) {
  const std::uint8_t none = 0;
  // In a text mode the mode itself is the first thing refused, before position or colour matter.
  // The empty pattern is passed with a valid pointer and length 0.
  EXPECT_EQ(screen.plotpx(0, 0, 0, 1, 0), PlotpxStatus::text_mode);
  EXPECT_EQ(screen.drline(0, 0, 0, 5, 5, 1, 0, 0, 0, {&none, 0}), DrlineStatus::text_mode);
  EXPECT_EQ(screen.ellips(0, 9, 9, 3, 1, 0, 600), EllipsStatus::text_mode);
  screen.setvid(7, 1, 80, 0);  // 640 x 350, 16 colours, 2 pages
  // `plotpx` takes the row before the column, whereas `pixel` takes x before y. Rows end at 349
  // and columns at 639, so both calls are one step outside.
  EXPECT_EQ(screen.plotpx(0, 350, 0, 1, 0), PlotpxStatus::bad_position);
  EXPECT_EQ(screen.plotpx(0, 0, 640, 1, 0), PlotpxStatus::bad_position);
  EXPECT_EQ(screen.plotpx(-1, 0, 0, 1, 0), PlotpxStatus::bad_page);
  EXPECT_EQ(screen.plotpx(0, 0, 0, 16, 0), PlotpxStatus::bad_colour);
  EXPECT_EQ(screen.drline(2, 0, 0, 5, 5, 1, 0, 0, 0, {}), DrlineStatus::bad_page);
  EXPECT_EQ(screen.drline(0, 0, 0, 5, 5, 16, 0, 0, 0, {}), DrlineStatus::bad_colour);
  EXPECT_EQ(screen.drline(0, 0, 0, 5, 5, 1, 3, 0, 0, {}), DrlineStatus::bad_kind);
  EXPECT_EQ(screen.ellips(0, 9, 9, -2, 1, 0, 600), EllipsStatus::bad_radius);
  // Radius 0 is accepted and draws nothing. The count of 0 that follows also shows that none of
  // the refused calls left a mark on page 0.
  EXPECT_EQ(screen.ellips(0, 9, 9, 0, 1, 0, 600), EllipsStatus::done);
  EXPECT_EQ(lit_count(adapter), 0);
  EXPECT_EQ(screen.plotpx(1, 349, 639, 15, 0), PlotpxStatus::done);
  EXPECT_EQ(adapter.bios().pixel(1, 639, 349), 15);
}

TEST_F(ScreenGraphics, LinesFollowTheirFormulaAndClampToTheScreen) {
  screen.setvid(7, 1, 80, 0);
  // Both ends are brought into the screen, -5 to 0 and 1000 to 639, so the row holds exactly 640
  // pixels.
  EXPECT_EQ(screen.drline(0, -5, 10, 1000, 10, 4, 0, 0, 0, {}), DrlineStatus::done);
  EXPECT_EQ(adapter.bios().pixel(0, 0, 10), 4);
  EXPECT_EQ(adapter.bios().pixel(0, 639, 10), 4);
  EXPECT_EQ(lit_count(adapter), 640);
  screen.scrclr();
  // A steep line: one pixel per row, the column by truncated division.
  screen.drline(0, 0, 0, 3, 7, 1, 0, 0, 0, {});
  std::vector<int> columns;
  for (int y = 0; y <= 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (adapter.bios().pixel(0, x, y) != 0) columns.push_back(x);
    }
  }
  // The column is 3 * y / 7 without its fraction: y = 2 gives 6 / 7 = 0, y = 3 gives 9 / 7 = 1, y
  // = 5 gives 15 / 7 = 2 and y = 7 gives 3.
  EXPECT_EQ(columns, (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 3}));
  screen.scrclr();
  // An outline with both corners equal is one pixel, drawn four times: exclusive-or clears it.
  screen.drline(0, 20, 20, 20, 20, 1, 1, 0, 0, {});
  EXPECT_EQ(lit_count(adapter), 1);
  // The pixel is already lit from the plain outline. Four toggles with colour 1 take it through 0,
  // 1, 0 and 1, so an even number of passes leaves it as it was.
  screen.drline(0, 20, 20, 20, 20, 1, 1, 1, 0, {});
  EXPECT_EQ(lit_count(adapter), 1);
  screen.scrclr();
  // Kind 2 fills the rectangle with both corners included: 4 columns by 3 rows make 12 pixels.
  screen.drline(0, 10, 10, 13, 12, 2, 2, 0, 0, {});
  EXPECT_EQ(lit_count(adapter), 12);
}

TEST_F(ScreenGraphics, PatternsKeepTheirRhythmAcrossCalls) {
  screen.setvid(7, 1, 80, 0);
  const std::array<std::uint8_t, 1> dash = {0xF0};
  // A positive pattern length starts the count at the first bit. Six pixels use up bits 1 1 1 1 0
  // 0 of 0xF0.
  screen.drline(0, 0, 0, 5, 0, 3, 0, 0, 1, dash);
  // The negative length takes up the count at the seventh bit, so two dark pixels come first and
  // then the pattern begins again with four lit ones. Starting over would light x = 6 at once.
  screen.drline(0, 6, 0, 11, 0, 3, 0, 0, -1, dash);  // continues the count
  std::string seen;
  for (int x = 0; x < 12; ++x) seen.push_back(adapter.bios().pixel(0, x, 0) != 0 ? '#' : '.');
  EXPECT_EQ(seen, "####....####");
  // A length beyond the pattern given reads only the pattern.
  screen.drline(0, 0, 1, 15, 1, 3, 0, 0, 40, dash);
  // One byte covers x = 0 to 7, so pixel 8 is lit because the pattern begins again there, in spite
  // of the stated length of 40.
  EXPECT_EQ(adapter.bios().pixel(0, 8, 1), 3);
}

TEST_F(ScreenGraphics, TheSearchCircleHasItsPixels) {
  screen.setvid(7, 1, 80, 0);
  EXPECT_EQ(screen.ellips(0, 100, 100, 3, 5, 0, 600), EllipsStatus::done);
  std::set<std::pair<int, int>> lit;
  // The window is wider than the figure, so a stray pixel near it would also enter the set and
  // fail the comparison. Positions are stored relative to the centre (100, 100).
  for (int y = 90; y < 110; ++y) {
    for (int x = 90; x < 110; ++x) {
      if (adapter.bios().pixel(0, x, y) != 0) lit.insert({x - 100, y - 100});
    }
  }
  const std::set<std::pair<int, int>> expected = {
      {3, 0},  {-3, 0},  {3, 1}, {-3, 1}, {3, -1}, {-3, -1}, {2, 1}, {-2, 1},
      {2, -1}, {-2, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {0, -1}};
  EXPECT_EQ(lit, expected);
  // Redrawn in colour 0 it is gone; off the screen its pixels reach nothing.
  screen.ellips(0, 100, 100, 3, 0, 0, 600);
  EXPECT_EQ(lit_count(adapter), 0);
  // The centre sits in the top right corner, so part of the figure lies outside. This is not an
  // error for `ellips`, unlike for `plotpx`, which refuses such a position.
  EXPECT_EQ(screen.ellips(0, 639, 0, 3, 5, 0, 600), EllipsStatus::done);
  EXPECT_EQ(screen.ellips(0, 100, 100, 20, 5, 0, 2500), EllipsStatus::done);
}

TEST_F(ScreenGraphics, NoArgumentReachesOutsideTheAdapter) {
  // Whatever page, position or colour: the sanitizers watch the memory.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> wild(-40000, 40000);
  // From -3 to 20 the values fall on both sides of the valid pages, colours and kinds, so that
  // some calls are refused and others go on to draw.
  std::uniform_int_distribution<int> small(-3, 20);
  const std::array<std::uint8_t, 2> pattern = {0xAA, 0x0F};
  for (const int display_class : {0, 1, 2, 3, 4, 5, 6, 7}) {
    screen.setvid(display_class, 1, 80, 0);
    for (int i = 0; i < 200; ++i) {
      screen.curset(wild(random), wild(random), small(random));
      screen.putcha(small(random), static_cast<std::uint8_t>(wild(random)), small(random),
                    small(random), small(random));
      // The remainder keeps its sign, so the length lies between -299 and 299, below zero as well
      // as far beyond the four characters given.
      screen.puttxt(small(random), "text", wild(random) % 300, small(random), 0, 0);
      screen.plotpx(small(random), wild(random), wild(random), small(random), i % 2);
      screen.drline(small(random), wild(random), wild(random), wild(random) % 800,
                    wild(random) % 400, small(random), small(random) % 3, i % 2, small(random),
                    pattern);
      screen.ellips(small(random), wild(random) % 800, wild(random) % 400, small(random),
                    small(random), i % 2, wild(random));
      screen.curshp(wild(random), wild(random));
    }
  }
  // No status is compared in this test. It fails by a crash, an exception or a sanitizer report,
  // so without sanitizers it proves much less.
  SUCCEED();
}

// A fixed run of pixels, lines and circles of every kind, in the 16-colour and the two-colour
// mode, exclusive-or and plain, partly off the page; the frames they leave, as one number each.
std::uint64_t frame_after_mixed_drawing(Primitives& screen, const Adapter& adapter,
                                        int display_class) {
  // Asking for the mode already in force resets nothing, and older drawing would then enter the
  // hash. The caller alternates classes 7 and 2, so that each run changes the mode and starts on a
  // cleared page.
  screen.setvid(display_class, 1, 80, 0);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> column(-30, 680);
  std::uniform_int_distribution<int> row(-30, 380);
  std::uniform_int_distribution<int> colour(0, 3);
  const std::array<std::uint8_t, 2> pattern = {0xCC, 0x0F};
  // The numbers are drawn in a fixed order, the last argument first, as the frames were pinned:
  // the order in which a call's arguments are evaluated is the compiler's choice.
  for (int i = 0; i < 300; ++i) {
    // Exclusive-or falls on the same steps as line kind 0, since both follow `i % 3`. Outlines and
    // fills are therefore drawn plain throughout.
    const int exclusive_or = i % 3 == 0 ? 1 : 0;
    {
      // Initializers in one declaration run from left to right, which makes the order of the draws
      // certain. Reordering these names, or moving the calls into the argument list, changes the
      // frames.
      const int c = colour(random), y = row(random), x = column(random);
      screen.ellips(0, x, y, 3, c, exclusive_or, 600);
    }
    {
      const int c = colour(random), y = row(random), x = column(random);
      screen.ellips(0, x, y, 1 + i % 9, c, exclusive_or, i % 2 == 0 ? 1400 : 350);
    }
    {
      const int c = colour(random), x = column(random), y = row(random);
      screen.plotpx(0, y, x, c, exclusive_or);
    }
    const int c = colour(random), y2 = row(random), x2 = column(random), y1 = row(random),
              x1 = column(random);
    // The pattern is used in every fourth step; length 0 in the others gives a solid line.
    screen.drline(0, x1, y1, x2, y2, c, i % 3, exclusive_or, i % 4 == 0 ? 2 : 0, pattern);
  }
  // Centres beyond the 16-bit range of the video registers come round onto the page.
  screen.ellips(0, 65536 + 100, 50, 3, 1, 0, 600);
  // In 16 bits 65535 is one column left of the page, so with radius 3 only the right part, columns
  // 0 to 2, can appear.
  screen.ellips(0, 65535, 60, 3, 1, 1, 600);
  screen.ellips(0, 100 - 65536, 70, 3, 1, 0, 600);
  screen.ellips(0, 120, 40 - 65536, 3, 1, 1, 600);
  screen.ellips(0, -10, 80, 3, 1, 0, 600);  // wholly off the page
  screen.ellips(0, 700, 90, 3, 1, 0, 600);
  const platform::video::ModeGeometry& g = adapter.bios().geometry();
  // Each pixel is mixed in by exclusive-or and then a multiplication that wraps at 64 bits, so the
  // result depends on the order of the pixels as well as on their colours. All pages are covered,
  // hence drawing on a wrong page shows too.
  std::uint64_t hash = 1469598103934665603ULL;
  for (int page = 0; page < g.pages; ++page) {
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        hash = (hash ^ adapter.bios().pixel(page, x, y)) * 1099511628211ULL;
      }
    }
  }
  return hash;
}

// Hands every call on to the adapter's own services, as a resident handler would.
class ForwardingHandler final : public platform::video::VideoHandler {
 public:
  // Keeps a reference and owns nothing, so the handler passed in must outlive this object.
  explicit ForwardingHandler(platform::video::VideoHandler& next) : next_(next) {}
  void service(platform::video::Registers& regs) override { next_.service(regs); }
  [[nodiscard]] std::array<std::uint8_t, 4> entry_bytes() const override { return {}; }

 private:
  platform::video::VideoHandler& next_;
};

TEST_F(ScreenGraphics, MixedDrawingLeavesTheSameFrameWithOrWithoutAHandlerInFront) {
  // The frames of this run as it was drawn one video call per pixel.
  constexpr std::uint64_t ega_frame = 0x9587dfaf0ec3f7f3ULL;
  constexpr std::uint64_t two_colour_frame = 0x109ed15f192bbe71ULL;
  EXPECT_EQ(frame_after_mixed_drawing(screen, adapter, 7), ega_frame);
  EXPECT_EQ(frame_after_mixed_drawing(screen, adapter, 2), two_colour_frame);

  // The vector is read before the new handler is installed. Read afterwards, it would lead back to
  // this handler, and the forwarding would never end.
  ForwardingHandler handler(adapter.interrupt_vector());
  adapter.set_interrupt_vector(&handler);
  EXPECT_EQ(frame_after_mixed_drawing(screen, adapter, 7), ega_frame);
  EXPECT_EQ(frame_after_mixed_drawing(screen, adapter, 2), two_colour_frame);
  // The handler is local to this test while the adapter belongs to the fixture and is destroyed
  // later, so the adapter must not be left pointing at it.
  adapter.set_interrupt_vector(nullptr);
}

// ---------------------------------------------------------------- Hercules emulation

struct Hercules : Fixture {
  // The order matters: the monochrome mode is set on the adapter first, then the emulation is
  // installed, and only then is class 2 requested, so that the emulation answers it and switches
  // the card to graphics.
  void SetUp() override {
    screen.setvid(3, 0, 80, 0);
    screen.scrclr();
    screen.hgcon();
    screen.setvid(2, 0, 80, 0);
    screen.scrclr();
  }
  [[nodiscard]] bool lit(int x, int y) const { return adapter.hercules().lit(0, x, y); }
  // Video service 09h at the cursor of page 0, with an attribute the primitives would refuse.
  void write(std::uint8_t character, std::uint8_t attribute) {
    // Service 09h writes CX copies and leaves the cursor where it is, so repeated calls draw over
    // the same cell.
    platform::video::Registers r;
    r.set_ah(0x09);
    r.set_al(character);
    r.set_bl(attribute);
    r.cx = 1;
    adapter.video(r);
  }
};

TEST_F(Hercules, InstallsOnceAndTheCardShowsGraphics) {
  EXPECT_TRUE(screen.hgctst());
  // A second install must not stack: the single `hgcoff` further down is enough to remove the
  // emulation.
  screen.hgcon();
  EXPECT_TRUE(screen.hgctst());
  const auto mode = screen.current_mode();
  EXPECT_EQ(mode.mode, 6);
  EXPECT_EQ(mode.columns, 80);
  EXPECT_TRUE(adapter.hercules().showing_graphics());
  // Register 1 of the 6845 holds the characters displayed per row. 0x2D is 45, and at 16 pixels
  // each that makes the card's 720.
  EXPECT_EQ(adapter.hercules().crtc()[1], 0x2D);
  EXPECT_EQ(screen.limits(6).width, 720);
  screen.hgcoff();
  EXPECT_FALSE(screen.hgctst());
  EXPECT_EQ(screen.current_mode().mode, 7);  // the adapter's own services answer again
  EXPECT_FALSE(adapter.hercules().showing_graphics());
  screen.hgcoff();
  EXPECT_FALSE(screen.hgctst());
}

TEST_F(Hercules, CharactersAreDrawnInNinePixelCells) {
  const auto& glyph = platform::video::font_8x14()['A'];
  screen.curset(1, 1, 0);
  write('A', 7);
  for (int y = 0; y < 14; ++y) {
    // Bit 7 of a glyph row is the leftmost pixel. The glyph has 8 columns, so the ninth, x = 8, is
    // a gap that stays dark for a letter.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(lit(x, y), (glyph.row(y) & (0x80 >> x)) != 0);
    EXPECT_FALSE(lit(8, y));
  }
  write('A', 0x80);  // exclusive-or over itself: dark
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_FALSE(lit(x, y));
  }
  write('A', 0);  // attribute 0: inverse, gap lit
  EXPECT_TRUE(lit(8, 0));
  // Pixel 3 belongs to bit 0x80 >> 3 = 0x10, and in the inverse drawing it is lit where the glyph
  // has that bit clear.
  EXPECT_EQ(lit(3, 4), (glyph.row(4) & 0x10) == 0);
  // The horizontal line joins across the gap.
  screen.scrclr();
  screen.curset(3, 3, 0);
  screen.puttxt(0, "\xC4\xC4", 2, 1, 0, 0);
  int run = 0;
  int y_line = 0;
  // Row 3, column 3 begins at x = 2 * 9 = 18 and y = 2 * 14 = 28. The scan finds the height of the
  // line; the two cells then have to be lit over all 18 pixels, both gaps included.
  for (int y = 28; y < 42; ++y) {
    if (lit(18, y)) y_line = y;
  }
  for (int x = 18; x < 36; ++x) run += lit(x, y_line);
  EXPECT_EQ(run, 18);
}

TEST_F(Hercules, CellsAtTheEdgesAndReadingBack) {
  // Row 25 begins at y = 24 * 14 = 336 and would need 350 rows, but the card has 348, so only 12
  // of the 14 glyph rows fit.
  screen.curset(25, 1, 0);
  screen.putcha(0, '\xDB', 1, 0, 0);  // full block on the cut last row
  EXPECT_TRUE(lit(0, 347));
  EXPECT_TRUE(lit(0, 336));
  // `curset` would refuse this column, so the cursor is placed through service 02h, which counts
  // from 0: column 80 is the first one outside.
  platform::video::Registers at;
  at.set_ah(0x02);
  at.set_dh(0);
  at.set_dl(80);
  adapter.video(at);
  platform::video::Registers write;
  write.set_ah(0x09);
  write.set_al('\xDB');
  write.set_bl(1);
  write.cx = 1;
  adapter.video(write);  // column 80 is beyond the card
  for (int x = 711; x < 720; ++x) EXPECT_FALSE(lit(x, 0));

  screen.curset(5, 10, 0);
  screen.putcha(0, 'k', 1, 0, 0);
  platform::video::Registers read;
  read.set_ah(0x08);
  // `putcha` leaves the cursor on the character it wrote, so service 08h reads that same cell.
  adapter.video(read);
  EXPECT_EQ(read.al(), 'k');
  EXPECT_EQ(read.ah(), 1);
  screen.curset(6, 10, 0);
  platform::video::Registers empty;
  empty.set_ah(0x08);
  adapter.video(empty);
  // A cell with nothing drawn reads back as character 0, not as a blank.
  EXPECT_EQ(empty.al(), 0);
  EXPECT_EQ(empty.ah(), 1);
}

TEST_F(Hercules, PixelsPagesAndThePresenterSeeTheSamePage) {
  EXPECT_EQ(screen.plotpx(1, 347, 719, 1, 0), PlotpxStatus::done);
  EXPECT_TRUE(adapter.hercules().lit(1, 719, 347));
  EXPECT_EQ(screen.plotpx(0, 348, 0, 1, 0), PlotpxStatus::bad_position);
  screen.drline(0, 0, 100, 719, 100, 1, 0, 0, 0, {});
  screen.drline(0, 719, 0, 719, 347, 1, 0, 0, 0, {});  // in the gap column of the last cells
  screen.curset(1, 6, 0);
  screen.puttxt(0, "Current Reaction:", 17, 1, 0, 0);
  platform::video::Presenter presenter;
  const auto image = presenter.compose(adapter);
  std::u32string top;
  // The text starts in column 6, index 5, and has 17 characters, hence the end at 22. The card
  // holds pixels only, so the presenter has to recognise the glyphs in them.
  for (int c = 5; c < 22; ++c) top.push_back(image.at(0, c).character);
  EXPECT_EQ(top, U"Current Reaction:");
  // Row 7 covers y = 98 to 111 and so contains the line at y = 100. The range starts above U+2800,
  // the empty braille cell.
  EXPECT_GE(image.at(7, 40).character, U'\u2801');  // the line, in braille
  EXPECT_LE(image.at(7, 40).character, U'\u28FF');
  // 0xB8 is 0x08 + 0x10 + 0x20 + 0x80, the four dots of the right column. It comes from x = 719,
  // the ninth pixel of the cell that begins at 711.
  EXPECT_EQ(image.at(12, 79).character, U'\u28B8');  // the right column of dots
  // Page 1 shown.
  platform::video::Registers page;
  page.set_ah(0x05);
  page.set_al(1);
  adapter.video(page);
  EXPECT_EQ(adapter.hercules().shown_page(), 1);
  EXPECT_EQ(screen.current_mode().page, 1);
}

}  // namespace
}  // namespace frontend::screen
