#pragma once
// The printable text of a reaction and its property sums, which the reaction Gibbs energy reads
// at every point of the curve.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "thermo/records/axes.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// What the reaction text and the sums read.
struct ReactionContext {
  std::span<const thermo::Phase> phases;  ///< the whole table: further axis species lie behind
  int nph = 0;                            ///< the reacting phases are phases[0 .. nph)
  int ncomp = 0;
  std::span<const int> iproj;  ///< `IPROJ`
  /// The activity axes: the first species of each lies among the reacting phases and carries
  /// the whole axis, its further species (behind them) each with its factor.
  thermo::ActivityAxes axes;
};

/// The outcome of `PHC` without the text.
struct ReactionTerms {
  int nrxph = 0;                                  ///< `NRXPH`, phases in the reaction
  std::array<double, thermo::max_fluids> nufl{};  ///< `NUFL`: coefficient by gas type code
  thermo::ReactionSums sums;                      ///< `DELH`, `DELS`, `DELV`, `DCP`
};

struct PreparedReaction {
  std::string rxtext;  ///< `RXTEXT`, at most 120 characters, without trailing blanks
  ReactionTerms terms;
};

/// The projection test of `PHC`: with projection phases in use, a reaction may hold at most
/// `NCOMP` + 1 - `NPROJ` other phases.
[[nodiscard]] bool too_many_phases(std::span<const double> coef, const ReactionContext& context);

/// The sums, the count and the gas coefficients; nullopt when the reaction is refused.
std::optional<ReactionTerms> reaction_terms(std::span<const double> coef,
                                            const ReactionContext& context);

/// `RXTEXT`, as "2 DOLOMITE + H2O = 3 X + 2 CO2": reactants that are not gases, then gaseous
/// reactants, on the left; products in descending phase order, gases last, on the right.
std::string reaction_text(std::span<const double> coef, const ReactionContext& context);

/// `PHC`: the text and the terms together; nullopt when the reaction is refused.
std::optional<PreparedReaction> phc(std::span<const double> coef, const ReactionContext& context);

/// `PHC1`: adds f c DATA(slot) of the row to each sum.
void phc1(const thermo::PropertyRow& data, int factor, double coefficient,
          thermo::ReactionSums& sums);

}  // namespace diagram
