/*
 * Runs the solution model dialogue from scripted keys on a fake display and compares what it
 * leaves behind: the chosen options, the marks on the phases, the composition files asked for and
 * the text of the restart file. All keys are queued before `run`, because the dialogue reads them
 * within that one call. A test then looks at the fixture's models and phases, which the screen
 * changes in place, or at the fake display's text.
 */
#include "frontend/solution_screen.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frontend/fake_display.hpp"
#include "platform/errors.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;

// Two models in use: GARNET with three options, BIOTITE with two; phases 0 and 1 belong to
// them, phase 2 to none.
struct Fixture {
  Fixture() {
    thermo::SolutionModel garnet;
    garnet.options = {{"GA1", "first garnet"}, {"GA2", "second garnet"}, {"GA3", "third"}};
    thermo::SolutionModel biotite;
    biotite.options = {{"BI1", "biotite one"}, {"BI2", "biotite two"}};
    models.models = {garnet, biotite};
    models.in_use = {{0, "GARNET", 'N'}, {1, "BIOTITE", 'N'}};
    phases.phases.resize(3);
    phases.phases[0].iss = 0;
    phases.phases[1].iss = 1;
    // The process number keeps test programs running at the same time out of each other's folder;
    // the destructor removes it with its contents.
    folder = std::filesystem::temp_directory_path() / ("koy-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  bool run() {
    auto restart = platform::TextOutput::open((folder / "R.LRS").string());
    // Stands in for opening a composition file: it records every name asked for, in order, and
    // accepts just two of them. A name missing from `opened` was therefore refused before any
    // attempt to open it.
    SolutionScreen screen(d, models, phases, [this](const std::string& name) {
      opened.push_back(name);
      return name == "rock.cmp" || name == "my.cmp";
    });
    const bool on = screen.run(*restart);
    // The file is closed before its text is read back. When `run` throws, this line is not
    // reached, and the tests that expect a throw do not look at the text.
    restart->close();
    return on;
  }
  std::string restart_text() const {
    return platform::read_whole_file((folder / "R.LRS").string()).value_or("");
  }

  FakeDisplay d;
  thermo::SolutionModels models;
  thermo::PhaseTable phases;
  std::filesystem::path folder;
  std::vector<std::string> opened;
};

TEST(SolutionScreen, NumberChoosesAnOptionAndCarriageReturnTakesTheFirst) {
  Fixture f;
  // The digit picks the model by its place in the list, and the next entry picks its option.
  // Options are typed from 1 but stored from 0, so option 2 becomes `ioptss` 1.
  f.d.type("1");
  f.d.type("7\r");  // three options: refused
  f.d.type("2\r");  // GARNET option 2
  f.d.type("2\r");  // BIOTITE, and <CR> takes option 1
  f.d.press(keycode::escape);
  f.d.type("\r");  // the default composition file
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.models.models[0].ioptss, 1);
  EXPECT_EQ(f.models.models[1].ioptss, 0);
  EXPECT_EQ(f.phases.phases[0].isoln, 1);
  // Phase 2 belongs to no model and stays unmarked although both models are switched on.
  EXPECT_EQ(f.phases.phases[2].isoln, 0);
  EXPECT_EQ(f.opened, std::vector<std::string>{"rock.cmp"});
  EXPECT_EQ(f.restart_text(),
            "rock.cmp                                     FILE OF MINERAL COMPS    \r\n"
            "Y GA2      GARNET              \r\n"
            "Y BI1      BIOTITE             \r\n");
}

TEST(SolutionScreen, RefusedOptionShowsTheRangeMessage) {
  Fixture f;
  f.d.type("17\r");
  EXPECT_ANY_THROW(f.run());
  // The upper bound is the number of options plus one: GARNET has three, hence "<4". The keys run
  // out after the refusal, and the display still holds the message.
  EXPECT_EQ(f.d.text(4, 22, 37), "Invalid input. Type integer >0 and <4");
  EXPECT_EQ(f.d.text(3, 58, 6), "GARNET");
}

TEST(SolutionScreen, NoneSwitchedOnWritesFirstOptionNamesAndAsksNoFile) {
  Fixture f;
  f.d.type("1\r");
  f.d.type("9");  // not a model in use
  // "n" takes back the choice made for GARNET, so its phase is unmarked again and `run` returns
  // false.
  f.d.type("n");
  f.d.press(keycode::escape);
  EXPECT_FALSE(f.run());
  EXPECT_TRUE(f.opened.empty());
  // The name field is 45 columns wide and stays blank when no file is asked for; the models are
  // still listed, with N and their first option.
  EXPECT_EQ(f.phases.phases[0].isoln, 0);
  EXPECT_EQ(f.restart_text(), std::string(45, ' ') +
                                  "FILE OF MINERAL COMPS    \r\n"
                                  "N GA1      GARNET              \r\n"
                                  "N BI1      BIOTITE             \r\n");
}

TEST(SolutionScreen, CompositionFileIsAskedUntilItOpensOrTheUserQuits) {
  Fixture f;
  // "a" switches on all models with their first option.
  f.d.type("a");
  f.d.press(keycode::escape);
  f.d.type("missing.cmp\r");
  f.d.type("my.cmp\x1b\r");  // a control character: refused as a name, never opened
  f.d.type("my.cmp\r");
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.opened, (std::vector<std::string>{"missing.cmp", "my.cmp"}));
  // An empty queue shows that each refused name led to one more question and that the accepted one
  // ended the dialogue.
  EXPECT_EQ(f.d.keys_left(), 0U);
  EXPECT_EQ(f.models.models[1].ioptss, 0);
  EXPECT_EQ(f.restart_text().substr(0, 6), "my.cmp");

  Fixture q;
  q.d.type("a");
  q.d.press(keycode::escape);
  q.d.type("QUIT\r");
  EXPECT_THROW(q.run(), platform::ProgramStop);
}

}  // namespace
}  // namespace frontend
