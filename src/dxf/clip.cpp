#include "dxf/clip.hpp"

#include <cmath>

#include "platform/single_precision.hpp"

namespace dxf {

using platform::single;

namespace {

bool inside(double x, double y, const ClipBox& box) {
  return box.xmin <= x && x <= box.xmax && box.ymin <= y && y <= box.ymax;
}

}  // namespace

void axout(std::span<double> x, std::span<double> y, const ClipBox& box, std::size_t k,
           std::size_t n) {
  // A nearly vertical segment gets a small run so that its slope stays finite.
  const double dx = std::abs(x[n] - x[k]) < single(1e-5F) ? single(1e-4F) : 0.0;
  const double m = (y[n] - y[k]) / (x[n] - x[k] + dx);
  const double b = y[n] - m * x[n];
  if (x[k] < box.xmin) {
    x[k] = box.xmin;
    y[k] = m * x[k] + b;
  }
  if (x[k] > box.xmax) {
    x[k] = box.xmax;
    y[k] = m * x[k] + b;
  }
  if (y[k] < box.ymin) {
    y[k] = box.ymin;
  } else if (y[k] > box.ymax) {
    y[k] = box.ymax;
  }
  // Along the line to the clamped y; a flat line keeps its x.
  if (std::abs(m) >= single(1e-4F)) x[k] = (y[k] - b) / m;
}

std::size_t clip_curve(CurvePoints& points, const ClipBox& box) {
  const std::size_t npts = points.size();
  std::span<double> x(points.x);
  std::span<double> y(points.y);
  std::size_t first_kept = 0;
  std::size_t end_kept = npts;  // one past the last kept point
  for (std::size_t k = 0; k < npts; ++k) {
    if (inside(x[k], y[k], box)) continue;
    if (k + 1 < npts && inside(x[k + 1], y[k + 1], box)) {
      axout(x, y, box, k, k + 1);
      continue;
    }
    if (first_kept == k) {
      first_kept = k + 1;
      continue;
    }
    end_kept = k + 1;
    axout(x, y, box, k, k - 1);
    break;
  }
  const std::size_t kept = end_kept > first_kept ? end_kept - first_kept : 0;
  const auto cut = [&](auto& v) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(first_kept + kept), v.end());
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first_kept));
  };
  cut(points.x);
  cut(points.y);
  cut(points.pen);
  return kept;
}

}  // namespace dxf
