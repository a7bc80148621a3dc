#pragma once
// Recent water states, so that a pressure and temperature met again (the same point asked for by
// the reaction and by the stability test, or by a solute) is not solved again.

#include <array>
#include <cstdint>

#include "thermo/fluids/water.hpp"

namespace thermo {

/// A small direct-mapped table in front of `water_gibbs`, keyed on the exact pressure (bar) and
/// temperature (K). It changes the time and never the answer.
class WaterCache {
 public:
  const WaterGibbs& get(double bar, double kelvin);

 private:
  struct Slot {
    bool filled = false;
    double bar = 0.0;
    double kelvin = 0.0;
    WaterGibbs value;
  };
  static constexpr std::size_t slot_bits = 6;
  std::array<Slot, std::size_t{1} << slot_bits> slots_{};
};

}  // namespace thermo
