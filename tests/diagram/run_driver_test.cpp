// One run of koy: its files, the compositions of a list, and the outputs it refuses.

#include "diagram/run_driver.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "diagram/setup/batch.hpp"
#include "diagram/setup/unit_setup.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;
namespace fs = std::filesystem;

/// A per-reaction driver that counts the reactions it is given.
class CountingCalculator final : public ReactionCalculator {
 public:
  explicit CountingCalculator(int& calls) : calls_(calls) {}
  void ptcalc(std::span<const double>, ReactionMode, ReactionCounters& counters) override {
    ++calls_;
    ++counters.ncalc;
  }

 private:
  int& calls_;
};

/// Batch lines of the sample runs, made in a copy of the samples.
class RunDriverTest : public ::testing::Test {
 protected:
  TempFolder dir;
  fs::path previous = fs::current_path();
  std::istringstream in;
  std::ostringstream out;
  platform::StreamConsole console{in, out};
  int calls = 0;
  std::vector<int> components;

  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(KOY_EXAMPLES_DIR)) {
      fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    }
    fs::current_path(dir.path());
  }
  void TearDown() override { fs::current_path(previous); }

  std::string batch(const std::string& batch_dat);
  [[nodiscard]] bool logged(const std::string& text) const;

  /// A run whose per-reaction driver counts the reactions and notes the components.
  KoyRunHooks counting_hooks() {
    KoyRunHooks hooks;
    hooks.console = &console;
    hooks.calculator = [this](CompositionContext& context) {
      components.push_back(context.table.ncomp);
      return std::make_unique<CountingCalculator>(calls);
    };
    return hooks;
  }

  RunSummary run_line(const std::string& line, BatchLog& log) {
    return run_line(line, log, counting_hooks());
  }
  static RunSummary run_line(const std::string& line, BatchLog& log, const KoyRunHooks& hooks) {
    KoyRun run(hooks);
    const BatchLine fields = parse_batch_line(line);
    RunRequest request;
    request.irun = 1;
    request.replay = true;
    request.batch = fields.batch;
    request.cmplst = fields.cmplst;
    request.log = &log;
    std::optional<platform::TextInput> list;
    if (!fields.cmplst.empty()) {
      list = platform::TextInput::open(composition_list_name(fields.batch, fields.cmplst), 12);
      request.composition_list = list ? &*list : nullptr;
    }
    return run.run(request);
  }
};

TEST_F(RunDriverTest, OneCalculationWritesThePlotHeadAndRunsTheLoop) {
  BatchLog log;
  const RunSummary summary = run_line(",polymorphs.res,,,", log);
  EXPECT_EQ(summary.unitnm[UnitNames::plot], "polymorphs.plt");
  EXPECT_GT(calls, 0);
  EXPECT_EQ(summary.ncalc, calls);
  ASSERT_EQ(components.size(), 1U);
  EXPECT_EQ(components[0], 1);  // Al2SiO5 on one basis phase
  const auto plot = dir.records("polymorphs.plt");
  ASSERT_GE(plot.size(), 7U);
  EXPECT_EQ(plot[0], "Temperature (C)            ");
  EXPECT_EQ(plot[1], "Pressure (bar)             ");
  EXPECT_EQ(plot[4].substr(45, 6), "2 IR -");  // three phases, one component
  // The new restart file repeats the answers, with the reaction-replay flag raised.
  const auto written = dir.records("polymorphs.lrs");
  const auto replayed = dir.records("polymorphs.res");
  ASSERT_EQ(written.size(), replayed.size());
  EXPECT_EQ(written[1].substr(60), "     1");
}

TEST_F(RunDriverTest, CompositionListGivesAPlotFilePerRock) {
  BatchLog log;
  run_line(",schist.res,,,rocks.lst", log);
  EXPECT_EQ(components.size(), 2U);
  EXPECT_TRUE(fs::exists(dir.path() / "gm1.p1"));
  EXPECT_TRUE(fs::exists(dir.path() / "gm2.p1"));
  const auto plot = dir.records("gm1.p1");
  ASSERT_GE(plot.size(), 8U);
  // The composition's labels follow the two head labels: its file name first.
  EXPECT_NE(plot[8].find("gm1.cmp"), std::string::npos);
  log.flush();
  const auto lines = dir.records("batch.log");
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Calculation completed. Plot output written to gm2.p1"),
      lines.end());
  EXPECT_FALSE(log.has_failures());
}

TEST_F(RunDriverTest, MissingCompositionIsSkippedAndLogged) {
  dir.write("rocks.lst", "gm1.cmp\r\nnosuch.cmp\r\n");
  BatchLog log;
  run_line(",schist.res,,,rocks.lst", log);
  EXPECT_EQ(components.size(), 1U);
  EXPECT_TRUE(log.has_failures());
  log.flush();
  const auto lines = dir.records("batch.log");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Error opening composition file nosuch.cmp"),
            lines.end());
}

TEST_F(RunDriverTest, OutputThatIsAnInputOfTheRunIsRefused) {
  BatchLog log;
  // The data-bank field names the file that the run is to write as its new restart file.
  fs::copy_file(dir.path() / "minerals.dat", dir.path() / "kash.lrs");
  try {
    run_line(",kash.res,kash.lrs,,", log);
    FAIL() << "the restart file may not overwrite the data bank";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines().front(), "UNIT 10: CANNOT OPEN FILE kash.lrs");
  }
  EXPECT_EQ(dir.records("kash.lrs"), dir.records("minerals.dat"));
}

TEST_F(RunDriverTest, RockFileOfTheReplayedAnswersIsNoOutput) {
  // The rock file is read during the set-up, after the outputs are opened; each of them,
  // linked to it, is refused before anything is written.
  const std::string rock = dir.read("gm1.cmp");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"schist.sum", "UNIT  7: CANNOT OPEN FILE schist.sum"},
      {"schist.plt", "UNIT  8: CANNOT OPEN FILE schist.plt"},
      {"schist.lrs", "UNIT 10: CANNOT OPEN FILE schist.lrs"},
  };
  for (const auto& [output, refused] : cases) {
    SCOPED_TRACE(output);
    fs::create_symlink("gm1.cmp", dir.path() / output);
    BatchLog log;
    try {
      run_line(",schist.res,,,", log);
      ADD_FAILURE() << "an output may not overwrite the rock file";
    } catch (const platform::InputFault& fault) {
      EXPECT_EQ(fault.lines().front(), refused);
      EXPECT_EQ(fault.lines().back(), output + " is the same file as gm1.cmp");
    }
    EXPECT_EQ(dir.read("gm1.cmp"), rock);
    fs::remove(dir.path() / output);
  }
}

/// koy /B in the folder with the counting driver; the first line of the fault it ended with,
/// empty for a normal end.
std::string RunDriverTest::batch(const std::string& batch_dat) {
  dir.write("batch.dat", batch_dat);
  KoyRun run(counting_hooks());
  PlainCompletion completion(console);
  try {
    kelmsystem(" /B", run, completion, console);
  } catch (const platform::InputFault& fault) {
    return fault.lines().front();
  }
  return {};
}

bool RunDriverTest::logged(const std::string& text) const {
  const auto lines = dir.records("batch.log");
  return std::any_of(lines.begin(), lines.end(),
                     [&text](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST_F(RunDriverTest, NoOutputIsEverAnInputOfTheRun) {
  dir.write("restart.res", dir.read("polymorphs.res"));
  struct Case {
    const char* output;  ///< made a link to the input
    const char* input;
    bool hard;
    const char* batch_dat;
    const char* fault;  ///< how koy ends
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"batch.log", "batch.dat", false, ",polymorphs.res,,,\n",
       "batch.log cannot be written: batch.log is the same file as batch.dat", nullptr},
      {"batch.log", "batch.dat", true, ",polymorphs.res,,,\n",
       "batch.log cannot be written: batch.log is the same file as batch.dat", nullptr},
      {"batch.log", "rocks.lst", false, ",schist.res,,,rocks.lst\n",
       "batch.log cannot be written: batch.log is the same file as rocks.lst", nullptr},
      {"batch.log", "gm2.cmp", true, ",schist.res,,,rocks.lst\n",
       "batch.log cannot be written: batch.log is the same file as gm2.cmp", nullptr},
      {"schist.sum", "solid.sln", false, ",schist.res,,,rocks.lst\n", "batch.log has failures",
       "UNIT  7: CANNOT OPEN FILE schist.sum"},
      {"schist.sum", "rocks.lst", false, ",schist.res,,,rocks.lst\n", "batch.log has failures",
       "schist.sum is the same file as rocks.lst"},
      {"schist.plt", "gm2.cmp", true, ",schist.res,,,rocks.lst\n", "batch.log has failures",
       "UNIT  8: CANNOT OPEN FILE schist.plt"},
      {"gm1.p1", "gm2.cmp", false, ",schist.res,,,rocks.lst\n", "batch.log has failures",
       "Error   1 opening plotfile gm1.p1"},
      {"polymorphs.sum", "KELMCON.FIG", true, ",polymorphs.res,,,\n", "batch.log has failures",
       "polymorphs.sum is the same file as KELMCON.FIG"},
      // Without a list, the rock file is named only by the replayed answers.
      {"batch.log", "gm1.cmp", true, ",schist.res,,,\n",
       "batch.log cannot be written: batch.log is the same file as gm1.cmp", nullptr},
      {"schist.sum", "gm1.cmp", false, ",schist.res,,,\n", "batch.log has failures",
       "schist.sum is the same file as gm1.cmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " -> " + c.input);
    dir.write("batch.dat", c.batch_dat);
    const std::string before = dir.read(c.input);
    fs::remove(dir.path() / c.output);  // left by an earlier run that was not refused
    if (c.hard) {
      fs::create_hard_link(dir.path() / c.input, dir.path() / c.output);
    } else {
      fs::create_symlink(c.input, dir.path() / c.output);
    }
    EXPECT_EQ(batch(c.batch_dat), c.fault);
    EXPECT_EQ(dir.read(c.input), before);
    if (c.logged) {
      EXPECT_TRUE(logged(c.logged));
    }
    fs::remove(dir.path() / c.output);
    fs::remove(dir.path() / "batch.log");
  }

  // The listing that the configuration names, written in other letter case, for a line
  // without a restart field.
  std::string config = dir.read("KELMCON.FIG");
  config.replace(config.find("SUMMARY.DAT"), 11, "minerals.DAT");
  dir.write("KELMCON.FIG", config);
  const std::string bank = dir.read("minerals.dat");
  EXPECT_EQ(batch(",,,,\n"), "batch.log has failures");
  EXPECT_EQ(dir.read("minerals.dat"), bank);
  EXPECT_TRUE(logged("UNIT  7: CANNOT OPEN FILE minerals.DAT"));
}

TEST_F(RunDriverTest, PipesAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir.path() / "polymorphs.plt").c_str(), 0600), 0);
  EXPECT_EQ(batch(",polymorphs.res,,,\n"), "batch.log has failures");
  EXPECT_TRUE(logged("UNIT  8: CANNOT OPEN FILE polymorphs.plt"));
  EXPECT_TRUE(logged("polymorphs.plt is no regular file"));
  fs::remove(dir.path() / "polymorphs.plt");
  fs::remove(dir.path() / "batch.log");
  ASSERT_EQ(::mkfifo((dir.path() / "batch.log").c_str(), 0600), 0);
  EXPECT_EQ(batch(",polymorphs.res,,,\n"),
            "batch.log cannot be written: batch.log is no regular file (a pipe, a socket or a "
            "block device)");
}

TEST_F(RunDriverTest, RocksOfOneBaseAndBlankEntriesWriteNoPlotFileTwice) {
  dir.write("gm1.old", dir.read("gm2.cmp"));
  dir.write("rocks.lst", "gm1.cmp\r\n\r\ngm1.old\r\n  \r\ngm2.cmp\r\n");
  EXPECT_EQ(batch(",schist.res,,,rocks.lst\n"), "batch.log has failures");
  EXPECT_EQ(components.size(), 2U);  // gm1.cmp and gm2.cmp
  const auto plot = dir.records("gm1.p1");
  ASSERT_GE(plot.size(), 9U);
  EXPECT_NE(plot[8].find("gm1.cmp"), std::string::npos);  // the first rock's, kept
  EXPECT_TRUE(logged("Error   1 opening plotfile gm1.p1"));
  EXPECT_TRUE(logged(" Blank entry skipped in composition list rocks.lst at line 2"));
  EXPECT_TRUE(logged(" Blank entry skipped in composition list rocks.lst at line 4"));
  EXPECT_TRUE(logged("Calculation completed. Plot output written to gm2.p1"));
  EXPECT_FALSE(fs::exists(dir.path() / ".p1"));
}

TEST_F(RunDriverTest, LogActivityDiagramKeepsTheFixedPointEnergies) {
  BatchLog log;
  KoyRunHooks hooks;
  hooks.console = &console;
  std::vector<double> stored;
  std::vector<double> gcalcs;
  hooks.calculator = [&](CompositionContext& context) {
    const PhaseGibbs gibbs = phase_gibbs(context);
    for (int i = 0; i < context.table.nph(); ++i) {
      stored.push_back(context.table.phases[static_cast<std::size_t>(i)].data[thermo::slot::gibbs]);
      gcalcs.push_back(gibbs(i).value_or(0.0));
    }
    return std::make_unique<CountingCalculator>(calls);
  };
  KoyRun run(hooks);
  RunRequest request;
  request.irun = 1;
  request.replay = true;
  request.batch = parse_batch_line(",leaching.res,,,").batch;
  request.log = &log;
  run.run(request);
  // Every phase of the table, H+ behind the reacting ones too, holds GCALCS at the fixed point.
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored, gcalcs);
  EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](double g) { return g != 0.0; }));

  // The solution table of the listing has a row for each of the eight reacting phases; H+, the
  // second species of the X axis, is kept behind them and reacts in none.
  const auto listing = dir.records("leaching.sum");
  const auto head = std::find_if(listing.begin(), listing.end(), [](const std::string& line) {
    return line.find("SOLID SOLUTION PARAMETERS") != std::string::npos;
  });
  ASSERT_NE(head, listing.end());
  std::vector<std::string> rows;
  for (auto it = head + 3; it != listing.end() && !it->empty(); ++it) rows.push_back(*it);
  ASSERT_EQ(rows.size(), 8U);
  EXPECT_EQ(rows.front().substr(0, 9), " DIASPORE");
  EXPECT_EQ(rows.back().substr(0, 4), " K+ ");
}

TEST_F(RunDriverTest, TheTracerIsTheDriverUnlessATestGivesAnother) {
  BatchLog log;
  KoyRunHooks hooks;
  hooks.console = &console;
  KoyRun run(hooks);
  RunRequest request;
  request.irun = 1;
  request.replay = true;
  request.batch = parse_batch_line(",polymorphs.res,,,").batch;
  request.log = &log;
  const RunSummary summary = run.run(request);
  EXPECT_EQ(summary.nexam, 5);
  EXPECT_EQ(summary.ncalc, 3);
  EXPECT_EQ(summary.ncurve, 3);
}

/// The unit screen of an interactive run that replays a restart file; no other screen is
/// shown in a replay.
class ReplayingScreens final : public SetupScreens {
 public:
  explicit ReplayingScreens(UnitNames names) : names_(std::move(names)) {}
  UnitScreenAnswer unit_screen(const UnitNames&, std::string_view) override { return {names_, {}}; }
  OptionAnswers option_screen(int, const OptionAnswers& last) override {
    ADD_FAILURE() << "the options are replayed";
    return last;
  }
  PhaseSelectionAnswer select_phases(const thermo::PhaseTable&, int) override {
    ADD_FAILURE() << "the phases are replayed";
    return {};
  }
  bool solution_models(thermo::SolutionModels&, thermo::PhaseTable&,
                       platform::TextOutput&) override {
    ADD_FAILURE() << "the models are replayed";
    return false;
  }

 private:
  UnitNames names_;
};

TEST_F(RunDriverTest, ScreenRecordsGoToTheFileNamedForUnitSix) {
  UnitNames names;
  names.names = {"minerals.dat", "aqueous.dat", "polymorphs.res", "screen.txt",
                 "p.sum",        "p.plt",       "p.lrs"};
  ReplayingScreens screens(names);
  KoyRunHooks hooks;
  hooks.console = &console;
  hooks.questions = &screens;
  hooks.calculator = [this](CompositionContext&) {
    return std::make_unique<CountingCalculator>(calls);
  };
  KoyRun run(hooks);
  run.run(RunRequest{});
  EXPECT_GT(calls, 0);
  const auto shown = dir.records("screen.txt");
  // The records as written, with their vertical-spacing character.
  EXPECT_NE(std::find(shown.begin(), shown.end(), " Reading Thermodynamic Data"), shown.end());
  EXPECT_EQ(out.str().find("Reading Thermodynamic Data"), std::string::npos);
}

/// The screens of a run typed at the keyboard: a P-T diagram of grossular, kyanite, quartz and
/// anorthite, every solution model on, and the rock file `rock`.
class TypedScreens final : public SetupScreens {
 public:
  explicit TypedScreens(std::string rock) : rock_(std::move(rock)) {}
  UnitScreenAnswer unit_screen(const UnitNames& configured, std::string_view) override {
    UnitNames names = configured;
    names[UnitNames::answers] = "CON:";
    names[UnitNames::screen] = "CON:";
    return {names, diagram_type::pt};
  }
  OptionAnswers option_screen(int, const OptionAnswers& last) override {
    OptionAnswers answers = last;
    answers.pt[0] = {2000.0F, 12000.0F};
    answers.pt[1] = {400.0F, 900.0F};
    answers.element_list = "CA AL SI O";
    return answers;
  }
  PhaseSelectionAnswer select_phases(const thermo::PhaseTable& phases, int) override {
    PhaseSelectionAnswer answer;
    for (const thermo::Phase& phase : phases.phases) {
      const std::string name = thermo::right_trimmed(phase.name);
      const bool kept =
          name == "GROSSULAR" || name == "KYANITE" || name == "QUARTZ" || name == "ANORTHITE";
      answer.iopt.push_back(kept ? selection::include : selection::remove);
      answer.act.push_back(1.0);
    }
    return answer;
  }
  bool solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                       platform::TextOutput&) override {
    for (thermo::ModelInUse& entry : models.in_use) entry.ssuse = 'Y';
    for (thermo::Phase& phase : phases.phases) {
      if (phase.iss) phase.isoln = 1;
    }
    EXPECT_TRUE(reader_(rock_));
    return true;
  }
  void set_rock_reader(RockReader reader) override { reader_ = std::move(reader); }

 private:
  std::string rock_;
  RockReader reader_;
};

TEST_F(RunDriverTest, FixedActivitiesOfTheRockFileHoldInEveryKindOfRun) {
  const auto text = [this](const char* name) {
    std::string all;
    for (const std::string& record : dir.records(name)) all += record + "\n";
    return all;
  };
  // gm1.cmp with a block that fixes a(Qz) = 0.5, named on the restart file's rock line.
  dir.write("fixed.cmp", text("gm1.cmp") + "FIXE\nQUARTZ=0.5\nENDFIX\n");
  std::string single = text("schist.res");
  single.replace(single.find("gm1.cmp  "), 9, "fixed.cmp");
  dir.write("single.res", single);
  dir.write("two.lst", "fixed.cmp\r\ngm1.cmp\r\n");

  // log10 a(Qz) as each calculation of a run finds it.
  std::vector<double> quartz;
  KoyRunHooks hooks;
  hooks.console = &console;
  hooks.calculator = [&](CompositionContext& context) {
    for (const thermo::Phase& phase : context.table.phases) {
      if (thermo::right_trimmed(phase.name2) == "QUARTZ") quartz.push_back(phase.act);
    }
    return std::make_unique<CountingCalculator>(calls);
  };
  const double half = std::log10(0.5);

  // A single run and a composition list replayed; the second rock of the list has no block
  // and keeps nothing of the first.
  struct Case {
    const char* line;
    std::vector<double> quartz;
  };
  for (const Case& c :
       {Case{",single.res,,,", {half}}, Case{",single.res,,,two.lst", {half, 0.0}}}) {
    SCOPED_TRACE(c.line);
    quartz.clear();
    BatchLog log;
    run_line(c.line, log, hooks);
    ASSERT_EQ(quartz.size(), c.quartz.size());
    for (std::size_t k = 0; k < quartz.size(); ++k) EXPECT_NEAR(quartz[k], c.quartz[k], 1e-6);
  }

  // The same rock chosen on the solution-model screen of a typed run.
  quartz.clear();
  TypedScreens screens("fixed.cmp");
  hooks.questions = &screens;
  KoyRun typed(hooks);
  typed.run(RunRequest{});
  ASSERT_EQ(quartz.size(), 1U);
  EXPECT_NEAR(quartz[0], half, 1e-6);
}

TEST(UnitMessage, NumberFromColumn22) {
  EXPECT_EQ(unit_error_message(7), "Error opening unit # 7 : reassign all units");
  EXPECT_EQ(unit_error_message(10), "Error opening unit # 10: reassign all units");
}

}  // namespace
}  // namespace diagram
