#include "frontend/options_screen.hpp"

#include <gtest/gtest.h>

#include "frontend/fake_display.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;
namespace dt = diagram::diagram_type;

struct Script {
  FakeDisplay d;
  void keys(std::string_view text) { d.type(text); }
  void scan(int code, int times = 1) {
    for (int k = 0; k < times; ++k) d.press_scan(code);
  }
  void esc() { d.press(keycode::escape); }
};

// Types a script in which "ESC [ C" and "ESC [ B" stand for the right and the down arrow.
void type_with_arrows(Script& s, std::string_view keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == '\x1b' && k + 2 < keys.size() && keys[k + 1] == '[') {
      s.scan(keys[k + 2] == 'C' ? scancode::right : scancode::down);
      k += 2;
    } else {
      s.keys(keys.substr(k, 1));
    }
  }
}

diagram::OptionAnswers run(Script& s, int idiag, std::string runmod = "") {
  OptionsScreen screen(s.d, diagram::RunMod{std::move(runmod)});
  return screen.run(idiag, 0);
}

TEST(OptionsScreen, DefaultsOfEveryDiagramTypeWithRowsInPressureTemperatureOrder) {
  struct Case {
    int idiag;
    std::array<float, 2> p, t, x;
    int routines;
  };
  const std::vector<Case> cases = {
      {dt::pt, {500, 10000}, {100, 1300}, {0, 0}, 0},
      {dt::tx, {1000, 999999}, {400, 1000}, {0, 1}, 1},
      {dt::px, {1000, 10000}, {500, 999999}, {0, 1}, 1},
      {dt::at, {300, 999999}, {25, 400}, {-20, 20}, 0},
      {dt::ap, {1, 1000}, {25, 9999}, {-20, 20}, 0},
      {dt::aa, {1, 999999}, {25, 9999}, {-20, 20}, 0},
  };
  for (const Case& c : cases) {
    Script s;
    s.keys("si al\r");
    s.esc();
    const diagram::OptionAnswers a = run(s, c.idiag);
    EXPECT_EQ(a.pt[0], c.p) << c.idiag;
    EXPECT_EQ(a.pt[1], c.t) << c.idiag;
    if (c.idiag != dt::pt) {
      EXPECT_EQ(a.pt[2], c.x) << c.idiag;
    }
    EXPECT_EQ(a.kh2o, c.routines);
    EXPECT_EQ(a.element_list.substr(0, 6), "SI AL ");
    EXPECT_EQ(a.stable_only, 'Y');
    EXPECT_EQ(a.label_style, 'Y');
    EXPECT_EQ(s.d.text(3, 33, 14), "GLOBAL OPTIONS");
  }
}

TEST(OptionsScreen, ValueEntriesAreCheckedAgainstPointRangeAndBounds) {
  Script s;
  s.keys("si\r");
  s.keys("12000.\r");  // not below the maximum: back to 500
  s.keys("1\r");       // no decimal point: asked again from the same first key
  s.keys(".\r");
  s.scan(scancode::right, 2);
  s.keys("20000.\r");  // above the bound
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::pt);
  EXPECT_EQ(a.pt[0], (std::array<float, 2>{1, 10000}));
  EXPECT_EQ(a.pt[1], (std::array<float, 2>{100, 9999}));
  EXPECT_EQ(s.d.text(10, 58, 12), "    9999.000");
}

TEST(OptionsScreen, AFixedValueIsCheckedItselfAndNotItsHiddenSecondValue) {
  // The fixed temperature of a P-X diagram hides 999999 above its bound 9999.
  Script s;
  s.keys("si\r");
  s.keys("600.\r");   // accepted: the cursor goes on to the pressure minimum
  s.keys("2000.\r");  // the pressure minimum
  s.scan(scancode::up);
  s.keys("20000.\r");  // a typed fixed value above the bound
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::px);
  EXPECT_EQ(a.pt[0], (std::array<float, 2>{2000, 10000}));
  EXPECT_EQ(a.pt[1], (std::array<float, 2>{9999, 999999}));
}

TEST(OptionsScreen, MessagesOfRefusedValues) {
  struct Case {
    std::string keys;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"12000.\r", "Minimum must be less than maximum  value"},
      {"1\r", "You forgot the decimal point - try again"},
      {"\x1b[C\x1b[C\x1b[C20000.\r", "Maximum value exceeded - defaul  t used "},
      {"\x1b[B\x1b[B.3\r1.\r", "    X(H2O) + X(CO2) must equal   1.000  "},
  };
  for (const Case& c : cases) {
    Script s;
    s.keys("si\r");
    type_with_arrows(s, c.keys);
    EXPECT_ANY_THROW(run(s, dt::pt));  // the script ends at the message
    EXPECT_EQ(s.d.text(8, 20, 40), c.message) << c.keys;
  }
}

TEST(OptionsScreen, FractionsDecideTheRoutinesAndSumToOne) {
  Script s;
  s.keys("c o h\r");
  s.scan(scancode::down, 2);  // to X(H2O)
  s.scan(scancode::right);    // to X(CO2)
  s.keys("1.\r");             // CO2 only: its routine is offered
  s.scan(scancode::left);     // from the routines back to X(H2O)
  s.keys(".3\r");             // 0.3 with X(CO2) = 1: becomes 0
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::pt);
  EXPECT_EQ(a.xf[0], 0.0F);
  EXPECT_EQ(a.xf[1], 1.0F);
  EXPECT_EQ((std::array<int, 3>{a.kmix, a.kh2o, a.kco2}), (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(s.d.text(17, 27, 4), "none");
  EXPECT_EQ(s.d.text(19, 27, 21), "Mader & Halvik (1991)");
  EXPECT_EQ(s.d.text(15, 38, 14), " 0.000   1.000");
}

TEST(OptionsScreen, WithoutFluidsTheCursorSkipsTheRoutines) {
  Script s;
  s.keys("si\r");
  s.scan(scancode::down, 2);
  s.scan(scancode::down);  // fractions -> options, both fractions are 0
  s.scan(scancode::right);
  s.keys("\r");  // METASTABLE REACTIONS
  s.scan(scancode::down);
  s.keys("\r");  // FULL NAMES
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::pt);
  EXPECT_EQ(a.stable_only, 'N');
  EXPECT_EQ(a.label_style, 'N');
  EXPECT_EQ(a.kh2o, 0);

  Script fix;
  fix.keys("si\r");
  fix.scan(scancode::down, 3);
  fix.keys("\r");  // META + STABLE: still metastable reactions
  fix.esc();
  EXPECT_EQ(run(fix, dt::pt, "FIX").stable_only, 'N');
  EXPECT_EQ(fix.d.text(21, 37, 13), "META + STABLE");
}

TEST(OptionsScreen, BoilingCurveIsCheckedAndARefusedOneCannotLeave) {
  Script s;
  s.keys("si\r");
  s.scan(scancode::down);
  s.keys("300.\r");  // pressure minimum above 220
  s.scan(scancode::up);
  s.keys("0.\r");  // boiling curve refused: the minimum returns to 1
  s.esc();         // refused: the coupling of a refused curve is still set
  s.keys("0.\r");  // now allowed
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::ap);
  EXPECT_EQ(a.iptc, diagram::coupling::boiling_curve);
  EXPECT_EQ(a.pt[0], (std::array<float, 2>{1, 1000}));
  EXPECT_EQ(a.pt[1][0], 0.0F);
  EXPECT_EQ(s.d.text(9, 45, 13), "Boiling curve");
}

TEST(OptionsScreen, GeothermOfTheActivityDiagramGivesItsFixedPressure) {
  Script s;
  s.keys("si\r");
  s.keys("-1.\r");
  s.keys("0.5       0.001\r");
  s.keys("125.\r");
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::aa);
  EXPECT_FLOAT_EQ(a.pt[0][0], 61.0F);  // 1 + 0.5 x 100 + 0.001 x 100^2
  EXPECT_EQ(a.iptc, diagram::coupling::fixed);
  EXPECT_DOUBLE_EQ(a.geoth.a, 0.5);
  EXPECT_EQ(s.d.cell(8, 80).c, '\xB3');  // the answer is read without a field over the frame
}

TEST(OptionsScreen, CannotLeaveWithANegativePressureOrNoElements) {
  Script s;
  s.keys("  \r");   // two blanks: typed, but no element
  s.keys("-.5\r");  // inside the bound -1, but not a code
  s.esc();
  s.scan(scancode::up);
  s.keys("500.\r");
  s.esc();
  s.scan(scancode::up, 2);  // to the element field
  s.keys("\rsi\r");
  s.esc();
  const diagram::OptionAnswers a = run(s, dt::at);
  EXPECT_EQ(a.pt[0][0], 500.0F);
  EXPECT_EQ(a.element_list.substr(0, 3), "SI ");
  EXPECT_EQ(s.d.keys_left(), 0U);
}

TEST(OptionsScreen, NegativePressureMessage) {
  Script s;
  s.keys("si\r");
  s.keys("-.5\r");
  s.esc();
  EXPECT_ANY_THROW(run(s, dt::at));
  EXPECT_EQ(s.d.text(8, 20, 28), "Pressure may not be negative");
}

}  // namespace
}  // namespace frontend
