#pragma once
// The screens of a running calculation: the status screen with its counters, the control keys
// recorded during the computation, the display switching carried out between curves between it
// and the live graph, and the quit.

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
#include "frontend/display.hpp"
#include "frontend/display_requests.hpp"
#include "frontend/live_graph.hpp"
#include "platform/video/pace_clock.hpp"

namespace frontend {

/// A pace of the screens: whether its interval has passed since the last time it was taken. It
/// is given the time, and reads no clock.
class Pace {
 public:
  using TimePoint = platform::video::PaceClock::time_point;

  void set_interval(std::chrono::microseconds interval) { interval_ = interval; }
  /// Whether an interval is set: without one, everything is due at once.
  [[nodiscard]] bool paced() const { return interval_.count() > 0; }
  /// Whether the interval has passed at `now` since the last time taken (always so the first
  /// time, and when `regardless`); if so, `now` is taken.
  bool take(TimePoint now, bool regardless = false);
  /// As before the first time.
  void restart() { last_.reset(); }

 private:
  std::chrono::microseconds interval_{0};
  std::optional<TimePoint> last_;
};

/// The status screen and the keys of a run, with the live graph they show in its place: the
/// engine's display of progress on the screens.
class RunScreens final : public diagram::ProgressDisplay {
 public:
  using TimeOfDay = std::function<std::string()>;
  /// The clock of the paces; read only where a pace is set.
  using PaceTime = std::function<Pace::TimePoint()>;

  /// `disply` is the configuration that every reaction loop starts from.
  RunScreens(Display& display, Disply disply, GraphTitles titles, TimeOfDay time_of_day,
             PaceTime pace_time = platform::video::PaceClock::now);

  /// The display lines of the configuration file, for the loops to come.
  void configure(const Disply& disply) { configured_ = disply; }
  [[nodiscard]] const Disply& configured() const { return configured_; }
  /// What the graph shows besides the curves, for the loops to come.
  [[nodiscard]] GraphTitles& titles() { return titles_; }
  /// The axis titles of the graph: the diagram type and `AXLAB` of the composition, however the
  /// answers came (typed or replayed).
  void frame_diagram(int idiag, const diagram::AxLab& axlab) override;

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
  void set_key_pace(std::chrono::microseconds pace) { key_pace_.set_interval(pace); }
  /// With a pace set, counters, reactions, conclusions and the graph's status word that come
  /// sooner than the pace after the last drawn ones are kept: they are drawn once the pace has
  /// passed, at the next update, pause or poll, and before every wait for a key. (A new status
  /// word always waits for one of those.)
  void set_draw_pace(std::chrono::microseconds pace) { draw_pace_.set_interval(pace); }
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
  /// The enumeration begins: step mode is switched off.
  void clear_step_mode() override { disply_.istep = 0; }

  // The tracer's marks, on the live graph; each names its kind on the graph's status line.
  void begin_search(const diagram::Limits& limits) override { graph_.graph(limits); }
  /// `GRAPH1` for the newest points of a curve.
  void graph1(const diagram::Curve& curve);
  void stable_segment(double x0, double y0, double x1, double y1) override;
  /// A metastable point as the tracer hands it over: the buffer is flushed when full.
  void metastable_point(double x, double y) override;
  /// A point of the start-point search: the circles are flushed when the buffer is full.
  void search_point(double x, double y) override;
  void flush_search() override { graph_.graph3(); }
  void flush_metastable() override { graph_.graph4(); }
  /// A reaction starts: its metastable buffer is emptied.
  void reaction_started() { graph_.reaction_started(); }

  /// `IGRAF1`: a text at the graph position when `on_graph`, else at the text position.
  void igraf1(bool on_graph, int graph_row, int graph_column, std::string_view text, int length,
              int colour, int text_row, int text_column);

  [[nodiscard]] const Disply& disply() const { return disply_; }
  [[nodiscard]] const GrBuf& grbuf() const { return graph_.grbuf(); }
  void set_progress(const diagram::Progrs& progress) { progrs_ = progress; }
  [[nodiscard]] const diagram::Progrs& progress() const { return progrs_; }

 private:
  void status_word(std::string_view word);
  void draw_status_word();
  void marker(std::string_view letter);
  /// ^Q, ^P and ^S act alike during the computation and between curves; false for other keys.
  bool take_control_key(const diagram::ReactionCounters& counters, int key);
  void switch_to_graph();
  void switch_to_text();
  [[nodiscard]] bool on_graph() const { return graph_.shown(); }
  /// The display for everything but erasing the graph's marks.
  Display& drawing() { return graph_.drawing(); }
  /// The display for a poll or a wait, where a frame may be shown.
  Display& keyboard() { return graph_.keyboard(); }
  void draw_counters(long long ipcrem, const diagram::ReactionCounters& counters);
  void draw_reaction(std::string_view reaction);
  void draw_pending();
  void flush_if_due();
  void draw_pending_texts();
  void draw_conclusion(std::string_view text);
  bool draw_due();

  Display& display_;
  Disply configured_;
  Disply disply_;
  LiveGraph graph_;
  GraphTitles titles_;
  TimeOfDay time_of_day_;
  PaceTime pace_time_;
  diagram::Progrs progrs_;

  Pace key_pace_;
  Pace draw_pace_;
  std::string_view status_word_shown_;   ///< the word on the graph's status line (a literal)
  std::string_view status_word_wanted_;  ///< the word it is to show once the screen is drawn
  std::optional<diagram::ReactionCounters> pending_;
  /// The reaction to show when the screen is next drawn: its text, or its coefficients and what
  /// its text is made from.
  std::string pending_reaction_;
  std::vector<double> pending_coef_;
  std::optional<diagram::ReactionContext> pending_context_;
  bool reaction_pending_ = false;
  std::string pending_conclusion_;
  bool conclusion_pending_ = false;
};

/// `FINAL`: the completion screen. Interactively it waits for Escape; in batch mode it returns
/// after one poll.
void completion_screen(Display& display, const Disply& disply, const diagram::UnitNames& unitnm,
                       const diagram::ReactionCounters& counters, std::string_view runttl,
                       bool batch, const std::string& time_of_day);

/// Fixed-width integer fields of the screens (`In`): asterisks when the number does not fit.
std::string integer_field(long long value, int width);

}  // namespace frontend
