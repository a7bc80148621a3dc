#pragma once
// The run's fluid dispatcher as the Gibbs-energy routines see it.

#include "thermo/gibbs/sources.hpp"

namespace thermo::gibbs {

class DispatcherFluids final : public FluidSource {
 public:
  explicit DispatcherFluids(FluidDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  FluidTerms chews(int k, const State& state, int nreuse) override;
  [[nodiscard]] WaterEos kh2o() const override;
  /// Computed here, not through the dispatcher, so that the run's mixture cache and water
  /// record stay as the run left them; the last point is kept.
  PureWater haar_water(double bar, double kelvin) override;

 private:
  FluidDispatcher& dispatcher_;
  double last_bar_ = -1.0;
  double last_kelvin_ = -1.0;
  PureWater last_;
};

}  // namespace thermo::gibbs
