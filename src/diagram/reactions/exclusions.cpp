#include "diagram/reactions/exclusions.hpp"

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {
constexpr double significant = 0.001;  // a phase takes part in a reaction above this
}

ExclusionList::ExclusionList(const RxWork& work, int ncomp) : ncomp_(ncomp), nproj_(work.nproj()) {
  for (int p : work.iproj) projection_.insert(p);
  for (int m = 0; m < ncomp && m < static_cast<int>(work.ibasis.size()); ++m) {
    basis_.insert(work.ibasis[static_cast<std::size_t>(m)]);
  }
  sets_.reserve(max_sets);
}

PhaseSet ExclusionList::reaction_phases(std::span<const double> coef) {
  PhaseSet set;
  for (std::size_t p = 0; p < coef.size(); ++p) {
    if (std::abs(coef[p]) > significant) set.insert(static_cast<int>(p));
  }
  return set;
}

void ExclusionList::exclu(double s, std::span<const double> coef) {
  if (s > 0.0) sign_ = 1.0;
  if (s < 0.0) sign_ = -1.0;

  PhaseSet side;  // the chosen side, projection phases left out
  int size_count = 0;
  for (std::size_t i = 0; i < coef.size(); ++i) {
    const int p = static_cast<int>(i);
    if (std::abs(coef[i]) < significant || coef[i] * sign_ <= 0.0 || projection_.contains(p)) {
      continue;
    }
    side.insert(p);
    if (!basis_.contains(p)) ++size_count;
  }
  // A side of as many phases as a reaction may hold says nothing about a smaller assemblage.
  if (!pairing_ && size_count >= ncomp_ + 1 - nproj_) return;
  // A side made only of projection phases (or no side chosen yet) would empty the whole list.
  if (side.empty()) return;

  int slot = 0;
  if (nexcl() < max_sets) {
    sets_.push_back(side);
    slot = nexcl() - 1;
    thresh_ = 2;
  } else {
    slot = replacement_slot();
    sets_[static_cast<std::size_t>(slot)] = side;
  }
  slot_ = slot;

  // Sets that hold the new one are redundant now; an older copy of it among them. The list
  // closes up behind them, keeping its order.
  const int members = side.size();
  std::size_t kept = 0;
  for (std::size_t t = 0; t < sets_.size(); ++t) {
    const bool redundant =
        static_cast<int>(t) != slot && sets_[t].includes(side) && sets_[t].size() >= members;
    if (!redundant) sets_[kept++] = sets_[t];
  }
  if (kept < sets_.size()) {
    sets_.resize(kept);
    slot_ = nexcl() - 1;
  }
  refresh_prefix_sets();
}

void ExclusionList::refresh_prefix_sets() {
  // A set with a basis phase never lies among the non-basis phases that the enumeration
  // builds its subsets from. An empty set is never reported (it has no last phase in a subset).
  std::array<int, max_sets> first{};  // per set its lowest phase, -1 when not kept
  prefix_start_.fill(0);
  for (std::size_t t = 0; t < sets_.size(); ++t) {
    const PhaseSet& set = sets_[t];
    first[t] = set.empty() || set.intersects(basis_) ? -1 : set.first();
    if (first[t] >= 0) ++prefix_start_[static_cast<std::size_t>(first[t])];
  }
  // The running counts end each group; filled from its end, each group's count then starts it.
  for (std::size_t p = 1; p < prefix_start_.size(); ++p) prefix_start_[p] += prefix_start_[p - 1];
  prefix_sets_.resize(static_cast<std::size_t>(prefix_start_.back()));
  for (std::size_t t = 0; t < sets_.size(); ++t) {
    if (first[t] < 0) continue;
    const int at = --prefix_start_[static_cast<std::size_t>(first[t])];
    prefix_sets_[static_cast<std::size_t>(at)] = sets_[t];
  }
}

int ExclusionList::replacement_slot() {
  int examined = slot_;
  const auto search = [&]() {
    for (int n = 0; n < max_sets; ++n) {
      examined = (examined + 1) % max_sets;
      if (sets_[static_cast<std::size_t>(examined)].size() > thresh_) return true;
    }
    return false;
  };
  if (search()) return examined;
  if (thresh_ == 2) {
    thresh_ = 1;
    if (search()) return examined;
  }
  return (examined + 1) % max_sets;
}

bool ExclusionList::extst1(std::span<const int> sub, int& prefix) const {
  PhaseSet subset;
  for (int p : sub) subset.insert(p);
  bool found = false;
  // The shortest prefix over all the sets that the subset holds: the order of the sets does not
  // matter.
  const auto consider = [&](const PhaseSet& set) {
    if (!subset.includes(set)) return;
    const int last = set.last();
    const auto pos = static_cast<int>(std::find(sub.begin(), sub.end(), last) - sub.begin()) + 1;
    if (prefix >= pos) {
      prefix = pos;
      found = true;
    }
  };
  if (subset.intersects(basis_)) {
    for (const PhaseSet& set : sets_) consider(set);
    return found;
  }
  // Sets holding a basis phase cannot lie in a subset without one, and a set lies in the subset
  // only when the subset holds its lowest phase.
  for (const int p : sub) {
    const auto up = static_cast<std::size_t>(p);
    for (int s = prefix_start_[up]; s < prefix_start_[up + 1]; ++s) {
      consider(prefix_sets_[static_cast<std::size_t>(s)]);
    }
  }
  return found;
}

bool ExclusionList::extest(const PhaseSet& reaction) const {
  return std::any_of(sets_.begin(), sets_.end(),
                     [&](const PhaseSet& set) { return reaction.includes(set); });
}

bool ExclusionList::extest(std::span<const double> coef) const {
  if (sets_.empty()) return false;
  return extest(reaction_phases(coef));
}

}  // namespace diagram
