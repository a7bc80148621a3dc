#pragma once
// The screens of a running calculation: the status screen with its counters, the live graph,
// the control keys recorded during the computation and the display switching carried out
// between curves, and the quit.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_text.hpp"
#include "diagram/records/run.hpp"
#include "diagram/setup/config_file.hpp"
#include "frontend/display.hpp"
#include "platform/video/pace_clock.hpp"

namespace frontend {

/// `DISPLY`: the requests recorded by the control keys and the display lines of the
/// configuration file.
struct Disply {
  int itxreq = 0;      ///< switch to the text screen at the next pause
  int igrreq = 0;      ///< switch to the graph at the next pause
  int ichreq = 0;      ///< a display change is pending
  int istep = 0;       ///< step mode: stop after each curve
  std::string adplin;  ///< adapter line, upper-cased
  std::string collin;  ///< colour line, upper-cased
  std::string sprlin;
  std::string flplin;
  std::string scrmod;  ///< initial screen mode, "GRAPH" or other

  [[nodiscard]] bool hercules() const { return diagram::names_hercules(adplin); }
  [[nodiscard]] bool ega() const { return adplin.rfind("EGA", 0) == 0; }
};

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

/// The status screen, the live graph and the keys of a run, with their state: the engine's
/// display of progress on the screens.
class RunScreens final : public diagram::ProgressDisplay {
 public:
  using TimeOfDay = std::function<std::string()>;

  /// `disply` is the configuration that every reaction loop starts from.
  RunScreens(Display& display, Disply disply, GraphTitles titles, TimeOfDay time_of_day);

  /// The display lines of the configuration file, for the loops to come.
  void configure(const Disply& disply) { configured_ = disply; }
  [[nodiscard]] const Disply& configured() const { return configured_; }
  /// What the graph shows besides the curves, for the loops to come.
  [[nodiscard]] GraphTitles& titles() { return titles_; }

  /// A reaction loop begins: the screens start afresh from the configuration, with the run
  /// figures, and the status screen is drawn and shown.
  void start(const diagram::LoopStart& start) override;

  // Status screen.
  /// `CALCTIT`: draws the whole status screen.
  void draw_status();
  /// `UPDATE`: the counters on the text screen, or the remaining percentage on the graph.
  void update(const diagram::ReactionCounters& counters) override;
  /// `WCONCQ`: the conclusion line of the current reaction; with a pace set, paced like the
  /// counters.
  void conclusion(std::string_view text) override;

  // Keys during the computation.
  /// `KEY`: one poll; an ordinary key goes to `WAITUP`, an extended one is dropped. With a
  /// pace set, calls that come sooner than the pace after the last poll do not poll: keys wait
  /// in the queue meanwhile.
  void poll_keys(const diagram::ReactionCounters& counters) override;
  void set_key_pace(std::chrono::microseconds pace) { key_pace_ = pace; }
  /// With a pace set, counters, reactions, conclusions and the graph's status word that come
  /// sooner than the pace after the last drawn ones are kept: they are drawn once the pace has
  /// passed, at the next update, pause or poll, and before every wait for a key. (A new status
  /// word always waits for one of those.)
  void set_draw_pace(std::chrono::microseconds pace) { draw_pace_ = pace; }
  /// `WAITUP`: acts on ^P and ^Q at once and records ^T, ^G and ^S.
  void waitup(const diagram::ReactionCounters& counters, int key);
  /// `QEXIT`: the final counters, a key, and the end of the program (throws ProgramStop).
  [[noreturn]] void quit(const diagram::ReactionCounters& counters);

  // Between curves.
  /// `PAUSE`: five polls, the pending requests, and the wait of step mode.
  void pause(const diagram::ReactionCounters& counters) override;
  [[nodiscard]] bool shows_reactions() const override { return true; }
  [[nodiscard]] bool graph_shown() const override { return on_graph(); }
  /// `PAUSE2`: the time and the reaction on the status screen, or the reaction on the graph.
  void pause2(std::string_view reaction);
  /// `PAUSE2` for a reaction given by its coefficients, which starts: its metastable buffer is
  /// emptied, and its text is made only when it is drawn.
  void show_reaction(std::span<const double> coef,
                     const diagram::ReactionContext& context) override;

  // Live graph.
  /// `GRAPH`: the scale of the plot area for the diagram's limits; empties the circle buffer.
  void begin_search(const diagram::Limits& limits) override;
  /// `GRAPH1`: the segment between the two newest points of the curve's piece.
  void graph1(const diagram::Curve& curve);
  /// `GRAPH2`: the pending metastable point, buffered and set as a pixel.
  void graph2(double x, double y);
  /// `GRAPH5`: a circle around a point tried by the start-point search.
  void graph5(double x, double y);
  /// `GRAPH3`: erases the buffered circles.
  void flush_search() override;
  /// `GRAPH4`: erases the buffered metastable points and circles.
  void flush_metastable() override;
  /// A metastable point as the tracer hands it over: the buffer is flushed when full.
  void metastable_point(double x, double y) override;
  /// A point of the start-point search: the circles are flushed when the buffer is full.
  void search_point(double x, double y) override;
  /// A reaction starts: its metastable buffer is emptied.
  void reaction_started();
  /// The enumeration begins: step mode is switched off.
  void clear_step_mode() override { disply_.istep = 0; }
  /// `GRAPH1` for a segment handed over by its two ends, the newer one last.
  void stable_segment(double x0, double y0, double x1, double y1) override;
  /// `IGRAF1`: a text at the graph position when `on_graph`, else at the text position.
  void igraf1(bool on_graph, int graph_row, int graph_column, std::string_view text, int length,
              int colour, int text_row, int text_column);

  [[nodiscard]] const Disply& disply() const { return disply_; }
  [[nodiscard]] const GrBuf& grbuf() const { return grbuf_; }
  void set_progress(const diagram::Progrs& progress) { progrs_ = progress; }
  [[nodiscard]] const diagram::Progrs& progress() const { return progrs_; }

 private:
  struct Geometry {
    int top = 10;     ///< top margin T, pixels
    int bottom = 20;  ///< bottom margin B, pixels
    double xs = 0.0;  ///< pixels per diagram unit
    double ys = 0.0;
    double xmin = 0.0;
    double ymin = 0.0;
  };
  std::pair<int, int> map(double x, double y) const;
  void status_word(std::string_view word);
  void draw_status_word();
  void marker(std::string_view letter);
  /// ^Q, ^P and ^S act alike during the computation and between curves; false for other keys.
  bool take_control_key(const diagram::ReactionCounters& counters, int key);
  void switch_to_graph();
  /// The graphics mode of the configured adapter and the graph's size in pixels.
  void set_graph_mode();
  /// The axis titles, the plot-file name and the number of possible reactions.
  void draw_graph_titles();
  void switch_to_text();
  void draw_frame();
  bool on_graph() const { return grbuf_.igshow == 1; }
  /// The display for everything but erasing the temporary marks: the marks kept back are
  /// drawn first.
  Display& drawing();
  /// The display for a poll or a wait, where a frame may be shown: the marks kept back are
  /// drawn first.
  Display& keyboard();
  void draw_kept_marks();
  void draw_kept_circles();
  void draw_kept_pixels();
  /// The circle buffer emptied for a new search.
  void forget_circles();

  Display& display_;
  Disply configured_;
  Disply disply_;
  GrBuf grbuf_;
  GraphTitles titles_;
  TimeOfDay time_of_day_;
  diagram::Progrs progrs_;
  Geometry geometry_;
  void draw_counters(long long ipcrem, const diagram::ReactionCounters& counters);
  void draw_reaction(std::string_view reaction);
  void draw_pending();
  void flush_if_due();
  void draw_pending_texts();
  void draw_conclusion(std::string_view text);
  bool draw_due();

  std::chrono::microseconds key_pace_{0};
  std::chrono::microseconds draw_pace_{0};
  std::string_view status_word_shown_;   ///< the word on the graph's status line (a literal)
  std::string_view status_word_wanted_;  ///< the word it is to show once the screen is drawn
  std::optional<platform::video::PaceClock::time_point> last_draw_;  ///< none before the first
  std::optional<diagram::ReactionCounters> pending_;
  /// The reaction to show when the screen is next drawn: its text, or its coefficients and what
  /// its text is made from.
  std::string pending_reaction_;
  std::vector<double> pending_coef_;
  std::optional<diagram::ReactionContext> pending_context_;
  bool reaction_pending_ = false;
  std::string pending_conclusion_;
  bool conclusion_pending_ = false;
  /// Buffered circles and metastable points that are on the page; the rest are kept back
  /// until something else is drawn or a frame may be shown.
  int circles_drawn_ = 0;
  int pixels_drawn_ = 0;
  /// Every buffered circle has been erased, and nothing but erasing drawn since.
  bool circles_erased_ = false;
  std::optional<platform::video::PaceClock::time_point> last_poll_;
};

/// `FINAL`: the completion screen. Interactively it waits for Escape; in batch mode it returns
/// after one poll.
void completion_screen(Display& display, const Disply& disply, const diagram::UnitNames& unitnm,
                       const diagram::ReactionCounters& counters, std::string_view runttl,
                       bool batch, const std::string& time_of_day);

/// Fixed-width integer fields of the screens (`In`): asterisks when the number does not fit.
std::string integer_field(long long value, int width);

}  // namespace frontend
