#pragma once
// The exclusion list: assemblages that the run has found cannot be stable together. A reaction
// that holds every phase of one of them is not computed. At most 100 sets are kept; when the list
// is full a new set replaces an old one of more members, taken round-robin after the last slot
// written. Results depend on this rule, so it is kept as it is.

#include <array>
#include <span>
#include <vector>

#include "diagram/reactions/phase_set.hpp"
#include "diagram/records/reactions.hpp"

namespace diagram {

class ExclusionList {
 public:
  static constexpr int max_sets = 100;

  /// The phases that the size test and the members leave out, and `NCOMP`.
  ExclusionList(const RxWork& work, int ncomp);

  /// Empties the list before each composition's reaction loop. The side, the last slot and the
  /// replacement threshold are kept for the whole run.
  void clear() {
    sets_.clear();
    refresh_prefix_sets();
  }

  /// `IPAIR`: set while the enumeration proposes the reactions of phases of equal composition,
  /// when a new set is added whatever its size.
  void set_pairing(bool pairing) { pairing_ = pairing; }

  /// `EXCLU`: adds one side of the reaction `coef` as a set. s > 0 takes the products, s < 0 the
  /// reactants, s = 0 the side of the previous call. A side with no member adds nothing.
  void exclu(double s, std::span<const double> coef);

  /// `EXTST1`: whether the ascending phases `sub` contain a whole set. When they do, `prefix`
  /// (passed in as sub.size()) becomes the shortest prefix length that contains one.
  bool extst1(std::span<const int> sub, int& prefix) const;

  /// `EXTEST`: whether the reaction holds every phase of some set (|coefficient| above 0.001).
  [[nodiscard]] bool extest(std::span<const double> coef) const;
  [[nodiscard]] bool extest(const PhaseSet& reaction) const;

  /// The sets in use, in slot order.
  [[nodiscard]] const std::vector<PhaseSet>& sets() const { return sets_; }
  [[nodiscard]] int nexcl() const { return static_cast<int>(sets_.size()); }

  /// The phases of a reaction with |coefficient| above 0.001.
  static PhaseSet reaction_phases(std::span<const double> coef);

 private:
  [[nodiscard]] int replacement_slot();
  void refresh_prefix_sets();

  std::vector<PhaseSet> sets_;  ///< `EXC`
  /// The sets without a basis phase, ordered by their lowest phase: those whose lowest phase is
  /// p are prefix_sets_[prefix_start_[p] .. prefix_start_[p + 1]).
  std::vector<PhaseSet> prefix_sets_;
  std::array<int, PhaseSet::capacity + 1> prefix_start_{};
  PhaseSet projection_;
  PhaseSet basis_;
  int ncomp_ = 0;
  int nproj_ = 0;
  bool pairing_ = false;
  double sign_ = 0.0;  ///< the side of the last call with a non-zero selector
  int slot_ = -1;      ///< the slot last written (0-based)
  int thresh_ = 2;     ///< a full list replaces a set of more members than this
};

}  // namespace diagram
