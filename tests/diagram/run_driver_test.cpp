// One run of koy: its files, the compositions of a list, and the outputs it refuses.

#include "diagram/run_driver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "diagram/batch.hpp"
#include "diagram/composition_calculator.hpp"
#include "diagram/setup/unit_setup.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"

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

  RunSummary run_line(const std::string& line, BatchLog& log) {
    KoyRunHooks hooks;
    hooks.console = &console;
    hooks.calculator = [this](CompositionContext& context) {
      components.push_back(context.table.ncomp);
      return std::make_unique<CountingCalculator>(calls);
    };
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

TEST_F(RunDriverTest, LogActivityDiagramKeepsTheFixedPointEnergies) {
  BatchLog log;
  KoyRunHooks hooks;
  hooks.console = &console;
  std::vector<double> stored;
  hooks.calculator = [&](CompositionContext& context) {
    for (const auto& p : context.table.phases) stored.push_back(p.data[thermo::slot::gibbs]);
    return std::make_unique<CountingCalculator>(calls);
  };
  hooks.gibbs = [](CompositionContext&) {
    return [](int index) -> std::optional<double> { return -1000.0 * (index + 1); };
  };
  KoyRun run(hooks);
  RunRequest request;
  request.irun = 1;
  request.replay = true;
  request.batch = parse_batch_line(",leaching.res,,,").batch;
  request.log = &log;
  run.run(request);
  ASSERT_FALSE(stored.empty());
  for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], -1000.0 * (i + 1));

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

TEST_F(RunDriverTest, CompositionCalculatorTracesTheCurves) {
  BatchLog log;
  KoyRunHooks hooks;
  hooks.console = &console;
  hooks.calculator = [this](CompositionContext& context) {
    return std::make_unique<CompositionCalculator>(context, &console);
  };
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
class ReplayingScreens final : public SetupQuestions {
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

TEST(UnitMessage, NumberFromColumn22) {
  EXPECT_EQ(unit_error_message(7), "Error opening unit # 7 : reassign all units");
  EXPECT_EQ(unit_error_message(10), "Error opening unit # 10: reassign all units");
}

}  // namespace
}  // namespace diagram
