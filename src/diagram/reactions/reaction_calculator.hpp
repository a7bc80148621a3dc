#pragma once
// What the reaction loop needs of the rest of the run besides its display: someone who computes
// one reaction, and someone who shows warnings.

#include <span>
#include <string_view>

#include "diagram/records/reactions.hpp"

namespace diagram {

/// The per-reaction driver: traces one reaction's curve, writes it and, in the stable-only mode,
/// adds the reaction's assemblage to the exclusion list that the enumeration consults.
class ReactionCalculator {
 public:
  virtual ~ReactionCalculator() = default;
  /// `PTCALC`. `coef` holds one coefficient per phase of the enumeration (test phases not
  /// included); the counters are those of the loop, `ncalc` is raised for a traced curve and
  /// `nplot` is the number of curves written.
  virtual void ptcalc(std::span<const double> coef, ReactionMode mode,
                      ReactionCounters& counters) = 0;
};

/// The place where the reaction loop's warnings go, and the end of its replayed answers.
class ReactionLoopHost {
 public:
  virtual ~ReactionLoopHost() = default;
  /// A warning for the screen, the listing and the batch log.
  virtual void warn(std::string_view message) = 0;
  /// The replayed answers end here: further answers (those of "/S") come from the keyboard.
  virtual void end_replayed_answers() = 0;
};

}  // namespace diagram
