/*
 * Looks up water states in two tables with one slot per hash, where a miss overwrites what the
 * slot held. A state miss takes its isotherm from the second table, so pressures at one
 * temperature share it. A returned reference keeps its value only until another key lands in that
 * slot.
 */
#include "thermo/fluids/water_cache.hpp"

#include <bit>

namespace thermo {

const HaarIsotherm& WaterCache::isotherm(double kelvin) {
  const auto tbits = std::bit_cast<std::uint64_t>(kelvin);
  IsothermSlot& slot =
      isotherms_[static_cast<std::size_t>((tbits * 0xC2B2AE3D27D4EB4FULL) >> (64 - isotherm_bits))];
  if (!slot.filled || slot.isotherm.kelvin != kelvin) {
    slot.isotherm = haar_isotherm(kelvin);
    slot.filled = true;
  }
  return slot.isotherm;
}

const WaterGibbs& WaterCache::get(double bar, double kelvin) {
  const auto pbits = std::bit_cast<std::uint64_t>(bar);
  const auto tbits = std::bit_cast<std::uint64_t>(kelvin);
  const std::uint64_t mixed = (pbits * 0x9E3779B97F4A7C15ULL) ^ (tbits * 0xC2B2AE3D27D4EB4FULL);
  // The top bits are used because the low bits of a product depend only on the low bits of the
  // key, which are zero for round values such as 300.0.
  Slot& slot = slots_[static_cast<std::size_t>(mixed >> (64 - slot_bits))];
  if (!slot.filled || slot.bar != bar || slot.kelvin != kelvin) {
    slot.value = water_gibbs(isotherm(kelvin), bar);
    slot.bar = bar;
    slot.kelvin = kelvin;
    slot.filled = true;
  }
  return slot.value;
}

}  // namespace thermo
