#pragma once
// A set of phases as a bit mask over the phase slots, so that an assemblage is compared with a
// reaction in a few word operations.

#include <array>
#include <bit>
#include <cstdint>

#include "thermo/records/phases.hpp"

namespace diagram {

class PhaseSet {
 public:
  static constexpr int capacity = 128;
  static_assert(thermo::maxphs <= capacity);

  constexpr void insert(int phase) { words_[word(phase)] |= bit(phase); }
  [[nodiscard]] constexpr bool contains(int phase) const {
    return (words_[word(phase)] & bit(phase)) != 0;
  }
  /// True when every member of `other` is a member of this set.
  [[nodiscard]] constexpr bool includes(const PhaseSet& other) const {
    return (other.words_[0] & ~words_[0]) == 0 && (other.words_[1] & ~words_[1]) == 0;
  }
  [[nodiscard]] constexpr bool intersects(const PhaseSet& other) const {
    return (other.words_[0] & words_[0]) != 0 || (other.words_[1] & words_[1]) != 0;
  }
  [[nodiscard]] constexpr int size() const {
    return std::popcount(words_[0]) + std::popcount(words_[1]);
  }
  [[nodiscard]] constexpr bool empty() const { return (words_[0] | words_[1]) == 0; }
  /// The lowest phase of a set that is not empty.
  [[nodiscard]] constexpr int first() const {
    return words_[0] != 0 ? std::countr_zero(words_[0]) : 64 + std::countr_zero(words_[1]);
  }
  /// The highest phase of a set that is not empty.
  [[nodiscard]] constexpr int last() const {
    return words_[1] != 0 ? 127 - std::countl_zero(words_[1]) : 63 - std::countl_zero(words_[0]);
  }
  /// Calls f(phase) for every member, in ascending order.
  template <class F>
  constexpr void for_each(F&& f) const {
    for (int w = 0; w < 2; ++w) {
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
        f(w * 64 + std::countr_zero(bits));
      }
    }
  }
  constexpr bool operator==(const PhaseSet&) const = default;

 private:
  static constexpr int word(int phase) { return phase >> 6; }
  static constexpr std::uint64_t bit(int phase) { return std::uint64_t{1} << (phase & 63); }
  std::array<std::uint64_t, 2> words_{};
};

}  // namespace diagram
