#include "frontend/phase_screen.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "frontend/fake_display.hpp"
#include "platform/errors.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;
namespace dt = diagram::diagram_type;
namespace sel = diagram::selection;

// WATER, CARBON DIOXIDE, the HELGESON species "AQ1", then minerals up to `count` phases.
thermo::PhaseTable table(int count) {
  thermo::PhaseTable t;
  auto add = [&t](std::string name, int itype) {
    thermo::Phase p;
    p.name = std::move(name);
    p.itype = itype;
    t.phases.push_back(p);
  };
  add("WATER", thermo::phase_type::water);
  add("CARBON DIOXIDE", thermo::phase_type::carbon_dioxide);
  add("AQ1", thermo::phase_type::aqueous_helgeson);
  for (int k = static_cast<int>(t.phases.size()); k < count; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "MINERAL %02d", k + 1);
    add(name, thermo::phase_type::mineral);
  }
  return t;
}

PhaseScreenResult run(FakeDisplay& d, const thermo::PhaseTable& t, int idiag,
                      std::string runmod = "") {
  PhaseScreen screen(d, t, idiag, diagram::RunMod{std::move(runmod)}, {0.0, 0.0});
  return screen.run();
}

void down(FakeDisplay& d, int times) {
  for (int k = 0; k < times; ++k) d.press_scan(scancode::down);
}

TEST(PhaseScreen, GridPagesBeyondFortyFivePhases) {
  const thermo::PhaseTable t = table(46);
  FakeDisplay d;
  d.press_scan(scancode::page_down);
  d.press_scan(scancode::up);  // the only cell of the page: stays there
  d.type("t");                 // phase 46 as a test phase
  d.press('\r');               // its activity: 1
  d.press_scan(scancode::page_down);
  d.press(keycode::escape);
  const PhaseScreenResult r = run(d, t, dt::pt);
  EXPECT_EQ(r.answer.iopt[45], sel::test);
  EXPECT_EQ(r.answer.iopt[44], sel::remove);  // never chosen
  EXPECT_EQ(r.answer.iopt.size(), 46U);

  FakeDisplay look;
  look.press_scan(scancode::page_down);
  look.press_scan(scancode::page_down);
  EXPECT_ANY_THROW(run(look, t, dt::pt));  // stops at the message
  EXPECT_EQ(look.text(10, 3, 20), "MINERAL 46          ");
  EXPECT_EQ(look.text(11, 3, 20), std::string(20, ' '));
  EXPECT_EQ(look.text(2, 17, 45), "PHASE SELECTION: Press \"PgUp\" for more phases");
  EXPECT_EQ(look.text(7, 26, 25), "No more pages - try PgUp ");
}

TEST(PhaseScreen, GridCellsAndWrappingMoves) {
  const thermo::PhaseTable t = table(20);  // two grid columns: 15 and 5 names
  FakeDisplay d;
  d.press_scan(scancode::up);     // from the first cell to the bottom of the last column
  d.type("i\r");                  // phase 20, in all reactions; moves down and wraps
  d.press_scan(scancode::right);  // column 2 -> column 1 (wraps), row 10
  d.press_scan(scancode::right);  // column 2, row 10: phase 16
  d.type("-");
  d.press(keycode::escape);
  const PhaseScreenResult r = run(d, t, dt::pt);
  EXPECT_EQ(r.answer.iopt[19], sel::always);
  EXPECT_EQ(r.answer.iopt[15], sel::remove);
}

TEST(PhaseScreen, ActivityEntries) {
  struct Case {
    std::string typed;
    double act;
  };
  const std::vector<Case> cases = {{"\r", 1.0}, {"-2.0\r", 0.01}, {"5\r0.0\r", 0.0}, {".5\r", 0.5}};
  for (const Case& c : cases) {
    const thermo::PhaseTable t = table(6);
    FakeDisplay d;
    down(d, 3);
    d.press('\r');
    d.type(c.typed);
    d.press(keycode::escape);
    const PhaseScreenResult r = run(d, t, dt::pt);
    EXPECT_EQ(r.answer.iopt[3], sel::include) << c.typed;
    EXPECT_NEAR(r.answer.act[3], c.act, 1e-12) << c.typed;
  }
  FakeDisplay d;
  down(d, 3);
  d.type("\r5\r");
  EXPECT_ANY_THROW(run(d, table(6), dt::pt));
  EXPECT_EQ(d.text(7, 20, 40), "You forgot the decimal point - try again");
}

TEST(PhaseScreen, FluidsOfTheMixtureDiagramsAreAlwaysInTheRunAndMarked) {
  // Both in every reaction they can take part in, as the sample runs have them: projected
  // from both, the runs would lose every reaction without one of them.
  for (const int idiag : {dt::tx, dt::px}) {
    const thermo::PhaseTable t = table(6);
    FakeDisplay d;
    d.type("-");  // WATER: undone at the next loop head
    d.type("p\r");
    d.press(keycode::escape);
    const PhaseScreenResult r = run(d, t, idiag);
    EXPECT_EQ(r.answer.iopt[0], sel::include);
    EXPECT_EQ(r.answer.iopt[1], sel::include);

    FakeDisplay shown;  // the screen as it waits for a key
    EXPECT_ANY_THROW(run(shown, t, idiag));
    EXPECT_EQ(shown.text(10, 2, 1) + shown.text(11, 2, 1), "pp");
  }
}

TEST(PhaseScreen, AqueousSpeciesProjectAndBringWaterAlong) {
  const thermo::PhaseTable t = table(6);
  struct Case {
    std::string keys;  // typed on AQ1 (the cursor is moved back up between entries)
    int code;
    int naqsel;
    int water;
  };
  const std::vector<Case> cases = {
      {"i\r", sel::project, 1, sel::project},        {"d\r", sel::include, 1, sel::project},
      {"\r\r^\r\r", sel::project, 2, sel::project},  // CR projects it too
      {"\r\r^\r\r^-", sel::remove, 1, sel::project}, {"\r\r^-", sel::remove, 0, sel::remove},
  };
  for (const Case& c : cases) {
    FakeDisplay d;
    down(d, 2);
    for (char k : c.keys) {
      if (k == '^') {
        d.press_scan(scancode::up);
      } else {
        d.press(k);
      }
    }
    d.press(keycode::escape);
    const PhaseScreenResult r = run(d, t, dt::pt);
    EXPECT_EQ(r.answer.iopt[2], c.code) << c.keys;
    EXPECT_EQ(r.naqsel, c.naqsel) << c.keys;
    EXPECT_EQ(r.answer.iopt[0], c.water) << c.keys;
  }
}

TEST(PhaseScreen, ActivityAxesMustBeDefined) {
  const thermo::PhaseTable t = table(6);
  FakeDisplay d;
  d.press(keycode::escape);  // refused: no X species
  d.type("yxnope\r");        // Y is fixed; an unknown name is asked again
  d.type("mineral 05\r");
  d.press(keycode::escape);
  const PhaseScreenResult r = run(d, t, dt::at);
  EXPECT_EQ(r.answer.axes.x.count, 1);
  EXPECT_EQ(r.answer.axes.x.phase[0], 4);
  EXPECT_EQ(r.answer.xlab.substr(0, 10), "MINERAL 05");

  FakeDisplay m;
  m.press(keycode::escape);
  EXPECT_ANY_THROW(run(m, t, dt::aa));
  EXPECT_EQ(m.text(7, 20, 43), "You must define axis variables: type X or Y");

  // A refused Escape leaves the phases not yet chosen as they were: "a" still takes them.
  FakeDisplay a;
  a.press(keycode::escape);
  a.type("ayxmineral 05\r");
  a.press(keycode::escape);
  const PhaseScreenResult all = run(a, t, dt::at);
  EXPECT_EQ(all.answer.iopt, (std::vector<int>{sel::remove, sel::remove, sel::remove, 0, 0, 0}));
}

TEST(PhaseScreen, ARedrawLeavesNoEchoOfATypedActivity) {
  thermo::PhaseTable t = table(6);
  t.phases[3].name = "ANTHOPHYLLITE";
  FakeDisplay d;
  down(d, 3);
  d.type("\r-2.0\ran");                 // its activity, then a redraw by "a" answered "n"
  EXPECT_ANY_THROW(run(d, t, dt::pt));  // the screen as it waits for the next key
  EXPECT_EQ(d.text(13, 3, 25), "ANTHOPHYLLITE0.0100      ");
}

TEST(PhaseScreen, AllPhasesAsksFirstAndTakesMineralsOnly) {
  const thermo::PhaseTable t = table(6);
  FakeDisplay d;
  d.type("an");
  d.press(keycode::escape);
  const PhaseScreenResult no = run(d, t, dt::pt);
  EXPECT_EQ(no.answer.iopt, (std::vector<int>(6, sel::remove)));

  FakeDisplay y;
  y.type("ay");
  y.press(keycode::escape);
  const PhaseScreenResult yes = run(y, t, dt::pt);
  EXPECT_EQ(yes.answer.iopt, (std::vector<int>{sel::remove, sel::remove, sel::remove, 0, 0, 0}));

  FakeDisplay q;
  q.press(keycode::ctrl_q);
  EXPECT_THROW(run(q, t, dt::pt), platform::ProgramStop);
}

}  // namespace
}  // namespace frontend
