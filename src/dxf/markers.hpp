#pragma once
// Point markers. Outlines are polylines of width 0 on the curve stream; the two crosses are
// pairs of lines. A code above 10 draws ten nested outlines, from the full size down to a tenth.
//
// | code   | marker                        |
// |--------|-------------------------------|
// | 1      | diagonal cross (`EX`)         |
// | 2      | upright cross (`CROSS`)       |
// | 3, 13  | triangle, apex up (`TRIUP`)   |
// | 4, 14  | triangle, apex down (`TRIDN`) |
// | 5, 15  | square (`SQUARE`)             |
// | 6, 16  | diamond (`DIAM`)              |
// | 7, 17  | hexagon (`HEXA`)              |
// | 8, 18  | 24-gon, the circle (`CIRC`)   |
// Other codes draw nothing.

#include "dxf/dxf_writer.hpp"

namespace dxf {

/// One marker of code `code` at (x, y), drawing units (y already scaled); `symsz` is the full
/// marker size.
void draw_marker(DxfStream& out, double symsz, double x, double y, int code);

void triup(DxfStream& out, double symsz, double x, double y, int code);
void tridn(DxfStream& out, double symsz, double x, double y, int code);
void square(DxfStream& out, double symsz, double x, double y, int code);
void diam(DxfStream& out, double symsz, double x, double y, int code);
void hexa(DxfStream& out, double symsz, double x, double y, int code);
void circ(DxfStream& out, double symsz, double x, double y, int code);
void ex(DxfStream& out, double symsz, double x, double y);
void cross(DxfStream& out, double symsz, double x, double y);

}  // namespace dxf
