#pragma once
// Recent water states, so that a pressure and temperature met again (the same point asked for by
// the reaction, by the stability test, by a solute or by a special phase) is not solved again.

#include "thermo/fluids/recent_table.hpp"
#include "thermo/fluids/water.hpp"

namespace thermo {

/// The run's one cache in front of `water_gibbs`, keyed on the exact pressure (bar) and
/// temperature (K), and behind it a smaller one of isotherms keyed on the exact temperature: a
/// curve traced at one temperature asks for many pressures on it. Both change the time and
/// never the answer.
class WaterCache {
 public:
  const WaterGibbs& get(double bar, double kelvin) {
    return states_.get({bar, kelvin}, [&] {
      return water_gibbs(isotherms_.get({kelvin}, [&] { return haar_isotherm(kelvin); }), bar);
    });
  }

 private:
  RecentTable<WaterGibbs, 2, 12> states_;
  RecentTable<HaarIsotherm, 1, 8> isotherms_;
};

}  // namespace thermo
