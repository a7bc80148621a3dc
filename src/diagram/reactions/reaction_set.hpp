#pragma once
// A set of reactions by their exact coefficients, a reaction and its reverse counting as one. A
// metastable run draws a hundred thousand curves and more, so each reaction is kept in a few
// bytes: most of its coefficients are 0, and most of the others whole numbers or within a few
// units of the last place of one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

class ReactionSet {
 public:
  /// At most this many coefficients a reaction (the phase slots of a reaction's phase set).
  static constexpr std::size_t max_coefficients = 128;

  /// Adds the reaction; false when it or its reverse is there already.
  bool insert(std::span<const double> coef);
  [[nodiscard]] bool contains(std::span<const double> coef);
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  /// Writes to `key_` the form in which a reaction is kept: the number of coefficients, then
  /// each one that is not 0 with its slot, after the first of them is made positive. A
  /// coefficient is written as its nearest whole number and how many representable values it
  /// lies from it, where both are small, or else as its 8 bytes; either way it can be read
  /// back exactly, so two reactions have the same form exactly when their coefficients, so
  /// turned, are equal.
  void encode(std::span<const double> coef);
  /// The slot of `slots_` that holds `key_`, or the free slot where it would go.
  [[nodiscard]] std::size_t find_slot() const;
  [[nodiscard]] std::string_view key_at(std::uint32_t place) const;
  void grow();

  /// The kept forms back to back, each after its length, in blocks that never move, so that
  /// the store grows without a copy of what it holds.
  std::vector<std::string> blocks_;
  /// Open addressing: 0 for a free slot, else 1 + the place of a form, its block times 65536
  /// plus its offset in the block.
  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
  std::string key_;  ///< the form of the reaction being looked up
};

}  // namespace diagram
