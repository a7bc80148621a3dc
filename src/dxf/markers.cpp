/*
 * Draws point markers centred on a given point. draw_marker picks the shape from the code and
 * passes the code on to the outline shapes, where nested uses it to choose between one outline and
 * ten. Triangles, hexagon and circle share polygon and differ in corner count and turn; square and
 * diamond list their corners themselves. Nothing is kept between calls, and each outline is a
 * complete polyline of its own.
 */
#include "dxf/markers.hpp"

#include <cmath>

#include "platform/single_precision.hpp"

namespace dxf {

using platform::single;

namespace {

constexpr double kTwoPi = single(6.283185F);  // 6.283185005187988
constexpr double kPi = single(3.1415925F);    // 3.141592502593994

/// Calls `outline(half_size)` once for a code of 10 or less, ten times (full size down to a
/// tenth) for a code above 10.
template <class Outline>
void nested(double symsz, int code, Outline outline) {
  // For a code above 10 and a symsz of 2 the half sizes run 1.0, 0.9, down to 0.1; otherwise the
  // loop stops after k = 10.
  const int smallest = code > 10 ? 1 : 10;
  for (int k = 10; k >= smallest; --k) {
    const double size = symsz * k / 10.0;
    outline(size / 2.0);
  }
}

/// A regular polygon of `corners` corners; the first corner straight above the centre (turned
/// by `turn` radians), the others clockwise, and the first repeated to close it.
void polygon(DxfStream& out, double symsz, double x, double y, int code, int corners, double turn) {
  nested(symsz, code, [&](double h) {
    out.pline(0.0F);
    // Runs to corners inclusive, so a triangle writes four vertices. Sine goes with x and cosine
    // with y, which puts angle 0 at the top and turns clockwise.
    for (int j = 0; j <= corners; ++j) {
      const double a = kTwoPi / corners * j + turn;
      out.vertex(x + h * std::sin(a), y + h * std::cos(a));
    }
    out.plend();
  });
}

}  // namespace

void triup(DxfStream& out, double symsz, double x, double y, int code) {
  polygon(out, symsz, x, y, code, 3, 0.0);
}

void tridn(DxfStream& out, double symsz, double x, double y, int code) {
  // Half a turn moves the first corner from straight above the centre to straight below it.
  polygon(out, symsz, x, y, code, 3, kPi);
}

void hexa(DxfStream& out, double symsz, double x, double y, int code) {
  polygon(out, symsz, x, y, code, 6, 0.0);
}

void circ(DxfStream& out, double symsz, double x, double y, int code) {
  polygon(out, symsz, x, y, code, 24, 0.0);
}

void square(DxfStream& out, double symsz, double x, double y, int code) {
  // Here h is half the side, so the corners lie about 1.41 h from the centre, while those of the
  // other outlines lie at h.
  nested(symsz, code, [&](double h) {
    out.pline(0.0F);
    out.vertex(x - h, y - h);
    out.vertex(x + h, y - h);
    out.vertex(x + h, y + h);
    out.vertex(x - h, y + h);
    out.vertex(x - h, y - h);
    out.plend();
  });
}

void diam(DxfStream& out, double symsz, double x, double y, int code) {
  nested(symsz, code, [&](double h) {
    out.pline(0.0F);
    out.vertex(x - h, y);
    out.vertex(x, y - h);
    out.vertex(x + h, y);
    out.vertex(x, y + h);
    out.vertex(x - h, y);
    out.plend();
  });
}

// The crosses take no code because they have no nested form; codes 11 and 12 therefore draw
// nothing.
void ex(DxfStream& out, double symsz, double x, double y) {
  const double h = symsz / 2.0;
  out.line(x - h, y - h, x + h, y + h);
  out.line(x - h, y + h, x + h, y - h);
}

void cross(DxfStream& out, double symsz, double x, double y) {
  const double h = symsz / 2.0;
  out.line(x, y - h, x, y + h);
  out.line(x - h, y, x + h, y);
}

void draw_marker(DxfStream& out, double symsz, double x, double y, int code) {
  switch (code) {
    case 1:
      ex(out, symsz, x, y);
      break;
    case 2:
      cross(out, symsz, x, y);
      break;
    case 3:
    case 13:
      triup(out, symsz, x, y, code);
      break;
    case 4:
    case 14:
      tridn(out, symsz, x, y, code);
      break;
    case 5:
    case 15:
      square(out, symsz, x, y, code);
      break;
    case 6:
    case 16:
      diam(out, symsz, x, y, code);
      break;
    case 7:
    case 17:
      hexa(out, symsz, x, y, code);
      break;
    case 8:
    case 18:
      circ(out, symsz, x, y, code);
      break;
    default:
      break;
  }
}

}  // namespace dxf
