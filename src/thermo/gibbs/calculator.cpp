#include "thermo/gibbs/calculator.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/errors.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/aqueous.hpp"
#include "thermo/gibbs/composition_dependent.hpp"
#include "thermo/gibbs/disorder.hpp"
#include "thermo/gibbs/lambda.hpp"

namespace thermo::gibbs {
namespace {

constexpr double absent_gas_gibbs = 1.0e6;  // J/mol, a gas not in the fluid

/// Ends the run with the routine and the place of a value that is not a finite number.
[[noreturn, gnu::cold, gnu::noinline]] void not_finite(const char* routine, const State& state) {
  platform::RunTimeError error("the Gibbs energy is not a finite number", routine);
  char place[96];
  std::snprintf(place, sizeof place, "P = %.6g bar, T = %.6g C", state.p, state.t);
  error.add_detail(place);
  throw error;
}

/// A value that is not a number never leaves these routines. Called once per phase and point:
/// the test stays in line, the error path apart.
inline double checked(double value, const char* routine, const State& state) {
  if (!std::isfinite(value)) [[unlikely]]
    not_finite(routine, state);
  return value;
}

/// ln a of a fluid's activity factor. Pure water's factor is exactly 1, whose logarithm is
/// exactly 0 (IEEE 754), so the call is spared for it.
inline double ln_activity(double a) {
  return a == 1.0 ? 0.0 : std::log(a);
}

/// xfl[k - 1] of a gas type code; the table holds ten.
double fluid_fraction(const State& state, int k) {
  if (k > max_fluids) {
    throw platform::RunTimeError("gas type code " + std::to_string(k) + " beyond the fluid table",
                                 "GCALC");
  }
  return state.xfl[static_cast<std::size_t>(k - 1)];
}

/// The fluids of the current reaction at one point, by gas type code less 1: filled for the
/// fluids that take part, and read for those alone.
struct ReactionFluids {
  std::array<double, max_fluids> fugacity;  ///< bar: phi times the pressure it was taken at
  std::array<double, max_fluids> activity;  ///< activity factor in the fluid
  double gw = 0.0;                          ///< J/mol, water by the Haar routine
};

bool takes_part(const State& state, std::size_t k) {
  return std::abs(state.nufl[k]) > 1e-10;
}

/// `CHEWS` once for each fluid of the reaction (gas type codes ascending); after the first, the
/// mixture cache may answer.
void reaction_fluids(FluidSource& fluids, const State& state, std::span<const int> codes,
                     ReactionFluids& out) {
  int computed = 0;
  for (const int k : codes) {
    const auto slot_k = static_cast<std::size_t>(k - 1);
    const FluidTerms f = fluids.chews(k, state, computed);
    out.fugacity[slot_k] = f.phi * f.p;
    out.activity[slot_k] = f.a;
    if (k == phase_type::water) out.gw = f.gw;
    ++computed;
  }
}

/// The term of fluid k (gas type code less 1) in ΔG, J. A fluid all but absent from the mixture
/// is taken at an activity factor of 1e-30, from here on for the whole reaction.
double fluid_term(ReactionFluids& fluids, const State& state, std::size_t k, double rt,
                  bool by_haar) {
  if (state.xfl[k] < single(1e-30F)) fluids.activity[k] = 1e-30;
  return by_haar ? state.nufl[k] * (rt * ln_activity(fluids.activity[k]) + fluids.gw)
                 : state.nufl[k] * rt * std::log(fluids.fugacity[k] * fluids.activity[k]);
}

/// ΔG, J, from the reaction's sums, its heat-capacity term c and the terms x and w added phase
/// by phase. High quartz enters, by its coefficient, as constant increments of H, S and V.
double reaction_delg(const ReactionSums& sums, double c, double p, double tk, double x, double w,
                     std::optional<double> high_quartz_coef) {
  if (!high_quartz_coef) return sums.delh - tk * sums.dels + c + (p - 1.0) * sums.delv + x + w;
  const double cq = *high_quartz_coef;
  return (sums.delh + single(2073.18F) * cq) - tk * (sums.dels + single(2.7468F) * cq) + c +
         (p - 1.0) * (sums.delv + single(0.101F) * cq) + x + w;
}

/// `GCALC`'s step 12: G = H - T S + C + X + GV + (P - 1) V0, J/mol, with the heat-capacity
/// integral C and the volume integral GV from the point's functions of P and T and the terms X
/// (fluid, activity and the extras) that the caller has added up.
inline double phase_gibbs(const Phase& phase, const CpBasis& cp, const VolumeBasis& vol, double p,
                          double tk, double x) {
  const double gv = volmin(vol, phase.vol);
  const double c = dot(cp_coefficients(phase.data), cp);
  return phase.data[slot::enthalpy] - tk * phase.data[slot::entropy] + c + x + gv +
         (p - 1.0) * phase.data[slot::volume];
}

}  // namespace

GibbsCalculator::GibbsCalculator(const PhaseTable& table, const ActivityAxes& axes,
                                 FluidSource& fluids, SolutionSource& solutions)
    : table_(table),
      axes_(axes),
      fluids_(fluids),
      solutions_(solutions),
      tr_(reference_temperature(tr)) {
  reclassify();
}

void GibbsCalculator::reclassify() {
  roles_ = phase_roles(table_);
  terms_.resize(table_.phases.size());
  every_phase_.resize(table_.phases.size());
  for (std::size_t i = 0; i < every_phase_.size(); ++i) {
    every_phase_[i] = static_cast<int>(i);
    terms_[i] = phase_terms(static_cast<int>(i));
  }
}

GibbsCalculator::PhaseTerms GibbsCalculator::phase_terms(int index) const {
  const Phase& phase = table_.phases[static_cast<std::size_t>(index)];
  const bool extras = phase.idis ||
                      roles_[static_cast<std::size_t>(index)].special != SpecialLabel::none ||
                      (phase.isoln != 0 && phase.iss && phase.iend) ||
                      (phase.irecip && phase.iss && phase.iend) || has_lambda(phase);
  PhaseTerms terms;
  terms.plain_mineral = phase.itype >= 0 && !is_fluid(phase.itype) && !extras;
  terms.mineral_extras = phase.itype == phase_type::mineral && extras;
  return terms;
}

void GibbsCalculator::follow_table() {
  if (roles_.size() != table_.phases.size()) reclassify();
}

const GibbsCalculator::PointTerms& GibbsCalculator::point(PointTerms& cache, double p,
                                                          double tk) const {
  // The heat-capacity terms depend on T alone: a point found at the same temperature keeps them.
  if (cache.tk != tk) cache.cp = cp_gibbs_basis(tk, tr_);
  if (cache.p != p || cache.tk != tk) {
    cache.p = p;
    cache.tk = tk;
    cache.vol = volume_basis(p, tk);
  }
  return cache;
}

std::optional<double> GibbsCalculator::gcalcs(int index, const State& state) {
  follow_table();
  const int itype = table_.phases[static_cast<std::size_t>(index)].itype;
  if (itype >= 0) return checked(mineral_or_gas(index, itype, state), "GCALCS", state);
  if (itype == phase_type::aqueous_helgeson || itype == phase_type::aqueous_tanger) {
    return checked(aqueous(index, state), "GCALCS", state);
  }
  return std::nullopt;  // the plain aqueous form and -4 have no Gibbs energy of their own
}

void GibbsCalculator::gcalcs(const State& state, std::span<const char> wanted,
                             std::span<double> g) {
  follow_table();
  const double p = state.p;
  const double tk = kelvin_single(state.t);
  const double rt = gas_constant * tk;
  const PointTerms& terms = point(single_point_, p, tk);
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (wanted[i] == 0) continue;
    if (!terms_[i].plain_mineral) {
      g[i] = gcalcs(static_cast<int>(i), state).value_or(g[i]);
      continue;
    }
    // A mineral without terms of its own: X is its activity term alone.
    const Phase& phase = table_.phases[i];
    double x = 0.0;
    x += ln10 * phase.act * rt;
    g[i] = checked(phase_gibbs(phase, terms.cp, terms.vol, p, tk, x), "GCALCS", state);
  }
}

double GibbsCalculator::gcalc(int index, const State& state) {
  follow_table();
  const int itype = table_.phases[static_cast<std::size_t>(index)].itype;
  return checked(mineral_or_gas(index, itype, state), "GCALC", state);
}

/// In line at both callers: the loops over the phases of a point pass through here.
[[gnu::always_inline]] inline void GibbsCalculator::add_extras(double& x, int index, double factor,
                                                               bool with_lambda, double p,
                                                               double tk) {
  // `GCALC` passes a factor of 1: 1 times a term is that term to the bit.
  const Phase& phase = table_.phases[static_cast<std::size_t>(index)];
  const SpecialLabel special = roles_[static_cast<std::size_t>(index)].special;
  if (phase.idis) {
    x += factor * disord(table_.distab[static_cast<std::size_t>(*phase.idis)], p, tk);
  }
  if (special != SpecialLabel::none) x += factor * soln(special, p, tk);
  if (phase.isoln != 0 && phase.iss && phase.iend) {
    x += factor * solutions_.sscalc(p, tk, *phase.iss, *phase.iend);
  }
  if (phase.irecip && phase.iss && phase.iend) {
    x += factor * solutions_.rccalc(p, tk, *phase.iss, *phase.iend, *phase.irecip);
  }
  if (with_lambda && has_lambda(phase)) x += factor * lambda_gibbs(phase, table_.lamtab, p, tk);
}

double GibbsCalculator::mineral_or_gas(int index, int itype, const State& state) {
  const Phase& phase = table_.phases[static_cast<std::size_t>(index)];
  const double p = state.p;
  const double tk = kelvin_single(state.t);
  const double rt = gas_constant * tk;
  double x = 0.0;

  if (is_fluid(itype)) {
    if (fluid_fraction(state, itype) < 1e-10) return absent_gas_gibbs;
    const FluidTerms f = fluids_.chews(itype, state, 0);
    x = (fluids_.kh2o() == WaterEos::haar && itype == phase_type::water)
            ? rt * ln_activity(f.a) + f.gw
            : rt * std::log(f.phi * f.p * f.a);
  }
  x += ln10 * phase.act * rt;
  add_extras(x, index, 1.0, true, p, tk);
  const PointTerms& terms = point(single_point_, p, tk);
  return phase_gibbs(phase, terms.cp, terms.vol, p, tk, x);
}

double GibbsCalculator::dielectric_constant(const State& state) {
  if (dielectric_.p != state.p || dielectric_.t != state.t) {
    // Always the water of this point, and that of 10000 bar above it (where the routine ends).
    const PureWater water = fluids_.haar_water(state.p, kelvin_single(state.t));
    dielectric_ = {state.p, state.t, dielec(state.t, water_density(water.volume))};
  }
  return dielectric_.eps;
}

double GibbsCalculator::aqueous(int index, const State& state) {
  const Phase& species = table_.phases[static_cast<std::size_t>(index)];
  if (roles_[static_cast<std::size_t>(index)].electron) {
    // The electron: half of hydrogen gas at unit mole fraction.
    State as_hydrogen = state;
    as_hydrogen.xfl[phase_type::hydrogen - 1] = 1.0;
    return 0.5 * mineral_or_gas(index, phase_type::hydrogen, as_hydrogen);
  }
  const double eps = dielectric_constant(state);
  if (species.itype == phase_type::aqueous_helgeson) return gcalc2(species, state.p, state.t, eps);
  // The "TANGER" form takes its activity as the "HELGESON" form does, so that an activity axis
  // or a fixed activity acts on it.
  const double tk = kelvin_single(state.t);
  return gcalc3(species, state.p, state.t, eps) + ln10 * species.act * gas_constant * tk;
}

double GibbsCalculator::soln(SpecialLabel label, double p, double tk) {
  follow_table();
  switch (label) {
    case SpecialLabel::cordierite:
    case SpecialLabel::hydrous_cordierite:
      return cordierite_term(label == SpecialLabel::hydrous_cordierite, p, tk,
                             fluids_.haar_water(p, tk).gibbs);
    case SpecialLabel::calcite:
      return calcite_term(tk);
    case SpecialLabel::alenstatite:
      return alenstatite_term(p, tk, table_, roles_);
    case SpecialLabel::pyrrhotite:
    case SpecialLabel::vacancy:
      return pyrrhotite_term(label == SpecialLabel::vacancy, p, tk, table_, roles_);
    case SpecialLabel::none:
      break;
  }
  return 0.0;
}

double GibbsCalculator::dehyd(const State& state) {
  follow_table();
  return dehyd(state, reaction(every_phase_, state));
}

ReactionPhases GibbsCalculator::reaction(std::span<const int> members, const State& state) {
  follow_table();
  ReactionPhases out;
  for (const int i : members) {
    const auto ui = static_cast<std::size_t>(i);
    const Phase& phase = table_.phases[ui];
    if (phase.coef == 0.0) continue;
    const bool mineral = phase.itype == phase_type::mineral;
    ReactionPhases::Member m;
    m.index = i;
    m.coef = phase.coef;
    m.vol = phase.vol;
    m.quartz = mineral && roles_[ui].quartz;
    m.extras = terms_[ui].mineral_extras;
    if (is_fluid(phase.itype) && phase.itype <= max_fluids &&
        takes_part(state, static_cast<std::size_t>(phase.itype - 1))) {
      m.fluid = phase.itype - 1;
      m.water = phase.itype == phase_type::water;
    }
    if (mineral && !m.quartz) {
      for (std::size_t k = 0; k < out.mineral_volume_.size(); ++k) {
        out.mineral_volume_[k] += phase.coef * phase.vol[k];
      }
    }
    out.ln10_act_ += ln10 * phase.act * phase.coef;
    if (m.quartz || m.extras || m.fluid >= 0) out.members_.push_back(m);
  }
  for (int k = 1; k <= max_fluids; ++k) {
    if (takes_part(state, static_cast<std::size_t>(k - 1))) out.fluid_codes_.push_back(k);
  }
  return out;
}

double GibbsCalculator::dehyd(const State& state, const ReactionPhases& reaction) {
  const double p = state.p;
  const double tk = kelvin_double(state.t);
  const double rt = gas_constant * tk;
  ReactionFluids fluids;
  reaction_fluids(fluids_, state, reaction.fluid_codes_, fluids);

  const PointTerms& terms = point(double_point_, p, tk);
  const bool haar_water = fluids_.kh2o() == WaterEos::haar;
  double x = reaction.ln10_act_ * rt;                      // J: activity, fluid and extra terms
  double w = volmin(terms.vol, reaction.mineral_volume_);  // J: the volume integrals
  std::optional<double> high_quartz_coef;
  for (const ReactionPhases::Member& m : reaction.members_) {
    bool is_high_quartz = false;
    if (m.quartz) {
      is_high_quartz = tk > 848.0 + single(0.023743F) * (p - 1.0);
      if (is_high_quartz) high_quartz_coef = m.coef;
      const double gv =
          is_high_quartz
              ? volmin(terms.vol, VolumeRow{0.0, 0.0, single(-1.23826e-6F), single(7.0871e-16F)})
              : volmin(terms.vol, m.vol);
      w += m.coef * gv;
    }
    if (m.extras) {
      const double coef = table_.phases[static_cast<std::size_t>(m.index)].coef;
      add_extras(x, m.index, coef, !is_high_quartz, p, tk);
    }
    if (m.fluid >= 0) {
      x += fluid_term(fluids, state, static_cast<std::size_t>(m.fluid), rt, haar_water && m.water);
    }
  }
  const double c = dot(state.sums.dcp, terms.cp);
  return checked(reaction_delg(state.sums, c, p, tk, x, w, high_quartz_coef), "DEHYD", state);
}

double GibbsCalculator::dehyd1(const State& state) {
  follow_table();
  const double tk = kelvin_double(state.t);
  double delg = 0.0;
  for (int i = 0; i < table_.nph(); ++i) {
    const Phase& phase = table_.phases[static_cast<std::size_t>(i)];
    if (std::abs(phase.coef) <= 0.001) continue;
    double g = 0.0;
    try {
      // Every species by `GCALCS`, the first with the activity it holds as the axis value.
      constexpr AxisForm form{.lead_activity = false, .activity_first = true};
      const auto species = [&](int, int s) { return gcalcs(s, state).value_or(0.0); };
      const bool on_x = axes_.x.leads(i);
      const bool on_y = axes_.y.leads(i);
      if (on_x) g += axis_combination(axes_.x, table_.phases, tk, form, species);
      if (on_y) g += axis_combination(axes_.y, table_.phases, tk, form, species);
      if (!on_x && !on_y) g = gcalcs(i, state).value_or(0.0);
    } catch (platform::RunTimeError& error) {
      error.add_caller("DEHYD1");
      throw;
    }
    delg += phase.coef * g;
  }
  return checked(delg, "DEHYD1", state);
}

double GibbsCalculator::gcalc6(int index, const State& state) {
  follow_table();
  const double tk = kelvin_double(state.t);
  const auto formation = [&](int, int s) {
    return table_.phases[static_cast<std::size_t>(s)].data[slot::gibbs];
  };
  constexpr AxisForm form{.lead_activity = true, .activity_first = true};
  double g = 0.0;
  const bool on_x = axes_.x.leads(index);
  const bool on_y = axes_.y.leads(index);
  if (on_x) g += axis_combination(axes_.x, table_.phases, tk, form, formation);
  if (on_y) g += axis_combination(axes_.y, table_.phases, tk, form, formation);
  if (!on_x && !on_y) g = formation_gibbs(index, state.p, tk);
  return g;
}

double GibbsCalculator::formation_gibbs(int index, double p, double tk) {
  follow_table();
  double g = table_.phases[static_cast<std::size_t>(index)].data[slot::gibbs];
  if (roles_[static_cast<std::size_t>(index)].pyrrhotite_name) {
    g += pyrrhotite_term(false, p, tk, table_, roles_);
  }
  return g;
}

double GibbsCalculator::dehyd2(const State& state) {
  follow_table();
  double delg = 0.0;
  for (int i = 0; i < table_.nph(); ++i) {
    const Phase& phase = table_.phases[static_cast<std::size_t>(i)];
    if (std::abs(phase.coef) > 0.001) delg += phase.coef * gcalc6(i, state);
  }
  return checked(delg, "DEHYD2", state);
}

}  // namespace thermo::gibbs
