// koy's main program: one interactive run, and batch mode line by line with its log and status.

#include "diagram/main_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/errors.hpp"
#include "temp_folder.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

/// A run that records what it was asked and fails on request.
class FakeRun final : public Run {
 public:
  std::vector<RunRequest> requests;
  std::vector<int> fail_on;
  RunSummary run(const RunRequest& request) override {
    // Recorded before the failure check, so a run that throws still counts in `requests`.
    requests.push_back(request);
    if (std::find(fail_on.begin(), fail_on.end(), request.irun) != fail_on.end()) {
      throw platform::InputFault("UNIT  3: CANNOT OPEN FILE nothing.dat",
                                 platform::RecordPlace{"nothing.dat", 0, 3, {}});
    }
    RunSummary summary;
    // Carries the run number into the summary, so that a test can tell whose summary reached the
    // completion screen.
    summary.ncurve = request.irun;
    return summary;
  }
};

class FakeCompletion final : public CompletionScreen {
 public:
  int shown = 0;
  RunSummary last;
  void show(const RunSummary& summary, bool) override {
    ++shown;
    last = summary;
  }
};

/// Runs the main program inside a folder of its own.
class MainProgramTest : public ::testing::Test {
 protected:
  TempFolder dir;
  // Taken while the fixture is built, before SetUp changes the folder. The working folder belongs
  // to the whole process, so TearDown has to put it back before `dir` is destroyed.
  std::filesystem::path previous = std::filesystem::current_path();
  FakeRun run;
  FakeCompletion completion;
  std::istringstream in;
  std::ostringstream out;
  // Built from `in` and `out`, so it has to be declared after them: members are initialised in
  // declaration order.
  platform::StreamConsole console{in, out};
  void SetUp() override { std::filesystem::current_path(dir.path()); }
  void TearDown() override { std::filesystem::current_path(previous); }
};

TEST_F(MainProgramTest, InteractiveRunOnce) {
  // A single interactive run has number 0, which keeps it apart from batch runs, whose numbers
  // start at 1.
  kelmsystem(" /s", run, completion, console);
  ASSERT_EQ(run.requests.size(), 1U);
  EXPECT_EQ(run.requests[0].irun, 0);
  EXPECT_FALSE(run.requests[0].replay);
  EXPECT_TRUE(run.requests[0].iseleq);
  EXPECT_EQ(completion.shown, 1);
}

TEST_F(MainProgramTest, MissingBatchFileIsBadInput) {
  EXPECT_THROW(kelmsystem(" /B", run, completion, console), platform::InputFault);
  EXPECT_NE(out.str().find("Cannot open file BATCH.DAT - must be in correct path"),
            std::string::npos);
  EXPECT_TRUE(run.requests.empty());
}

TEST_F(MainProgramTest, EveryLineRunsAndFailuresAreLogged) {
  dir.write("batch.dat",
            ",a.res,,,\r\n,b.res,,,\r\nsub/,c.res,,,missing.lst\r\n,d.res,,,rocks.lst\r\n");
  dir.write("rocks.lst", "gm1.cmp\r\n");
  run.fail_on = {2};
  try {
    kelmsystem(" /b", run, completion, console);
    FAIL() << "a batch with failures ends with bad input";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines().front(), "batch.log has failures");
  }
  ASSERT_EQ(run.requests.size(), 3U);  // the line with the missing list does not run
  EXPECT_EQ(run.requests[0].batch.brstrt, "a.res");
  EXPECT_TRUE(run.requests[0].replay);
  EXPECT_EQ(run.requests[2].irun, 4);
  EXPECT_EQ(run.requests[2].cmplst, "rocks.lst");
  EXPECT_EQ(completion.last.ncurve, 4);

  const auto log = dir.records("batch.log");
  const auto has = [&log](const std::string& text) {
    return std::any_of(log.begin(), log.end(),
                       [&text](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("Batch line 2 ended early:"));
  EXPECT_TRUE(has("UNIT  3: CANNOT OPEN FILE nothing.dat"));
  EXPECT_TRUE(has("  in nothing.dat"));
  EXPECT_FALSE(has("at line 0"));
  // The record quotes the field; the line's reason names the file looked for.
  EXPECT_TRUE(has(" Cannot open file with names of composition files missing.lst"));
  EXPECT_TRUE(has("the composition list sub/missing.lst cannot be opened"));
  EXPECT_TRUE(has("Batch line 3 ended early:"));
  EXPECT_FALSE(has("Batch line 1 ended early:"));
}

TEST(PlaceText, GivesTheLineOnlyWhereThereIsOne) {
  // An empty file name or a line number of 0 drops out together with its `in` or `at`, and with
  // neither the text is empty. The unit number, 15 in two of the cases, does not appear in the
  // text.
  const std::vector<std::pair<platform::RecordPlace, std::string>> cases = {
      {{"gm1.cmp", 3, 15, {}}, "in gm1.cmp at line 3"},
      {{"gm1.cmp", 0, 15, {}}, "in gm1.cmp"},
      {{"", 7, 0, {}}, "at line 7"},
      {{"", 0, 0, {}}, ""},
  };
  for (const auto& [place, text] : cases) EXPECT_EQ(place_text(place), text);
}

TEST_F(MainProgramTest, CleanBatchEndsNormally) {
  dir.write("batch.dat", ",a.res,,,\n          \n");
  dir.write("batch.log", "Batch line 1 ended early: from an earlier run\r\n");
  EXPECT_NO_THROW(kelmsystem(" /B", run, completion, console));
  ASSERT_EQ(run.requests.size(), 2U);
  EXPECT_EQ(run.requests[1].batch.brstrt, "");
  // Two lines ran but the screen was shown once, so completion belongs to the batch and not to
  // each line.
  EXPECT_EQ(completion.shown, 1);
  EXPECT_TRUE(dir.records("batch.log").empty());  // no message of an earlier run is left
}

}  // namespace
}  // namespace diagram
