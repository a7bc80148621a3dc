/*
 * Shows the progress of a calculation, as a status screen or as text lines on the graph, and takes
 * the user's keys meanwhile. Texts and counters that come faster than draw_pace_ allows are kept,
 * the newest replacing the older, and drawn by a later update, poll or pause. poll_keys() runs
 * inside a curve and merely records a wish to change screens; pause() runs between curves and
 * carries it out. start() must come before each run to drop what the last one left. A confirmed
 * quit leaves by throwing ProgramStop.
 */
#include "frontend/run_screens.hpp"

#include <utility>

#include "frontend/text_screen.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace frontend {

namespace {

// Several polls let one pause work through more than one waiting key.
constexpr int polls_per_pause = 5;
constexpr int marker_row = 24;
constexpr int marker_column = 78;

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

bool Pace::take(TimePoint now, bool regardless) {
  // A refused call leaves last_ alone, so frequent asking does not put off the next turn. With an
  // interval of 50 ms and a turn at 0, a call at 30 is refused and one at 50 is taken.
  if (!regardless && last_ && now - *last_ < interval_) return false;
  last_ = now;
  return true;
}

// configured_ copies the argument that disply_ then moves from. Members are initialised in the
// order of their declaration, so configured_ must stay declared ahead of disply_.
RunScreens::RunScreens(Display& display, Disply disply, GraphTitles titles, TimeOfDay time_of_day,
                       PaceTime pace_time)
    : display_(display),
      configured_(disply),
      disply_(std::move(disply)),
      graph_(display),
      titles_(std::move(titles)),
      time_of_day_(std::move(time_of_day)),
      pace_time_(std::move(pace_time)) {}

// Just stores the titles; they take effect when switch_to_graph() next hands them to the graph.
void RunScreens::frame_diagram(int idiag, const diagram::AxLab& axlab) {
  titles_.idiag = idiag;
  titles_.xlab = axlab.xlab;
  titles_.ylab = axlab.ylab;
}

void RunScreens::start(const diagram::LoopStart& start) {
  // Tested before the resets below, while the state is still that of the previous run.
  if (on_graph() && configured_.hercules()) display_.hercules_off();
  // Goes back to the settings given at construction, dropping screen requests and step mode that
  // keys set during the last run.
  disply_ = configured_;
  graph_.reset();
  status_word_shown_ = status_word_wanted_ = {};
  draw_pace_.restart();
  key_pace_.restart();
  pending_.reset();
  reaction_pending_ = conclusion_pending_ = false;
  pending_context_.reset();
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
  // Builds the whole page from progrs_, so it also serves to restore the text screen after the
  // graph. The counters are not part of it and are drawn separately.
  Display& screen = drawing();
  screen.clear_screen();
  screen.set_video(display_class::text80, true, 80, 0);
  draw_box(screen, 1, 1, 25, 80, colour::frame, FrameStyle::double_line);
  put_string(screen, 3, 30, "CALCULATION SUMMARY", colour::white, colour::black);
  draw_box(screen, 5, 6, 8, 75, colour::frame, FrameStyle::single);
  // The sentence has gaps for the numbers and must be written first, since the three fields below
  // are placed over it.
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
  // Asking uses up the turn when a pace is set, so call it once for a drawing and only with
  // something to draw. Without a pace the clock is not read.
  return !draw_pace_.paced() || draw_pace_.take(pace_time_());
}

void RunScreens::update(const diagram::ReactionCounters& counters) {
  // Stored even when drawing is put off, because quit() shows the percentage from progrs_.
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
  // The reaction goes before the conclusion: draw_reaction() blanks row 15, where the conclusion
  // is written, so the other order would erase it.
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
  // What is pending is tested first, so that a turn is not spent, nor the clock read, when there
  // is nothing to show.
  if ((pending_ || reaction_pending_ || conclusion_pending_ || word_pending) && draw_due()) {
    draw_pending();
  }
}

void RunScreens::draw_pending() {
  draw_pending_texts();
  if (!pending_) return;
  // Copied before the reset, as the drawing below still needs the values.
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
  // Three of the six characters are dropped to fit the 12 columns: 100 gives "100% remains" and 7
  // gives "  7% remains".
  const std::string percent = integer_field(ipcrem, 6).substr(3) + "% remains";
  put_string(screen, 24, 1, percent, 12, graph_.colour(), colour::black);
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
  // One text has two possible places, as the graph and the status screen leave different areas
  // free; the colour passed in is used on the graph alone.
  if (graph_flag) {
    put_string(drawing(), graph_row, graph_column, text, length, colour, colour::black);
  } else {
    put_string(drawing(), text_row, text_column, text, length, colour::grey, colour::black);
  }
}

void RunScreens::marker(std::string_view letter) {
  igraf1(on_graph(), marker_row, marker_column, letter, 1, graph_.colour(), marker_row,
         marker_column);
}

void RunScreens::poll_keys(const diagram::ReactionCounters& counters) {
  // Too early, the key is not read and waits for a later poll.
  if (key_pace_.paced() && !key_pace_.take(pace_time_())) return;
  // A long trace calls no update: what is kept is drawn here once it is due.
  flush_if_due();
  const std::optional<Key> pressed = keyboard().poll_key();
  if (pressed && pressed->ordinary()) waitup(counters, pressed->code);
}

void RunScreens::waitup(const diagram::ReactionCounters& counters, int key) {
  // Brings the screen up to date first, so the user does not act on a stale reaction or count.
  draw_pending();
  if (take_control_key(counters, key)) return;
  switch (key) {
    case keycode::ctrl_t:
      // Only a request is noted here, since a curve is being traced; ichreq makes the next pause()
      // act on it. The opposite request is cleared, so the last key pressed wins.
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
      igraf1(on_graph(), 24, 67, "QUIT Y/N ?", 10, graph_.colour(), 20, 67);
      const Key answer = keyboard().wait_key();
      // quit() throws and does not come back, so the line below, which wipes the question, is
      // reached only after another answer.
      if (answer.is('Y') || answer.is('y')) quit(counters);
      igraf1(on_graph(), 24, 67, "", 10, graph_.colour(), 20, 67);
      return true;
    }
    case keycode::ctrl_p:
      disply_.istep = 0;
      marker("P");
      // Pausing also cancels a screen change asked for earlier. The key that ends the pause is
      // discarded.
      disply_.itxreq = disply_.igrreq = disply_.ichreq = 0;
      keyboard().wait_key();
      put_string(drawing(), marker_row, marker_column, " ", 1, graph_.colour(), colour::black);
      return true;
    case keycode::ctrl_s:
      // A toggle: the first press sets istep to 1 and shows S, the next sets it to 0 and wipes the
      // letter. The waiting itself is done at the end of pause().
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
  // The graph is left and hidden before the status page is drawn, because draw_counters() chooses
  // its layout by whether the graph is showing.
  if (disply_.hercules()) leave_hercules_graphics(drawing());
  graph_.hide();
  disply_.itxreq = 0;
  draw_status();
  // Overwrites the line of control keys, which no longer apply; the 22 spaces centre the message
  // and cover the start of the old text.
  put_string(drawing(), 24, 6, std::string(22, ' ') + "TOUCH ANY KEY TO QUIT", 70, colour::white,
             colour::black);
  // Older kept counters are dropped in favour of those passed in, which are the latest.
  pending_.reset();
  draw_counters(progrs_.ipcrem, counters);
  keyboard().wait_key();
  drawing().clear_screen();
  throw platform::ProgramStop{platform::ExitStatus::normal};
}

// ---- between curves ----

void RunScreens::pause(const diagram::ReactionCounters& counters) {
  flush_if_due();
  if (key_pace_.paced()) {
    // Between curves that come faster than the pace, with nothing pending, the keys wait in
    // the queue for the next pause.
    const bool pending = disply_.scrmod == "GRAPH" || disply_.ichreq == 1 || disply_.istep == 1;
    // A waiting screen change or step mode takes the turn even when the pace has not elapsed.
    if (!key_pace_.take(pace_time_(), pending)) return;
  }
  for (int poll = 0; poll < polls_per_pause; ++poll) {
    std::optional<Key> pressed = keyboard().poll_key();
    const bool graph_first = disply_.scrmod == "GRAPH";
    if (graph_first || disply_.ichreq == 1) {
      // Stands in for a key, so that a request is served without one. After ^G during a curve,
      // igrreq and ichreq are 1: the first poll finds no key, uses '0', clears ichreq and reaches
      // switch_to_graph() through igrreq.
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
  // In step mode the run stops here after each curve. ^S ends the stepping; another key lets the
  // next curve go with the mode still on.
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
  disply_.igrreq = disply_.itxreq = 0;
  // A run configured to open on the graph has "GRAPH" here, which makes pause() switch without a
  // key. Changing it makes that happen once; left as it was, each poll would show the graph again.
  disply_.scrmod = "TEXT";
  status_word_shown_ = status_word_wanted_ = {};  // the new page has none
  graph_.show(disply_, titles_, progrs_.nrxpos);
}

void RunScreens::switch_to_text() {
  disply_.istep = 0;
  marker("T");
  if (disply_.hercules()) leave_hercules_graphics(drawing());
  disply_.igrreq = 0;
  // Hidden before draw_status(), which then paints the text page from the start.
  graph_.hide();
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
    // Copied, because the span is merely a view of the caller's coefficients, which may change
    // before the text is drawn.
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
    // Both rows of the previous reaction are blanked, then the 51 columns of its conclusion, so an
    // old result does not stand beside a new reaction.
    blank(screen, 13, 8, 67, colour::grey, colour::black);
    blank(screen, 14, 8, 67, colour::grey, colour::black);
    put_string(screen, 12, 30, "Time = " + time_of_day_(), 18, colour::grey, colour::black);
    put_string(screen, 13, 8, reaction, 67, colour::grey, colour::black);
    blank(screen, 15, 20, 51, colour::grey, colour::black);
    screen.set_cursor(15, 20);
    return;
  }
  graph_.draw_frame();
  put_string(screen, 1, 6, "Current Reaction:", graph_.colour(), colour::black);
  put_string(screen, 1, 24, reaction, 60, graph_.colour(), colour::black);
}

// ---- the graph's status line and the tracer's marks ----

void RunScreens::status_word(std::string_view word) {
  // Every search and curve point names its kind: drawn at each, the 17 glyphs would cost more
  // than the computation, so with a pace set a new word waits, like the other texts kept, for
  // the next update, pause or poll once the pace has passed. Asking the clock here too would
  // cost as much again.
  status_word_wanted_ = word;
  if (!draw_pace_.paced() && on_graph() && word != status_word_shown_) draw_pending();
}

void RunScreens::draw_status_word() {
  if (!on_graph() || status_word_wanted_ == status_word_shown_) return;
  put_string(drawing(), 25, 63, status_word_wanted_, 17, graph_.colour(), colour::black);
  status_word_shown_ = status_word_wanted_;
}

void RunScreens::graph1(const diagram::Curve& curve) {
  // The status words are padded to the same 17 characters, so a shorter one covers the longer one
  // before it.
  status_word("Stable portion   ");
  graph_.graph1(curve);
}

void RunScreens::stable_segment(double x0, double y0, double x1, double y1) {
  status_word("Stable portion   ");
  graph_.stable_segment(x0, y0, x1, y1);
}

void RunScreens::metastable_point(double x, double y) {
  graph_.make_room_for_metastable();
  status_word("Metastable       ");
  graph_.graph2(x, y);
}

void RunScreens::search_point(double x, double y) {
  graph_.make_room_for_search();
  status_word("Searching........");
  graph_.graph5(x, y);
}

// ---- completion ----

void completion_screen(Display& display, const Disply& disply, const diagram::UnitNames& unitnm,
                       const diagram::ReactionCounters& counters, std::string_view runttl,
                       bool batch, const std::string& time_of_day) {
  if (disply.hercules()) leave_hercules_graphics(display);
  // Sounds three beeps to announce the end, before the page is drawn.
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
  // The cursor is parked in the free row between the box and the exit line.
  display.set_cursor(15, 46);
  if (batch) {
    // A batch run polls once without waiting and leaves the page standing; otherwise Escape is
    // awaited, other keys are ignored, and the screen is cleared.
    display.poll_key();
    return;
  }
  while (!display.wait_key().is(keycode::escape)) {
  }
  display.clear_screen();
}

}  // namespace frontend
