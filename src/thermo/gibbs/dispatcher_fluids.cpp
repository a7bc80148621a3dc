#include "thermo/gibbs/dispatcher_fluids.hpp"

#include "thermo/gibbs/constants.hpp"

namespace thermo::gibbs {
namespace {

constexpr double haar_limit = 10000.0;  // bar

}  // namespace

DispatcherFluids::DispatcherFluids(FluidDispatcher& dispatcher)
    : dispatcher_(dispatcher), haar_(EosOpt{1, dispatcher.eos().kco2, 2}) {}

FluidTerms DispatcherFluids::chews(int k, const State& state, int nreuse) {
  return dispatcher_.chews(k, state, nreuse);
}

int DispatcherFluids::kh2o() const {
  return dispatcher_.eos().kh2o;
}

PureWater DispatcherFluids::haar_water(double bar, double kelvin) {
  if (bar == last_bar_ && kelvin == last_kelvin_) return last_;
  State water;
  water.p = bar;
  water.t = kelvin - single(273.15F);
  water.xfl[0] = 1.0;
  const FluidTerms at_p = haar_.chews(1, water, 0);
  PureWater result{at_p.gw, at_p.v};
  if (bar > haar_limit) {
    water.p = haar_limit;
    result.volume = haar_.chews(1, water, 0).v;
  }
  last_bar_ = bar;
  last_kelvin_ = kelvin;
  last_ = result;
  return result;
}

}  // namespace thermo::gibbs
