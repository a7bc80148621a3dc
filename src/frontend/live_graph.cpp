#include "frontend/live_graph.hpp"

#include <algorithm>

#include "frontend/text_screen.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

constexpr int left_margin = 40;  // pixels
constexpr int circle_radius = 3;
constexpr int circle_aspect = 600;  // thousandths

// A pixel coordinate from a diagram distance, truncated toward zero. Points far outside the
// frame are held to a range that no screen reaches, so that the conversion stays defined.
int truncate_pixel(double value) {
  constexpr double reach = 1.0e6;
  if (!(value == value)) return 0;  // NaN
  return static_cast<int>(std::clamp(value, -reach, reach));
}

using Places = std::array<int, GrBuf::capacity>;

// Calls `draw`(column, row) for the buffered places `from` to `to` - 1, leaving out each that
// repeats the place just before it: drawn or erased once, it needs no second time.
template <class Draw>
void for_each_new_place(const Places& xs, const Places& ys, int from, int to, Draw&& draw) {
  for (int k = from; k < to; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (k > from && xs[i] == xs[i - 1] && ys[i] == ys[i - 1]) continue;
    draw(xs[i], ys[i]);
  }
}

}  // namespace

void LiveGraph::reset() {
  grbuf_ = GrBuf{};
  geometry_ = Geometry{};
  circles_drawn_ = pixels_drawn_ = 0;
  circles_erased_ = false;
}

// ---- the page ----

void LiveGraph::show(const Disply& disply, const GraphTitles& titles, long long nrxpos) {
  grbuf_.igshow = 1;
  grbuf_.igcol = diagram::graph_colour(disply.collin, disply.hercules());
  set_graph_mode(disply);
  draw_frame();
  draw_titles(titles, nrxpos);
}

void LiveGraph::set_graph_mode(const Disply& disply) {
  Display& screen = drawing();
  if (disply.ega()) {
    grbuf_.igwid = 640;
    grbuf_.ighgt = 350;
    screen.set_video(display_class::ega, true, 80, 0);
  } else if (disply.hercules()) {
    grbuf_.igwid = 720;
    grbuf_.ighgt = 350;
    screen.set_video(display_class::monochrome, false, 80, 0);
    screen.clear_screen();
    screen.hercules_on();
    screen.set_video(display_class::two_colour, false, 80, 0);
    screen.clear_screen();
  } else {
    grbuf_.igwid = 640;
    grbuf_.ighgt = 200;
    screen.set_video(grbuf_.igcol > 1 ? display_class::cga16 : display_class::two_colour, true, 80,
                     0);
  }
}

void LiveGraph::draw_titles(const GraphTitles& titles, long long nrxpos) {
  Display& screen = drawing();
  const int idiag = titles.idiag;
  using namespace diagram::diagram_type;
  std::string ytitle;
  if (idiag == pt || idiag == px || idiag == ap) ytitle = "Pressure(bars)";
  if (idiag == tx || idiag == at) ytitle = "Temperature(C)";
  if (idiag == aa) ytitle = "Act " + thermo::padded(titles.ylab, 10);
  ytitle = thermo::padded(ytitle, 14);
  for (int k = 0; k < 14; ++k) {
    screen.set_cursor(7 + k, 1);
    screen.put_text(ytitle.substr(static_cast<std::size_t>(k), 1), grbuf_.igcol, colour::black,
                    false);
  }
  std::string xtitle = "Temperature(C)";
  if (idiag == tx || idiag == px) xtitle = "X (CO2)";
  if (idiag == at || idiag == ap || idiag == aa) xtitle = "Act " + thermo::padded(titles.xlab, 11);
  put_string(screen, 25, 34, xtitle, 15, grbuf_.igcol, colour::black);
  put_string(screen, 24, 15, titles.pltfil, 40, grbuf_.igcol, colour::black);
  put_string(screen, 25, 1, platform::format_integer(nrxpos, 6) + " rxtns", 12, grbuf_.igcol,
             colour::black);
}

void LiveGraph::draw_frame() {
  const int top = grbuf_.ighgt / 20;
  const int bottom = grbuf_.ighgt - grbuf_.ighgt / 10;
  drawing().draw_line(left_margin, top, grbuf_.igwid - 1, bottom, LineKind::rectangle,
                      grbuf_.igcol);
}

// ---- the marks ----

void LiveGraph::graph(const diagram::Limits& limits) {
  geometry_.top = grbuf_.ighgt / 20;
  geometry_.bottom = grbuf_.ighgt / 10;
  const double xrange = limits.xmax - limits.xmin;
  const double yrange = limits.ymax - limits.ymin;
  geometry_.xs = xrange != 0.0 ? (grbuf_.igwid - left_margin) / xrange : 0.0;
  geometry_.ys = yrange != 0.0 ? (grbuf_.ighgt - geometry_.top - geometry_.bottom) / yrange : 0.0;
  geometry_.xmin = limits.xmin;
  geometry_.ymin = limits.ymin;
  forget_circles();
}

std::pair<int, int> LiveGraph::map(double x, double y) const {
  const int column = truncate_pixel((x - geometry_.xmin) * geometry_.xs) + left_margin;
  const int row =
      (grbuf_.ighgt - geometry_.bottom) - truncate_pixel((y - geometry_.ymin) * geometry_.ys);
  return {column, row};
}

void LiveGraph::graph1(const diagram::Curve& curve) {
  const int n = curve.npts();
  // A point that begins a piece has nothing to join; the segment never crosses a pen-up.
  if (n < 2 || curve.points.back().icode == diagram::pen::move) return;
  const auto& from = curve.points[static_cast<std::size_t>(n - 2)];
  const auto& to = curve.points[static_cast<std::size_t>(n - 1)];
  if (!shown()) return;  // the primitives draw nothing on the text screen
  const auto [x2, y2] = map(to.x, to.y);
  const auto [x1, y1] = map(from.x, from.y);
  drawing().draw_line(x2, y2, x1, y1, LineKind::line, grbuf_.igcol);
}

void LiveGraph::stable_segment(double x0, double y0, double x1, double y1) {
  if (!shown()) return;  // the primitives draw nothing on the text screen
  const auto [xa, ya] = map(x1, y1);
  const auto [xb, yb] = map(x0, y0);
  drawing().draw_line(xa, ya, xb, yb, LineKind::line, grbuf_.igcol);
}

void LiveGraph::graph2(double x, double y) {
  if (grbuf_.nmeta >= GrBuf::capacity) return;  // the caller flushes at 100
  auto [column, row] = map(x, y);
  column = std::clamp(column, left_margin + 1, grbuf_.igwid - 1);
  row = std::clamp(row, geometry_.top + 1, grbuf_.ighgt - geometry_.bottom - 1);
  const auto k = static_cast<std::size_t>(grbuf_.nmeta++);
  grbuf_.xmeta[k] = column;
  grbuf_.ymeta[k] = row;
  // Drawn, like the circles, once something else is drawn or a frame may be shown.
  if (shown()) {
    circles_erased_ = false;
  } else {
    pixels_drawn_ = grbuf_.nmeta;  // the text screen takes no pixels
  }
}

void LiveGraph::graph5(double x, double y) {
  if (grbuf_.nsrch >= GrBuf::capacity) return;  // the caller flushes at 100
  auto [column, row] = map(x, y);
  if (column >= grbuf_.igwid - 1) column = grbuf_.igwid - 2;
  const auto k = static_cast<std::size_t>(grbuf_.nsrch++);
  grbuf_.xsrch[k] = column;
  grbuf_.ysrch[k] = row;
  // Drawn once something else is drawn or a frame may be shown: most are erased before.
  if (shown()) {
    circles_erased_ = false;
  } else {
    circles_drawn_ = grbuf_.nsrch;  // the text screen takes no pixels
  }
}

void LiveGraph::graph3() {
  if (!shown()) return;
  draw_kept_pixels();  // drawn before the circles are erased, some may lie on them
  // Erased again with nothing but erasing drawn since, the circles would change no pixel.
  if (!circles_erased_) {
    for_each_new_place(grbuf_.xsrch, grbuf_.ysrch, 0, grbuf_.nsrch, [&](int x, int y) {
      display_.ellipse(x, y, circle_radius, circle_aspect, 0);
    });
  }
  // Circles kept back are erased before any frame showed them: the page is as if they had been
  // drawn, since erasing leaves colour 0 whatever was there.
  circles_drawn_ = grbuf_.nsrch;
  circles_erased_ = true;
}

void LiveGraph::graph4() {
  if (!shown()) return;
  for_each_new_place(grbuf_.xmeta, grbuf_.ymeta, 0, grbuf_.nmeta,
                     [&](int x, int y) { display_.plot_pixel(x, y, 0); });
  pixels_drawn_ = grbuf_.nmeta;  // those kept back are erased before any frame showed them
  graph3();
}

void LiveGraph::make_room_for_metastable() {
  if (grbuf_.nmeta < GrBuf::capacity) return;
  graph4();
  grbuf_.nmeta = 0;
  pixels_drawn_ = 0;
}

void LiveGraph::make_room_for_search() {
  if (grbuf_.nsrch < GrBuf::capacity) return;
  graph3();
  forget_circles();
}

void LiveGraph::reaction_started() {
  draw_kept_pixels();  // the pixels before stay on the page
  grbuf_.nmeta = 0;
  pixels_drawn_ = 0;
}

void LiveGraph::draw_kept_marks() {
  // Circles and pixels are drawn in the same colour without exclusive-or: in which order they
  // go onto the page does not matter.
  draw_kept_circles();
  draw_kept_pixels();
}

void LiveGraph::draw_kept_circles() {
  if (circles_drawn_ == grbuf_.nsrch) return;
  for_each_new_place(grbuf_.xsrch, grbuf_.ysrch, circles_drawn_, grbuf_.nsrch, [&](int x, int y) {
    display_.ellipse(x, y, circle_radius, circle_aspect, grbuf_.igcol);
  });
  circles_drawn_ = grbuf_.nsrch;
  circles_erased_ = false;
}

void LiveGraph::draw_kept_pixels() {
  if (pixels_drawn_ == grbuf_.nmeta) return;
  for_each_new_place(grbuf_.xmeta, grbuf_.ymeta, pixels_drawn_, grbuf_.nmeta,
                     [&](int x, int y) { display_.plot_pixel(x, y, grbuf_.igcol); });
  pixels_drawn_ = grbuf_.nmeta;
  circles_erased_ = false;
}

Display& LiveGraph::drawing() {
  draw_kept_marks();
  circles_erased_ = false;
  return display_;
}

Display& LiveGraph::keyboard() {
  draw_kept_marks();
  return display_;
}

void LiveGraph::forget_circles() {
  draw_kept_circles();  // a new search leaves the circles before it on the page
  grbuf_.nsrch = 0;
  circles_drawn_ = 0;
}

}  // namespace frontend
