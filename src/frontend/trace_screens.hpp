/*
 * Adapts a ScreenFrontEnd to the TraceDisplay interface. A diagram begins with frame_diagram,
 * which hands on the axis titles and keeps the limits for the search graph; the later calls look
 * up the run screens and draw there.
 */
#pragma once
// The live graph and the status screen as the tracer and the per-reaction driver see them.

#include "diagram/records/run.hpp"
#include "diagram/tracing/trace_display.hpp"
#include "frontend/front_end.hpp"

namespace frontend {

class TraceScreens final : public diagram::TraceDisplay {
 public:
  explicit TraceScreens(ScreenFrontEnd& screens) : screens_(screens) {}

  void frame_diagram(const diagram::Limits& limits, int idiag,
                     const diagram::AxLab& axlab) override {
    // Only the address is kept, so the caller's limits must stay alive for as long as searches of
    // this diagram can begin.
    limits_ = &limits;
    screens_.set_axis_titles(idiag, axlab);
  }

  [[nodiscard]] bool shows_reactions() const override { return true; }
  [[nodiscard]] bool graph_shown() const override;
  void pause(const diagram::ReactionCounters& counters) override;
  void show_reaction(std::span<const double> coef,
                     const diagram::ReactionContext& context) override;
  void poll_keys(const diagram::ReactionCounters& counters) override;
  void begin_search() override;
  void search_point(double x, double y) override;
  void stable_segment(double x0, double y0, double x1, double y1) override;
  void metastable_point(double x, double y) override;
  void flush_search() override;
  void flush_metastable() override;
  void conclusion(std::string_view text) override;
  void update(const diagram::ReactionCounters& counters, long ncurve) override;

 private:
  [[nodiscard]] Counters counters_of(const diagram::ReactionCounters& c) const {
    return Counters{c.nexam, c.ncalc, ncurve_};
  }

  ScreenFrontEnd& screens_;
  const diagram::Limits* limits_ = nullptr;
  // Remains 0 until the first update, so a pause or key poll before that reports curve number 0.
  long long ncurve_ = 0;
};

}  // namespace frontend
