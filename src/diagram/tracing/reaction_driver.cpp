/*
 * Takes one reaction from its coefficients to its written curve: a repeat or a reaction without
 * terms is dropped, then the phase table and state are loaded, a start is searched, the curve
 * traced and the results written. The table and state are shared with the physics, so they must be
 * loaded before the search. With stable curves only, a diagram without a sign change prunes one
 * side of the reaction, and a finished trace excludes its phases as a set. Each way out flushes
 * and refreshes the display.
 */
#include "diagram/tracing/reaction_driver.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/setup/restart_records.hpp"

namespace diagram {
namespace {

constexpr std::string_view reactants_pruned = "Reactant assemblage pruned from remaining reactions";
constexpr std::string_view products_pruned = "Product assemblage pruned from remaining reactions ";
constexpr std::string_view all_metastable = "Curve entirely metastable on diagram";
constexpr std::string_view plotted = "Has a portion plotted on the diagram";

}  // namespace

ReactionDriver::ReactionDriver(const ReactionDriverParts& parts)
    : parts_(parts),
      stability_({parts.table.phases, parts.nt, parts.table.ncomp, parts.ialway, parts.cmpflg,
                  parts.cmpflg_ncomp}),
      coef_all_(static_cast<std::size_t>(parts.nt), 0.0),
      g_(static_cast<std::size_t>(parts.nt), 0.0) {}

void ReactionDriver::conclude(std::string_view text) {
  if (!parts_.display.graph_shown()) parts_.display.conclusion(text);
}

void ReactionDriver::set_reaction(std::span<const double> coef, const ReactionTerms& terms) {
  auto& phases = parts_.table.phases;
  // Phases past the end of the coefficients get 0, so nothing of the previous reaction stays in
  // the table.
  for (std::size_t i = 0; i < phases.size(); ++i) {
    phases[i].coef = i < coef.size() ? coef[i] : 0.0;
  }
  std::fill(coef_all_.begin(), coef_all_.end(), 0.0);
  std::copy_n(coef.begin(), std::min(coef.size(), coef_all_.size()), coef_all_.begin());
  parts_.table.nrxph = terms.nrxph;
  parts_.state.sums = terms.sums;
  parts_.state.nufl = terms.nufl;
  parts_.point_physics.begin_reaction();
}

void ReactionDriver::exclude_traced(std::span<const double> coef) {
  excluded_.assign(coef.begin(), coef.end());
  // Sizes of 0.001 or less become exactly 0: -2, 0.0005, 1 turns into 2, 0, 1.
  for (double& c : excluded_) c = std::abs(c) > 0.001 ? std::abs(c) : 0.0;
  // The coefficients now have no negative sign, so one fixed positive ΔG covers the whole
  // assemblage.
  parts_.state.delg = 1.0;
  parts_.exclusions.exclu(parts_.state.delg, excluded_);
}

void ReactionDriver::prune(double delg, std::span<const double> coef) {
  parts_.exclusions.exclu(delg, coef);
  // A ΔG of exactly 0 names no side; the exclusion list then takes the side of its last prune,
  // and the status line says so again.
  if (delg < 0.0) prune_text_ = reactants_pruned;
  if (delg > 0.0) prune_text_ = products_pruned;
  if (!prune_text_.empty()) conclude(prune_text_);
}

void ReactionDriver::ptcalc(std::span<const double> coef, ReactionMode mode,
                            ReactionCounters& counters) {
  ProgressDisplay& display = parts_.display;
  display.pause(counters);
  const auto report = [&] {
    counters.nplot = parts_.limits.ncurve;
    display.update(counters);
  };
  const auto finish = [&] {
    display.flush_metastable();
    report();
  };
  if (drawn_.contains(coef)) {
    finish();
    return;
  }
  const auto terms = reaction_terms(coef, parts_.context);
  if (!terms) {
    finish();
    return;
  }
  // Built on first use and then kept, since only an abandoned or a drawn reaction needs it.
  std::optional<std::string> text;
  const auto rxtext = [&]() -> const std::string& {
    if (!text) text = reaction_text(coef, parts_.context);
    return *text;
  };
  if (display.shows_reactions()) display.show_reaction(coef, parts_.context);
  set_reaction(coef, *terms);
  // The stability test and the curve outlive a reaction and the tracer appends points, so both are
  // emptied here. A reaction dropped above leaves the previous curve in place.
  stability_.reset();
  curve_.points.clear();

  CurveTracer tracer(parts_.point_physics, parts_.limits, parts_.trace, display, stability_,
                     coef_all_, g_);
  const SearchResult search = tracer.where();
  if (!search.bracket) {
    display.flush_search();
    // With one sign over the whole diagram, the last ΔG evaluated stands for all of it: -350
    // prunes the reactants.
    if (mode == ReactionMode::stable_only) prune(search.last_delg, coef);
    finish();
    return;
  }
  if (!trace_reaction(tracer, *search.bracket, mode, curve_, counters)) {
    // Nothing of the reaction is written, but the listing says it was given up.
    if (parts_.listing != nullptr) {
      parts_.listing->write(" Reaction abandoned, its curve could not be traced: " + rxtext());
    }
    finish();
    return;
  }

  ++counters.ncalc;
  if (curve_.npts() > 1) write_reaction_record(parts_.restart, coef);
  if (!display.graph_shown()) {
    conclude(curve_.npts() <= 1 ? all_metastable : plotted);
    report();
  }
  // A curve of one point or none gets only its activity rows; its text is not made.
  if (curve_.npts() > 1) {
    parts_.output.output(curve_, {rxtext(), terms->sums}, mode, parts_.curve_physics, parts_.limits,
                         coef);
    // Entered only once drawn, so a repeat of an abandoned or entirely metastable reaction is not
    // stopped by this set.
    drawn_.insert(coef);
  } else {
    parts_.output.write_activities(curve_, coef);
  }
  if (mode == ReactionMode::stable_only) exclude_traced(coef);
  finish();
}

}  // namespace diagram
