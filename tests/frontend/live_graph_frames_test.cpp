// The live graph drawn on the adapter in memory: the frames the terminal could be shown, at each
// poll of the keyboard, and the last one.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "frontend/primitives_display.hpp"
#include "frontend/run_screens.hpp"
#include "frontend/screen/primitives.hpp"
#include "platform/video/adapter.hpp"

namespace frontend {
namespace {

using Counters = diagram::ReactionCounters;

std::uint64_t frame_of(const platform::video::Adapter& a) {
  const platform::video::BiosVideo& bios = a.bios();
  std::uint64_t hash = 1469598103934665603ULL;
  for (int y = 0; y < bios.geometry().height; ++y) {
    for (int x = 0; x < bios.geometry().width; ++x) {
      hash = (hash ^ bios.pixel(bios.active_page(), x, y)) * 1099511628211ULL;
    }
  }
  return hash;
}

// Takes note of the frame at every poll, as the terminal would show it then.
class FrameRecorder final : public platform::video::AdapterHost {
 public:
  void poll(platform::video::Adapter& adapter) override {
    frames = (frames ^ frame_of(adapter)) * 1099511628211ULL;
    ++polls;
  }
  void wait_for_key(platform::video::Adapter& adapter) override { poll(adapter); }
  std::uint64_t frames = 0;
  int polls = 0;
};

// Reactions as the engine hands them over: searches of up to 130 points, some repeated, some
// that find no start point, curves with stable and metastable pieces across the circles, polls
// between.
TEST(LiveGraphFrames, EveryPollAndTheEndShowTheFramesOfDrawingEachMarkAtOnce) {
  platform::video::Adapter adapter;
  screen::Primitives primitives(adapter);
  PrimitivesDisplay display(primitives);
  FrameRecorder recorder;
  adapter.attach(&recorder);
  Disply disply;
  disply.adplin = "EGA";
  disply.collin = "COLOR,14";
  disply.scrmod = "GRAPH";
  RunScreens s(display, disply, GraphTitles{0, "", "", "PLOT.DAT"},
               [] { return std::string("12:00:00.00"); });
  diagram::Progrs progress;
  progress.nrxpos = 500;
  s.set_progress(progress);
  s.draw_status();
  s.pause(Counters{});
  ASSERT_EQ(s.grbuf().igshow, 1);
  const diagram::Limits limits{100, 1300, 500, 10000};

  std::mt19937 random(5);
  std::uniform_real_distribution<double> x(0, 1400);  // partly beyond the diagram
  std::uniform_real_distribution<double> y(0, 11000);
  std::uniform_int_distribution<int> count(0, 130);
  std::uniform_int_distribution<int> one_in(0, 9);
  for (int reaction = 0; reaction < 60; ++reaction) {
    s.reaction_started();
    s.pause2("A = B");
    s.begin_search(limits);
    const int points = count(random);
    double sx = x(random), sy = y(random);
    for (int k = 0; k < points; ++k) {
      if (one_in(random) > 3) {  // else the point of before again, as a search may try
        sx = x(random);
        sy = y(random);
      }
      s.search_point(sx, sy);
      if (one_in(random) == 0) s.poll_keys(Counters{});
    }
    if (one_in(random) < 3) {
      s.flush_search();  // no start point
    } else {
      double x0 = x(random), y0 = y(random);
      // Some curves are long enough to fill the buffer of metastable points.
      for (int k = count(random) * (one_in(random) < 2 ? 3 : 1); k > 0; --k) {
        const double x1 = x0 + 40 * (one_in(random) - 4.5), y1 = y0 + 300 * (one_in(random) - 4.5);
        if (one_in(random) < 5) {
          s.stable_segment(x0, y0, x1, y1);
        } else {
          s.metastable_point(x1, y1);
          if (one_in(random) < 3) s.metastable_point(x1, y1);  // on the same pixel
        }
        x0 = x1;
        y0 = y1;
        if (one_in(random) == 0) s.poll_keys(Counters{});
      }
    }
    s.flush_metastable();
    s.update(Counters{
        .nexam = reaction, .ncalc = reaction, .nplot = reaction / 2, .ipcrem = 100 - reaction});
    s.pause(Counters{});
  }
  // As drawn when every mark went onto the page at once.
  EXPECT_EQ(recorder.polls, 1045);
  EXPECT_EQ(recorder.frames, 7739928790191304740ULL);
  EXPECT_EQ(frame_of(adapter), 1059195230433332685ULL);
  adapter.attach(nullptr);
}

}  // namespace
}  // namespace frontend
