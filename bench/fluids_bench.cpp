// Water, CO2 and the H2O-CO2 mixture: the equations of state that a large run evaluates at
// every point of every curve.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench_points.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/fluids/holland_powell.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/water.hpp"

namespace {

using thermo::kelvin_offset;

constexpr std::size_t pass = 4096;  // points per pass, more than any cache in front of a kernel

/// Haar water below 10 kbar, a new point each call.
void BM_whaar(benchmark::State& st) {
  const auto points = bench::spread_points(pass, 1.0, 10000.0);
  std::size_t i = 0;
  for (auto _ : st) {
    const auto& pt = points[i++ % pass];
    benchmark::DoNotOptimize(thermo::whaar(pt.bar, pt.celsius + kelvin_offset));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_whaar);

/// The temperature functions alone, which every pressure of one isotherm shares.
void BM_haar_isotherm(benchmark::State& st) {
  const auto points = bench::spread_points(pass);
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(thermo::haar_isotherm(points[i++ % pass].celsius + kelvin_offset));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_haar_isotherm);

/// The density iteration on a prepared isotherm: what a point costs once its temperature has
/// been met before.
void BM_whaar_on_isotherm(benchmark::State& st) {
  const thermo::HaarIsotherm isotherm = thermo::haar_isotherm(600.0 + kelvin_offset);
  const auto points = bench::spread_points(pass, 1.0, 10000.0);
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(thermo::whaar(isotherm, points[i++ % pass].bar));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_whaar_on_isotherm);

/// Water as the fluid routines use it, over 500 to 12000 bar (the increment above 10 kbar).
void BM_water_gibbs(benchmark::State& st) {
  const auto points = bench::spread_points(pass);
  std::size_t i = 0;
  for (auto _ : st) {
    const auto& pt = points[i++ % pass];
    benchmark::DoNotOptimize(thermo::water_gibbs(pt.bar, pt.celsius + kelvin_offset));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_water_gibbs);

/// X(CO2) of point i, over the non-ideal span of the mixture.
double x_co2(std::size_t i) {
  return 0.02 + 0.96 * bench::radical_inverse(i + 1, 5);
}

void BM_mixkj(benchmark::State& st) {
  const auto points = bench::spread_points(pass);
  std::size_t i = 0;
  for (auto _ : st) {
    const std::size_t k = i++ % pass;
    benchmark::DoNotOptimize(
        thermo::mixkj(points[k].celsius + kelvin_offset, points[k].bar, x_co2(k)));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_mixkj);

void BM_mixhp(benchmark::State& st) {
  const auto points = bench::spread_points(pass);
  std::size_t i = 0;
  for (auto _ : st) {
    const std::size_t k = i++ % pass;
    benchmark::DoNotOptimize(
        thermo::mixhp(points[k].celsius + kelvin_offset, points[k].bar, x_co2(k)));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_mixhp);

/// `CHEWS` for water and then CO2 at a new point of an H2O-CO2 fluid, as the reaction Gibbs
/// energy asks for them (the second call may reuse the mixture). Arguments: the codes of
/// `EOSOPT` (water, CO2, mixture).
void BM_chews_fluid_pair(benchmark::State& st) {
  const thermo::EosOpt eos{
      thermo::eos_from_file_code<thermo::WaterEos>(static_cast<int>(st.range(0))),
      thermo::eos_from_file_code<thermo::Co2Eos>(static_cast<int>(st.range(1))),
      thermo::eos_from_file_code<thermo::Mixing>(static_cast<int>(st.range(2)))};
  thermo::FluidDispatcher dispatcher(eos);
  const auto points = bench::spread_points(pass);
  std::vector<thermo::State> states;
  states.reserve(pass);
  for (std::size_t k = 0; k < pass; ++k) {
    thermo::State s = bench::state_at(points[k]);
    s.xfl[1] = x_co2(k);
    s.xfl[0] = 1.0 - s.xfl[1];
    states.push_back(s);
  }
  std::size_t i = 0;
  for (auto _ : st) {
    const thermo::State& s = states[i++ % pass];
    benchmark::DoNotOptimize(dispatcher.chews(1, s, 0));
    benchmark::DoNotOptimize(dispatcher.chews(2, s, 1));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_chews_fluid_pair)
    ->ArgNames({"kh2o", "kco2", "kmix"})
    ->Args({1, 1, 1})   // Haar, Mader-Halvik, Kerrick-Jacobs: the defaults
    ->Args({2, 2, 1})   // Kerrick-Jacobs throughout
    ->Args({3, 3, 3});  // Holland-Powell throughout

/// `CHEWS` for pure water at a point asked for a second time (by the stability test after the
/// reaction, or by a solute): the cost of the answer that is kept.
void BM_chews_water_again(benchmark::State& st) {
  thermo::FluidDispatcher dispatcher(thermo::EosOpt{
      thermo::WaterEos::haar, thermo::Co2Eos::mader_halvik, thermo::Mixing::kerrick_jacobs});
  const auto points = bench::spread_points(pass);
  std::size_t i = 0;
  for (auto _ : st) {
    thermo::State s = bench::state_at(points[i++ % pass]);
    s.xfl[0] = 1.0;
    benchmark::DoNotOptimize(dispatcher.chews(1, s, 0));
    benchmark::DoNotOptimize(dispatcher.chews(1, s, 0));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_chews_water_again);

}  // namespace
