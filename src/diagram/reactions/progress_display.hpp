#pragma once
// What the engine tells a display of its progress: the status screen while the reactions are
// proposed, the live graph while a curve is searched and traced, and the keys read meanwhile.
// The engine knows no screen; a batch run uses the plain display, which shows nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "diagram/reactions/reaction_text.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "platform/stop_request.hpp"

namespace diagram {

/// What the status screen shows while the reactions are proposed.
struct LoopStart {
  std::int64_t nrxpos = 0;  ///< `NRXPOS`, the number of possible reactions (capped)
  int nph = 0;              ///< `NPHRUN`
  int ncomp = 0;            ///< `NCPRUN`
  std::string runttl;       ///< `RUNTTL`, "Starting time = HH:MM:SS.hh"
};

class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  // A composition.
  /// The diagram of the composition about to be calculated: its axis titles, as the answers
  /// (typed or replayed) left them. The frame the graph is scaled to comes with each search.
  virtual void frame_diagram(int /*idiag*/, const AxLab& /*axlab*/) {}

  // The reaction loop.
  /// A loop begins: the run figures and the status screen (`CALCTIT`).
  virtual void start(const LoopStart& /*start*/) {}
  /// The enumeration begins: step mode (`ISTEP`) is switched off.
  virtual void clear_step_mode() {}
  /// `UPDATE`: the counters and the remaining percentage.
  virtual void update(const ReactionCounters& /*counters*/) {}
  /// `KEY`: the keyboard is polled between reactions and at every step of the tracer.
  virtual void poll_keys(const ReactionCounters& /*counters*/) {}

  // Between reactions.
  /// `PAUSE`: pending display and key requests.
  virtual void pause(const ReactionCounters& /*counters*/) {}
  /// Whether the display shows each reaction as it is computed.
  [[nodiscard]] virtual bool shows_reactions() const { return false; }
  /// `PAUSE2`: the reaction about to be computed. A display that draws at its own pace makes
  /// the text (`reaction_text`) only of the reactions it draws.
  virtual void show_reaction(std::span<const double> /*coef*/, const ReactionContext& /*context*/) {
  }
  /// Whether the live graph is on the screen (the status screen is then hidden).
  [[nodiscard]] virtual bool graph_shown() const { return false; }
  /// `WCONCQ`: the conclusion on the reaction (51 characters) on the status screen.
  virtual void conclusion(std::string_view /*text*/) {}

  // The tracer.
  /// `GRAPH`: the graph is set up for a search in the diagram's frame.
  virtual void begin_search(const Limits& /*limits*/) {}
  /// `GRAPH5`: a point of the start-point search.
  virtual void search_point(double /*x*/, double /*y*/) {}
  /// `GRAPH1`: a drawn segment of a stable piece.
  virtual void stable_segment(double /*x0*/, double /*y0*/, double /*x1*/, double /*y1*/) {}
  /// `GRAPH2`: a metastable point, shown dotted; the display buffers these.
  virtual void metastable_point(double /*x*/, double /*y*/) {}
  /// `GRAPH3`: the buffered search points are drawn.
  virtual void flush_search() {}
  /// `GRAPH4`: the buffered metastable points are drawn.
  virtual void flush_metastable() {}
};

/// The display of a batch run. It shows nothing, but a stop signal ends the run at the next
/// poll, as ^C does on the screens.
class PlainProgressDisplay final : public ProgressDisplay {
 public:
  void pause(const ReactionCounters& /*counters*/) override { platform::check_stop_request(); }
  void poll_keys(const ReactionCounters& /*counters*/) override { platform::check_stop_request(); }
};

}  // namespace diagram
