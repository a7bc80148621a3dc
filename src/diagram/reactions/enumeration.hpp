#pragma once
// The enumeration of every possible reaction among the phases of a run, in a fixed order: pairs
// of phases of equal composition, the formation of each non-basis phase from the basis, then
// subsets of 2, 3, ... non-basis phases balanced by the basis phases. The order and the filters
// decide which curves survive the exclusions, so both are kept exactly.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/reactions/exclusions.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/records/reactions.hpp"
#include "thermo/records/phases.hpp"

namespace diagram {

/// The chemical system as the enumeration sees it, after the set-up chose the basis.
struct ReactionSystem {
  int ncomp = 0;  ///< `NCOMP`: components, one basis phase each
  /// `COMPOS` on the basis: compos[p][m] is the amount of basis phase m in phase p, for the
  /// phases that react (`NPH` of them; the test phases behind them are not included).
  std::vector<thermo::Composition> compos;
  RxWork work;

  [[nodiscard]] int nph() const { return static_cast<int>(compos.size()); }
};

/// Refuses a system larger than the phase sets and the composition rows hold.
void check_reaction_limits(int nph, int ncomp);

/// `BINOM`: C(n, k) for 0 <= k <= n, capped at 2000000000; `capped` tells whether it was.
std::int64_t binom(std::int64_t n, std::int64_t k, bool* capped = nullptr);

/// `NRXPOS`: the number of possible reactions that the status screen counts down, capped at
/// 200000000.
std::int64_t possible_reactions(int nph, int ncomp, int nproj);

/// Checks that a reaction balances in every component of the data bank, within `rounding` per
/// coefficient (the rounding of the field it was read from; 0 for a computed reaction).
class BalanceCheck {
 public:
  explicit BalanceCheck(std::span<const thermo::Composition> cmpsav) : cmpsav_(cmpsav) {}
  [[nodiscard]] bool balances(std::span<const double> coef, double rounding) const;

 private:
  std::span<const thermo::Composition> cmpsav_;
};

/// What the enumeration works with besides the system.
struct EnumerationContext {
  ExclusionList& exclusions;
  ReactionCalculator& calculator;
  ReactionLoopHost& host;
  ProgressDisplay& display;
  RxSel& selection;
  ReactionMode mode = ReactionMode::stable_only;
  std::int64_t nrxpos = 0;  ///< `NRXPOS`
  /// Solve each candidate by inverting the whole system matrix, as the method is written,
  /// instead of its minor of order k - 1: the same reactions, more slowly. For comparisons.
  bool full_inversion = false;
};

/// `REACT`: proposes every reaction and hands each one that passes the filters and the exclusions
/// to the per-reaction driver, or under "/S" to the selection list.
class ReactionEnumerator {
 public:
  ReactionEnumerator(const ReactionSystem& system, EnumerationContext context);
  void react(ReactionCounters& counters);

 private:
  enum class Candidate { skipped, reached_filters, reached_filters_alone };

  void propose_pairs(ReactionCounters& counters);
  void propose_single_phases(ReactionCounters& counters);
  /// Work space for the component choices of one subset size, made once for all its subsets.
  struct ChoiceScratch {
    std::vector<int> cidx;                            ///< the chosen components
    std::vector<int> pos;                             ///< their positions among those available
    std::array<int, thermo::max_components> avail{};  ///< components that may be chosen
  };

  void propose_subsets(int k, ReactionCounters& counters);
  /// Tries the phase subset `sub` on each choice of k - 1 components, until one choice finds the
  /// phases reacting among themselves.
  void propose_component_choices(std::span<const int> sub, ChoiceScratch& scratch,
                                 ReactionCounters& counters);
  /// Components that none of the phases holds, their basis phase not a projection phase.
  [[nodiscard]] int absent_components(std::span<const int> sub) const;
  /// `chosen`: the components of `cidx` as a mask.
  Candidate propose_with_components(std::span<const int> sub, std::span<const int> cidx,
                                    std::uint32_t chosen, int absent, ReactionCounters& counters);
  bool solve_minor(std::span<const int> sub, std::span<const int> cidx);
  /// The elimination of the minor of the first k - 1 phases on one choice of components: the
  /// row swaps, the multipliers and the rows left. Replayed on the right-hand side of another
  /// last phase, it gives the numbers of a new elimination, operation for operation.
  struct MinorFactors {
    std::uint64_t made_for = 0;  ///< the `minor_generation_` it belongs to; 0: never made
    bool regular = false;
    std::array<int, thermo::max_components> pivot{};
    std::array<std::array<double, thermo::max_components>, thermo::max_components> f{};
    std::array<std::array<double, thermo::max_components>, thermo::max_components> u{};
  };
  bool eliminate_minor(std::span<const int> sub, std::span<const int> cidx, MinorFactors& out);
  void solve_factored(const MinorFactors& minor, std::span<const int> sub,
                      std::span<const int> cidx);
  void keep_minors_for(std::span<const int> first_phases);
  bool solve_on_minor(std::span<const int> sub, std::span<const int> cidx, std::uint32_t chosen);
  /// After `solve_on_minor`: the amount of each basis phase outside the chosen components, from
  /// X; those of the chosen components are left as they are.
  void amounts_outside(std::span<const int> sub, std::uint32_t chosen,
                       thermo::Composition& row) const;
  bool solve_full(std::span<const int> sub, std::span<const int> cidx, thermo::Composition& row);
  /// `written_`: the phases given, ascending, merged with the basis phases.
  void list_written(std::span<const int> phases);
  /// Over the coefficients in `written_`, which are all that may differ from 0.
  [[nodiscard]] bool passes_projection_count(int absent) const;
  /// Whether `row` is, within tolr, one of the current subset's rows or its negative: the same
  /// reaction again.
  [[nodiscard]] bool repeats_a_row(const thermo::Composition& row) const;
  /// `COEF` of the candidate from X: the first k - 1 phases by their amounts, the last by 1,
  /// and the basis phases that balance them; every other phase 0.
  void write_coefficients(std::span<const int> sub);
  void hand_on(ReactionCounters& counters);
  static bool loses_a_component(const ReactionSystem& system);
  void update(ReactionCounters& counters, double done);
  [[nodiscard]] std::int64_t remaining_percent(double done) const;

  const ReactionSystem& system_;
  EnumerationContext context_;
  BalanceCheck balance_;
  bool may_lose_a_component_ = false;  ///< some phase is not wholly expressed on the basis
  int nph_ = 0;
  int ncomp_ = 0;
  std::vector<int> nb_;                           ///< the non-basis phases, ascending
  std::vector<std::uint32_t> holds_;              ///< per phase: components with a non-zero amount
  std::vector<std::uint32_t> holds_significant_;  ///< ... with an amount above 0.001
  std::uint32_t projection_basis_ = 0;  ///< components whose basis phase is a projection phase
  PhaseSet always_;
  PhaseSet projection_;
  std::vector<int> basis_ascending_;  ///< the basis phases' table indices, ascending
  std::vector<double> coef_;          ///< `COEF`, the reaction being built
  std::vector<int> written_;          ///< the entries of `coef_` that may differ from 0, ascending
  std::array<double, thermo::max_components> x_{};  ///< X: the solution of the system
  std::vector<thermo::Composition> rows_;           ///< the row store V of the current phase subset
  /// Eliminations of the subsets' first k - 1 phases, by the rank of the component choice among
  /// those tried for them (the same choices for each last phase); at most `max_kept_minors`.
  std::vector<MinorFactors> minors_;
  MinorFactors minor_scratch_;          ///< for a choice beyond those kept
  std::vector<int> minor_phases_;       ///< the first k - 1 phases that `minors_` belong to
  int minor_choice_ = -1;               ///< rank of the current component choice; -1: none kept
  std::uint64_t minor_generation_ = 0;  ///< counts the sets of first phases seen
  std::int64_t unbalanced_ = 0;         ///< reactions left out for losing a component
  double done_ = 0.0;                   ///< DONE: the share of the possible reactions passed so far
};

}  // namespace diagram
