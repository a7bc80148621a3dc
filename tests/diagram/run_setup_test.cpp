// The run set-up: the phase list, the test and always-present phases, the axes and the basis.

#include "diagram/setup/run_setup.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "diagram/setup/replayed_answers.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

/// Six phases over two components: A (1,0), B (0,1), C (1,1), D (2,1), E (1,2), F (3,1).
thermo::PhaseTable six_phases() {
  thermo::PhaseTable table;
  const char* names[] = {"A", "B", "C", "D", "E", "F"};
  const double amounts[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {3, 1}};
  for (int p = 0; p < 6; ++p) {
    thermo::Phase phase;
    phase.name = names[p];
    phase.abbr = names[p];
    phase.compos[0] = amounts[p][0];
    phase.compos[1] = amounts[p][1];
    table.phases.push_back(phase);
  }
  table.ncomp = 2;
  return table;
}

struct SetupRun {
  TempFolder dir;
  thermo::PhaseTable table = six_phases();
  Diag diag;
  thermo::State state;
  AxLab axlab;
  thermo::SolutionModels models;
  thermo::ReciprocalSolutions recip;
  std::vector<std::string> warnings;
  std::vector<std::string> restart;
  std::vector<std::string> listing;

  RunSetup run(const std::string& answers) {
    models.solfil = dir.file("none.sln");
    ReplayInput replay(platform::TextInput::from_text(answers, "a.res", 5));
    ReplayedAnswers replayed(replay, RunMod{}, false);
    RunSetup setup;
    {
      auto out = platform::TextOutput::open(dir.file("r.lrs"), 10);
      auto list = platform::TextOutput::open(dir.file("r.sum"), 7);
      Limits limits;
      PlotLabelWriter labels(limits, nullptr);
      RunSetupContext ctx;
      ctx.questions = &replayed;
      ctx.restart = &*out;
      ctx.listing = &*list;
      ctx.labels = &labels;
      ctx.warn = [this](const std::string& w) { warnings.push_back(w); };
      setup = dmod1(ctx, table, diag, state, axlab, models, recip);
    }
    restart = dir.records("r.lrs");
    listing = dir.records("r.sum");
    return setup;
  }
};

std::string answers(const std::vector<std::string>& phase_records) {
  std::string text = "old x title\r\nold y title\r\n";
  for (const auto& r : phase_records) text += r + "\r\n";
  return text;
}

TEST(RunSetup, RemovedTestAndAlwaysPresentPhases) {
  SetupRun r;
  const RunSetup setup =
      r.run(answers({"0 0.10000D+01     A", "1 0.10000D+01     B", "4 0.10000D+01     C",
                     "0 0.50000D+00     D", "2 0.10000D+01     E", "0-0.30103D+00     F"}));
  std::vector<std::string> order;
  for (const auto& p : r.table.phases) order.push_back(p.name);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "D", "E", "F", "C"}));
  EXPECT_EQ(r.table.nphx, 1);
  EXPECT_EQ(setup.reacting(r.table), 4);
  EXPECT_EQ(setup.work.ialway, std::vector<int>{2});
  EXPECT_NEAR(r.table.phases[1].act, std::log10(0.5), 1e-12);
  EXPECT_NEAR(r.table.phases[3].saved_act, std::log10(0.5), 1e-5);

  // Basis: A, then D (the smaller amount of component 2, the lower number on a tie with F).
  EXPECT_EQ(setup.work.ibasis, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.table.ncomp, 2);
  EXPECT_NEAR(r.table.phases[2].compos[0], -3.0, 1e-12);  // E = -3 A + 2 D
  EXPECT_NEAR(r.table.phases[2].compos[1], 2.0, 1e-12);
  EXPECT_NEAR(r.table.phases[4].compos[0], -1.0, 1e-12);  // C = -A + D
  EXPECT_EQ(setup.work.cmpsav[2][1], 2.0);                // before the basis

  ASSERT_EQ(r.restart.size(), 8U);
  EXPECT_EQ(r.restart[0], "Temperature (C)");
  EXPECT_EQ(r.restart[1], "Pressure (bars)");
  EXPECT_EQ(r.restart[5], "0 0.50000D+00     D                   ");
  EXPECT_TRUE(r.warnings.empty());
  ASSERT_GE(r.listing.size(), 2U);
  EXPECT_EQ(r.listing[1],
            " THE FOLLOWING PHASES ARE INCLUDED IN ALL REACTIONS:  E                   ");
}

TEST(RunSetup, MismatchedNamesWarnOnceAndReplayByPosition) {
  SetupRun r;
  r.run(answers({"0 0.10000D+01     X", "0 0.10000D+01     Y", "0 0.10000D+01", "0 0.10000D+01",
                 "0 0.10000D+01", "0 0.10000D+01"}));
  ASSERT_EQ(r.warnings.size(), 1U);
  EXPECT_NE(r.warnings[0].find("names X, not A"), std::string::npos);
  EXPECT_EQ(r.table.nph(), 6);
}

TEST(RunSetup, RefusesUnknownCodesAndTooFewPhases) {
  {
    SetupRun r;
    EXPECT_THROW(r.run(answers({"7 0.10000D+01     A", "0", "0", "0", "0", "0"})),
                 platform::InputFault);
  }
  {
    SetupRun r;
    EXPECT_THROW(r.run(answers({"0", "1", "1", "1", "1", "1"})), platform::InputFault);
  }
  {
    SetupRun r;  // the answers end early: a run-time error
    EXPECT_THROW(r.run(answers({"0", "0"})), platform::RunTimeError);
  }
  // An axis species that is not a phase, on the X axis and on the Y axis of a log a-log a run.
  for (const auto& [idiag, titles] :
       {std::pair{diagram_type::at, "C*NOT A PHASE\r\nold y title\r\n"},
        std::pair{diagram_type::aa, "C\r\nB/NOT A PHASE\r\n"}}) {
    SetupRun r;
    r.diag.idiag = idiag;
    try {
      r.run(std::string(titles) + "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
      ADD_FAILURE() << "diagram type " << idiag;
    } catch (const platform::InputFault& fault) {
      EXPECT_NE(fault.lines().front().find("not a phase: "), std::string::npos);
    }
  }
}

TEST(RunSetup, AxisOfTwoSpeciesStandsInItsFirstSpecies) {
  SetupRun r;
  r.diag.idiag = diagram_type::at;
  // The X axis is C times B squared: C's copy carries the axis, B's copy lies behind the list.
  std::string text = "C*B^2\r\nold y title\r\n";
  for (const char* name : {"A", "B", "C", "D", "E", "F", "C"}) {
    text += std::string("0 0.10000D+01     ") + name + "\r\n";
  }
  const RunSetup setup = r.run(text);

  ASSERT_EQ(r.table.nph(), 8);
  EXPECT_EQ(setup.naxis_extra, 1);
  EXPECT_EQ(setup.reacting(r.table), 7);
  const thermo::AxisSpecies& x = r.diag.axes.x;
  ASSERT_EQ(x.count, 2);
  EXPECT_EQ(x.phase[0], 6);
  EXPECT_EQ(x.phase[1], 7);
  EXPECT_EQ(x.factor[1], 2);
  EXPECT_EQ(r.table.phases[7].name, "B");
  EXPECT_EQ(r.diag.axes.y.count, 0);

  // The axis's composition is C + 2 B = (1, 3); it is a projection phase and the first basis
  // phase, and B (the lower of two equal amounts, with E) the second.
  EXPECT_EQ(setup.work.cmpsav[6][0], 1.0);
  EXPECT_EQ(setup.work.cmpsav[6][1], 3.0);
  EXPECT_EQ(setup.work.iproj, std::vector<int>{6});
  EXPECT_EQ(setup.work.ibasis, (std::vector<int>{6, 1}));
  EXPECT_NEAR(r.table.phases[6].compos[0], 1.0, 1e-12);
  EXPECT_NEAR(r.table.phases[6].compos[1], 0.0, 1e-12);
  EXPECT_NEAR(r.table.phases[0].compos[0], 1.0, 1e-12);  // A = X - 3 B
  EXPECT_NEAR(r.table.phases[0].compos[1], -3.0, 1e-12);

  EXPECT_EQ(r.axlab.ylab, "Temperature (C)");
  ASSERT_EQ(r.restart.size(), 9U);  // two titles and a record for each phase of the list
  EXPECT_EQ(r.restart[0], "C*B^2");
  EXPECT_EQ(r.restart[8], "0 0.10000D+01     C                   ");
  ASSERT_GE(r.listing.size(), 2U);
  EXPECT_EQ(r.listing[1],
            " THE DIAGRAM WILL BE CALCULATED AS A PROJECTION FROM THE FOLLOWING PHASES:  "
            "C*B^2               ");
}

TEST(RunSetup, ComponentsWithoutBasisAndLoneComponents) {
  // F alone holds a third component: as a reacting phase it becomes its basis phase and a
  // projection phase; as a test phase the component keeps its flags but gets no basis phase.
  struct Case {
    const char* f_answer;
    int ncomp;
    std::vector<int> iproj;
  };
  const Case cases[] = {{"0 0.10000D+01     F", 3, {5}}, {"4 0.10000D+01     F", 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f_answer);
    SetupRun r;
    r.table.phases[5].compos[2] = 1.0;
    r.table.ncomp = 3;
    const RunSetup setup =
        r.run(answers({"0 0.10000D+01     A", "0 0.10000D+01     B", "0 0.10000D+01     C",
                       "0 0.10000D+01     D", "0 0.10000D+01     E", c.f_answer}));
    EXPECT_EQ(setup.cmpflg_ncomp, 3);
    EXPECT_TRUE(setup.cmpflg[5][2]);
    EXPECT_EQ(r.table.ncomp, c.ncomp);
    EXPECT_EQ(setup.work.iproj, c.iproj);
  }
}

TEST(RunSetup, ImpossibleProjection) {
  // Two projection phases of proportional composition cannot both be basis phases.
  SetupRun r;
  r.table.phases[3].compos = {2.0, 2.0};
  EXPECT_THROW(r.run(answers({"0", "0", "3", "3", "0", "0"})), platform::InputFault);
}

TEST(RunSetup, AbbreviatedAxisTitle) {
  thermo::PhaseTable table;
  thermo::Phase calcite;
  calcite.name = "CALCITE";
  calcite.abbr = "Cc";
  thermo::Phase quartz;
  quartz.name = "QUARTZ";
  quartz.abbr = "Qz";
  table.phases = {calcite, quartz};
  EXPECT_EQ(abbreviated_title("CALCITE^2/QUARTZ", table), "Cc^2/Qz");
  EXPECT_EQ(abbreviated_title("CALCITE/NOTAPHASE", table), "Cc/NOTAPHASE");
  // An abbreviation longer than its name moves the rest of the title along.
  table.phases[1].abbr = "QUARTZ-S";
  EXPECT_EQ(abbreviated_title("CALCITE*QUARTZ^2/CALCITE", table), "Cc*QUARTZ-S^2/Cc");
}

}  // namespace
}  // namespace diagram
