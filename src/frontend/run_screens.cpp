#include "frontend/run_screens.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/text_screen.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

constexpr int polls_per_pause = 5;
constexpr int left_margin = 40;  // pixels
constexpr int circle_radius = 3;
constexpr int circle_aspect = 600;  // thousandths
constexpr int marker_row = 24;
constexpr int marker_column = 78;

// A pixel coordinate from a diagram distance, truncated toward zero. Points far outside the
// frame are held to a range that no screen reaches, so that the conversion stays defined.
int truncate_pixel(double value) {
  constexpr double reach = 1.0e6;
  if (!(value == value)) return 0;  // NaN
  return static_cast<int>(std::clamp(value, -reach, reach));
}

// Whether `pace` has passed since `last` (always so the first time, and when `regardless`);
// if so, `last` becomes now.
bool take_pace(std::optional<platform::video::PaceClock::time_point>& last,
               std::chrono::microseconds pace, bool regardless = false) {
  const auto now = platform::video::PaceClock::now();
  if (!regardless && last && now - *last < pace) return false;
  last = now;
  return true;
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

// The emulation is removed and the card goes back through monochrome to 80-column text.
void leave_hercules_graphics(Display& display) {
  display.hercules_off();
  display.set_video(display_class::monochrome, false, 80, 0);
  display.set_video(display_class::text80, false, 80, 0);
  display.clear_screen();
}

}  // namespace

std::string integer_field(long long value, int width) {
  return platform::format_integer(value, width);
}

RunScreens::RunScreens(Display& display, Disply disply, GraphTitles titles, TimeOfDay time_of_day)
    : display_(display),
      configured_(disply),
      disply_(std::move(disply)),
      titles_(std::move(titles)),
      time_of_day_(std::move(time_of_day)) {}

void RunScreens::start(const diagram::LoopStart& start) {
  if (on_graph() && configured_.hercules()) display_.hercules_off();
  disply_ = configured_;
  grbuf_ = GrBuf{};
  geometry_ = Geometry{};
  status_word_shown_ = status_word_wanted_ = {};
  last_draw_.reset();
  last_poll_.reset();
  pending_.reset();
  reaction_pending_ = conclusion_pending_ = false;
  pending_context_.reset();
  circles_drawn_ = pixels_drawn_ = 0;
  circles_erased_ = false;
  diagram::Progrs progress;
  progress.nrxpos = start.nrxpos;
  progress.nph = start.nph;
  progress.ncomp = start.ncomp;
  progress.runttl = start.runttl;
  progress.ipcrem = 100;
  set_progress(progress);
  draw_status();
  // Seen at least once, however fast the run (a batch run waits for no key).
  display_.show();
}

// ---- status screen ----

void RunScreens::draw_status() {
  Display& screen = drawing();
  screen.clear_screen();
  screen.set_video(display_class::text80, true, 80, 0);
  draw_box(screen, 1, 1, 25, 80, colour::frame, FrameStyle::double_line);
  put_string(screen, 3, 30, "CALCULATION SUMMARY", colour::white, colour::black);
  draw_box(screen, 5, 6, 8, 75, colour::frame, FrameStyle::single);
  put_string(screen, 6, 11, " phases composed of    components :            possible rxtns", 61,
             colour::grey, colour::black);
  put_string(screen, 6, 8, integer_field(progrs_.nph, 3), colour::grey, colour::black);
  put_string(screen, 6, 30, integer_field(progrs_.ncomp, 3), colour::grey, colour::black);
  put_string(screen, 6, 47, integer_field(progrs_.nrxpos, 10), colour::grey, colour::black);
  put_string(screen, 7, 27, progrs_.runttl, 27, colour::grey, colour::black);
  draw_box(screen, 11, 6, 16, 75, colour::frame, FrameStyle::single);
  put_string(screen, 12, 8, "Current Reaction: ", colour::grey, colour::black);
  put_string(screen, 15, 8, "Conclusion: ", colour::grey, colour::black);
  draw_box(screen, 18, 19, 23, 61, colour::frame, FrameStyle::single);
  put_string(screen, 19, 23, "Number of Reactions Examined: ", colour::grey, colour::black);
  put_string(screen, 20, 21, "Number of Reactions Calculated: ", colour::grey, colour::black);
  put_string(screen, 21, 24, "Number of Reactions Plotted: ", colour::grey, colour::black);
  put_string(screen, 22, 28, "Approximate % Remaining: ", colour::grey, colour::black);
  put_string(screen, 24, 6,
             "CTRL-P(pause)  CTRL-Q(quit)  CTRL-T(text)  CTRL-G(graph)  CTRL-S(step)", 70,
             colour::white, colour::black);
}

bool RunScreens::draw_due() {
  return draw_pace_.count() == 0 || take_pace(last_draw_, draw_pace_);
}

void RunScreens::update(const diagram::ReactionCounters& counters) {
  progrs_.ipcrem = counters.ipcrem;
  if (!draw_due()) {
    pending_ = counters;
    return;
  }
  draw_pending_texts();
  pending_.reset();
  draw_counters(counters.ipcrem, counters);
}

void RunScreens::draw_pending_texts() {
  draw_status_word();
  if (reaction_pending_) {
    reaction_pending_ = false;
    if (pending_context_)
      pending_reaction_ = diagram::reaction_text(pending_coef_, *pending_context_);
    draw_reaction(pending_reaction_);
  }
  if (conclusion_pending_) {
    conclusion_pending_ = false;
    if (!on_graph()) draw_conclusion(pending_conclusion_);
  }
}

void RunScreens::flush_if_due() {
  const bool word_pending = on_graph() && status_word_wanted_ != status_word_shown_;
  if ((pending_ || reaction_pending_ || conclusion_pending_ || word_pending) && draw_due()) {
    draw_pending();
  }
}

void RunScreens::draw_pending() {
  draw_pending_texts();
  if (!pending_) return;
  const diagram::ReactionCounters counters = *pending_;
  pending_.reset();
  draw_counters(counters.ipcrem, counters);
}

void RunScreens::draw_counters(long long ipcrem, const diagram::ReactionCounters& counters) {
  Display& screen = drawing();
  if (!on_graph()) {
    put_string(screen, 19, 54, integer_field(counters.nexam, 6), colour::grey, colour::black);
    put_string(screen, 20, 54, integer_field(counters.ncalc, 6), colour::grey, colour::black);
    put_string(screen, 21, 54, integer_field(counters.nplot, 6), colour::grey, colour::black);
    put_string(screen, 22, 54, integer_field(ipcrem, 6), colour::grey, colour::black);
    return;
  }
  screen.set_cursor(24, 1);
  const std::string percent = integer_field(ipcrem, 6).substr(3) + "% remains";
  put_string(screen, 24, 1, percent, 12, grbuf_.igcol, colour::black);
}

void RunScreens::conclusion(std::string_view text) {
  if (!draw_due()) {
    pending_conclusion_.assign(text);
    conclusion_pending_ = true;
    return;
  }
  draw_pending_texts();  // a reaction still to be shown blanks the line first
  conclusion_pending_ = false;
  draw_conclusion(text);
}

void RunScreens::draw_conclusion(std::string_view text) {
  put_string(drawing(), 15, 20, text, 51, colour::grey, colour::black);
}

// ---- keys during the computation ----

void RunScreens::igraf1(bool graph_flag, int graph_row, int graph_column, std::string_view text,
                        int length, int colour, int text_row, int text_column) {
  if (graph_flag) {
    put_string(drawing(), graph_row, graph_column, text, length, colour, colour::black);
  } else {
    put_string(drawing(), text_row, text_column, text, length, colour::grey, colour::black);
  }
}

void RunScreens::marker(std::string_view letter) {
  igraf1(on_graph(), marker_row, marker_column, letter, 1, grbuf_.igcol, marker_row, marker_column);
}

void RunScreens::poll_keys(const diagram::ReactionCounters& counters) {
  if (key_pace_.count() > 0 && !take_pace(last_poll_, key_pace_)) return;
  // A long trace calls no update: what is kept is drawn here once it is due.
  flush_if_due();
  const std::optional<Key> pressed = keyboard().poll_key();
  if (pressed && pressed->ordinary()) waitup(counters, pressed->code);
}

void RunScreens::waitup(const diagram::ReactionCounters& counters, int key) {
  draw_pending();
  if (take_control_key(counters, key)) return;
  switch (key) {
    case keycode::ctrl_t:
      disply_.itxreq = 1;
      disply_.ichreq = 1;
      disply_.igrreq = 0;
      disply_.istep = 0;
      marker("T");
      break;
    case keycode::ctrl_g:
      disply_.istep = 0;
      disply_.igrreq = 1;
      disply_.ichreq = 1;
      disply_.itxreq = 0;
      marker("G");
      break;
    default:
      break;
  }
}

bool RunScreens::take_control_key(const diagram::ReactionCounters& counters, int key) {
  switch (key) {
    case keycode::ctrl_q: {
      igraf1(on_graph(), 24, 67, "QUIT Y/N ?", 10, grbuf_.igcol, 20, 67);
      const Key answer = keyboard().wait_key();
      if (answer.is('Y') || answer.is('y')) quit(counters);
      igraf1(on_graph(), 24, 67, "", 10, grbuf_.igcol, 20, 67);
      return true;
    }
    case keycode::ctrl_p:
      disply_.istep = 0;
      marker("P");
      disply_.itxreq = disply_.igrreq = disply_.ichreq = 0;
      keyboard().wait_key();
      put_string(drawing(), marker_row, marker_column, " ", 1, grbuf_.igcol, colour::black);
      return true;
    case keycode::ctrl_s:
      disply_.istep = disply_.istep == 1 ? 0 : 1;
      marker(disply_.istep == 1 ? "S" : " ");
      disply_.itxreq = disply_.igrreq = disply_.ichreq = 0;
      return true;
    default:
      return false;
  }
}

void RunScreens::quit(const diagram::ReactionCounters& counters) {
  disply_.istep = 0;
  marker("Q");
  if (disply_.hercules()) leave_hercules_graphics(drawing());
  grbuf_.igshow = 0;
  disply_.itxreq = 0;
  draw_status();
  put_string(drawing(), 24, 6, std::string(22, ' ') + "TOUCH ANY KEY TO QUIT", 70, colour::white,
             colour::black);
  pending_.reset();
  draw_counters(progrs_.ipcrem, counters);
  keyboard().wait_key();
  drawing().clear_screen();
  throw platform::ProgramStop{platform::ExitStatus::normal};
}

// ---- between curves ----

void RunScreens::pause(const diagram::ReactionCounters& counters) {
  flush_if_due();
  if (key_pace_.count() > 0) {
    // Between curves that come faster than the pace, with nothing pending, the keys wait in
    // the queue for the next pause.
    const bool pending = disply_.scrmod == "GRAPH" || disply_.ichreq == 1 || disply_.istep == 1;
    if (!take_pace(last_poll_, key_pace_, pending)) return;
  }
  for (int poll = 0; poll < polls_per_pause; ++poll) {
    std::optional<Key> pressed = keyboard().poll_key();
    const bool graph_first = disply_.scrmod == "GRAPH";
    if (graph_first || disply_.ichreq == 1) {
      if (!pressed) pressed = Key{Key::Kind::ordinary, '0'};
      disply_.ichreq = 0;
    }
    if (!pressed || !pressed->ordinary()) continue;
    draw_pending();  // what the user acts on is on the screen
    const int code = pressed->code;
    // The change request was taken above, so ^P clearing it too changes nothing here.
    if (take_control_key(counters, code)) continue;
    if (code == keycode::ctrl_g || disply_.scrmod == "GRAPH" || disply_.igrreq == 1) {
      switch_to_graph();
    } else if (code == keycode::ctrl_t || disply_.itxreq == 1) {
      switch_to_text();
    }
  }
  if (disply_.istep != 1) return;
  draw_pending();
  const Key next = keyboard().wait_key();
  if (next.is(keycode::ctrl_s)) {
    disply_.istep = 0;
    marker(" ");
    disply_.igrreq = disply_.ichreq = disply_.itxreq = 0;
  }
}

void RunScreens::switch_to_graph() {
  disply_.istep = 0;
  marker(" ");
  grbuf_.igshow = 1;
  disply_.igrreq = disply_.itxreq = 0;
  disply_.scrmod = "TEXT";

  grbuf_.igcol = diagram::graph_colour(disply_.collin, disply_.hercules());
  set_graph_mode();
  draw_frame();
  draw_graph_titles();
}

void RunScreens::set_graph_mode() {
  Display& screen = drawing();
  status_word_shown_ = status_word_wanted_ = {};  // the new page has none
  if (disply_.ega()) {
    grbuf_.igwid = 640;
    grbuf_.ighgt = 350;
    screen.set_video(display_class::ega, true, 80, 0);
  } else if (disply_.hercules()) {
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

void RunScreens::draw_graph_titles() {
  Display& screen = drawing();
  const int idiag = titles_.idiag;
  using namespace diagram::diagram_type;
  std::string ytitle;
  if (idiag == pt || idiag == px || idiag == ap) ytitle = "Pressure(bars)";
  if (idiag == tx || idiag == at) ytitle = "Temperature(C)";
  if (idiag == aa) ytitle = "Act " + thermo::padded(titles_.ylab, 10);
  ytitle = thermo::padded(ytitle, 14);
  for (int k = 0; k < 14; ++k) {
    screen.set_cursor(7 + k, 1);
    screen.put_text(ytitle.substr(static_cast<std::size_t>(k), 1), grbuf_.igcol, colour::black,
                    false);
  }
  std::string xtitle = "Temperature(C)";
  if (idiag == tx || idiag == px) xtitle = "X (CO2)";
  if (idiag == at || idiag == ap || idiag == aa) xtitle = "Act " + thermo::padded(titles_.xlab, 11);
  put_string(screen, 25, 34, xtitle, 15, grbuf_.igcol, colour::black);
  put_string(screen, 24, 15, titles_.pltfil, 40, grbuf_.igcol, colour::black);
  put_string(screen, 25, 1, integer_field(progrs_.nrxpos, 6) + " rxtns", 12, grbuf_.igcol,
             colour::black);
}

void RunScreens::draw_frame() {
  const int top = grbuf_.ighgt / 20;
  const int bottom = grbuf_.ighgt - grbuf_.ighgt / 10;
  drawing().draw_line(left_margin, top, grbuf_.igwid - 1, bottom, LineKind::rectangle,
                      grbuf_.igcol);
}

void RunScreens::switch_to_text() {
  disply_.istep = 0;
  marker("T");
  if (disply_.hercules()) leave_hercules_graphics(drawing());
  disply_.igrreq = 0;
  grbuf_.igshow = 0;
  disply_.itxreq = 0;
  draw_status();
}

void RunScreens::pause2(std::string_view reaction) {
  if (!draw_due()) {
    pending_reaction_.assign(reaction);  // keeps its capacity: no allocation per reaction
    pending_context_.reset();
    reaction_pending_ = true;
    conclusion_pending_ = false;  // it belonged to the reaction before
    return;
  }
  reaction_pending_ = false;
  conclusion_pending_ = false;
  draw_reaction(reaction);
}

void RunScreens::show_reaction(std::span<const double> coef,
                               const diagram::ReactionContext& context) {
  reaction_started();
  if (!draw_due()) {
    pending_coef_.assign(coef.begin(), coef.end());  // keeps its capacity
    pending_context_ = context;
    reaction_pending_ = true;
    conclusion_pending_ = false;  // it belonged to the reaction before
    return;
  }
  reaction_pending_ = false;
  conclusion_pending_ = false;
  draw_reaction(diagram::reaction_text(coef, context));
}

void RunScreens::draw_reaction(std::string_view reaction) {
  Display& screen = drawing();
  if (!on_graph()) {
    blank(screen, 13, 8, 67, colour::grey, colour::black);
    blank(screen, 14, 8, 67, colour::grey, colour::black);
    put_string(screen, 12, 30, "Time = " + time_of_day_(), 18, colour::grey, colour::black);
    put_string(screen, 13, 8, reaction, 67, colour::grey, colour::black);
    blank(screen, 15, 20, 51, colour::grey, colour::black);
    screen.set_cursor(15, 20);
    return;
  }
  draw_frame();
  put_string(screen, 1, 6, "Current Reaction:", grbuf_.igcol, colour::black);
  put_string(screen, 1, 24, reaction, 60, grbuf_.igcol, colour::black);
}

// ---- live graph ----

void RunScreens::begin_search(const diagram::Limits& limits) {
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

std::pair<int, int> RunScreens::map(double x, double y) const {
  const int column = truncate_pixel((x - geometry_.xmin) * geometry_.xs) + left_margin;
  const int row =
      (grbuf_.ighgt - geometry_.bottom) - truncate_pixel((y - geometry_.ymin) * geometry_.ys);
  return {column, row};
}

void RunScreens::status_word(std::string_view word) {
  // Every search and curve point names its kind: drawn at each, the 17 glyphs would cost more
  // than the computation, so with a pace set a new word waits, like the other texts kept, for
  // the next update, pause or poll once the pace has passed. Asking the clock here too would
  // cost as much again.
  status_word_wanted_ = word;
  if (draw_pace_.count() == 0 && on_graph() && word != status_word_shown_) draw_pending();
}

void RunScreens::draw_status_word() {
  if (!on_graph() || status_word_wanted_ == status_word_shown_) return;
  put_string(drawing(), 25, 63, status_word_wanted_, 17, grbuf_.igcol, colour::black);
  status_word_shown_ = status_word_wanted_;
}

void RunScreens::graph1(const diagram::Curve& curve) {
  status_word("Stable portion   ");
  const int n = curve.npts();
  // A point that begins a piece has nothing to join; the segment never crosses a pen-up.
  if (n < 2 || curve.points.back().icode == diagram::pen::move) return;
  const auto& from = curve.points[static_cast<std::size_t>(n - 2)];
  const auto& to = curve.points[static_cast<std::size_t>(n - 1)];
  if (!on_graph()) return;  // the primitives draw nothing on the text screen
  const auto [x2, y2] = map(to.x, to.y);
  const auto [x1, y1] = map(from.x, from.y);
  drawing().draw_line(x2, y2, x1, y1, LineKind::line, grbuf_.igcol);
}

void RunScreens::stable_segment(double x0, double y0, double x1, double y1) {
  status_word("Stable portion   ");
  if (!on_graph()) return;  // the primitives draw nothing on the text screen
  const auto [xa, ya] = map(x1, y1);
  const auto [xb, yb] = map(x0, y0);
  drawing().draw_line(xa, ya, xb, yb, LineKind::line, grbuf_.igcol);
}

void RunScreens::graph2(double x, double y) {
  status_word("Metastable       ");
  if (grbuf_.nmeta >= GrBuf::capacity) return;  // the caller flushes at 100
  auto [column, row] = map(x, y);
  column = std::clamp(column, left_margin + 1, grbuf_.igwid - 1);
  row = std::clamp(row, geometry_.top + 1, grbuf_.ighgt - geometry_.bottom - 1);
  const auto k = static_cast<std::size_t>(grbuf_.nmeta++);
  grbuf_.xmeta[k] = column;
  grbuf_.ymeta[k] = row;
  // Drawn, like the circles, once something else is drawn or a frame may be shown.
  if (on_graph()) {
    circles_erased_ = false;
  } else {
    pixels_drawn_ = grbuf_.nmeta;  // the text screen takes no pixels
  }
}

void RunScreens::graph5(double x, double y) {
  status_word("Searching........");
  if (grbuf_.nsrch >= GrBuf::capacity) return;  // the caller flushes at 100
  auto [column, row] = map(x, y);
  if (column >= grbuf_.igwid - 1) column = grbuf_.igwid - 2;
  const auto k = static_cast<std::size_t>(grbuf_.nsrch++);
  grbuf_.xsrch[k] = column;
  grbuf_.ysrch[k] = row;
  // Drawn once something else is drawn or a frame may be shown: most are erased before.
  if (on_graph()) {
    circles_erased_ = false;
  } else {
    circles_drawn_ = grbuf_.nsrch;  // the text screen takes no pixels
  }
}

void RunScreens::flush_search() {
  if (!on_graph()) return;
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

void RunScreens::draw_kept_marks() {
  // Circles and pixels are drawn in the same colour without exclusive-or: in which order they
  // go onto the page does not matter.
  draw_kept_circles();
  draw_kept_pixels();
}

void RunScreens::draw_kept_circles() {
  if (circles_drawn_ == grbuf_.nsrch) return;
  for_each_new_place(grbuf_.xsrch, grbuf_.ysrch, circles_drawn_, grbuf_.nsrch, [&](int x, int y) {
    display_.ellipse(x, y, circle_radius, circle_aspect, grbuf_.igcol);
  });
  circles_drawn_ = grbuf_.nsrch;
  circles_erased_ = false;
}

void RunScreens::draw_kept_pixels() {
  if (pixels_drawn_ == grbuf_.nmeta) return;
  for_each_new_place(grbuf_.xmeta, grbuf_.ymeta, pixels_drawn_, grbuf_.nmeta,
                     [&](int x, int y) { display_.plot_pixel(x, y, grbuf_.igcol); });
  pixels_drawn_ = grbuf_.nmeta;
  circles_erased_ = false;
}

void RunScreens::reaction_started() {
  draw_kept_pixels();  // the pixels before stay on the page
  grbuf_.nmeta = 0;
  pixels_drawn_ = 0;
}

Display& RunScreens::drawing() {
  draw_kept_marks();
  circles_erased_ = false;
  return display_;
}

Display& RunScreens::keyboard() {
  draw_kept_marks();
  return display_;
}

void RunScreens::forget_circles() {
  draw_kept_circles();  // a new search leaves the circles before it on the page
  grbuf_.nsrch = 0;
  circles_drawn_ = 0;
}

void RunScreens::flush_metastable() {
  if (!on_graph()) return;
  for_each_new_place(grbuf_.xmeta, grbuf_.ymeta, 0, grbuf_.nmeta,
                     [&](int x, int y) { display_.plot_pixel(x, y, 0); });
  pixels_drawn_ = grbuf_.nmeta;  // those kept back are erased before any frame showed them
  flush_search();
}

void RunScreens::metastable_point(double x, double y) {
  if (grbuf_.nmeta >= GrBuf::capacity) {
    flush_metastable();
    grbuf_.nmeta = 0;
    pixels_drawn_ = 0;
  }
  graph2(x, y);
}

void RunScreens::search_point(double x, double y) {
  if (grbuf_.nsrch >= GrBuf::capacity) {
    flush_search();
    forget_circles();
  }
  graph5(x, y);
}

// ---- completion ----

void completion_screen(Display& display, const Disply& disply, const diagram::UnitNames& unitnm,
                       const diagram::ReactionCounters& counters, std::string_view runttl,
                       bool batch, const std::string& time_of_day) {
  if (disply.hercules()) leave_hercules_graphics(display);
  for (int k = 0; k < 3; ++k) display.beep();
  display.clear_screen();
  display.set_video(display_class::text80, false, 80, 0);
  draw_box(display, 1, 1, 25, 80, colour::frame, FrameStyle::double_line);
  draw_box(display, 4, 9, 14, 70, colour::frame, FrameStyle::double_line);
  draw_box(display, 18, 19, 22, 61, colour::frame, FrameStyle::single);
  const int g = colour::grey;
  const int b = colour::black;
  put_string(display, 5, 33, "DIAGRAM COMPLETE", 16, g, b);
  put_string(display, 6, 11, runttl, 27, g, b);
  put_string(display, 6, 40, "Completion time = " + time_of_day, 29, g, b);
  put_string(display, 7, 25, "tabular output: ", 16, g, b);
  put_string(display, 7, 41, unitnm[diagram::UnitNames::listing], 20, g, b);
  put_string(display, 8, 28, "plot output: ", 13, g, b);
  put_string(display, 8, 41, unitnm[diagram::UnitNames::plot], 20, g, b);
  constexpr std::array<std::string_view, 4> advice = {
      "To view: plotdxf, a DXF viewer",
      "Hard copy: print from DXF viewer",
      "Labels: edit the DXF in a viewer",
      "P-T average of a rock: quorvex",
  };
  for (std::size_t k = 0; k < advice.size(); ++k) {
    put_string(display, 10 + static_cast<int>(k), 22, advice[k], 33, g, b);
  }
  put_string(display, 16, 35, "<ESC> exits", 11, colour::black, colour::grey);
  put_string(display, 19, 23, "Number of Reactions Examined: ", 30, g, b);
  put_string(display, 20, 21, "Number of Reactions Calculated: ", 32, g, b);
  put_string(display, 21, 24, "Number of Reactions Plotted: ", 29, g, b);
  put_string(display, 19, 54, integer_field(counters.nexam, 6), g, b);
  put_string(display, 20, 54, integer_field(counters.ncalc, 6), g, b);
  put_string(display, 21, 54, integer_field(counters.nplot, 6), g, b);
  display.set_cursor(15, 46);
  if (batch) {
    display.poll_key();
    return;
  }
  while (!display.wait_key().is(keycode::escape)) {
  }
  display.clear_screen();
}

}  // namespace frontend
