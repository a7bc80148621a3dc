#pragma once
// The geometry of one drawing: the frame, the y scaling that gives the plot its aspect, and
// the sizes that follow from them. The x axis is drawn in plot-file units times the x
// multiplier; every y is divided by `scale`.

#include <vector>

#include "platform/single_precision.hpp"

namespace dxf {

/// 3.14159 held in single precision (3.141590118408203); every conversion between degrees and
/// radians of the drawing uses it.
inline constexpr double kDrawingPi = platform::single(3.14159F);

/// The axis limits as the plot file gives them (plot-file units).
struct PlotLimits {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
  double xlen = 0.0;  ///< plot length of the x axis; read and not used
  double ylen = 0.0;
};

/// The points of one curve: coordinates and pen codes (3 move, 2 draw).
struct CurvePoints {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<int> pen;
  [[nodiscard]] std::size_t size() const { return x.size(); }
};

/// The frame that curves are clipped to: x after the multiplier, y in plot-file units.
struct ClipBox {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

/// `PLTSCL`: the scaling of the drawing.
struct PlotScale {
  double scale = 1.0;  ///< divisor of every y value of the drawing
  double symsz = 0.0;  ///< full marker size, 1.5 x units
  double hsym = 0.0;   ///< half the marker size
  double pi = kDrawingPi;
};

/// How the drawing is shaped, from `ISL`, the reply to the aspect question:
/// 0 nearly square, 1 slide format, n >= 2 an (n + 0.2) : 1 plot.
double aspect_factor(int isl);

/// Everything the drawing routines need to place frame, ticks, curves and texts.
struct Geometry {
  double xmin = 0.0;  ///< after the multiplier
  double xmax = 0.0;
  double ymin = 0.0;  ///< as read
  double ymax = 0.0;
  double xmult = 1.0;
  double xrange = 0.0;  ///< xmax - xmin, drawing units
  double xunit = 0.0;   ///< xrange / 70
  PlotScale plot_scale;
  double scaled_ymin = 0.0;
  double scaled_ymax = 0.0;
  double scaled_yrange = 0.0;
  double title_height = 0.0;  ///< scaled y range / 20

  [[nodiscard]] ClipBox clip_box() const { return {xmin, xmax, ymin, ymax}; }
  [[nodiscard]] double scale() const { return plot_scale.scale; }
};

/// The geometry of a plot with the given limits, x multiplier and aspect choice. The limits
/// must span a positive range on both axes once multiplied.
Geometry make_geometry(const PlotLimits& limits, double xmult, int isl);

/// An angle in degrees along a curve, as it looks once y is divided by `scale`; the result lies
/// between -90 and +90 degrees.
double scaled_angle(double angle_deg, double scale);

}  // namespace dxf
