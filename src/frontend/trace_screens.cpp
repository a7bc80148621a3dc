/*
 * Passes the tracer's display calls on to the RunScreens object that the front end holds at that
 * moment, and draws nothing when there is none. The pointer is asked for again in each call and
 * not stored. Reaction counters are converted on the way, with the curve number that the latest
 * update left in ncurve_.
 */
#include "frontend/trace_screens.hpp"

namespace frontend {

bool TraceScreens::graph_shown() const {
  const RunScreens* run = screens_.run_screens();
  return run != nullptr && run->grbuf().igshow == 1;
}

void TraceScreens::pause(const diagram::ReactionCounters& counters) {
  if (RunScreens* run = screens_.run_screens()) run->pause(counters_of(counters));
}

void TraceScreens::show_reaction(std::span<const double> coef,
                                 const diagram::ReactionContext& context) {
  if (RunScreens* run = screens_.run_screens()) {
    run->reaction_started();
    run->pause2(coef, context);
  }
}

void TraceScreens::poll_keys(const diagram::ReactionCounters& counters) {
  if (RunScreens* run = screens_.run_screens()) run->key(counters_of(counters));
}

void TraceScreens::begin_search() {
  RunScreens* run = screens_.run_screens();
  // The graph needs the limits that frame_diagram stored; before that call, starting a search
  // leaves the screen alone.
  if (run != nullptr && limits_ != nullptr) run->graph(*limits_);
}

void TraceScreens::search_point(double x, double y) {
  if (RunScreens* run = screens_.run_screens()) run->search_point(x, y);
}

void TraceScreens::stable_segment(double x0, double y0, double x1, double y1) {
  if (RunScreens* run = screens_.run_screens()) run->stable_segment(x0, y0, x1, y1);
}

void TraceScreens::metastable_point(double x, double y) {
  if (RunScreens* run = screens_.run_screens()) run->metastable_point(x, y);
}

void TraceScreens::flush_search() {
  if (RunScreens* run = screens_.run_screens()) run->graph3();
}

void TraceScreens::flush_metastable() {
  if (RunScreens* run = screens_.run_screens()) run->graph4();
}

void TraceScreens::conclusion(std::string_view text) {
  if (RunScreens* run = screens_.run_screens()) run->conclusion(text);
}

void TraceScreens::update(const diagram::ReactionCounters& counters, long ncurve) {
  // Stored before counters_of reads it, or the screen would get the previous curve number; it is
  // kept even when there are no run screens.
  ncurve_ = ncurve;
  if (RunScreens* run = screens_.run_screens()) {
    run->update(run->progress().ipcrem, counters_of(counters));
  }
}

}  // namespace frontend
