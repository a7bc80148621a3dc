#pragma once
// What the engine tells a display while it searches and traces a curve: the live graph and the
// calculation status screen. The engine knows no screen; a batch run uses the plain display,
// which shows nothing.

#include <cstdint>
#include <string_view>

#include "diagram/reactions/reaction_text.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "platform/stop_request.hpp"

namespace diagram {

class TraceDisplay {
 public:
  virtual ~TraceDisplay() = default;
  /// The diagram of the composition about to be calculated: the frame the graph is scaled to
  /// and the axis titles, as the answers (typed or replayed) left them.
  virtual void frame_diagram(const Limits& /*limits*/, int /*idiag*/, const AxLab& /*axlab*/) {}
  /// Whether the live graph is on the screen (the status screen is then hidden).
  [[nodiscard]] virtual bool graph_shown() const { return false; }
  /// `PAUSE`: pending display and key requests, between reactions.
  virtual void pause(const ReactionCounters& /*counters*/) {}
  /// Whether the display shows each reaction as it is computed.
  [[nodiscard]] virtual bool shows_reactions() const { return false; }
  /// `PAUSE2`: the reaction about to be computed. A display that draws at its own pace makes
  /// the text (`reaction_text`) only of the reactions it draws.
  virtual void show_reaction(std::span<const double> /*coef*/, const ReactionContext& /*context*/) {
  }
  /// `KEY`: the keyboard is polled at every step of the tracer.
  virtual void poll_keys(const ReactionCounters& /*counters*/) {}
  /// `GRAPH`: the graph is set up for a search.
  virtual void begin_search() {}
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
  /// `WCONCQ`: the conclusion on the reaction (51 characters) on the status screen.
  virtual void conclusion(std::string_view /*text*/) {}
  /// `UPDATE`: the counters and the number of curves written.
  virtual void update(const ReactionCounters& /*counters*/, long /*ncurve*/) {}
};

/// The display of a batch run. It shows nothing, but a stop signal ends the run at the next step
/// of the tracer, as ^C does on the screens.
class PlainTraceDisplay final : public TraceDisplay {
 public:
  void pause(const ReactionCounters& /*counters*/) override { platform::check_stop_request(); }
  void poll_keys(const ReactionCounters& /*counters*/) override { platform::check_stop_request(); }
};

}  // namespace diagram
