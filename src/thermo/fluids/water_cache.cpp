#include "thermo/fluids/water_cache.hpp"

#include <bit>

namespace thermo {

const WaterGibbs& WaterCache::get(double bar, double kelvin) {
  const auto pbits = std::bit_cast<std::uint64_t>(bar);
  const auto tbits = std::bit_cast<std::uint64_t>(kelvin);
  const std::uint64_t mixed = (pbits * 0x9E3779B97F4A7C15ULL) ^ (tbits * 0xC2B2AE3D27D4EB4FULL);
  Slot& slot = slots_[static_cast<std::size_t>(mixed >> (64 - slot_bits))];
  if (!slot.filled || slot.bar != bar || slot.kelvin != kelvin) {
    slot.value = water_gibbs(bar, kelvin);
    slot.bar = bar;
    slot.kelvin = kelvin;
    slot.filled = true;
  }
  return slot.value;
}

}  // namespace thermo
