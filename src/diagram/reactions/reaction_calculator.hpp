#pragma once
// What the reaction loop needs of the rest of the run: someone who computes one reaction, and
// someone who is told of progress and shows warnings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagram/records/reactions.hpp"

namespace diagram {

/// The per-reaction driver: traces one reaction's curve, writes it and, in the stable-only mode,
/// adds the reaction's assemblage to the exclusion list that the enumeration consults.
class ReactionCalculator {
 public:
  virtual ~ReactionCalculator() = default;
  /// `PTCALC`. `coef` holds one coefficient per phase of the enumeration (test phases not
  /// included); the counters are those of the loop, `ncalc` is raised for a traced curve.
  virtual void ptcalc(std::span<const double> coef, ReactionMode mode,
                      ReactionCounters& counters) = 0;
};

/// What the status screen shows while the reactions are proposed.
struct LoopStart {
  std::int64_t nrxpos = 0;  ///< `NRXPOS`, the number of possible reactions (capped)
  int nph = 0;              ///< `NPHRUN`
  int ncomp = 0;            ///< `NCPRUN`
  std::string runttl;       ///< `RUNTTL`, "Starting time = HH:MM:SS.hh"
};

/// The front end's side of the reaction loop (the status screen and the keyboard) and the place
/// where its warnings go.
class ReactionLoopHost {
 public:
  virtual ~ReactionLoopHost() = default;
  /// Stores the run figures in the progress record and draws the status screen (`CALCTIT`).
  virtual void start(const LoopStart& start) = 0;
  /// The enumeration begins: step mode (`ISTEP`) is switched off.
  virtual void clear_step_mode() = 0;
  /// `UPDATE`: `ipcrem` is the remaining percentage, an estimate that may leave 0..100. The
  /// fourth counter is `npass` on the replay road, and the number of curves written otherwise.
  virtual void update(std::int64_t ipcrem, const ReactionCounters& counters,
                      std::optional<std::int64_t> npass) = 0;
  /// `KEY`: the keyboard is polled between reactions.
  virtual void poll_keys(const ReactionCounters& counters) = 0;
  /// A warning for the screen, the listing and the batch log.
  virtual void warn(std::string_view message) = 0;
  /// The replayed answers end here: further answers (those of "/S") come from the keyboard.
  virtual void end_replayed_answers() = 0;
};

}  // namespace diagram
