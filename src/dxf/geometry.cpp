/*
 * Derives the sizes of a drawing from the axis limits, the x multiplier and the aspect choice, all
 * resting on the one y divisor, scale.
 */
#include "dxf/geometry.hpp"

#include <cmath>

#include "platform/single_precision.hpp"

namespace dxf {

using platform::single;

double aspect_factor(int isl) {
  if (isl <= 0) return single(0.9F);
  // 11 / 7.33 for the slide format
  if (isl == 1) return 11.0 * 0.1364256480218281;
  return isl + 0.2;
}

Geometry make_geometry(const PlotLimits& limits, double xmult, int isl) {
  Geometry g;
  g.xmin = limits.xmin * xmult;
  g.xmax = limits.xmax * xmult;
  g.ymin = limits.ymin;
  g.ymax = limits.ymax;
  g.xmult = xmult;
  g.xrange = g.xmax - g.xmin;
  g.xunit = g.xrange / 70.0;
  g.plot_scale.symsz = single(1.5F) * g.xunit;
  g.plot_scale.hsym = g.plot_scale.symsz / 2.0;
  // The drawn plot is xrange wide and xrange / f high.
  g.plot_scale.scale = (limits.ymax - limits.ymin) / g.xrange * aspect_factor(isl);
  // With an x range of 70, a y range of 100 and a factor of 3.2, scale is about 4.571 and the
  // scaled height 21.875, which is 70 / 3.2.
  g.scaled_ymin = limits.ymin / g.plot_scale.scale;
  g.scaled_ymax = limits.ymax / g.plot_scale.scale;
  g.scaled_yrange = (limits.ymax - limits.ymin) / g.plot_scale.scale;
  g.title_height = (g.scaled_ymax - g.scaled_ymin) / 20.0;
  return g;
}

// At a scale of 2, 45 degrees becomes atan(1 / 2), about 26.57.
double scaled_angle(double angle_deg, double scale) {
  const double pi = kDrawingPi;
  return std::atan(std::tan(angle_deg * pi / 180.0) / scale) / (pi / 180.0);
}

}  // namespace dxf
