#pragma once
// The run's fluid dispatcher as the Gibbs-energy routines see it.

#include "thermo/gibbs/sources.hpp"

namespace thermo::gibbs {

class DispatcherFluids final : public FluidSource {
 public:
  explicit DispatcherFluids(FluidDispatcher& dispatcher);

  FluidTerms chews(int k, const State& state, int nreuse) override;
  [[nodiscard]] int kh2o() const override;
  PureWater haar_water(double bar, double kelvin) override;

 private:
  FluidDispatcher& dispatcher_;
  /// A dispatcher of its own that always takes the Haar routine, so that the run's mixture
  /// cache and water record stay as the run left them.
  FluidDispatcher haar_;
  double last_bar_ = -1.0;
  double last_kelvin_ = -1.0;
  PureWater last_;
};

}  // namespace thermo::gibbs
