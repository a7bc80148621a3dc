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
  if (bar != last_bar_ || kelvin != last_kelvin_) {
    const WaterGibbs water = water_gibbs(bar, kelvin);
    last_ = {water.g, water.v_capped};
    last_bar_ = bar;
    last_kelvin_ = kelvin;
  }
  return last_;
}

}  // namespace thermo::gibbs
