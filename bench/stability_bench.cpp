// The stability test (`TEST`) at the points of one curve of a large system: the work done at
// every traced point of every curve in the usual, stable-only mode.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "bench_points.hpp"
#include "diagram/tracing/stability_test.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"
#include "thermo/records/axes.hpp"

namespace {

class NoSolutions final : public thermo::gibbs::SolutionSource {
 public:
  double sscalc(double, double, int, int) override { return 0.0; }
  double rccalc(double, double, int, int, int) override { return 0.0; }
};

/// Muscovite + quartz = sanidine + sillimanite + water among all 46 phases of the sample bank
/// in K2O-CaO-MgO-Al2O3-SiO2-H2O, with the phase energies at points along its curve.
struct CurvePoints {
  thermo::PhaseTable table = bench::sample_phases({"K", "CA", "MG", "AL", "SI", "O", "H"});
  std::vector<double> coef;
  std::vector<std::vector<double>> g;  ///< J/mol, per point one per phase

  CurvePoints() {
    coef.assign(table.phases.size(), 0.0);
    const std::pair<const char*, double> reaction[] = {{"MUSCOVITE", 1.0},
                                                       {"QUARTZ", 1.0},
                                                       {"SANIDINE", -1.0},
                                                       {"SILLIMANITE", -1.0},
                                                       {"WATER", -1.0}};
    for (const auto& [name, c] : reaction) {
      coef[static_cast<std::size_t>(bench::phase_index(table, name))] = c;
    }
    thermo::ActivityAxes axes;
    thermo::FluidDispatcher dispatcher(thermo::EosOpt{});
    thermo::gibbs::DispatcherFluids fluids(dispatcher);
    NoSolutions solutions;
    thermo::gibbs::GibbsCalculator calc(table, axes, fluids, solutions);
    const int nph = table.nph();
    // 64 points from 500 to 6500 bar, each at the temperature where the reaction's phases are
    // in balance (bisection on the sum of their energies).
    for (int k = 0; k < 64; ++k) {
      thermo::State s;
      s.p = 500.0 + 6000.0 * k / 63.0;
      s.xfl[0] = 1.0;
      auto delg = [&](double celsius) {
        s.t = celsius;
        double sum = 0.0;
        for (int i = 0; i < nph; ++i) {
          const double c = coef[static_cast<std::size_t>(i)];
          if (c != 0.0) sum += c * *calc.gcalcs(i, s);
        }
        return sum;
      };
      double lo = 300.0;
      double hi = 1000.0;
      const bool rising = delg(hi) > delg(lo);
      for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        ((delg(mid) > 0.0) == rising ? hi : lo) = mid;
      }
      s.t = 0.5 * (lo + hi);
      std::vector<double> energies(static_cast<std::size_t>(nph));
      for (int i = 0; i < nph; ++i) {
        energies[static_cast<std::size_t>(i)] = calc.gcalcs(i, s).value_or(0.0);
      }
      g.push_back(std::move(energies));
    }
  }

  [[nodiscard]] diagram::StabilitySystem system() const {
    return {table.phases, table.nph(), table.ncomp, {}};
  }
};

/// One test per point along the curve, on the basis kept from the point before, as the tracer
/// calls it.
void BM_stability_test_along_curve(benchmark::State& st) {
  const CurvePoints curve;
  diagram::StabilityTest test(curve.system());
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(test.test(curve.coef, curve.g[i++ % curve.g.size()]));
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["phases"] = curve.table.nph();
  // What the test finds along the curve, so that a change of outcome shows beside the time.
  int stable = 0;
  int failed = 0;
  for (const auto& g : curve.g) {
    const diagram::Stability outcome = test.test(curve.coef, g).outcome;
    stable += outcome == diagram::Stability::stable ? 1 : 0;
    failed += outcome == diagram::Stability::failure ? 1 : 0;
  }
  st.counters["stable_points"] = stable;
  st.counters["failed_points"] = failed;
}
BENCHMARK(BM_stability_test_along_curve);

/// The first test of a curve: the basis set up and inverted afresh.
void BM_stability_test_new_basis(benchmark::State& st) {
  const CurvePoints curve;
  diagram::StabilityTest test(curve.system());
  std::size_t i = 0;
  for (auto _ : st) {
    test.reset();
    benchmark::DoNotOptimize(test.test(curve.coef, curve.g[i++ % curve.g.size()]));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_stability_test_new_basis);

}  // namespace
