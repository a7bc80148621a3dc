// A diagram point mapped onto pressure, temperature, fluid and activities, by diagram type.

#include <gtest/gtest.h>

#include <vector>

#include "diagram/tracing/coordinates.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/water.hpp"

namespace diagram {

using thermo::single;

namespace {

// Each row gives a diagram type, a coupling and a point, then the state expected after map_point.
// An expected -9 means the field must keep its preset value, so the rows also check what a type
// leaves alone: type 3 changes nothing at all.
TEST(DiagramCoordinates, PointsMapOntoTheStateByDiagramType) {
  std::vector<thermo::Phase> phases(3);
  // The same two coefficients serve both directions. At T = 125 the pressure is 1 + 0.5 * 100 +
  // 0.001 * 100^2 = 61, and at P = 101 the temperature is 25 + 50 + 10 = 85, so the two formulas
  // are not inverses.
  Geoth geoth{0.5, 0.001};
  struct Case {
    int idiag, iptc;
    double x, y;
    double p, t, xh2o, xco2, act_x, act_y;
  };
  // Before each case P = 1000 bar, T = 500 C, and the fractions and activities are -9.
  const std::vector<Case> cases = {
      {diagram_type::pt, coupling::fixed, 600, 2000, 2000, 600, -9, -9, -9, -9},
      {diagram_type::tx, coupling::fixed, 0.25, 450, 1000, 450, 0.75, 0.25, -9, -9},
      {diagram_type::px, coupling::fixed, 1.0, 3000, 3000, 500, 0.0, 1.0, -9, -9},
      {diagram_type::at, coupling::fixed, -2, 300, 1000, 300, -9, -9, -2, -9},
      {diagram_type::at, coupling::boiling_curve, -2, 400, double{220.9F} * double{1.005F}, 400, -9,
       -9, -2, -9},
      {diagram_type::at, coupling::geotherm, -1, 125, 1 + 0.5 * 100 + 0.001 * 1e4, 125, -9, -9, -1,
       -9},
      {diagram_type::ap, coupling::boiling_curve, -3, 250, 250, 374.136F, -9, -9, -3, -9},
      {diagram_type::ap, coupling::geotherm, -3, 101, 101, 25 + 50 + 10, -9, -9, -3, -9},
      {diagram_type::aa, coupling::fixed, -4, -5, 1000, 500, -9, -9, -4, -5},
      {3, coupling::fixed, -4, -5, 1000, 500, -9, -9, -9, -9},
  };
  for (const Case& c : cases) {
    Diag diag;
    diag.idiag = c.idiag;
    diag.iptc = c.iptc;
    // X refers to phase 1 and Y to phase 2, which leaves phase 0 on neither axis.
    diag.axes.x = {1, {1}, {1}};
    diag.axes.y = {1, {2}, {1}};
    thermo::State state;
    state.p = 1000;
    state.t = 500;
    state.xfl[0] = state.xfl[1] = -9;
    // The phases outlive the loop body, so activities set by the previous case must be cleared
    // here.
    for (auto& ph : phases) ph.act = -9;
    map_point(diag, geoth, c.x, c.y, state, phases);
    const std::string what =
        "type " + std::to_string(c.idiag) + " coupling " + std::to_string(c.iptc);
    EXPECT_NEAR(state.p, c.p, 1e-9) << what;
    EXPECT_NEAR(state.t, c.t, 1e-9) << what;
    EXPECT_DOUBLE_EQ(state.xfl[0], c.xh2o) << what;
    EXPECT_DOUBLE_EQ(state.xfl[1], c.xco2) << what;
    EXPECT_DOUBLE_EQ(phases[1].act, c.act_x) << what;
    EXPECT_DOUBLE_EQ(phases[2].act, c.act_y) << what;
    // The phase on no axis must never be written.
    EXPECT_DOUBLE_EQ(phases[0].act, -9) << what;
  }
}

TEST(DiagramCoordinates, BoilingCurveCouplings) {
  EXPECT_DOUBLE_EQ(boiling_pressure(100.0), single(1.005F) * thermo::psat2(373.15));
  for (const double p : {5.0, 50.0, 150.0}) {
    const double t = boiling_temperature(p);
    // Dividing by 0.995 undoes the factor on the Celsius result before psat2, which takes kelvin,
    // is asked for the pressure again.
    EXPECT_NEAR(thermo::psat2(t / 0.995 + 273.15), p, 0.01) << p;
  }
  // Below the saturation pressure at 373 K the bisection ends at its lower bound.
  EXPECT_NEAR(boiling_temperature(0.5), (373.0 - 273.15) * 0.995, 1e-9);
}

}  // namespace
}  // namespace diagram
