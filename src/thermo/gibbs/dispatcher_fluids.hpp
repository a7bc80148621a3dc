#pragma once
// The run's fluid dispatcher as the Gibbs-energy routines see it.

#include "thermo/gibbs/sources.hpp"

namespace thermo::gibbs {

class DispatcherFluids final : public FluidSource {
 public:
  explicit DispatcherFluids(FluidDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  FluidTerms chews(int k, const State& state, int nreuse) override;
  [[nodiscard]] WaterEos kh2o() const override;
  /// From the dispatcher's water cache, which the fluid of the run shares.
  PureWater haar_water(double bar, double kelvin) override;

 private:
  FluidDispatcher& dispatcher_;
};

}  // namespace thermo::gibbs
