#pragma once
// Clipping of a curve to the frame of the drawing.

#include <cstddef>
#include <span>

#include "dxf/geometry.hpp"

namespace dxf {

/// `AXOUT`: moves point `k` onto the frame along the straight line through points `k` and `n`
/// (both 0-based).
void axout(std::span<double> x, std::span<double> y, const ClipBox& box, std::size_t k,
           std::size_t n);

/// Clips a curve to the frame (x already multiplied, y in plot-file units). Leading points
/// outside are dropped, except the last of them when the next point is inside, which is moved
/// onto the frame. The curve ends at the first outside point after a kept point that is followed
/// by another outside point or by nothing: that point is moved onto the frame toward its
/// predecessor and whatever follows is dropped, even where the curve comes back. A single
/// outside point between two inside points is moved onto the frame toward its successor.
/// Returns the number of points kept; the point arrays are cut to it.
std::size_t clip_curve(CurvePoints& points, const ClipBox& box);

}  // namespace dxf
