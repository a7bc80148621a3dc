/*
 * Turns a diagram point into the physical state it stands for, writing into the caller's state and
 * phase table. On activity diagrams with one physical axis, map_point derives the other quantity
 * from the boiling curve or a quadratic geotherm, or keeps the value already held. Boiling
 * pressure comes directly from the saturation function; boiling temperature is found by inverting
 * it numerically.
 */
#include "diagram/tracing/coordinates.hpp"

#include <cmath>

#include "thermo/constants.hpp"
#include "thermo/fluids/water.hpp"

namespace diagram {
namespace {

using thermo::kelvin_offset;
using thermo::single;

constexpr int max_bisections = 100;

}  // namespace

double boiling_pressure(double t) {
  if (t >= single(374.136F)) return single(220.9F) * single(1.005F);
  return single(1.005F) * thermo::psat2(t + kelvin_offset);
}

double boiling_temperature(double p) {
  if (p >= single(220.9F)) return single(374.136F);
  // Bisection on the saturation curve, K; the last midpoint stands even when 0.01 bar is not met.
  double lower = 373.0;
  double upper = 647.0;
  double mid = lower;
  for (int i = 0; i < max_bisections; ++i) {
    mid = (lower + upper) * 0.5;
    const double ps = thermo::psat2(mid);
    if (std::abs(ps - p) <= 0.01) break;
    // Relies on saturation pressure rising with temperature. A pressure below the curve at 373 K
    // drives upper down to 373, so results bottom out near 99.35 degrees C.
    if (ps >= p) {
      upper = mid;
    } else {
      lower = mid;
    }
  }
  return (mid - kelvin_offset) * 0.995;
}

double coupled_pressure(int iptc, const Geoth& geoth, double t, double fixed_p) {
  if (iptc == coupling::boiling_curve) return boiling_pressure(t);
  if (iptc == coupling::geotherm) {
    const double dt = t - 25.0;
    // With a = 2, b = 0.01 and t = 125, this gives 1 + 200 + 100 = 301 bar.
    return 1.0 + geoth.a * dt + geoth.b * dt * dt;
  }
  return fixed_p;
}

double coupled_temperature(int iptc, const Geoth& geoth, double p, double fixed_t) {
  if (iptc == coupling::boiling_curve) return boiling_temperature(p);
  if (iptc == coupling::geotherm) {
    const double dp = p - 1.0;
    // Here a and b scale degrees per bar, not bar per degree as in coupled_pressure, so the
    // coefficients must match the diagram type.
    return 25.0 + geoth.a * dp + geoth.b * dp * dp;
  }
  return fixed_t;
}

void map_point(const Diag& diag, const Geoth& geoth, double x, double y, thermo::State& state,
               std::span<thermo::Phase> phases) {
  const auto set_fractions = [&] {
    // Needs xnacl set beforehand: x = 0.3 with xnacl = 0.1 leaves 0.6 for xfl[0].
    state.xfl[1] = x;
    // The further fraction of the state is always 0.
    state.xfl[0] = 1.0 - state.xfl[1] - 0.0 - state.xnacl;
  };
  const auto set_activity = [&](const thermo::AxisSpecies& axis, double value) {
    if (axis.count > 0) phases[static_cast<std::size_t>(axis.phase[0])].act = value;
  };
  switch (diag.idiag) {
    case diagram_type::pt:
      state.t = x;
      state.p = y;
      break;
    case diagram_type::tx:
      set_fractions();
      state.t = y;
      break;
    case diagram_type::px:
      set_fractions();
      state.p = y;
      break;
    case diagram_type::at:
      set_activity(diag.axes.x, x);
      state.t = y;
      // Must follow the assignment of t; passing state.p as the fallback leaves an uncoupled
      // pressure unchanged.
      state.p = coupled_pressure(diag.iptc, geoth, state.t, state.p);
      break;
    case diagram_type::ap:
      set_activity(diag.axes.x, x);
      state.p = y;
      state.t = coupled_temperature(diag.iptc, geoth, state.p, state.t);
      break;
    case diagram_type::aa:
      set_activity(diag.axes.x, x);
      set_activity(diag.axes.y, y);
      break;
    default:
      break;
  }
}

}  // namespace diagram
