// The Gibbs energy of a reaction (`DEHYD`), as root finder and tracer ask for it, and of every
// phase of a system at one point (`GCALCS`), as the stability test asks for it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "bench_points.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"
#include "thermo/gibbs/heat_capacity.hpp"
#include "thermo/records/axes.hpp"

namespace {

constexpr std::size_t pass = 4096;

/// A run without solid solutions.
class NoSolutions final : public thermo::gibbs::SolutionSource {
 public:
  double sscalc(double, double, int, int) override { return 0.0; }
  double rccalc(double, double, int, int, int) override { return 0.0; }
};

/// The phase table of one system with the run's own fluids and calculator.
struct Run {
  explicit Run(thermo::PhaseTable phases, thermo::EosOpt eos = {})
      : table(std::move(phases)), dispatcher(eos) {}

  thermo::PhaseTable table;
  thermo::ActivityAxes axes;
  thermo::FluidDispatcher dispatcher;
  thermo::gibbs::DispatcherFluids fluids{dispatcher};
  NoSolutions solutions;
  thermo::gibbs::GibbsCalculator calc{table, axes, fluids, solutions};

  /// Sets the current reaction to `coefficients` (phase name, coefficient) and returns its
  /// phases in ascending table order, with the property sums in `sums` and the fluid
  /// coefficients in `nufl`, as the reaction set-up forms them.
  std::vector<int> set_reaction(std::initializer_list<std::pair<const char*, double>> coefficients,
                                thermo::State& state) {
    for (auto& phase : table.phases) phase.coef = 0.0;
    std::vector<int> members;
    for (const auto& [name, coef] : coefficients) {
      const int i = bench::phase_index(table, name);
      table.phases[static_cast<std::size_t>(i)].coef = coef;
      members.push_back(i);
    }
    std::sort(members.begin(), members.end());
    state.sums = {};
    state.nufl = {};
    for (const int i : members) {
      const thermo::Phase& phase = table.phases[static_cast<std::size_t>(i)];
      state.sums.delh += phase.coef * phase.data[thermo::slot::enthalpy];
      state.sums.dels += phase.coef * phase.data[thermo::slot::entropy];
      state.sums.delv += phase.coef * phase.data[thermo::slot::volume];
      const auto k = thermo::gibbs::cp_coefficients(phase.data);
      for (std::size_t j = 0; j < k.size(); ++j) state.sums.dcp[j] += phase.coef * k[j];
      if (thermo::is_fluid(phase.itype)) {
        state.nufl[static_cast<std::size_t>(phase.itype - 1)] = phase.coef;
      }
    }
    table.nrxph = static_cast<int>(members.size());
    return members;
  }
};

/// Muscovite + quartz = sanidine + sillimanite + water on a P-T diagram, pure water by the Haar
/// routine, at a new point each call. Argument 1: over the reaction's phases only; 0: over
/// the whole table, as `DEHYD` reads it.
void BM_dehyd_dehydration(benchmark::State& st) {
  Run run(bench::sample_phases({"K", "CA", "MG", "AL", "SI", "O", "H"}));
  thermo::State reaction;
  const std::vector<int> members = run.set_reaction({{"MUSCOVITE", 1.0},
                                                     {"QUARTZ", 1.0},
                                                     {"SANIDINE", -1.0},
                                                     {"SILLIMANITE", -1.0},
                                                     {"WATER", -1.0}},
                                                    reaction);
  const bool members_only = st.range(0) != 0;
  const thermo::gibbs::ReactionPhases phases = run.calc.reaction(members, reaction);
  std::vector<thermo::State> states;
  for (const auto& pt : bench::spread_points(pass)) {
    thermo::State s = reaction;
    s.p = pt.bar;
    s.t = pt.celsius;
    s.xfl[0] = 1.0;
    states.push_back(s);
  }
  std::size_t i = 0;
  for (auto _ : st) {
    const thermo::State& s = states[i++ % pass];
    benchmark::DoNotOptimize(members_only ? run.calc.dehyd(s, phases) : run.calc.dehyd(s));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_dehyd_dehydration)->ArgName("members_only")->Arg(0)->Arg(1);

/// Calcite + quartz = wollastonite + CO2 on a T-X(CO2) diagram at 2000 bar, in an H2O-CO2 fluid
/// by the default equations of state.
void BM_dehyd_decarbonation(benchmark::State& st) {
  Run run(bench::sample_phases({"CA", "MG", "SI", "C", "O", "H"}));
  thermo::State reaction;
  const std::vector<int> members = run.set_reaction(
      {{"CALCITE", 1.0}, {"QUARTZ", 1.0}, {"WOLLASTONITE", -1.0}, {"CARBON DIOXIDE", -1.0}},
      reaction);
  const thermo::gibbs::ReactionPhases phases = run.calc.reaction(members, reaction);
  std::vector<thermo::State> states;
  for (std::size_t k = 0; k < pass; ++k) {
    thermo::State s = reaction;
    s.p = 2000.0;
    s.t = 400.0 + 400.0 * bench::radical_inverse(k + 1, 2);
    s.xfl[1] = 0.02 + 0.96 * bench::radical_inverse(k + 1, 3);
    s.xfl[0] = 1.0 - s.xfl[1];
    states.push_back(s);
  }
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(run.calc.dehyd(states[i++ % pass], phases));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_dehyd_decarbonation);

/// The Gibbs energy of every phase of a 7-component system with water at a new point: the
/// energies that one stability test compares. Items are phases.
void BM_gcalcs_all_phases(benchmark::State& st) {
  Run run(bench::sample_phases({"K", "CA", "MG", "AL", "SI", "O", "H"}));
  const auto points = bench::spread_points(pass);
  const int nph = run.table.nph();
  std::size_t i = 0;
  for (auto _ : st) {
    thermo::State s = bench::state_at(points[i++ % pass]);
    s.xfl[0] = 1.0;
    for (int k = 0; k < nph; ++k) benchmark::DoNotOptimize(run.calc.gcalcs(k, s));
  }
  st.SetItemsProcessed(st.iterations() * nph);
  st.counters["phases"] = nph;
}
BENCHMARK(BM_gcalcs_all_phases);

}  // namespace
