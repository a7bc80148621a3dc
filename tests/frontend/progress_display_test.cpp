#include <gtest/gtest.h>

#include "frontend/fake_display.hpp"
#include "frontend/front_end.hpp"
#include "thermo/records/phases.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;

TEST(ProgressDisplay, TheLoopAndTheTracerReachTheStatusScreenAndTheGraph) {
  FakeDisplay d;
  platform::video::PaceClock::time_point now{};
  // The front end draws the status texts some 30 times a second.
  const auto past_the_drawing_pace = [&now] { now += std::chrono::milliseconds(40); };
  ScreenFrontEnd screens(
      d, [] { return std::string("10:00:00.00"); }, [&now] { return now; });
  diagram::ProgressDisplay& display = screens.run_screens();
  EXPECT_TRUE(display.shows_reactions());  // the status screen and the graph show each reaction
  const diagram::Limits limits{100, 1300, 500, 10000};
  diagram::ReactionCounters counters;
  counters.nexam = 12;
  counters.ncalc = 3;
  counters.npass = 5;
  counters.nplot = 2;

  // The composition's diagram gives the graph its axis titles.
  display.frame_diagram(diagram::diagram_type::aa, diagram::AxLab{"H+", "K+"});
  display.start(diagram::LoopStart{1000, 10, 4, "Starting time = 10:00:00.00"});
  EXPECT_EQ(d.text(7, 27, 27), "Starting time = 10:00:00.00");
  display.update(counters);
  EXPECT_EQ(d.text(19, 54, 6), "    12");
  EXPECT_EQ(d.text(21, 54, 6), "     2");  // curves written, not reactions passed on
  EXPECT_EQ(d.text(22, 54, 6), "   100");
  display.conclusion("Has a portion plotted on the diagram");
  past_the_drawing_pace();
  display.update(counters);
  EXPECT_EQ(d.text(15, 20, 36), "Has a portion plotted on the diagram");

  d.press(keycode::ctrl_g);
  display.pause(counters);
  ASSERT_TRUE(display.graph_shown());
  EXPECT_EQ(d.text(25, 34, 15), "Act H+         ");
  thermo::Phase kyanite;
  kyanite.name = "KY";
  thermo::Phase sillimanite;
  sillimanite.name = "SIL";
  const std::vector<thermo::Phase> phases{kyanite, sillimanite};
  const diagram::ReactionContext context{phases, 2, 1, {}, {}};
  const std::vector<double> forward{-1, 1};
  const std::vector<double> backward{1, -1};
  past_the_drawing_pace();
  display.show_reaction(forward, context);  // due: drawn at once
  EXPECT_EQ(d.text(1, 24, 8), "KY = SIL");
  display.show_reaction(backward, context);  // within the pace: kept, its text not made yet
  EXPECT_EQ(d.text(1, 24, 8), "KY = SIL");
  past_the_drawing_pace();
  display.pause(counters);  // drawn at the pace of the screen
  EXPECT_EQ(d.text(1, 24, 8), "SIL = KY");
  display.begin_search(limits);
  display.search_point(700, 5000);
  display.stable_segment(100, 500, 700, 5250);
  EXPECT_EQ(d.lines.back().x2, 40);  // the older end, at the frame's corner
  EXPECT_EQ(d.lines.back().y2, 180);
  display.flush_search();
  EXPECT_EQ(d.ellipses.back().colour, 0);  // the search circles are erased

  // The next composition's loop starts afresh: the text screen, its own figures.
  display.start(diagram::LoopStart{20, 3, 2, "Starting time = 10:05:00.00"});
  EXPECT_FALSE(display.graph_shown());
  EXPECT_EQ(d.text(3, 30, 19), "CALCULATION SUMMARY");
  EXPECT_EQ(d.text(7, 27, 27), "Starting time = 10:05:00.00");
  EXPECT_EQ(d.text(19, 54, 6), "      ");
}

}  // namespace
}  // namespace frontend
