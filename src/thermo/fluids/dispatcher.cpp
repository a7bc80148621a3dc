#include "thermo/fluids/dispatcher.hpp"

#include <string>

#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "thermo/fluids/co2_mader_halvik.hpp"
#include "thermo/fluids/fluid_common.hpp"
#include "thermo/fluids/holland_powell.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/redlich_kwong.hpp"
#include "thermo/fluids/water.hpp"

namespace thermo {
namespace {

constexpr double min_mixture_x = single(1e-15F);

[[noreturn, gnu::cold]] void species_out_of_range(int k) {
  platform::RunTimeError error("fluid species out of range", "CHEWS");
  error.add_detail("gas type code " + std::to_string(k));
  throw error;
}

/// Kerrick and Jacobs for H2O or CO2: the coefficient in the mixture where the species is mixed
/// there, else that of the pure species, with its volume.
void set_kerrick_jacobs(FluidTerms& out, double tk, double p, Species species, bool mixed,
                        double phi_in_mixture) {
  if (mixed) {
    out.phi = phi_in_mixture;
    return;
  }
  const PureFluid pure = wckj(tk, p, species);
  out.phi = pure.phi;
  out.v = pure.v;
}

}  // namespace

bool FluidDispatcher::may_reuse(const State& state, double x, int nreuse) const {
  if (nreuse < 1 || eos_.kh2o == WaterEos::holland_powell || eos_.kco2 != Co2Eos::kerrick_jacobs) {
    return false;
  }
  return cache_.filled && cache_.p == state.p && cache_.t == state.t && cache_.x == x;
}

FluidTerms FluidDispatcher::cached_terms(int k, const State& state, double p, double tk) {
  FluidTerms out;
  out.p = p;
  if (k == 1) {
    out.phi = cache_.mix.phi_w;
    out.a = cache_.mix.aw;
    // Always the water of this point: the mixture may have been cached by a CO2 call.
    if (eos_.kh2o == WaterEos::haar) out.gw = water_.get(state.p, tk).g;
  } else {
    out.phi = cache_.mix.phi_c;
    out.a = cache_.mix.ac;
  }
  return out;
}

KjMixture FluidDispatcher::mixture_at(double tk, double p, const State& state, double x) {
  // The mixture is a pure function of P, T and X: the cached one is the same answer, whether or
  // not the caller allowed a reuse of the whole result.
  if (!cache_.filled || cache_.p != state.p || cache_.t != state.t || cache_.x != x) {
    cache_.mix = mixtures_.get({tk, p, x}, [&] {
      return mixkj(pure_species_.get({tk, p}, [&] { return kj_pure_species(tk, p); }), x);
    });
    cache_.filled = true;
    cache_.p = state.p;
    cache_.t = state.t;
    cache_.x = x;
  }
  return cache_.mix;
}

double FluidDispatcher::co2_phi(double tk, double p) {
  const Co2State& co2 = co2_states_.get({tk, p}, [&] { return maha90(p, tk); });
  if (warnings_ != nullptr) {
    if (co2.subcritical && !subcritical_shown_) {
      warnings_->write_record(" subcritical P or T in CO2 routine");
      subcritical_shown_ = true;
    }
    if (co2.bisection_limit) warnings_->write_record(" MAXIT (CO2BIS) EXEEDED");
  }
  return co2.phi;
}

FluidTerms FluidDispatcher::chews(int k, const State& state, int nreuse) {
  if (k < 1 || k > max_fluids) species_out_of_range(k);
  const double tk = state.t + kelvin_offset_single;
  const double p = fluid_bar(state.p);
  const double x = state.xfl[1];

  // Activity factors of H2O and CO2 in their mixture; 1 where the mixing rule leaves them pure.
  double aw = 1.0;
  double ac = 1.0;
  KjMixture mix;
  if (eos_.kmix == Mixing::kerrick_jacobs && (k == 1 || k == 2) && x > min_mixture_x && x < 1.0) {
    if (may_reuse(state, x, nreuse)) return cached_terms(k, state, p, tk);
    mix = mixture_at(tk, p, state, x);
    aw = mix.aw;
    ac = mix.ac;
  }
  if (eos_.kmix == Mixing::holland_powell && (k == 1 || k == 2)) {
    const HpMixture hp = mixhp(tk, p, x);
    aw = hp.aw;
    ac = hp.ac;
  }

  FluidTerms out;
  out.p = p;
  const bool kj_mixture = eos_.kmix == Mixing::kerrick_jacobs;
  const bool ideal = eos_.kmix == Mixing::ideal;
  if (k == 1) {
    if (eos_.kh2o == WaterEos::haar) {
      const WaterGibbs& water = water_.get(state.p, tk);
      out.gw = water.g;
      out.v = water.v;
    } else if (eos_.kh2o == WaterEos::holland_powell) {
      out.phi = hopo(tk, p, Species::h2o);
    } else if (eos_.kh2o == WaterEos::kerrick_jacobs) {
      set_kerrick_jacobs(out, tk, p, Species::h2o, kj_mixture && aw != 1.0, mix.phi_w);
    }
    out.a = ideal ? state.xfl[0] : aw;
  } else if (k == 2) {
    if (eos_.kco2 == Co2Eos::holland_powell) {
      out.phi = hopo(tk, p, Species::co2);
    } else if (eos_.kco2 == Co2Eos::mader_halvik) {
      out.phi = co2_phi(tk, p);
    } else if (eos_.kco2 == Co2Eos::kerrick_jacobs) {
      set_kerrick_jacobs(out, tk, p, Species::co2, kj_mixture && ac != 1.0, mix.phi_c);
    }
    out.a = ideal ? state.xfl[1] : ac;
  } else {
    const RkGas gas = wjlt(tk, p, k);
    out.phi = gas.phi;
    if (gas.v) out.v = *gas.v;
    out.a = state.xfl[static_cast<std::size_t>(k - 1)];
  }
  return out;
}

}  // namespace thermo
