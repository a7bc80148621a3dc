#pragma once
// The Gibbs energy of a phase of the table, and of the current reaction, at the pressure and
// temperature of a `State`. One calculator serves one run: it reads the phase table, the
// activity axes, the fluids and the solid solutions that the run owns, and keeps the functions
// of P and T of the last point so that every phase at that point shares them.

#include <optional>
#include <span>
#include <vector>

#include "thermo/gibbs/axis_combination.hpp"
#include "thermo/gibbs/heat_capacity.hpp"
#include "thermo/gibbs/phase_roles.hpp"
#include "thermo/gibbs/sources.hpp"
#include "thermo/gibbs/volume.hpp"
#include "thermo/records/axes.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace thermo::gibbs {

/// A reaction's phases and fluids as `DEHYD` reads them at every point, gathered once per
/// reaction by `GibbsCalculator::reaction`. What is linear in the coefficients is summed here (the
/// minerals' volume rows, the activity terms); the loop at a point walks only the phases that
/// need more: quartz, minerals with terms of their own, fluids.
class ReactionPhases {
  friend class GibbsCalculator;
  struct Member {
    int index = 0;  ///< in the phase table
    double coef = 0.0;
    VolumeRow vol{};      ///< read for quartz; the other minerals' rows are in `mineral_volume_`
    bool quartz = false;  ///< a mineral that turns high quartz above its transition
    bool extras = false;  ///< a mineral with a disorder, special, solution or lambda term
    bool water = false;   ///< the fluid is water
    int fluid = -1;       ///< gas type code less 1 of a fluid that takes part; -1 for none
  };
  std::vector<Member> members_;   ///< ascending table indices
  std::vector<int> fluid_codes_;  ///< gas type codes of the fluids that take part, ascending
  VolumeRow mineral_volume_{};    ///< the sum of coefficient times volume row, quartz left out
  double ln10_act_ = 0.0;         ///< the sum of ln 10 times log10 activity times coefficient
};

class GibbsCalculator {
 public:
  /// The table's names and the terms each phase has are looked at here, and again whenever the
  /// number of phases changes; call `reclassify` after the set-up renames or reorders phases or
  /// changes what terms a phase has (its disorder, solution-model or lambda rows, its type).
  GibbsCalculator(const PhaseTable& table, const ActivityAxes& axes, FluidSource& fluids,
                  SolutionSource& solutions);

  void reclassify();

  /// `GCALCS`: the molar Gibbs energy of phase `index` (0-based), J/mol; nullopt for the type
  /// codes that give none (-1, -4 and below), where the caller keeps its own value.
  std::optional<double> gcalcs(int index, const State& state);

  /// `GCALCS` of every phase i < g.size() with wanted[i] != 0, into g[i] (kept where the type
  /// code gives none). The same values as one call each: the minerals without a term of their
  /// own share the point's functions of P and T in one pass.
  void gcalcs(const State& state, std::span<const char> wanted, std::span<double> g);

  /// `GCALC`: a mineral or gas, J/mol.
  double gcalc(int index, const State& state);

  /// `DEHYD`: ΔG of the current reaction from its property sums (P-T and X(CO2) diagrams), J.
  double dehyd(const State& state);
  /// The phases of `members` (ascending table indices) with their coefficients and activities
  /// as they stand now, and the fluids that take part by the state's `NUFL`, for `dehyd`.
  /// Phases with a coefficient of 0 add nothing to ΔG, so they are left out.
  [[nodiscard]] ReactionPhases reaction(std::span<const int> members, const State& state);
  /// `DEHYD` over the phases gathered for the current reaction: the result of the whole table.
  double dehyd(const State& state, const ReactionPhases& reaction);
  /// `DEHYD1`: ΔG as the sum over phases, with the activity-axis combinations (log a-T, log a-P).
  double dehyd1(const State& state);
  /// `DEHYD2`: ΔG from the Gibbs energies of formation at 298.15 K (log a-log a diagrams).
  double dehyd2(const State& state);
  /// `GCALC6`: one phase's share of `DEHYD2`, J/mol.
  double gcalc6(int index, const State& state);
  /// The Gibbs energy of formation at 298.15 K of phase `index` (slot 11), with the pyrrhotite
  /// term of `SOLN` at p (bar) and tk (K) for a name beginning "Po" or "PYRR": a phase of the
  /// log a-log a diagrams, J/mol.
  double formation_gibbs(int index, double p, double tk);

  /// `SOLN`: the term of a special phase at p (bar) and tk (K) against the current reaction.
  double soln(SpecialLabel label, double p, double tk);

  [[nodiscard]] const std::vector<PhaseRoles>& roles() const { return roles_; }

 private:
  /// The functions of P and T that every phase at one point shares.
  struct PointTerms {
    double p = -1.0;
    double tk = -1.0;
    CpBasis cp{};
    VolumeBasis vol{};
  };

  /// The terms of a phase beyond its property row, volume and activity, decided once per
  /// table so that the loops over phases at every point test one flag.
  struct PhaseTerms {
    bool plain_mineral = false;   ///< a mineral with none of them
    bool mineral_extras = false;  ///< a mineral with a disorder, special, solution or lambda term
  };

  /// Adds factor times each of phase `index`'s disorder, special, solution, reciprocal and
  /// (with_lambda) lambda terms to x, J, in this order: `GCALC`'s steps 5 to 9 with a factor of
  /// 1, `DEHYD`'s with the reaction coefficient.
  void add_extras(double& x, int index, double factor, bool with_lambda, double p, double tk);
  void follow_table();
  const PointTerms& point(PointTerms& cache, double p, double tk) const;
  double mineral_or_gas(int index, int itype, const State& state);
  [[nodiscard]] PhaseTerms phase_terms(int index) const;
  double aqueous(int index, const State& state);
  double dielectric_constant(const State& state);

  const PhaseTable& table_;
  const ActivityAxes& axes_;
  FluidSource& fluids_;
  SolutionSource& solutions_;
  std::vector<PhaseRoles> roles_;
  std::vector<PhaseTerms> terms_;  ///< by table index
  std::vector<int> every_phase_;   ///< 0 .. nph-1, for ΔG over the whole table
  ReferenceTemperature tr_;

  PointTerms single_point_;  ///< at T + 273.15 with the offset in single precision
  PointTerms double_point_;  ///< at T + 273.15 in double precision
  struct Dielectric {
    double p = -1.0, t = -1.0, eps = 0.0;
  } dielectric_;
};

}  // namespace thermo::gibbs
