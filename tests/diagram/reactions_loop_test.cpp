// The reaction loop of one composition: replayed reactions, enumerated ones, and its errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/reactions/selection.hpp"
#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "reactions_fakes.hpp"

namespace diagram {
namespace {

using testing::RecordingCalculator;
using testing::RecordingHost;

/// n phases of one component, one a polymorph of the next.
ReactionSystem polymorphs(int n) {
  // Component 0 is the only one present, with one unit in each phase, so a reaction balances
  // exactly when its coefficients sum to zero: -1 and 1 balance, -1 and 2 do not. The replay tests
  // choose their good and bad records by this.
  ReactionSystem system;
  system.ncomp = 1;
  thermo::Composition one{};
  one[0] = 1.0;
  system.compos.assign(static_cast<std::size_t>(n), one);
  system.work.cmpsav = system.compos;
  system.work.ibasis = {0};
  return system;
}

// Lays the coefficients out as the replay reads them: up to 16 fields of eight columns per record,
// with one decimal. Each reaction starts a new record, so 20 coefficients take two. Anything finer
// than a tenth would be lost on the way, hence the whole numbers in the tests.
std::string records_of(const std::vector<std::vector<double>>& reactions) {
  std::string text;
  for (const auto& coef : reactions) {
    std::vector<platform::FieldValue> values(coef.begin(), coef.end());
    for (const auto& record : platform::write_record("(16F8.1)", values)) text += record + "\r\n";
  }
  return text;
}

// Phase indices in `terms` count from zero; phases left out keep 0.0, and an index given twice
// keeps its last coefficient.
std::vector<double> reaction(int nph, std::initializer_list<std::pair<int, double>> terms) {
  std::vector<double> coef(static_cast<std::size_t>(nph), 0.0);
  for (const auto& [p, c] : terms) coef[static_cast<std::size_t>(p)] = c;
  return coef;
}

// Member order matters here: `exclusions` is built from `system.work` and `calculator` takes the
// address of `exclusions`, so they must be declared in that sequence. Because of that address, a
// copied Loop would have a calculator still feeding the exclusion list of the original.
struct Loop {
  ReactionSystem system;
  ExclusionList exclusions;
  RecordingCalculator calculator;
  RecordingHost host;
  RxSel selection;
  ReactionCounters counters;
  explicit Loop(ReactionSystem s)
      : system(std::move(s)), exclusions(system.work, system.ncomp), calculator(&exclusions) {}

  // One host serves as both the loop's host and its progress display, so all calls land in the
  // same record. The clock is a fixed text, which makes the returned start time predictable.
  // `request` is passed by reference because the loop may change it: a selection switches its
  // replay flag off.
  std::string run(ReactionLoopRequest& request, SelectionDialog* dialog = nullptr) {
    const ReactionLoopContext context{
        system, exclusions, calculator, host,
        host,   selection,  dialog,     [] { return std::string("12:34:56.78"); }};
    return inreac(context, request, counters);
  }
};

// Five reactions go in and three come out. The two skipped ones each leave a warning and are not
// counted in `nexam` or `npass`, and the replay carries on behind them.
TEST(ReactionLoop, ReplaysTheRecordedReactions) {
  const int nph = 20;  // two lines a reaction: 16 values, then 4
  Loop loop(polymorphs(nph));
  auto records = platform::TextInput::from_text(
      records_of({reaction(nph, {{0, -1}, {19, 1}}),
                  reaction(nph, {}),                  // no phase: warned and skipped
                  reaction(nph, {{2, -1}, {3, 2}}),   // does not balance: warned and skipped
                  reaction(nph, {{19, -1}, {0, 1}}),  // computed although the first excludes it
                  reaction(nph, {{4, -2}, {5, 2}})}),
      "RESTART.RES", 5);
  ReactionLoopRequest request{true, true, ReactionMode::stable_only, &records};
  EXPECT_EQ(loop.run(request), "Starting time = 12:34:56.78");
  EXPECT_EQ(loop.host.started.nph, nph);
  // Replayed reactions are not tested against the exclusion sets that the replay grows: the run
  // that wrote them drew each one.
  ASSERT_EQ(loop.calculator.reactions.size(), 3U);
  // Phase 19 sits in the second record of its reaction, so these comparisons also show that both
  // records are joined in the right order.
  EXPECT_EQ(loop.calculator.reactions[0], reaction(nph, {{0, -1}, {19, 1}}));
  EXPECT_EQ(loop.calculator.reactions[1], reaction(nph, {{19, -1}, {0, 1}}));
  EXPECT_EQ(loop.calculator.reactions[2], reaction(nph, {{4, -2}, {5, 2}}));
  EXPECT_EQ(loop.counters.nexam, 3);
  EXPECT_EQ(loop.counters.npass, 3);
  EXPECT_EQ(loop.host.last_nplot, 3);
  ASSERT_EQ(loop.host.warnings.size(), 2U);
  // The empty reaction is the second one. The first took records 1 and 2, so the warning names
  // record 3, where the skipped reaction begins.
  EXPECT_NE(loop.host.warnings[0].find("record 3 of RESTART.RES"), std::string::npos)
      << loop.host.warnings[0];
  EXPECT_NE(loop.host.warnings[1].find("does not balance"), std::string::npos);
}

// Phase 1 must take part in every reaction. The first record holds phases 0 and 2 and is passed
// over without a warning and without being counted; the second has phase 1 with coefficient -1 and
// is computed.
TEST(ReactionLoop, ReplaySkipsReactionsWithoutTheAlwaysPresentPhases) {
  const int nph = 4;
  ReactionSystem system = polymorphs(nph);
  system.work.ialway = {1};
  Loop loop(std::move(system));
  auto records = platform::TextInput::from_text(
      records_of({reaction(nph, {{0, -1}, {2, 1}}), reaction(nph, {{1, -1}, {2, 1}})}), "R", 5);
  ReactionLoopRequest request{true, true, ReactionMode::stable_only, &records};
  loop.run(request);
  ASSERT_EQ(loop.calculator.reactions.size(), 1U);
  EXPECT_EQ(loop.calculator.reactions[0][1], -1);
  EXPECT_EQ(loop.counters.nexam, 1);
  EXPECT_TRUE(loop.host.warnings.empty());

  // A replay with no records at all is a valid run that ends with its counts at zero.
  Loop empty(polymorphs(nph));
  auto none = platform::TextInput::from_text("", "R", 5);
  ReactionLoopRequest replay{true, true, ReactionMode::stable_only, &none};
  empty.run(replay);
  EXPECT_EQ(empty.counters.nexam, 0);
  EXPECT_EQ(empty.counters.npass, 0);
}

TEST(ReactionLoop, UnreadableRecordIsARunTimeError) {
  Loop loop(polymorphs(3));
  // The bad text fills the second eight-column field of an otherwise complete record for three
  // phases. Unlike a reaction that does not balance, which is warned about and skipped, unreadable
  // input ends the run.
  auto records = platform::TextInput::from_text("    -1.0     xyz     1.0\r\n", "R", 5);
  ReactionLoopRequest request{true, true, ReactionMode::stable_only, &records};
  EXPECT_THROW(loop.run(request), platform::RunTimeError);
}

// Three phases of one component give three possible pairs, which is `nrxpos`. The loop examines
// more candidates than it computes: `nexam` reaches 5 while three reactions get to the calculator.
// With replay off, no record source is needed.
TEST(ReactionLoop, EnumeratesWithoutReplay) {
  Loop loop(polymorphs(3));
  ReactionLoopRequest request{false, false, ReactionMode::stable_only, nullptr};
  loop.run(request);
  EXPECT_EQ(loop.host.started.nrxpos, 3);
  EXPECT_EQ(loop.counters.nexam, 5);
  EXPECT_EQ(loop.calculator.reactions.size(), 3U);
  EXPECT_EQ(loop.host.step_mode_cleared, 1);
}

// Each test works in a directory of its own, named after the test, so the identically named
// listings cannot collide. Locals of a test body are destroyed before the fixture, so a listing
// opened there is gone by the time the directory is removed.
struct SelectionTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("reactions-selection-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SelectionTest() { std::filesystem::create_directories(dir); }
  ~SelectionTest() override { std::filesystem::remove_all(dir); }

  // Entropy rises by 10 and volume by 0.5 from one phase to the next, so any pair has the slope 10
  // / 0.5 = 20. Listed lines for different pairs therefore differ in their entropy and volume
  // columns but agree in the last one.
  std::vector<thermo::Phase> phases() const {
    std::vector<thermo::Phase> table(3);
    const char* names[] = {"ANDALUSITE", "KYANITE", "SILLIMANITE"};
    for (int p = 0; p < 3; ++p) {
      table[static_cast<std::size_t>(p)].name = names[p];
      table[static_cast<std::size_t>(p)].comp1 = 1.0;
      table[static_cast<std::size_t>(p)].data[thermo::slot::entropy] = 10.0 * p;
      table[static_cast<std::size_t>(p)].data[thermo::slot::volume] = 0.5 * p;
    }
    return table;
  }

  /// The dialogue over the three phases with `answers` typed; what it showed on the screen.
  /// "rxtn.lst" is complete when it returns.
  std::string select(const RxSel& selection, RecordingCalculator& calculator,
                     const std::string& answers) const {
    const auto table = phases();
    const ReactionContext context{table, 3, 1, {}, {}};
    std::istringstream in(answers);
    std::ostringstream out;
    platform::StreamConsole console(in, out);
    auto listing = platform::TextOutput::open((dir / "rxtn.lst").string(), 66);
    if (!listing) throw std::runtime_error("cannot write rxtn.lst");
    ReactionCounters counters;
    SelectionDialog(selection, context, calculator, console, *listing)
        .selrx(ReactionMode::stable_only, counters);
    listing->close();
    return out.str();
  }

  std::string read_listing() const {
    // Binary mode keeps the line ends as written; the tests search for "\r\n" in front of a
    // reaction's number.
    std::ifstream in(dir / "rxtn.lst", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SelectionTest, ListsAndComputesTheChosenReactions) {
  const auto table = phases();
  const ReactionContext context{table, 3, 1, {}, {}};
  RxSel selection;
  selection.iseleq = true;
  selection.nir = 2;
  selection.rxlist = {{-1, 1, 0}, {-1, 0, 1}, {0, -1, 1}};
  RecordingCalculator calculator;
  // The "r" asks for the list again, and the next line is the answer proper.
  std::istringstream in("r\n3 x1 1 7\n");
  std::ostringstream out;
  platform::StreamConsole console(in, out);
  auto listing = platform::TextOutput::open((dir / "rxtn.lst").string(), 66);
  ASSERT_TRUE(listing);
  SelectionDialog dialog(selection, context, calculator, console, *listing);
  ReactionCounters counters;
  EXPECT_THROW(dialog.selrx(ReactionMode::stable_only, counters), platform::RunTimeError)
      << "x1 is not a number";

  std::istringstream again("3  1 7\n");
  platform::StreamConsole console2(again, out);
  SelectionDialog dialog2(selection, context, calculator, console2, *listing);
  dialog2.selrx(ReactionMode::stable_only, counters);
  // The total of 2 also shows that the failed answer computed nothing, although its valid 3 stood
  // before x1: an answer is read whole before any reaction is computed. The order of computation
  // is that of the answer, 3 and then 1.
  ASSERT_EQ(calculator.reactions.size(), 2U);  // 7 names no reaction
  EXPECT_EQ(calculator.reactions[0], selection.rxlist[2]);
  EXPECT_EQ(calculator.reactions[1], selection.rxlist[0]);
  listing->close();

  const std::string text = read_listing();
  // Listed three times: before "r", after it, and in the second dialogue.
  std::size_t headings = 0;
  for (auto at = text.find("Independent Equilibria"); at != std::string::npos;
       at = text.find("Independent Equilibria", at + 1)) {
    ++headings;
  }
  EXPECT_EQ(headings, 3U);
  // Per two units of the first component: dS = 2 * 10 / 2, dV = 2 * 0.5 / 2, dPdT = 20.
  EXPECT_NE(text.find("  3:       0.0 10.000  0.500 20.000  KYANITE = SILLIMANITE"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" 2 Independent Equilibria"), std::string::npos);
}

TEST_F(SelectionTest, LongListPausesEveryTwentyLines) {
  RxSel selection;
  selection.rxlist.assign(45, {-1, 1, 0});
  RecordingCalculator calculator;
  // Each pause consumes one line, so the empty lines must match the pauses exactly. With one too
  // few, the 45 would be swallowed by a pause; with one too many, the blank line would be taken as
  // the answer, which selects every reaction.
  const std::string screen = select(selection, calculator, "\n\n45\n");  // two pauses, then 45
  ASSERT_EQ(calculator.reactions.size(), 1U);

  // The pages hold reactions 1 to 20, 21 to 41 and 42 to 45.
  const std::string pause = "*** Hit \"ENTER\" to see rest of reactions ***";
  const auto first = screen.find(pause);
  const auto second = screen.find(pause, first + 1);
  ASSERT_NE(second, std::string::npos) << screen;
  EXPECT_EQ(screen.find(pause, second + 1), std::string::npos);
  EXPECT_LT(screen.find("\n20: "), first);
  EXPECT_GT(screen.find("\n21: "), first);
  EXPECT_LT(screen.find("\n41: "), second);
  EXPECT_GT(screen.find("\n42: "), second);
  EXPECT_NE(screen.find("\n45: "), std::string::npos);
}

TEST_F(SelectionTest, NumbersOfFourAndFiveDigitsAreListedAndTaken) {
  RxSel selection;
  // The three replaced entries differ from the filler around them, so a number that is off by one
  // would pick a visibly different reaction. Numbers count from 1: entry 998 is reaction 999.
  selection.rxlist.assign(10005, {-1, 1, 0});
  selection.rxlist[998] = {0, -1, 1};
  selection.rxlist[1002] = {-1, 0, 1};
  selection.rxlist[10002] = {0, -1, 1};
  RecordingCalculator calculator;
  // A page of 20 lines, then pages of 21: 476 pauses, then an answer that runs past column 50.
  std::string answers(476, '\n');
  // The 40 blanks put 10003 in columns 50 to 54, so an answer cut off at column 50 would be read
  // as ending in 1. As for the pauses, 20 + 475 * 21 = 9995 lines fill 476 pages, and the last ten
  // lines come after the final pause.
  answers += std::string(40, ' ') + "999 1003 10003\n";
  const std::string screen = select(selection, calculator, answers);
  ASSERT_EQ(calculator.reactions.size(), 3U);
  EXPECT_EQ(calculator.reactions[0], selection.rxlist[998]);
  EXPECT_EQ(calculator.reactions[1], selection.rxlist[1002]);
  EXPECT_EQ(calculator.reactions[2], selection.rxlist[10002]);

  // Up to 999 the number keeps its three columns; from 1000 on it widens its field by as much
  // as it needs. On the screen the text makes room for it within 80 columns.
  const std::string file = read_listing();
  EXPECT_NE(file.find("\r\n999:       0.0 10.000  0.500 20.000  KYANITE = SILLIMANITE"),
            std::string::npos);
  EXPECT_NE(file.find("\r\n1003:       0.0 20.000  1.000 20.000  ANDALUSITE = SILLIMANITE"),
            std::string::npos);
  EXPECT_NE(file.find("\r\n10003:       0.0 10.000  0.500 20.000  KYANITE = SILLIMANITE"),
            std::string::npos);
  // Asterisks would mean a number too wide for its field. Their absence also shows that the pause
  // prompts go to the screen and not into the listing.
  EXPECT_EQ(file.find("***"), std::string::npos);
  std::istringstream lines(screen);
  std::size_t longest = 0;
  bool last_shown = false;
  for (std::string line; std::getline(lines, line);) {
    longest = std::max(longest, line.size());
    last_shown = last_shown || line.rfind("10005: ", 0) == 0;
  }
  EXPECT_TRUE(last_shown);
  EXPECT_LE(longest, 80U);
}

TEST_F(SelectionTest, AnswersEndAndBlank) {
  const auto table = phases();
  const ReactionContext context{table, 3, 1, {}, {}};
  RxSel selection;
  selection.rxlist = {{-1, 1, 0}, {-1, 0, 1}};
  RecordingCalculator calculator;
  auto listing = platform::TextOutput::open((dir / "rxtn.lst").string(), 66);
  ASSERT_TRUE(listing);
  ReactionCounters counters;
  std::ostringstream out;

  // A blank answer selects the whole list, "E" stops the program, and input that ends before any
  // answer is an error; the last two surface as different exception types.
  std::istringstream blank("\n");
  platform::StreamConsole c1(blank, out);
  SelectionDialog(selection, context, calculator, c1, *listing)
      .selrx(ReactionMode::stable_only, counters);
  EXPECT_EQ(calculator.reactions.size(), 2U);

  std::istringstream end("E\n");
  platform::StreamConsole c2(end, out);
  EXPECT_THROW(SelectionDialog(selection, context, calculator, c2, *listing)
                   .selrx(ReactionMode::stable_only, counters),
               platform::ProgramStop);

  std::istringstream nothing("");
  platform::StreamConsole c3(nothing, out);
  EXPECT_THROW(SelectionDialog(selection, context, calculator, c3, *listing)
                   .selrx(ReactionMode::stable_only, counters),
               platform::RunTimeError);
}

TEST_F(SelectionTest, SelectionOverridesTheReplayedReactions) {
  const auto table = phases();
  Loop loop(polymorphs(3));
  loop.selection.iseleq = true;
  const ReactionContext context{table, 3, 1, {}, {}};
  std::istringstream in("2\n");
  std::ostringstream out;
  platform::StreamConsole console(in, out);
  auto listing = platform::TextOutput::open((dir / "rxtn.lst").string(), 66);
  ASSERT_TRUE(listing);
  // The list is still empty when the dialogue is built; the loop fills it during `run`, and the
  // answer 2 then picks entry 1 of it.
  SelectionDialog dialog(loop.selection, context, loop.calculator, console, *listing);
  auto records =
      platform::TextInput::from_text(records_of({reaction(3, {{0, -1}, {1, 1}})}), "R", 5);
  ReactionLoopRequest request{true, true, ReactionMode::stable_only, &records};
  loop.run(request, &dialog);
  // The selection wins over the replay: the flag in the caller's request is cleared and the host
  // is told once, so the recorded reaction is never computed as a replay.
  EXPECT_FALSE(request.irxrpl);
  EXPECT_EQ(loop.host.replay_ended, 1);
  // Collected, not computed, so nothing excludes: 3 pairs, 2 single phases and 1 subset.
  EXPECT_EQ(loop.selection.rxlist.size(), 6U);
  ASSERT_EQ(loop.calculator.reactions.size(), 1U);
  EXPECT_EQ(loop.calculator.reactions[0], loop.selection.rxlist[1]);
}

TEST(SelectionAnswer, Pieces) {
  EXPECT_EQ(SelectionDialog::parse_selection("12 3 7"), (std::vector<int>{12, 3, 7}));
  // Numbers of any length; those that name no reaction at all come back as -1.
  EXPECT_EQ(SelectionDialog::parse_selection(" 12  3 1234 56789 "),
            (std::vector<int>{12, 3, 1234, 56789}));
  // A negative number and one too large for an int both become -1 and keep their place in the
  // result, whereas text that is not a number throws and yields nothing, even for the valid 12
  // before it.
  EXPECT_EQ(SelectionDialog::parse_selection("-4 99999999999999999999 +5"),
            (std::vector<int>{-1, -1, 5}));
  EXPECT_TRUE(SelectionDialog::parse_selection("   ").empty());
  EXPECT_THROW(SelectionDialog::parse_selection("12 1x"), platform::RunTimeError);
}

}  // namespace
}  // namespace diagram
