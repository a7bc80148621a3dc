#pragma once
// Phases filled by hand from data-bank records, and stand-ins for the fluids and solutions.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "thermo/gibbs/sources.hpp"
#include "thermo/records/phases.hpp"

namespace gibbs_test {

/// The ST line's four values in their slots of the property row.
inline void set_standard_state(thermo::PropertyRow& d, const std::array<double, 4>& st) {
  d[10] = st[0];
  d[0] = st[1];
  d[1] = st[2];
  d[5] = st[3];
}

/// A mineral from its ST, C1, C2 and V1 lines, as the data-bank reader stores it.
inline thermo::Phase mineral(std::string name, std::array<double, 4> st, std::array<double, 4> c1,
                             std::array<double, 3> c2, std::array<double, 4> v1) {
  thermo::Phase phase;
  phase.name = std::move(name);
  phase.itype = thermo::phase_type::mineral;
  auto& d = phase.data;
  set_standard_state(d, st);
  d[2] = c1[0];
  d[6] = c1[1];
  d[4] = c1[2];
  d[9] = c1[3];
  d[7] = c2[0];
  d[3] = c2[1];
  d[8] = c2[2];
  const double v0 = d[5];
  for (int k = 0; k < 3; ++k) phase.vol[k] = v1[k] * v0 / 100000.0;
  phase.vol[3] = v1[3] * v0 / 100000000.0;
  return phase;
}

/// A lambda row from the T1 and T2 lines of one transition.
inline thermo::LambdaRow lambda_row(std::array<double, 5> t1, std::array<double, 4> t2) {
  thermo::LambdaRow row{};
  row[2] = t1[0];
  row[6] = t1[1];
  row[0] = t1[2];
  row[1] = t1[3];
  row[7] = t1[4];
  row[3] = t2[0];
  row[8] = t2[1];
  row[4] = t2[2];
  row[5] = t2[3];
  return row;
}

/// An aqueous species of the "TANGER" form from its ST, C7 and V7 lines.
inline thermo::Phase tanger_species(std::string name, std::array<double, 4> st,
                                    std::array<double, 5> c7, std::array<double, 4> v7) {
  thermo::Phase phase;
  phase.name = std::move(name);
  phase.itype = thermo::phase_type::aqueous_tanger;
  auto& d = phase.data;
  set_standard_state(d, st);
  d[3] = c7[0];
  d[4] = c7[1];
  d[2] = c7[2] != 0.0 ? c7[2] : 228.0;
  d[6] = c7[3] * 100000.0 * 4.184;
  d[7] = c7[4] != 0.0 ? c7[4] : 2600.0;
  phase.vol[0] = v7[0];
  phase.vol[1] = v7[1] * 1e-5;
  phase.vol[2] = v7[2] * 0.01;
  phase.vol[3] = v7[3] * 1e-5;
  return phase;
}

inline thermo::Phase kyanite() {
  return mineral("KYANITE", {-2442468., -2592970., 83.5, 4.414}, {279.4, -2289.4, -2055600., 0.},
                 {0., -0.007124, 0.}, {2.250333, 0.0004418296, -0.06513429, 1.230706E-05});
}
inline thermo::Phase forsterite() {
  return mineral("FORSTERITE", {-2053524., -2172590., 95.1, 4.366}, {233.3, -1869.7, -603800., 0.},
                 {0., 0.001494, 0.}, {3.156253, 0.0005927009, -0.07720066, -0.000348315});
}
inline thermo::Phase muscovite() {
  return mineral("MUSCOVITE", {-5596196., -5976510., 292., 14.083}, {756.4, -6979.2, -2170000., 0.},
                 {0., -0.01984, 0.}, {3.279779, 0.000629113, -0.1901629, -0.001199395});
}
/// Quartz with its transition in row `lambda_index` of the table.
inline thermo::Phase quartz(int lambda_index) {
  thermo::Phase q = mineral("QUARTZ", {-856279., -910766.9, 41.206, 2.255903},
                            {95.1969, -677.436, -868301.6403, 0.}, {0., -0.004049595, 0.},
                            {0.4178912, -0.002430211, -0.1839417, 0.005260115});
  q.ilam[0] = lambda_index;
  return q;
}
inline thermo::LambdaRow quartz_transition() {
  return lambda_row({848., 373., -0.1316781, 0.0003150911, 0.}, {0.023743, 0., 8.773773E-05, 0.});
}

/// Fluids whose answers the test sets; counts the calls.
class FakeFluids final : public thermo::gibbs::FluidSource {
 public:
  std::array<thermo::FluidTerms, thermo::max_fluids> terms{};
  thermo::WaterEos kh2o_code = thermo::WaterEos::kerrick_jacobs;
  /// Water volume (cm3/mol) as a function of the pressure asked for.
  double (*volume_at)(double bar) = [](double bar) { return 18.0 - bar * 1e-4; };
  double water_gibbs = -330000.0;
  int chews_calls = 0;
  std::vector<double> haar_pressures;

  thermo::FluidTerms chews(int k, const thermo::State& state, int) override {
    ++chews_calls;
    thermo::FluidTerms out = terms[static_cast<std::size_t>(k - 1)];
    out.p = state.p < 0.01 ? 0.01 : state.p;
    return out;
  }
  [[nodiscard]] thermo::WaterEos kh2o() const override { return kh2o_code; }
  thermo::gibbs::PureWater haar_water(double bar, double) override {
    haar_pressures.push_back(bar);
    return {water_gibbs, volume_at(bar)};
  }
};

/// Solutions that give a fixed R T ln a and correction; counts the calls.
class FakeSolutions final : public thermo::gibbs::SolutionSource {
 public:
  double rtlna = -1000.0;
  double correction = 50.0;
  int calls = 0;
  double sscalc(double, double, int, int) override {
    ++calls;
    return rtlna;
  }
  double rccalc(double, double, int, int, int) override {
    ++calls;
    return correction;
  }
};

}  // namespace gibbs_test
