// Reading koy's plot files: titles, text lines, curves by their label counts, and refusals.

#include <gtest/gtest.h>

#include "averaging/plot_file.hpp"
#include "averaging_fixtures.hpp"
#include "platform/text_file.hpp"

namespace {

using averaging_test::PlotText;
using averaging_test::simple_mineral;

// The order of the phases fixes the indices the tests expect: QUARTZ 0, KYANITE 1, SILLIMANITE 2,
// ANDALUSITE 3. Adding a phase anywhere but at the end shifts them.
thermo::PhaseTable bank() {
  thermo::PhaseTable t;
  t.phases = {simple_mineral("QUARTZ", "Qz", 41, 2.3), simple_mineral("KYANITE", "Ky", 83, 4.4),
              simple_mineral("SILLIMANITE", "Sil", 95, 5.0),
              simple_mineral("ANDALUSITE", "And", 92, 5.2)};
  return t;
}

// Points climb one unit in X and ten in Y from (400, 2000), so even 80 of them, ending at (479,
// 2790), stay inside the limits of 900 and 12000 used with them.
std::vector<std::pair<double, double>> points(int n) {
  std::vector<std::pair<double, double>> p;
  p.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) p.emplace_back(400.0 + k, 2000.0 + 10.0 * k);
  return p;
}

struct Read {
  std::optional<averaging::PlotContents> plot;
  std::string screen;
};

// The plot stays empty when the reader gives up with a message on the screen. An InputFault passes
// through to the caller instead, and then the screen text is lost with the console.
Read read(const std::string& text) {
  auto file = platform::TextInput::from_text(text, "gm1.p1", 3);
  averaging_test::ScriptConsole console;
  averaging::Report report(console, nullptr, nullptr);
  const auto table = bank();
  Read r;
  r.plot = averaging::read_plot_file(file, table, 20.0, report);
  r.screen = console.text();
  return r;
}

TEST(PlotFile, FollowsTheLabelCountsOfEveryCurve) {
  PlotText p("Temperature (C)            ", "Pressure (bar)             ", 400, 900, 2000, 12000);
  p.text_label("4 IR - HP2011 ds62")
      .text_label("minerals.dat        -solid.sln")
      .text_label("GARN=REGULAR")
      .curve(points(9), {"KYANITE", "SILLIMANITE"})
      .curve(points(80), {})  // the boiling curve: no labels, and no limit on its points
      .curve(points(4), {"2 QUARTZ + KYANITE", "ANDALUSITE", "ANDALUSITE", "KYANITE"}, {3, 2, 3, 2})
      .curve({}, {})                   // the boiling curve without a point: an empty record follows
      .curve(points(1), {"Qz", "Ky"})  // too short to intersect
      .curve(points(3), {"And", "Sil"});
  const auto r = read(p.str());
  ASSERT_TRUE(r.plot);
  const auto& plot = *r.plot;
  EXPECT_EQ(plot.nir, 4);
  EXPECT_EQ(plot.box.xmax, 900.0);
  EXPECT_EQ(plot.xspread, 25.0);
  EXPECT_EQ(plot.yspread, 300.0);
  ASSERT_EQ(plot.model_lines.size(), 1U);
  EXPECT_EQ(plot.model_lines[0].code, "GARN");
  EXPECT_EQ(plot.model_lines[0].option, "REGULAR ");
  // Six curves go in and three come out: the two without labels and the one of a single point are
  // passed over, so the indices below count only the curves kept.
  ASSERT_EQ(plot.equilibria.size(), 3U);
  EXPECT_EQ(plot.equilibria[0].curve.npt(), 9);
  EXPECT_EQ(plot.equilibria[0].left, "KYANITE");
  const auto& two_pieces = plot.equilibria[1];
  EXPECT_TRUE(two_pieces.curve.has_gaps());
  EXPECT_EQ(two_pieces.left, "2 QUARTZ + KYANITE");
  // Four labels still make one reaction: 2 QUARTZ + KYANITE positive on the left, ANDALUSITE
  // negative on the right. The labels of the second piece add no further phases.
  ASSERT_EQ(two_pieces.phases.size(), 3U);
  EXPECT_EQ(two_pieces.phases[0].phase, 0);
  EXPECT_EQ(two_pieces.phases[0].coef, 2.0);
  EXPECT_EQ(two_pieces.phases[2].coef, -1.0);
  EXPECT_EQ(plot.equilibria[2].phases[0].phase, 3);  // by abbreviation
  // Phases stand in the order of their first use: KYANITE and SILLIMANITE from the first curve,
  // then QUARTZ and ANDALUSITE from the second. The last curve brings nothing new.
  EXPECT_EQ(plot.distinct, (std::vector<int>{1, 2, 0, 3}));
  EXPECT_NE(r.screen.find(" Number of independent reactions =  4"), std::string::npos);
}

TEST(PlotFile, RefusesWhatItCannotAverage) {
  const auto head = [] {
    return PlotText("Temperature (C)", "Pressure (bar)", 400, 900, 2000, 12000);
  };
  // For a labelled curve 75 points is the last count accepted; one more is a fault.
  auto at_limit = head();
  at_limit.curve(points(75), {"KYANITE", "SILLIMANITE"});
  EXPECT_EQ(read(at_limit.str()).plot->equilibria.size(), 1U);

  auto too_long = head();
  too_long.curve(points(76), {"KYANITE", "SILLIMANITE"});
  try {
    read(too_long.str());
    // FAIL returns from the test at once, so a missing fault is not hidden by the cases that
    // follow.
    FAIL() << "76 points accepted";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines()[0], " Maximum # pts for one curve exceeded; revise,rerun!");
  }

  auto unknown = head();
  unknown.curve(points(3), {"KYANITE", "CORUNDUM"});
  try {
    read(unknown.str());
    FAIL() << "unknown phase accepted";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines()[0], " CORUNDUM             not found in master thermodynamic file");
  }

  // Two titles without limits are no fault: the result is empty and the reason is on the screen.
  const auto cut = read("Temperature (C)\r\nPressure (bar)\r\n");
  EXPECT_FALSE(cut.plot);
  EXPECT_NE(cut.screen.find("ends before its limits"), std::string::npos);

  // A file that ends inside a curve keeps the curves before it.
  auto ended = head();
  ended.curve(points(3), {"KYANITE", "SILLIMANITE"}).raw("    2    5    0    0    0    0");
  EXPECT_EQ(read(ended.str()).plot->equilibria.size(), 1U);
}

TEST(PlotFile, IndependentReactionLines) {
  struct Case {
    std::string text;
    std::optional<int> nir;
  };
  // One or two digits are read as the count. A letter in their place leaves the count empty but
  // does not refuse the file.
  const std::vector<Case> cases{{"3 IR - bank", 3}, {"12 IR - bank", 12}, {"A IR - bank", {}}};
  for (const auto& c : cases) {
    PlotText p("Temperature (C)", "Pressure (bar)", 400, 900, 2000, 12000);
    p.text_label(c.text);
    EXPECT_EQ(read(p.str()).plot->nir, c.nir) << c.text;
  }
}

TEST(PlotFile, FixedValuesOfTheTitles) {
  using Kind = averaging::FixedValue::Kind;
  struct Case {
    std::string title;
    std::optional<std::pair<Kind, int>> fixed;
  };
  // The digit in CO2 or SIO2 must not be taken for the value: only the number before the unit
  // counts, so the last title, with no such number, gives nothing.
  const std::vector<Case> cases{
      {"Mole fraction CO2 5000 bar", {{Kind::pressure, 5000}}},
      {" Log a(SIO2) : 650 C", {{Kind::temperature, 650}}},
      {"Temperature (C)", std::nullopt},
      {"Pressure (bar)", std::nullopt},
      {"Mole fraction CO2  b", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto f = averaging::ptfix(c.title);
    ASSERT_EQ(f.has_value(), c.fixed.has_value()) << c.title;
    // Both sides are empty here, so there is nothing to dereference.
    if (!f) continue;
    EXPECT_EQ(f->kind, c.fixed->first);
    EXPECT_EQ(f->value, c.fixed->second);
  }
  PlotText p("Mole fraction CO2 5000 bar", "Temperature (C)", 0, 1, 400, 800);
  const auto r = read(p.str());
  EXPECT_EQ(r.plot->fixed_p, 5000.0);
  EXPECT_NE(r.screen.find(" Diagram calculated at fixed pressure =  5000bars"), std::string::npos);
}

TEST(PlotFile, SideTexts) {
  // The second argument is a factor for every coefficient: 10 becomes -10, and KYANITE without a
  // number counts as 1 and becomes -1. Blanks at the end add no item.
  const auto items = averaging::labout("10 QUARTZ + KYANITE + 3 ANDALUSITE  ", -1);
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items[0].name, "QUARTZ");
  EXPECT_EQ(items[0].coef, -10);
  EXPECT_EQ(items[1].name, "KYANITE");
  EXPECT_EQ(items[1].coef, -1);
  EXPECT_EQ(items[2].coef, -3);
  EXPECT_TRUE(averaging::labout("", 1).empty());
}

}  // namespace
