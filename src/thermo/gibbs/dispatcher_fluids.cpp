/*
 * Answers the Gibbs-energy routines' fluid queries by forwarding each to the dispatcher held by
 * reference, so that dispatcher must outlive the adapter.
 */
#include "thermo/gibbs/dispatcher_fluids.hpp"

#include "thermo/fluids/water.hpp"

namespace thermo::gibbs {

FluidTerms DispatcherFluids::chews(int k, const State& state, int nreuse) {
  return dispatcher_.chews(k, state, nreuse);
}

WaterEos DispatcherFluids::kh2o() const {
  return dispatcher_.eos().kh2o;
}

PureWater DispatcherFluids::haar_water(double bar, double kelvin) {
  // The two values are copied out, so callers keep no reference to the water object.
  const WaterGibbs& water = dispatcher_.water().get(bar, kelvin);
  return {water.g, water.v_capped};
}

}  // namespace thermo::gibbs
