/*
 * Turns a diagram point into Gibbs energies: either the reaction's ΔG or the energies of the first
 * `nt_` phases. Both routes start with `map`, which sets the shared diagram coordinates and state,
 * so whatever is left there belongs to the last point mapped. `begin_reaction` must run again
 * after the table's coefficients change, because `delg` reuses the phase list prepared there for
 * three of the diagram types.
 */
#include "diagram/tracing/run_physics.hpp"

#include <cmath>

#include "thermo/constants.hpp"
#include "thermo/fluids/water.hpp"

namespace diagram {
namespace {

using thermo::kelvin_offset;

}  // namespace

// Everything but `nt` is held by reference and must outlive this object. `axis_g_` is sized once
// and indexed by phase number, so the table must already have its full length.
RunPhysics::RunPhysics(Diag& diag, const Geoth& geoth, thermo::State& state,
                       thermo::PhaseTable& table, thermo::gibbs::GibbsCalculator& gibbs, int nt)
    : diag_(diag),
      geoth_(geoth),
      state_(state),
      table_(table),
      gibbs_(gibbs),
      nt_(nt),
      axis_g_(table.phases.size(), 0.0) {
  members_.reserve(table.phases.size());
}

void RunPhysics::begin_reaction() {
  members_.clear();
  for (int i = 0; i < table_.nph(); ++i) {
    if (table_.phases[static_cast<std::size_t>(i)].coef != 0.0) members_.push_back(i);
  }
  reaction_ = gibbs_.reaction(members_, state_);
}

void RunPhysics::map(double x, double y) {
  diag_.x = x;
  diag_.y = y;
  map_point(diag_, geoth_, x, y, state_, table_.phases);
}

double RunPhysics::delg(double x, double y) {
  map(x, y);
  switch (diag_.idiag) {
    case diagram_type::pt:
    case diagram_type::tx:
    case diagram_type::px:
      state_.delg = gibbs_.dehyd(state_, reaction_);
      break;
    case diagram_type::at:
    case diagram_type::ap:
      state_.delg = gibbs_.dehyd1(state_);
      break;
    case diagram_type::aa:
      state_.delg = gibbs_.dehyd2(state_);
      break;
    // Other diagram types compute nothing, and the value already in the state is returned.
    default:
      break;
  }
  return state_.delg;
}

// `current` is the fallback: when `gcalcs` yields no value, the caller's earlier number stands.
// The `aa` branch ignores it.
double RunPhysics::phase_gibbs(int index, double tk, double current) {
  if (diag_.idiag != diagram_type::aa) return gibbs_.gcalcs(index, state_).value_or(current);
  return gibbs_.formation_gibbs(index, state_.p, tk);
}

double RunPhysics::axis_gibbs(const thermo::AxisSpecies& axis, double tk) {
  // The first species as the first pass over the phases left it; the others at this point.
  const auto species = [&](int j, int s) {
    const auto us = static_cast<std::size_t>(s);
    if (j >= 1) axis_g_[us] = phase_gibbs(s, tk, axis_g_[us]);
    return axis_g_[us];
  };
  const thermo::gibbs::AxisForm form{.lead_activity = diag_.idiag == diagram_type::aa,
                                     .activity_first = false};
  return thermo::gibbs::axis_combination(axis, table_.phases, tk, form, species);
}

void RunPhysics::phase_energies(double x, double y, std::span<double> g,
                                std::span<const char> wanted) {
  map(x, y);
  const double tk = state_.t + kelvin_offset;
  if (diag_.idiag != diagram_type::aa && diag_.axes.x.count == 0 && diag_.axes.y.count == 0) {
    gibbs_.gcalcs(state_, wanted.first(static_cast<std::size_t>(nt_)),
                  g.first(static_cast<std::size_t>(nt_)));
    return;
  }
  const auto leads = [&](int i) { return diag_.axes.x.leads(i) || diag_.axes.y.leads(i); };
  for (int i = 0; i < nt_; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    if (wanted[ui] == 0) continue;
    if (leads(i)) {
      // The lead's own energy is kept apart in `axis_g_` because the last loop overwrites its `g`
      // with the combination, which must not serve as a later fallback.
      axis_g_[ui] = phase_gibbs(i, tk, axis_g_[ui]);
      g[ui] = axis_g_[ui];
    } else {
      g[ui] = phase_gibbs(i, tk, g[ui]);
    }
  }
  // The first species of an activity axis stands for the axis combination.
  for (const thermo::AxisSpecies* axis : {&diag_.axes.x, &diag_.axes.y}) {
    // An unwanted lead was skipped above, so its `axis_g_` entry may date from an earlier point
    // and no combination is formed.
    if (axis->count > 0 && axis->phase[0] < nt_ &&
        wanted[static_cast<std::size_t>(axis->phase[0])] != 0) {
      const auto lead = static_cast<std::size_t>(axis->phase[0]);
      g[lead] = axis_gibbs(*axis, tk);
    }
  }
}

double RunPhysics::coupled_value(double y) {
  if (diag_.idiag == diagram_type::at) return coupled_pressure(diag_.iptc, geoth_, y, state_.p);
  return coupled_temperature(diag_.iptc, geoth_, y, state_.t);
}

double RunPhysics::psat(double celsius) {
  return thermo::psat1(celsius);
}

}  // namespace diagram
