// The options questionnaire, replayed from restart records and written again.

#include "diagram/setup/questionnaire.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/setup/replayed_answers.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

/// Runs the questionnaire on replayed records; the written restart and listing records land in
/// `restart` and `listing`.
struct Replayed {
  DiagramSettings settings;
  QuestResult result;
  std::vector<std::string> restart;
  std::vector<std::string> listing;
};

Replayed replay(const std::vector<std::string>& records, RunMod runmod = {}) {
  TempFolder dir;
  Replayed r;
  {
    ReplayInput input(platform::TextInput::from_text(joined(records), "test.res", 5));
    auto restart = platform::TextOutput::open(dir.file("new.lrs"), 10);
    auto listing = platform::TextOutput::open(dir.file("new.sum"), 7);
    ReplayedAnswers answers(input, runmod, false);
    r.result = quest(r.settings, answers, *restart, *listing);
  }
  r.restart = dir.records("new.lrs");
  r.listing = dir.records("new.sum");
  return r;
}

const std::string pt_type = "1 DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA";
const std::string water = "1          WATER ROUTINE: Haar et al. (1984)";
const std::string stable = "Y          ONLY STABL REACT Y/N";

TEST(Questionnaire, ReplaysAndRewritesAPressureTemperatureRun) {
  const Replayed r =
      replay({pt_type, "   250.000   850.000   500.000 10000.000    20.000    20.000     0",
              "       1.000       0.000", water, stable});
  EXPECT_EQ(r.settings.diag.idiag, diagram_type::pt);
  EXPECT_EQ(r.settings.limits.xmin, 250.0);
  EXPECT_EQ(r.settings.limits.ymax, 10000.0);
  EXPECT_EQ(r.settings.eos.kh2o, thermo::WaterEos::haar);
  EXPECT_EQ(r.result.mode, ReactionMode::stable_only);
  EXPECT_EQ(r.result.irxrpl, 0);
  const std::vector<std::string> expected = {
      pt_type, "   250.000   850.000   500.000 10000.000    20.000    20.000     1",
      "       1.000       0.000", "1          WATER ROUTINE: Haar et al. (1984)      ",
      "Y          ONLY STABL REACT Y/N                   "};
  EXPECT_EQ(r.restart, expected);
  ASSERT_GE(r.listing.size(), 3U);
  EXPECT_EQ(r.listing[0], "PHASE DIAGRAM:    PRESSURE-TEMPERATURE        ");
  EXPECT_EQ(r.listing[2], " FROM A MINIMUM   PRESSURE  OF    500.0 BARS ");
}

TEST(Questionnaire, ActivityDiagramRecordsAndExactGeotherm) {
  const Replayed r = replay({"6 DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA", "  1000.000",
                             "   250.000", "2 0.0000123   0.00000     ICRITC, dPdT, dPdT^2",
                             "    -4.000    -1.000     0.000     8.000     0.000    20.000     0",
                             "       1.000       0.000", water, stable});
  EXPECT_EQ(r.settings.diag.idiag, diagram_type::aa);
  EXPECT_EQ(r.settings.state.p, 1000.0);
  EXPECT_EQ(r.settings.state.t, 250.0);
  EXPECT_EQ(r.settings.diag.iptc, coupling::geotherm);
  EXPECT_DOUBLE_EQ(r.settings.geoth.a, 0.0000123);
  EXPECT_EQ(r.settings.limits.xlen, 20.0);  // a plot length of 0 becomes 20
  ASSERT_GE(r.restart.size(), 4U);
  EXPECT_EQ(r.restart[1], "  1000.000");
  EXPECT_EQ(r.restart[2], "   250.000");
  // Five decimals would change the coefficient: it keeps its digits in its ten columns.
  EXPECT_EQ(r.restart[3], "2   1.23E-05   0.00000     ICRITC, dPdT, dPdT^2");
  EXPECT_EQ(format_exact(0.5, 10, 5), "   0.50000");
}

TEST(Questionnaire, MixedFluidRoutinesAndKerrickJacobsRaise) {
  const Replayed r = replay(
      {pt_type, "   200.000   850.000   500.000 10000.000    20.000    20.000     1",
       "       0.500       0.500", "2          x", "3          y", "1          z", "n          "},
      RunMod{"FIX"});
  EXPECT_EQ(r.settings.eos.kh2o, thermo::WaterEos::kerrick_jacobs);
  EXPECT_EQ(r.settings.eos.kco2, thermo::Co2Eos::holland_powell);
  EXPECT_EQ(r.settings.eos.kmix, thermo::Mixing::kerrick_jacobs);
  EXPECT_EQ(r.settings.limits.xmin, 350.0);  // raised for the mixing rule
  EXPECT_EQ(r.result.mode, ReactionMode::metastable_too);
  ASSERT_EQ(r.restart.size(), 7U);
  EXPECT_EQ(r.restart[1].substr(0, 10), "   200.000");  // the restart file keeps the limit
  EXPECT_EQ(r.restart[1].substr(60), "     2");
  EXPECT_EQ(r.restart[3], "2          WATER ROUTINE: Kerrick + Jacobs(81)    ");
  EXPECT_EQ(r.restart[4], "3          CO2 ROUTINE: Holland + Powell(89)      ");
  EXPECT_EQ(r.restart[5], "1          MIXING ROUTINE: Kerrick + Jacobs (1981)");
  EXPECT_EQ(r.restart[6].substr(0, 1), "N");
}

TEST(Questionnaire, PureCarbonDioxideReadsNoWaterRecord) {
  const Replayed r =
      replay({"3 DIAGRAM TYPE", "   600.000",
              "     0.000     1.000   500.000  8000.000    20.000    20.000     0",
              "       0.000       1.000", water, "1          CO2", "1          MIX", stable});
  // On an X(CO2) diagram the fluid starts at the middle of the axis, so all three routines
  // are asked; a P-T run with pure CO2 asks only for the CO2 routine.
  EXPECT_EQ(r.settings.diag.idiag, diagram_type::px);
  EXPECT_EQ(r.settings.state.t, 600.0);
  EXPECT_EQ(r.settings.state.xfl[1], 0.5);
  EXPECT_EQ(r.settings.diag.x, 0.5);

  const Replayed co2 =
      replay({pt_type, "   250.000   850.000   500.000 10000.000    20.000    20.000     0",
              "       0.000       1.000", "2          CO2", stable});
  EXPECT_EQ(co2.settings.eos.kco2, thermo::Co2Eos::kerrick_jacobs);
  EXPECT_EQ(co2.settings.eos.kh2o, thermo::WaterEos::haar);
  ASSERT_EQ(co2.restart.size(), 5U);
  EXPECT_EQ(co2.restart[3].substr(0, 24), "2          CO2 ROUTINE: ");
  // The listing still names the Haar routine, whose code was never asked.
  EXPECT_NE(
      std::find(co2.listing.begin(), co2.listing.end(), " HAAR EQUATION OF STATE USED FOR WATER "),
      co2.listing.end());
}

TEST(Questionnaire, RefusesBadAnswers) {
  const std::string limits = "   250.000   850.000   500.000 10000.000    20.000    20.000     0";
  const std::string fractions = "       1.000       0.000";
  const std::vector<std::vector<std::string>> cases = {
      {"0 DIAGRAM TYPE"},  // no such diagram
      {"7 DIAGRAM TYPE"},
      {pt_type},  // end of file
      {pt_type, "   850.000   250.000   500.000 10000.000    20.000    20.000     0", fractions,
       water, stable},  // minimum above maximum
      {pt_type, "  -300.000   250.000   500.000 10000.000    20.000    20.000     0", fractions,
       water, stable},  // below absolute zero
      {pt_type, "   250.000   850.000  -500.000 10000.000    20.000    20.000     0", fractions,
       water, stable},                                               // negative pressure
      {pt_type, limits, "       1.500       0.000", water, stable},  // fraction above 1
      {pt_type, limits, fractions, "7          ?", stable},          // unknown routine
      {pt_type, limits, fractions, "x          ?", stable},          // unreadable routine
      {pt_type, "   250.000   340.000   500.000 10000.000    20.000    20.000     0",
       "       0.500       0.500", water, "1", "1", stable},  // nothing left above 350 C
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_THROW(replay(cases[k]), platform::InputFault) << "case " << k;
  }
}

TEST(Questionnaire, ACutOrUnreadableReplayNamesItsFault) {
  // Only the limits and the routine records tell the end of the file apart; a missing record
  // anywhere else is an error in the input data.
  const std::string bad = "***ERROR IN INPUT DATA, EXECUTION TERMINATED";
  const std::string end = "***END OF FILE IN INPUT DATA,EXECUTION TERMINATED";
  const std::string limits = "   250.000   850.000   500.000 10000.000    20.000    20.000     0";
  const std::string fractions = "       1.000       0.000";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, bad},                                                    // no diagram type
      {{"x DIAGRAM TYPE"}, bad},                                    // unreadable diagram type
      {{"2 DIAGRAM TYPE"}, bad},                                    // no fixed pressure
      {{"4 DIAGRAM TYPE", "  1000.000"}, bad},                      // no coupling record
      {{pt_type}, end},                                             // no limits
      {{pt_type, "   2x0.000"}, bad},                               // unreadable limits
      {{pt_type, limits}, bad},                                     // no fractions
      {{pt_type, limits, fractions}, end},                          // no water routine
      {{pt_type, limits, fractions, "x          ?", stable}, bad},  // unreadable routine
      {{pt_type, limits, fractions, water}, bad},                   // no stable-only answer
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    try {
      replay(cases[k].first);
      ADD_FAILURE() << "case " << k << " was accepted";
    } catch (const platform::InputFault& fault) {
      EXPECT_EQ(fault.lines().front(), cases[k].second) << "case " << k;
    }
  }
}

TEST(Questionnaire, AReplayCutShortKeepsTheRecordsAnsweredBeforeIt) {
  // Each answer is read when it is asked: the records written before a fault stay, and an
  // unreadable routine code ends the run only after the listing is written.
  const std::string limits = "   250.000   850.000   500.000 10000.000    20.000    20.000     0";
  const std::string mixed = "       0.500       0.500";
  const std::string co2 = "2          CO2 ROUTINE";
  struct Case {
    std::vector<std::string> records;
    std::size_t restart_records;
    bool listed;
  };
  const Case cases[] = {
      {{pt_type, limits, mixed, water}, 4, false},                 // no CO2 routine
      {{pt_type, limits, mixed, water, co2, "1"}, 6, false},       // no stable-only answer
      {{pt_type, limits, mixed, "x", co2, "2", stable}, 7, true},  // unreadable water routine
  };
  for (const Case& c : cases) {
    TempFolder dir;
    {
      ReplayInput input(platform::TextInput::from_text(joined(c.records), "test.res", 5));
      ReplayedAnswers answers(input, RunMod{}, false);
      auto restart = platform::TextOutput::open(dir.file("new.lrs"), 10);
      auto listing = platform::TextOutput::open(dir.file("new.sum"), 7);
      DiagramSettings settings;
      EXPECT_THROW(quest(settings, answers, *restart, *listing), platform::InputFault);
    }
    EXPECT_EQ(dir.records("new.lrs").size(), c.restart_records) << c.records.size();
    EXPECT_EQ(!dir.records("new.sum").empty(), c.listed) << c.records.size();
  }
}

TEST(Questionnaire, AFrameBelowTheMixingRuleNamesTheRule) {
  // The frame the user gave is in order; only the rule's lower bound leaves nothing of it.
  for (const std::string& type : {pt_type, std::string("2 DIAGRAM TYPE")}) {
    const bool pt = type == pt_type;
    const std::string limits =
        pt ? "   166.611   216.611  2000.000  2500.000    20.000    20.000     0"
           : "     0.000     1.000   100.000   340.000    20.000    20.000     0";
    std::vector<std::string> lines = {type};
    if (!pt) lines.push_back("  2000.000");
    for (const std::string& l : {limits, std::string("       0.500       0.500"), water,
                                 std::string("1"), std::string("1"), stable}) {
      lines.push_back(l);
    }
    try {
      replay(lines);
      ADD_FAILURE() << type << ": accepted";
    } catch (const platform::InputFault& fault) {
      ASSERT_FALSE(fault.lines().empty());
      EXPECT_NE(fault.lines()[0].find("Kerrick and Jacobs mixing rule"), std::string::npos)
          << fault.lines()[0];
    }
  }
}

/// The options screen, answering with fixed values.
class FakeScreens final : public SetupScreens {
 public:
  OptionAnswers answers;
  UnitScreenAnswer unit_screen(const UnitNames& n, std::string_view) override { return {n, {}}; }
  OptionAnswers option_screen(int, const OptionAnswers&) override { return answers; }
  PhaseSelectionAnswer select_phases(const thermo::PhaseTable&, int) override { return {}; }
  bool solution_models(thermo::SolutionModels&, thermo::PhaseTable&,
                       platform::TextOutput&) override {
    return false;
  }
};

TEST(Questionnaire, ScreenRowsGiveTheAxesOfEachDiagram) {
  struct Case {
    int idiag;
    double xmin, xmax, ymin, ymax;
  };
  // Rows: pressure 500-9000, temperature 300-700, X variable 0.1-0.9, Y log activity -6 to -1.
  const Case cases[] = {
      // The screen's single-precision values are taken as the restart file records them.
      {diagram_type::pt, 300, 700, 500, 9000}, {diagram_type::tx, 0.1, 0.9, 300, 700},
      {diagram_type::px, 0.1, 0.9, 500, 9000}, {diagram_type::at, 0.1, 0.9, 300, 700},
      {diagram_type::ap, 0.1, 0.9, 500, 9000}, {diagram_type::aa, 0.1, 0.9, -6, -1}};
  for (const Case& c : cases) {
    TempFolder dir;
    FakeScreens screens;
    screens.answers.pt = {{{500, 9000}, {300, 700}, {0.1F, 0.9F}, {-6, -1}}};
    screens.answers.xf = {1.0F, 0, 0, 0, 0};
    screens.answers.kmix = 2;
    screens.answers.element_list = "SI AL";
    DiagramSettings settings;
    settings.diag.idiag = c.idiag;
    auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
    auto listing = platform::TextOutput::open(dir.file("r.sum"), 7);
    quest(settings, screens, *restart, *listing);
    EXPECT_DOUBLE_EQ(settings.limits.xmin, c.xmin) << c.idiag;
    EXPECT_DOUBLE_EQ(settings.limits.xmax, c.xmax) << c.idiag;
    EXPECT_DOUBLE_EQ(settings.limits.ymin, c.ymin) << c.idiag;
    EXPECT_DOUBLE_EQ(settings.limits.ymax, c.ymax) << c.idiag;
    EXPECT_EQ(screens.element_list(120), "SI AL");
    if (c.idiag == diagram_type::tx) {
      EXPECT_EQ(settings.state.p, 500.0);
    }
    if (c.idiag == diagram_type::ap) {
      EXPECT_EQ(settings.state.t, 300.0);
    }
  }
}

}  // namespace
}  // namespace diagram
