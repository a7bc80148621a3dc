#pragma once
// Recent water states, so that a pressure and temperature met again (the same point asked for by
// the reaction and by the stability test, or by a solute) is not solved again.

#include <array>
#include <cstdint>

#include "thermo/fluids/water.hpp"

namespace thermo {

/// A small direct-mapped table in front of `water_gibbs`, keyed on the exact pressure (bar) and
/// temperature (K), and behind it a smaller one of isotherms keyed on the exact temperature: a
/// curve traced at one temperature asks for many pressures on it. Both change the time and
/// never the answer.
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
  struct IsothermSlot {
    bool filled = false;
    HaarIsotherm isotherm;
  };
  const HaarIsotherm& isotherm(double kelvin);

  static constexpr std::size_t slot_bits = 12;
  static constexpr std::size_t isotherm_bits = 8;
  std::array<Slot, std::size_t{1} << slot_bits> slots_{};
  std::array<IsothermSlot, std::size_t{1} << isotherm_bits> isotherms_{};
};

}  // namespace thermo
