#pragma once
// The point physics of a run: the diagram point mapped onto the run's state, the reaction's ΔG
// by the routine of the diagram type, and the Gibbs energies of the compared phases, all from
// one evaluation of the functions of P and T per point.

#include <span>
#include <vector>

#include "diagram/output/curve_output.hpp"
#include "diagram/records/run.hpp"
#include "diagram/tracing/coordinates.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

class RunPhysics final : public PointPhysics, public CurvePhysics {
 public:
  /// `nt`: the phases compared by the stability test, the first of the table.
  RunPhysics(Diag& diag, const Geoth& geoth, thermo::State& state, thermo::PhaseTable& table,
             thermo::gibbs::GibbsCalculator& gibbs, int nt);

  /// The reaction's phases are those of the table with a coefficient.
  void begin_reaction() override;

  /// `MAP` and `CALCU1`: the current reaction's ΔG at (x, y), J; also left in the state.
  double delg(double x, double y) override;
  void phase_energies(double x, double y, std::span<double> g,
                      std::span<const char> wanted) override;
  double coupled_value(double y) override;
  double psat(double celsius) override;

 private:
  void map(double x, double y);
  double phase_gibbs(int index, double tk, double current);
  double axis_gibbs(const thermo::AxisSpecies& axis, double tk);

  Diag& diag_;
  const Geoth& geoth_;
  thermo::State& state_;
  thermo::PhaseTable& table_;
  thermo::gibbs::GibbsCalculator& gibbs_;
  int nt_;
  std::vector<int> members_;                ///< the reaction's phases, ascending
  thermo::gibbs::ReactionPhases reaction_;  ///< the same as `DEHYD` reads them
  std::vector<double> axis_g_;  ///< the further axis species' Gibbs energies, kept per species
};

}  // namespace diagram
