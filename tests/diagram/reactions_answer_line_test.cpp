// Species lines: their names and factors, and the axis species they define.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/reactions/answer_line.hpp"

namespace diagram {
namespace {

// Checks how a species line is split into names with signed factors, and how those names are then
// matched against a list of phases. The first test gives rip whole lines and reads each name back
// through text, which takes the same line again. The later tests build small phase lists by hand,
// where a phase's position is the index that dem11 reports and dem12 takes.
TEST(Rip, NamesAndFactors) {
  struct Expected {
    std::string name;
    int factor;
  };
  struct Case {
    std::string line;
    std::vector<Expected> names;
    bool bad = false;
  };
  // The minus sign of a slash carries past a star: WATER in CALCITE/QUARTZ*WATER gets -1. A zero
  // or unreadable exponent leaves factor 0 and ends the list, so QUARTZ is absent after
  // CALCITE**X. A sixth name is dropped without setting the flag. Leading blanks go, but trailing
  // ones stay in the name.
  const std::vector<Case> cases{
      {"CALCITE", {{"CALCITE", 1}}},
      {"CALCITE^2/QUARTZ", {{"CALCITE", 2}, {"QUARTZ", -1}}},
      {"CALCITE/QUARTZ*WATER", {{"CALCITE", 1}, {"QUARTZ", -1}, {"WATER", -1}}},
      {"CALCITE**3", {{"CALCITE", 3}}},
      {"CARBON DIOXIDE^2", {{"CARBON DIOXIDE", 2}}},
      {"/  CALCITE", {{"CALCITE", -1}}},
      {"CALCITE^0", {{"CALCITE", 0}}, true},
      {"CALCITE**X/QUARTZ", {{"CALCITE", 0}}, true},
      {"A^2B/C**2", {{"A", 2}, {"C", -2}}},  // the column behind a "^" digit is passed over
      {"A*B*C*D*E*F", {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}}},
      {"MUSCOVITE  /K+^2   ", {{"MUSCOVITE  ", 1}, {"K+", -2}}},
      {"    ", {}},
  };
  for (const Case& c : cases) {
    const SpeciesLine species = rip(c.line);
    EXPECT_EQ(species.bad_exponent, c.bad) << c.line;
    // Stops here on a mismatch, since the loop below indexes both lists by the same t.
    ASSERT_EQ(species.names.size(), c.names.size()) << c.line;
    for (std::size_t t = 0; t < c.names.size(); ++t) {
      EXPECT_EQ(species.names[t].text(c.line), c.names[t].name) << c.line;
      EXPECT_EQ(species.names[t].factor, c.names[t].factor) << c.line;
    }
  }
}

std::vector<thermo::Phase> phases_named(std::initializer_list<std::pair<const char*, int>> list) {
  std::vector<thermo::Phase> phases;
  for (const auto& [name, itype] : list) {
    thermo::Phase p;
    p.name = name;
    p.itype = itype;
    phases.push_back(p);
  }
  return phases;
}

TEST(SpeciesMatching, AxisFieldsAndAqueousFlag) {
  const auto phases = phases_named({{"QUARTZ", 0},
                                    {"WATER", 1},
                                    {"K+", thermo::phase_type::aqueous_tanger},
                                    {"A NAME OF TWENTY CHR", 0}});
  int errors = 0;
  // Case is ignored. The unknown second name gets phase -1 and makes count -1, yet the third is
  // still looked up: water is index 1, factor -1.
  const thermo::AxisSpecies axis = dem11("quartz^2/NOT A PHASE*water", errors, phases);
  EXPECT_EQ(errors, -1);
  EXPECT_EQ(axis.count, -1);
  EXPECT_EQ(axis.phase[0], 0);
  EXPECT_EQ(axis.phase[1], -1);
  EXPECT_EQ(axis.phase[2], 1);
  EXPECT_EQ(axis.factor[0], 2);
  EXPECT_EQ(axis.factor[2], -1);

  errors = 0;
  const thermo::AxisSpecies found = dem11("A NAME OF TWENTY CHRS AND MORE", errors, phases);
  EXPECT_EQ(found.count, 1);  // compared in 20 characters
  EXPECT_EQ(found.phase[0], 3);

  // K+ answers true through its aqueous type; WATER, with itype 1, does not count as aqueous.
  EXPECT_TRUE(compar("K+/QUARTZ", phases));
  EXPECT_FALSE(compar("QUARTZ*WATER", phases));
}

TEST(SpeciesMatching, Dem12CopiesTheBankEntryOnly) {
  std::vector<thermo::Phase> phases(2);
  phases[0].name = "SOURCE";
  phases[0].itype = 2;
  phases[0].data[5] = 2.5;
  phases[0].compos[1] = 3;
  phases[0].coef = 7;
  phases[0].act = -1;
  phases[1].name2 = "KEPT";
  phases[1].act = -2;
  // The target index comes before the source. Distinct act values, -1 and -2, show that the target
  // keeps its own.
  dem12(phases, 1, 0);
  EXPECT_EQ(phases[1].name, "SOURCE");
  EXPECT_EQ(phases[1].itype, 2);
  EXPECT_EQ(phases[1].data[5], 2.5);
  EXPECT_EQ(phases[1].compos[1], 3);
  EXPECT_EQ(phases[1].coef, 0);
  EXPECT_EQ(phases[1].act, -2);
  EXPECT_EQ(phases[1].name2, "KEPT");
}

}  // namespace
}  // namespace diagram
