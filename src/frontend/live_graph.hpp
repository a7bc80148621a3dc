#pragma once
// The live graph of a running calculation: its page (mode, frame and titles), the scale of the
// diagram on it, and the marks of the tracer (`GRAPH` to `GRAPH5`) with their buffer.

#include <array>
#include <string>
#include <utility>

#include "diagram/records/run.hpp"
#include "frontend/display.hpp"
#include "frontend/display_requests.hpp"

namespace frontend {

/// `GRBUF`: the live graph's temporary marks and its screen.
struct GrBuf {
  static constexpr int capacity = 100;
  std::array<int, capacity> xmeta{}, ymeta{};  ///< pixels of the metastable points
  std::array<int, capacity> xsrch{}, ysrch{};  ///< pixels of the search circles
  int nmeta = 0;
  int nsrch = 0;
  int igshow = 0;   ///< 1 while the graph is on the screen
  int ighgt = 200;  ///< pixels
  int igwid = 640;  ///< pixels
  int igcol = 2;
};

/// What the graph screen shows besides the curves.
struct GraphTitles {
  int idiag = diagram::diagram_type::pt;
  std::string xlab;  ///< axis titles of the activity axes
  std::string ylab;
  std::string pltfil;  ///< plot-file name
};

/// The graph's page and marks. Circles and metastable points are drawn once something else is
/// drawn or a frame may be shown: most circles are erased before, and never need drawing.
class LiveGraph {
 public:
  explicit LiveGraph(Display& display) : display_(display) {}

  /// Everything as before the first page: no marks, the default size.
  void reset();

  [[nodiscard]] const GrBuf& grbuf() const { return grbuf_; }
  [[nodiscard]] bool shown() const { return grbuf_.igshow == 1; }
  [[nodiscard]] int colour() const { return grbuf_.igcol; }

  /// The page: the graphics mode of the configured adapter, its colour, the frame and the
  /// titles (axis titles, plot-file name and the number of possible reactions).
  void show(const Disply& disply, const GraphTitles& titles, long long nrxpos);
  /// The graph leaves the screen.
  void hide() { grbuf_.igshow = 0; }
  /// The frame of the plot area.
  void draw_frame();

  /// `GRAPH`: the scale of the plot area for the diagram's limits; empties the circle buffer.
  void graph(const diagram::Limits& limits);
  /// `GRAPH1`: the segment between the two newest points of the curve's piece.
  void graph1(const diagram::Curve& curve);
  /// `GRAPH1` for a segment handed over by its two ends, the newer one last.
  void stable_segment(double x0, double y0, double x1, double y1);
  /// `GRAPH2`: the pending metastable point, buffered and set as a pixel.
  void graph2(double x, double y);
  /// `GRAPH5`: a circle around a point tried by the start-point search.
  void graph5(double x, double y);
  /// `GRAPH3`: erases the buffered circles.
  void graph3();
  /// `GRAPH4`: erases the buffered metastable points and circles.
  void graph4();
  /// A full buffer of metastable points is erased and emptied.
  void make_room_for_metastable();
  /// A full buffer of circles is erased and emptied.
  void make_room_for_search();
  /// A reaction starts: its metastable buffer is emptied.
  void reaction_started();

  /// The display for everything but erasing the marks: the marks kept back are drawn first.
  Display& drawing();
  /// The display for a poll or a wait, where a frame may be shown: the marks kept back are
  /// drawn first.
  Display& keyboard();

 private:
  struct Geometry {
    int top = 10;     ///< top margin T, pixels
    int bottom = 20;  ///< bottom margin B, pixels
    double xs = 0.0;  ///< pixels per diagram unit
    double ys = 0.0;
    double xmin = 0.0;
    double ymin = 0.0;
  };
  [[nodiscard]] std::pair<int, int> map(double x, double y) const;
  /// The graphics mode of the configured adapter and the graph's size in pixels.
  void set_graph_mode(const Disply& disply);
  void draw_titles(const GraphTitles& titles, long long nrxpos);
  void draw_kept_marks();
  void draw_kept_circles();
  void draw_kept_pixels();
  /// The circle buffer emptied for a new search.
  void forget_circles();

  Display& display_;
  GrBuf grbuf_;
  Geometry geometry_;
  /// Buffered circles and metastable points that are on the page; the rest are kept back
  /// until something else is drawn or a frame may be shown.
  int circles_drawn_ = 0;
  int pixels_drawn_ = 0;
  /// Every buffered circle has been erased, and nothing but erasing drawn since.
  bool circles_erased_ = false;
};

}  // namespace frontend
