#include "frontend/run_screens.hpp"

#include <gtest/gtest.h>

#include "frontend/fake_display.hpp"
#include "platform/errors.hpp"

namespace frontend {
namespace {

using Counters = diagram::ReactionCounters;

// The counters of a report: examined, calculated, written, and the percentage remaining.
Counters counted(std::int64_t nexam, std::int64_t ncalc, std::int64_t nplot,
                 std::int64_t ipcrem = 100) {
  Counters c;
  c.nexam = nexam;
  c.ncalc = ncalc;
  c.nplot = nplot;
  c.ipcrem = ipcrem;
  return c;
}

using testing::EllipseCall;
using testing::FakeDisplay;
using testing::LineCall;

using PaceTime = RunScreens::PaceTime;

RunScreens make_screens(FakeDisplay& d, Disply disply = {}, int idiag = 0,
                        PaceTime pace_time = platform::video::PaceClock::now) {
  GraphTitles titles{idiag, "H+ NA+", "K+", "PLOT.DAT"};
  RunScreens screens(
      d, std::move(disply), titles, [] { return std::string("12:34:56.78"); },
      std::move(pace_time));
  diagram::Progrs p;
  p.nrxpos = 200000000;
  p.nph = 12;
  p.ncomp = 5;
  p.runttl = "Starting time = 12:00:00.00";
  screens.set_progress(p);
  return screens;
}

TEST(StatusScreen, SummaryAndCountersStandInTheirColumns) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  EXPECT_EQ(d.text(3, 30, 19), "CALCULATION SUMMARY");
  EXPECT_EQ(d.text(6, 8, 71),
            " 12 phases composed of  5 components :  200000000 possible rxtns   \xB3   ");
  EXPECT_EQ(d.text(7, 27, 27), "Starting time = 12:00:00.00");
  s.update(counted(1234567, 12, 3, 42));
  EXPECT_EQ(d.text(19, 23, 37), "Number of Reactions Examined:  ******");
  EXPECT_EQ(d.text(20, 54, 6), "    12");
  EXPECT_EQ(d.text(22, 54, 6), "    42");
  s.conclusion("Curve entirely metastable on diagram");
  EXPECT_EQ(d.text(15, 8, 48), "Conclusion: Curve entirely metastable on diagram");
  EXPECT_EQ(d.text(24, 6, 13), "CTRL-P(pause)");
}

TEST(StatusScreen, PacedCountersAreDrawnBeforeTheNextWait) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  s.set_draw_pace(std::chrono::hours(1));
  s.update(counted(1, 0, 0, 90));
  s.update(counted(2, 0, 0, 80));  // too soon: kept
  s.pause(Counters{});             // not due yet, and nothing to wait for
  EXPECT_EQ(d.text(19, 54, 6), "     1");
  d.press(keycode::ctrl_p);  // a pause waits for a key: the screen is brought up to date
  d.press_later('a');
  s.pause(Counters{});
  EXPECT_EQ(d.text(19, 54, 6), "     2");
  EXPECT_EQ(d.text(22, 54, 6), "    80");
}

TEST(StatusScreen, PacedTextsAreDrawnOnceThePaceHasPassed) {
  FakeDisplay d;
  platform::video::PaceClock::time_point now{};
  RunScreens s = make_screens(d, {}, 0, [&now] { return now; });
  s.draw_status();
  s.set_draw_pace(std::chrono::milliseconds(500));
  s.pause2("KY = SIL");
  now += std::chrono::milliseconds(499);
  s.conclusion("Has a portion plotted on the diagram");  // too soon: kept
  s.poll_keys(Counters{});
  EXPECT_EQ(d.text(15, 20, 4), "    ");
  now += std::chrono::milliseconds(1);
  s.poll_keys(Counters{});  // a long trace polls the keys and calls nothing else
  EXPECT_EQ(d.text(15, 20, 36), "Has a portion plotted on the diagram");
}

TEST(StatusScreen, PacedReactionAndConclusionAreShownTogetherBeforeAWait) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  s.set_draw_pace(std::chrono::hours(1));
  s.pause2("KY = SIL");
  s.conclusion("Has a portion plotted on the diagram");  // too soon: kept
  EXPECT_EQ(d.text(15, 20, 4), "    ");
  d.press(keycode::ctrl_s);  // step mode: the pause waits for a key
  d.press_later('a');
  s.pause(Counters{});
  EXPECT_EQ(d.text(13, 8, 8), "KY = SIL");
  EXPECT_EQ(d.text(15, 20, 36), "Has a portion plotted on the diagram");
  // A conclusion not yet shown when the next reaction starts is dropped with it.
  s.conclusion("Curve entirely metastable on diagram");
  s.pause2("AND = KY");
  d.press_later('b');
  s.pause(Counters{});
  EXPECT_EQ(d.text(13, 8, 8), "AND = KY");
  EXPECT_EQ(d.text(15, 20, 4), "    ");
}

TEST(RunKeys, StepToggleQuitRefusalAndPause) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  const Counters c = counted(5, 2, 1);
  s.waitup(c, keycode::ctrl_s);
  EXPECT_EQ(s.disply().istep, 1);
  EXPECT_EQ(d.text(24, 78, 1), "S");
  s.waitup(c, keycode::ctrl_s);
  EXPECT_EQ(s.disply().istep, 0);
  EXPECT_EQ(d.text(24, 78, 1), " ");

  s.waitup(c, keycode::ctrl_t);
  d.type("n");
  s.waitup(c, keycode::ctrl_q);
  EXPECT_EQ(s.disply().itxreq, 1);  // unchanged by a refused quit
  EXPECT_EQ(s.disply().ichreq, 1);
  EXPECT_EQ(d.text(20, 67, 10), "          ");

  d.press_scan(scancode::down);  // ends the pause and is consumed
  s.waitup(c, keycode::ctrl_p);
  EXPECT_EQ(d.keys_left(), 0U);
  EXPECT_EQ(s.disply().ichreq, 0);
  EXPECT_EQ(d.text(24, 78, 1), " ");

  // KEY drops extended keys and hands ordinary ones on.
  d.press_scan(scancode::up);
  s.poll_keys(c);
  d.press(keycode::ctrl_g);
  s.poll_keys(c);
  EXPECT_EQ(s.disply().igrreq, 1);
  EXPECT_EQ(d.text(24, 78, 1), "G");
}

TEST(RunKeys, PacedPollsLeaveKeysWaitingInTheQueue) {
  FakeDisplay d;
  platform::video::PaceClock::time_point now{};
  RunScreens s = make_screens(d, {}, 0, [&now] { return now; });
  s.set_key_pace(std::chrono::milliseconds(10));
  d.press(keycode::ctrl_s);
  d.press(keycode::ctrl_t);
  s.poll_keys(Counters{});
  now += std::chrono::microseconds(9999);
  s.poll_keys(Counters{});  // too soon: not polled
  EXPECT_EQ(d.polls, 1);
  EXPECT_EQ(s.disply().istep, 1);
  EXPECT_EQ(d.keys_left(), 1U);
  now += std::chrono::microseconds(1);
  s.poll_keys(Counters{});  // the pace has passed
  EXPECT_EQ(d.polls, 2);
  EXPECT_EQ(s.disply().itxreq, 1);
}

TEST(RunKeys, PacedPausesPollOnlyWhenDueOrARequestIsPending) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  s.set_key_pace(std::chrono::hours(1));
  s.pause(Counters{});
  EXPECT_EQ(d.polls, 5);
  s.pause(Counters{});  // too soon, nothing pending: the keys wait
  EXPECT_EQ(d.polls, 5);
  s.waitup(Counters{}, keycode::ctrl_g);  // a request is carried out at once all the same
  s.pause(Counters{});
  EXPECT_EQ(s.grbuf().igshow, 1);
}

TEST(RunKeys, ConfirmedQuitShowsTheFinalCountersAndStops) {
  FakeDisplay d;
  Disply disply;
  disply.adplin = "HERC";
  disply.scrmod = "GRAPH";
  RunScreens s = make_screens(d, disply);
  s.pause(Counters{});  // graph first, on the Hercules card
  ASSERT_TRUE(d.hercules);
  d.type("y");
  d.type("x");  // the key that ends the program
  try {
    s.waitup(counted(77, 7, 3), keycode::ctrl_q);
    FAIL() << "quit returned";
  } catch (const platform::ProgramStop& stop) {
    EXPECT_EQ(stop.status, platform::ExitStatus::normal);
  }
  EXPECT_FALSE(d.hercules);  // the emulation is removed before the status screen
  EXPECT_EQ(s.grbuf().igshow, 0);
  EXPECT_EQ(d.keys_left(), 0U);
}

TEST(RunKeys, QuitShowsTheCountersOfThePollNotThoseKeptBack) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  s.set_draw_pace(std::chrono::hours(1));
  s.update(counted(70, 6, 3, 50));
  s.update(counted(71, 6, 4, 50));  // not drawn yet
  d.type("Y");
  EXPECT_THROW(s.waitup(counted(77, 7, 5), keycode::ctrl_q), std::runtime_error);
  EXPECT_EQ(d.text(19, 54, 6), "    77");
  EXPECT_EQ(d.text(21, 54, 6), "     5");
  EXPECT_EQ(d.text(22, 54, 6), "    50");
}

TEST(RunKeys, QuitScreenBeforeTheLastKey) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  d.type("Y");
  EXPECT_THROW(s.waitup(counted(77, 7, 3), keycode::ctrl_q), std::runtime_error);
  // The fake has run out of keys at the final wait: the screen is as the user sees it.
  EXPECT_EQ(d.text(24, 6, 43), std::string(22, ' ') + "TOUCH ANY KEY TO QUIT");
  EXPECT_EQ(d.text(19, 54, 6), "    77");
  EXPECT_EQ(d.text(21, 54, 6), "     3");
}

TEST(DisplaySwitching, ModeAndColourFollowTheConfiguration) {
  struct Case {
    std::string adplin, collin;
    int display_class, igcol, width, height;
  };
  const std::vector<Case> cases = {
      {"", "COLOR,14", display_class::cga16, 15, 640, 200},
      {"", "COLOR,0", display_class::two_colour, 1, 640, 200},
      {"", "COLOR", display_class::cga16, 2, 640, 200},
      {"EGA", "", display_class::ega, 2, 640, 350},
      {"HERC", "COLOR,5", display_class::two_colour, 1, 720, 350},
  };
  for (const Case& c : cases) {
    FakeDisplay d;
    Disply disply;
    disply.adplin = c.adplin;
    disply.collin = c.collin;
    RunScreens s = make_screens(d, disply, diagram::diagram_type::aa);
    s.draw_status();
    d.press(keycode::ctrl_g);
    s.pause(Counters{});
    EXPECT_EQ(s.grbuf().igshow, 1);
    EXPECT_EQ(d.video_classes.back(), c.display_class) << c.adplin << c.collin;
    EXPECT_EQ(s.grbuf().igcol, c.igcol) << c.collin;
    EXPECT_EQ(s.grbuf().igwid, c.width);
    ASSERT_FALSE(d.lines.empty());
    const LineCall& frame = d.lines.back();
    EXPECT_EQ(frame.kind, LineKind::rectangle);
    EXPECT_EQ(frame.y1, c.height / 20);
    EXPECT_EQ(frame.x2, c.width - 1);
    EXPECT_EQ(frame.y2, c.height - c.height / 10);
    EXPECT_EQ(d.text(25, 34, 15), "Act H+ NA+     ");
    EXPECT_EQ(d.text(7, 1, 1) + d.text(8, 1, 1) + d.text(11, 1, 1), "AcK");
    EXPECT_EQ(d.text(25, 1, 12), "****** rxtns");
  }
}

TEST(DisplaySwitching, GraphFirstThenTextStaysText) {
  FakeDisplay d;
  Disply disply;
  disply.scrmod = "GRAPH";
  RunScreens s = make_screens(d, disply);
  s.pause(Counters{});
  EXPECT_EQ(s.grbuf().igshow, 1);
  EXPECT_EQ(s.disply().scrmod, "TEXT");
  d.press(keycode::ctrl_t);
  s.pause(Counters{});
  EXPECT_EQ(s.grbuf().igshow, 0);
  EXPECT_EQ(d.text(3, 30, 19), "CALCULATION SUMMARY");
  s.pause(Counters{});
  EXPECT_EQ(s.grbuf().igshow, 0);
  // Idle pauses poll five times and change nothing.
  const int polls = d.polls;
  s.pause(Counters{});
  EXPECT_EQ(d.polls - polls, 5);
}

TEST(DisplaySwitching, StepModeWaitsForOneKeyPerCurve) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  d.press(keycode::ctrl_s);
  d.press_later('a');  // the key that lets the next curve go
  s.pause(Counters{});
  EXPECT_EQ(s.disply().istep, 1);
  EXPECT_EQ(d.keys_left(), 0U);
  d.press_later('b');
  s.pause(Counters{});
  EXPECT_EQ(s.disply().istep, 1);
  d.press(keycode::ctrl_s);  // polled: step mode ends without a wait
  s.pause(Counters{});
  EXPECT_EQ(s.disply().istep, 0);
  EXPECT_EQ(d.text(24, 78, 1), " ");
}

TEST(DisplaySwitching, Pause2ShowsTimeAndReaction) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  s.pause2("KY = SIL + Q");
  EXPECT_EQ(d.text(12, 30, 18), "Time = 12:34:56.78");
  EXPECT_EQ(d.text(13, 8, 12), "KY = SIL + Q");
  EXPECT_EQ(d.cursor(), (std::pair<int, int>{15, 20}));
}

class LiveGraph : public ::testing::Test {
 protected:
  void show() {
    d.press(keycode::ctrl_g);
    s.pause(Counters{});
    diagram::Limits limits;
    limits.xmin = 100;
    limits.xmax = 1300;
    limits.ymin = 500;
    limits.ymax = 10000;
    s.begin_search(limits);
  }
  FakeDisplay d;
  RunScreens s = make_screens(d);
};

int erased_circles(const FakeDisplay& d) {
  int erased = 0;
  for (const EllipseCall& e : d.ellipses) erased += e.colour == 0 ? 1 : 0;
  return erased;
}

TEST_F(LiveGraph, SearchCirclesAreErasedInHundredsAndKeptAtTheEdge) {
  show();
  for (int k = 0; k < 250; ++k) s.search_point(100 + 4 * k, 5000);  // each on its own pixels
  EXPECT_EQ(s.grbuf().nsrch, 50);
  EXPECT_EQ(erased_circles(d), 200);
  s.search_point(1300, 5000);  // the centre would fall on the last column
  s.poll_keys(Counters{});
  EXPECT_EQ(d.ellipses.back().x, 638);
  EXPECT_EQ(d.text(25, 63, 17), "Searching........");
}

TEST_F(LiveGraph, CirclesWaitForTheNextFrameOrDrawingAndAreErasedOnce) {
  show();
  s.search_point(700, 5000);
  s.search_point(800, 5000);
  EXPECT_TRUE(d.ellipses.empty());  // no frame could show them yet
  s.stable_segment(700, 5000, 900, 6000);
  ASSERT_EQ(d.ellipses.size(), 2U);  // drawn before the line that crosses them
  s.search_point(900, 5000);
  s.search_point(900, 5000);  // on the same pixels: erased once
  s.flush_search();  // the last are erased before any frame showed them: they are never drawn
  EXPECT_EQ(d.ellipses.size(), 5U);
  EXPECT_EQ(erased_circles(d), 3);
  s.flush_metastable();  // nothing drawn since: erasing again would change no pixel
  EXPECT_EQ(erased_circles(d), 3);
  s.metastable_point(700, 5000);
  s.flush_metastable();
  EXPECT_EQ(erased_circles(d), 6);
  s.begin_search(diagram::Limits{100, 1300, 500, 10000});
  s.search_point(700, 5000);
  s.pause(Counters{});  // a poll may show a frame
  EXPECT_EQ(d.ellipses.back().colour, s.grbuf().igcol);
  // A metastable point kept back goes onto the page before circles are erased on their own:
  // it may lie on one of them.
  s.metastable_point(700, 5000);
  const std::size_t circles_before = d.ellipses.size();
  s.flush_search();
  ASSERT_FALSE(d.pixel_calls.empty());
  EXPECT_EQ(d.pixel_calls.back().second, s.grbuf().igcol);
  EXPECT_EQ(d.ellipses.size(), circles_before + 1);  // and then the circle is erased
  EXPECT_EQ(d.ellipses.back().colour, 0);
}

TEST_F(LiveGraph, MetastablePointsAreClippedAndErased) {
  show();
  s.reaction_started();
  s.metastable_point(5000, 20000);  // right of and above the frame
  s.poll_keys(Counters{});          // a poll shows the points kept back
  EXPECT_EQ(d.pixel_calls.back().first, (std::pair<int, int>{639, 11}));
  s.metastable_point(100, 500);  // the lower left corner of the diagram
  s.poll_keys(Counters{});
  EXPECT_EQ(d.pixel_calls.back().first, (std::pair<int, int>{41, 179}));
  EXPECT_EQ(d.text(25, 63, 17), "Metastable       ");
  s.flush_metastable();
  EXPECT_EQ(d.pixels.at({639, 11}), 0);
  for (int k = 0; k < 150; ++k) s.metastable_point(700, 5000);
  EXPECT_EQ(s.grbuf().nmeta, 52);  // the two of before stay counted until the flush
}

TEST_F(LiveGraph, StableSegmentsJoinTheNewestPointsOfAPieceOnly) {
  show();
  diagram::Curve curve;
  curve.points.push_back({100, 500, diagram::pen::move});
  s.graph1(curve);
  EXPECT_EQ(d.lines.size(), 1U);  // only the frame
  curve.points.push_back({700, 5250, diagram::pen::draw});
  s.graph1(curve);
  ASSERT_EQ(d.lines.size(), 2U);
  const LineCall& line = d.lines.back();
  EXPECT_EQ(line.kind, LineKind::line);
  EXPECT_EQ((std::array<int, 4>{line.x1, line.y1, line.x2, line.y2}),
            (std::array<int, 4>{340, 95, 40, 180}));
  curve.points.push_back({900, 6000, diagram::pen::move});  // a new piece begins
  s.graph1(curve);
  EXPECT_EQ(d.lines.size(), 2U);
  EXPECT_EQ(d.text(25, 63, 17), "Stable portion   ");
}

TEST_F(LiveGraph, ItsStatusWordChangesAtTheScreensPaceAndIsShownAtTheNextDraw) {
  show();
  s.set_draw_pace(std::chrono::hours(1));
  s.search_point(700, 5000);
  s.poll_keys(Counters{});  // the first draw is due
  EXPECT_EQ(d.text(25, 63, 17), "Searching........");
  s.metastable_point(700, 5000);  // not due: the new word waits
  s.poll_keys(Counters{});
  EXPECT_EQ(d.text(25, 63, 17), "Searching........");
  s.set_draw_pace(std::chrono::microseconds(0));
  s.pause(Counters{});
  EXPECT_EQ(d.text(25, 63, 17), "Metastable       ");
}

TEST(LiveGraphHidden, BuffersFillButNothingIsWrittenOrErased) {
  FakeDisplay d;
  RunScreens s = make_screens(d);
  s.draw_status();
  diagram::Limits limits{0, 1, 0, 1};
  s.begin_search(limits);
  for (int k = 0; k < 3; ++k) s.metastable_point(0.5, 0.5);
  s.search_point(0.5, 0.5);
  EXPECT_EQ(s.grbuf().nmeta, 3);
  EXPECT_EQ(s.grbuf().nsrch, 1);
  s.flush_metastable();
  EXPECT_TRUE(d.ellipses.empty());  // the text screen takes no pixels: nothing is drawn
  EXPECT_EQ(d.text(25, 63, 17), std::string(17, '\xCD'));  // the frame, no status word
}

TEST(CompletionScreen, BatchReturnsAfterOnePollInteractiveWaitsForEscape) {
  diagram::UnitNames names;
  names[diagram::UnitNames::listing] = "SUMMARY.DAT";
  names[diagram::UnitNames::plot] = "PLOT.DAT";
  Disply disply;
  disply.adplin = "HERC";
  FakeDisplay batch;
  batch.hercules = true;
  completion_screen(batch, disply, names, counted(1000000, 20, 10), "Starting time = 1", true,
                    "01:02:03.04");
  EXPECT_FALSE(batch.hercules);
  EXPECT_EQ(batch.beeps, 3);
  EXPECT_EQ(batch.polls, 1);
  EXPECT_EQ(batch.text(5, 33, 16), "DIAGRAM COMPLETE");
  EXPECT_EQ(batch.text(6, 40, 29), "Completion time = 01:02:03.04");
  EXPECT_EQ(batch.text(7, 25, 27), "tabular output: SUMMARY.DAT");
  EXPECT_EQ(batch.text(19, 54, 6), "******");
  EXPECT_EQ(batch.text(21, 54, 6), "    10");

  FakeDisplay interactive;
  interactive.type("q\r");
  interactive.press(keycode::escape);
  completion_screen(interactive, Disply{}, names, Counters{}, "", false, "");
  EXPECT_EQ(interactive.keys_left(), 0U);
}

}  // namespace
}  // namespace frontend
