#include "frontend/unit_screen.hpp"

#include <gtest/gtest.h>

#include "frontend/fake_display.hpp"
#include "platform/errors.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;

diagram::UnitNames configured() {
  diagram::UnitNames n;
  n.names = {"Q88.MIN", "HKF81.AQU", "CON:", "CON:", "SUMMARY.DAT", "PLOT.DAT", "RESTART.RES"};
  return n;
}

void down(FakeDisplay& d, int times) {
  for (int k = 0; k < times; ++k) d.press_scan(scancode::down);
}

TEST(UnitScreen, DrawsTitleTableAndEveryCreditLineInsideTheFrame) {
  FakeDisplay d;
  UnitScreen screen(d);
  d.press(keycode::escape);
  d.press(keycode::escape);
  screen.run(configured(), "", false);
  EXPECT_EQ(d.text(4, 31, 18), "KOY (version 2.01)");
  for (int row : {5, 7, 8, 9, 10, 11}) {
    const std::string line = d.text(row, 2, 78);
    EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << row;
    EXPECT_EQ(line.find("http"), std::string::npos);
  }
  // After the table is left the unit area is cleared and the diagram grid shown.
  EXPECT_EQ(d.text(14, 25, 30), "SELECTION OF DIAGRAM VARIABLES");
  EXPECT_EQ(d.text(17, 25, 38), "  P-T            T-xCO2         P-xCO2");
  EXPECT_EQ(d.text(16, 9, 22), std::string(22, ' '));
}

TEST(UnitScreen, EditsNamesWrapsRowsAndKeepsTheRestartFilesApart) {
  FakeDisplay d;
  UnitScreen screen(d);
  d.press_scan(scancode::up);  // unit 3 -> unit 10
  d.type("con:\r");            // the same as unit 5: unit 10 takes the default new name
  down(d, 1);                  // unit 10 -> unit 3
  d.type("_` ");               // these open no editor
  d.type("my.min\r");
  d.press(keycode::escape);
  d.press(keycode::escape);
  const diagram::UnitScreenAnswer a = screen.run(configured(), "", false);
  EXPECT_EQ(a.unitnm.names[0], "MY.MIN");
  EXPECT_EQ(a.unitnm.names[6], "RESTART.LRS");
  EXPECT_EQ(a.idiag, 0);

  FakeDisplay again;
  UnitScreen second(again);
  diagram::UnitNames n = configured();
  n.names[6] = "RESTART.LRS";
  down(again, 2);
  again.type("restart.lrs\r");  // unit 5 as unit 10 already is
  again.press(keycode::escape);
  again.press(keycode::escape);
  const diagram::UnitScreenAnswer b = second.run(n, "", false);
  EXPECT_EQ(b.unitnm.names[2], "RESTART.LRS");
  EXPECT_EQ(b.unitnm.names[6], "RESTART.2RS");

  // Escape inside a name takes the name as typed and goes on to the diagram grid.
  FakeDisplay esc;
  UnitScreen third(esc);
  down(esc, 4);
  esc.type("my.sum");
  esc.press(keycode::escape);
  esc.press(keycode::escape);
  const diagram::UnitScreenAnswer c = third.run(configured(), "", false);
  EXPECT_EQ(c.unitnm.names[4], "MY.SUM");
  EXPECT_EQ(c.idiag, 0);
  EXPECT_EQ(esc.keys_left(), 0U);
}

TEST(UnitScreen, DiagramGridMovesAndWraps) {
  struct Case {
    std::vector<int> scans;  // negative: the space bar
    int idiag;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{scancode::left}, 6},                  // left on P-T wraps to Act-Act
      {{-1, -1, -1}, 4},                      // space on P-xCO2 moves to Act-Temp
      {{scancode::down, scancode::down}, 0},  // down in row 2 returns to row 1
      {{scancode::right, scancode::right}, 2},
      {{scancode::up, scancode::right}, 5},
  };
  for (const Case& c : cases) {
    FakeDisplay d;
    UnitScreen screen(d);
    d.press(keycode::escape);
    for (int s : c.scans) {
      if (s < 0) {
        d.press(' ');
      } else {
        d.press_scan(s);
      }
    }
    d.type("z");  // ignored
    d.press(keycode::escape);
    EXPECT_EQ(screen.run(configured(), "", false).idiag, c.idiag);
  }
}

TEST(UnitScreen, RestartKeySkipsTheGridAndAMessageCallShowsNoGrid) {
  FakeDisplay d;
  UnitScreen screen(d);
  d.press(keycode::ctrl_r);
  const diagram::UnitScreenAnswer a = screen.run(configured(), "", true);
  EXPECT_FALSE(a.idiag.has_value());
  EXPECT_EQ(a.unitnm.names[2], "RESTART.RES");
  EXPECT_EQ(a.unitnm.names[6], "RESTART.LRS");
  EXPECT_EQ(d.text(21, 18, 45), "If you wish to change floppy discs, do so now");
  EXPECT_TRUE(d.cell(21, 18).blink);
  EXPECT_EQ(d.keys_left(), 0U);

  FakeDisplay m;
  UnitScreen again(m);
  m.type("x.min\r");
  m.press(keycode::escape);
  const auto b = again.run(configured(), "Error opening unit # 3 : reassign all units", false);
  EXPECT_FALSE(b.idiag.has_value());
  EXPECT_EQ(b.unitnm.names[0], "X.MIN");
  EXPECT_EQ(m.text(14, 25, 30), std::string(30, ' '));

  // A restart file that did not open, given back to the console: the grid is read after all.
  m.press(keycode::ctrl_r);
  EXPECT_FALSE(again.run(configured(), "", false).idiag.has_value());
  down(m, 2);
  m.type("con:\r");
  m.press(keycode::escape);
  m.press_scan(scancode::right);
  m.press(keycode::escape);
  const auto c = again.run(configured(), "Error opening unit # 5 : reassign all units", false);
  EXPECT_EQ(c.unitnm.names[2], "CON:");
  EXPECT_EQ(c.idiag, 1);
  EXPECT_FALSE(again.restart_flag());
}

TEST(UnitScreen, InBatchTheScreenIsShownAndNoKeyIsRead) {
  FakeDisplay d;
  UnitScreen screen(d);
  d.press(keycode::escape);
  screen.show_batch(configured(), false);
  EXPECT_EQ(d.keys_left(), 1U);
  EXPECT_EQ(d.shows, 2);  // the names, then the grid
  EXPECT_EQ(d.text(14, 25, 30), "SELECTION OF DIAGRAM VARIABLES");
  EXPECT_EQ(d.text(4, 31, 18), "KOY (version 2.01)");
}

TEST(UnitScreen, ControlQStopsTheProgram) {
  FakeDisplay d;
  UnitScreen screen(d);
  d.press(keycode::ctrl_q);
  EXPECT_THROW(screen.run(configured(), "", false), platform::ProgramStop);
}

}  // namespace
}  // namespace frontend
