#include "frontend/trace_screens.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "frontend/fake_display.hpp"
#include "thermo/records/phases.hpp"

namespace frontend {
namespace {

using testing::FakeDisplay;

// The front end draws the status texts some 30 times a second.
void past_the_drawing_pace() {
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

TEST(TraceScreens, TheTracerReachesTheStatusScreenAndTheGraphOnceTheLoopRuns) {
  FakeDisplay d;
  ScreenFrontEnd screens(d, [] { return std::string("10:00:00.00"); });
  TraceScreens trace(screens);
  EXPECT_TRUE(trace.shows_reactions());  // the status screen and the graph show each reaction
  diagram::Limits limits{100, 1300, 500, 10000};
  trace.frame_diagram(limits, diagram::diagram_type::pt, diagram::AxLab{});
  const diagram::ReactionCounters counters{12, 3, 5};
  // Before the reaction loop has drawn its screen there is nothing to draw on.
  trace.update(counters, 2);
  trace.stable_segment(200, 600, 300, 900);
  EXPECT_TRUE(d.lines.empty());

  screens.start(diagram::LoopStart{1000, 10, 4, "Starting time = 10:00:00.00"});
  trace.update(counters, 2);
  EXPECT_EQ(d.text(19, 54, 6), "    12");
  EXPECT_EQ(d.text(21, 54, 6), "     2");  // curves written, not reactions passed on
  trace.conclusion("Has a portion plotted on the diagram");
  past_the_drawing_pace();
  trace.update(counters, 2);
  EXPECT_EQ(d.text(15, 20, 36), "Has a portion plotted on the diagram");

  d.press(keycode::ctrl_g);
  trace.pause(counters);
  ASSERT_TRUE(trace.graph_shown());
  thermo::Phase kyanite;
  kyanite.name = "KY";
  thermo::Phase sillimanite;
  sillimanite.name = "SIL";
  const std::vector<thermo::Phase> phases{kyanite, sillimanite};
  const diagram::ReactionContext context{phases, 2, 1, {}, {}};
  const std::vector<double> forward{-1, 1};
  const std::vector<double> backward{1, -1};
  past_the_drawing_pace();
  trace.show_reaction(forward, context);  // due: drawn at once
  EXPECT_EQ(d.text(1, 24, 8), "KY = SIL");
  trace.show_reaction(backward, context);  // within the pace: kept, its text not made yet
  EXPECT_EQ(d.text(1, 24, 8), "KY = SIL");
  past_the_drawing_pace();
  trace.pause(counters);  // drawn at the pace of the screen
  EXPECT_EQ(d.text(1, 24, 8), "SIL = KY");
  trace.begin_search();
  trace.search_point(700, 5000);
  trace.stable_segment(100, 500, 700, 5250);
  EXPECT_EQ(d.lines.back().x2, 40);  // the older end, at the frame's corner
  EXPECT_EQ(d.lines.back().y2, 180);
  trace.flush_search();
  EXPECT_EQ(d.ellipses.back().colour, 0);  // the search circles are erased
}

}  // namespace
}  // namespace frontend
