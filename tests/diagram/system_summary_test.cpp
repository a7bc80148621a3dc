// The system summary at the head of the listing.

#include "diagram/output/system_summary.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "temp_folder.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

thermo::Phase phase(const char* name, const char* abbr, int itype) {
  thermo::Phase p;
  p.name = name;
  p.abbr = abbr;
  p.itype = itype;
  return p;
}

std::vector<std::string> summary(const thermo::PhaseTable& table, int nel,
                                 const thermo::EosOpt& eos = {}) {
  TempFolder dir;
  thermo::ElementTable elements;
  for (int i = 0; i < nel; ++i) {
    elements.elsym.push_back("E" + std::to_string(i));
    elements.elwt.push_back(1.0 + i);
  }
  elements.nel = nel;
  std::vector<thermo::Composition> cmpsav(table.phases.size());
  {
    auto out = platform::TextOutput::open(dir.file("s.sum"), 7);
    echo_system(table, table.nph(), elements, cmpsav, eos, *out);
  }
  return dir.records("s.sum");
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(SystemSummary, SectionsByKindOfPhase) {
  thermo::PhaseTable gases_only;
  gases_only.phases = {phase("WATER", "H2O", 1), phase("OXYGEN GAS", "O2", 3)};
  const auto g =
      summary(gases_only, 7,
              thermo::EosOpt{thermo::WaterEos::holland_powell, thermo::Co2Eos::mader_halvik,
                             thermo::Mixing::kerrick_jacobs});
  EXPECT_FALSE(has(g, "SOLID PHASES"));  // no mineral: no composition table either
  EXPECT_TRUE(has(g, "The properties of the GASES are"));
  EXPECT_FALSE(has(g, "WATER - VOLUMETRIC"));  // Holland and Powell water has no note
  EXPECT_TRUE(has(g, " OXYGEN GAS           VOLUMETRIC PROPERTIES CALCULATED USING"));
  // Seven components: five pairs on the first record, two on the second.
  const auto first = std::find_if(
      g.begin(), g.end(), [](const std::string& l) { return l.find("E0") != std::string::npos; });
  ASSERT_NE(first, g.end());
  EXPECT_NE(first->find("E4"), std::string::npos);
  EXPECT_NE((first + 1)->find("E6"), std::string::npos);
}

TEST(SystemSummary, DisorderAlbiteNoteAndTransitions) {
  thermo::PhaseTable table;
  table.phases = {phase("ALBITE", "Ab", 0), phase("QUARTZ", "Qz", 0), phase("WATER", "H2O", 1)};
  table.lamtab.resize(2);
  table.phases[1].ilam = {0, 1, std::nullopt};
  auto lines = summary(table, 3);
  EXPECT_TRUE(has(lines, "The compositions of the SOLID PHASES are"));
  EXPECT_TRUE(has(lines, " WATER                  0.00  0.00  0.00"));  // every phase is listed
  EXPECT_FALSE(has(lines, "DISORDER PROPERTIES"));  // no disorder row: no albite note either
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(" QUARTZ   ", 0) == 0; }),
            6);  // composition, standard state, heat capacity, volume, and a row per transition

  table.distab.resize(1);
  table.phases[0].idis = 0;
  lines = summary(table, 3);
  EXPECT_TRUE(has(lines, "DISORDER PROPERTIES"));
  EXPECT_TRUE(has(lines, "ORDERING OF ALBITE RELATIVE TO HIGH ALBITE COMPUTED"));
}

}  // namespace
}  // namespace diagram
