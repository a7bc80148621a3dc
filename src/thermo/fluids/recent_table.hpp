#pragma once
// Recent results of a pure function of a few doubles, so that a point met again (the tracer
// comes back to a temperature, the stability test asks for the point the root finder ended on)
// is not solved again.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace thermo {

/// A direct-mapped table of 2^bits slots keyed on the exact bits of `arity` arguments. A
/// computation that throws leaves its slot as it was. It changes the time, never the answer.
template <class Value, std::size_t arity, std::size_t bits>
class RecentTable {
 public:
  using Key = std::array<double, arity>;

  template <class Compute>
  const Value& get(const Key& key, Compute&& compute) {
    std::array<std::uint64_t, arity> word{};
    std::uint64_t mixed = 0;
    for (std::size_t i = 0; i < arity; ++i) {
      word[i] = std::bit_cast<std::uint64_t>(key[i]);
      mixed = (mixed ^ word[i]) * 0x9E3779B97F4A7C15ULL;
    }
    Slot& slot = slots_[static_cast<std::size_t>(mixed >> (64 - bits))];
    if (!slot.filled || slot.word != word) {
      slot.value = compute();
      slot.word = word;
      slot.filled = true;
    }
    return slot.value;
  }

 private:
  struct Slot {
    bool filled = false;
    std::array<std::uint64_t, arity> word{};
    Value value{};
  };
  std::array<Slot, std::size_t{1} << bits> slots_{};
};

}  // namespace thermo
