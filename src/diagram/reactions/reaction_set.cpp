#include "diagram/reactions/reaction_set.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace diagram {

namespace {

constexpr char near_whole = '\x80';  // flag on a slot byte: a whole number and a distance follow
constexpr std::size_t first_slots = 64;
constexpr std::size_t block_size = std::size_t{1} << 16;  // a form is at most 1155 bytes
constexpr std::size_t max_blocks = 65535;  // so that 1 + the last place still fits 32 bits

std::size_t hash_of(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

}  // namespace

void ReactionSet::encode(std::span<const double> coef) {
  if (coef.size() > max_coefficients) {
    throw std::length_error("a reaction of more coefficients than a phase set holds");
  }
  key_.clear();
  key_.push_back(static_cast<char>(coef.size()));
  const auto first = std::find_if(coef.begin(), coef.end(), [](double c) { return c != 0.0; });
  const double turn = first != coef.end() && *first < 0.0 ? -1.0 : 1.0;
  for (std::size_t p = 0; p < coef.size(); ++p) {
    if (coef[p] == 0.0) continue;  // -0 as well, which equals 0
    const double c = turn * coef[p];
    // The coefficients of a computed reaction come from integer ratios: whole numbers, give or
    // take the rounding of the products. Doubles of one sign are ordered as their bit patterns.
    const double whole = std::round(c);
    const auto ulps = std::bit_cast<std::int64_t>(c) - std::bit_cast<std::int64_t>(whole);
    if (whole != 0.0 && std::abs(whole) <= 127.0 && ulps >= -128 && ulps <= 127) {
      key_.push_back(static_cast<char>(static_cast<char>(p) | near_whole));
      key_.push_back(static_cast<char>(static_cast<int>(whole)));
      key_.push_back(static_cast<char>(ulps));
    } else {
      key_.push_back(static_cast<char>(p));
      const auto bytes = std::bit_cast<std::array<char, sizeof(double)>>(c);
      key_.append(bytes.begin(), bytes.end());
    }
  }
}

std::string_view ReactionSet::key_at(std::uint32_t place) const {
  const std::string& block = blocks_[place >> 16];
  const std::size_t at = place & 0xFFFFU;
  const auto length = static_cast<std::size_t>(static_cast<unsigned char>(block[at])) |
                      static_cast<std::size_t>(static_cast<unsigned char>(block[at + 1])) << 8;
  return std::string_view(block).substr(at + 2, length);
}

std::size_t ReactionSet::find_slot() const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash_of(key_) & mask;
  while (slots_[slot] != 0 && key_at(slots_[slot] - 1) != key_) slot = (slot + 1) & mask;
  return slot;
}

void ReactionSet::grow() {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(std::max(first_slots, old.size() * 2), 0);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint32_t entry : old) {
    if (entry == 0) continue;
    std::size_t slot = hash_of(key_at(entry - 1)) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

bool ReactionSet::insert(std::span<const double> coef) {
  encode(coef);
  // At most half the slots in use, so that a search ends soon after it starts.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::size_t slot = find_slot();
  if (slots_[slot] != 0) return false;
  if (blocks_.empty() || blocks_.back().size() + 2 + key_.size() > block_size) {
    if (blocks_.size() == max_blocks) {
      throw std::length_error("more reactions than a reaction set holds");
    }
    blocks_.emplace_back().reserve(block_size);
  }
  std::string& block = blocks_.back();
  const auto place = static_cast<std::uint32_t>((blocks_.size() - 1) << 16 | block.size());
  block.push_back(static_cast<char>(key_.size() & 0xFFU));
  block.push_back(static_cast<char>(key_.size() >> 8));
  block.append(key_);
  slots_[slot] = place + 1;
  ++size_;
  return true;
}

bool ReactionSet::contains(std::span<const double> coef) {
  if (size_ == 0) return false;
  encode(coef);
  return slots_[find_slot()] != 0;
}

}  // namespace diagram
