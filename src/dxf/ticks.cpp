#include "dxf/ticks.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/console.hpp"
#include "platform/record.hpp"
#include "platform/single_precision.hpp"

namespace dxf {

using platform::single;

namespace {

constexpr double kRoundUp = single(0.9999F);

/// Bounds the decade search of a step, far beyond any axis a plot file can hold.
constexpr int kMaxDecades = 400;

/// Bounds the ticks of an axis; a step is about a tenth of the axis, so some 21 are drawn.
constexpr int kMaxTicks = 1000;

/// The last tick of an axis often lands on its limit; rounding in the step must not lose it.
double tick_slack(double step) {
  return 1e-6 * std::abs(step);
}

}  // namespace

TickStep findc(double minimum, double maximum) {
  double d = (maximum - minimum) / 10.0;
  const double sign = d < 0.0 ? -1.0 : 1.0;
  d = std::abs(d);
  int exponent = 0;
  double m = d;
  if (d >= 1.0) {
    while (std::abs(m) >= 10.0 && exponent < kMaxDecades) {
      m /= 10.0;
      ++exponent;
    }
  } else {
    while (std::abs(m) <= 1.0 && exponent > -kMaxDecades) {
      m *= 10.0;
      --exponent;
    }
  }
  const auto n = static_cast<long long>(m + kRoundUp);
  if (n == 2) {
    m = 2.0;
  } else if (n >= 3 && n <= 5) {
    m = 5.0;
  } else if (n >= 6) {
    m = 10.0;
  }
  TickStep result;
  result.step = m * std::exp(exponent * std::log(10.0)) * sign;
  result.exponent = m == 10.0 ? exponent + 1 : exponent;
  result.first = result.step * std::trunc(minimum / result.step + kRoundUp);
  return result;
}

int tick_decimals(double step) {
  constexpr int kMaxDecimals = 6;
  double v = std::abs(step);
  for (int decimals = 0; decimals < kMaxDecimals; ++decimals) {
    if (std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, v)) return decimals;
    v *= 10.0;
  }
  return kMaxDecimals;
}

std::string strng(double value, int decimals) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 6);
  std::string text(buffer.data(), result.ptr);
  ldblak(text);
  const std::size_t point = text.find('.');
  const std::size_t keep =
      point == std::string::npos
          ? text.size()
          : std::min(text.size(), decimals <= 0 ? point : point + 1 + decimals);
  text.resize(keep);
  if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

void ldblak(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

int tralbl(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 1 : static_cast<int>(last) + 1;
}

void draw_ticks(const Geometry& g, TickStreams out, platform::Console& console) {
  const double tick_height = g.title_height * 0.5;
  const double scale = g.scale();

  // x axis: marks of one x unit out of the frame at the bottom and the top, values below.
  double u = g.xunit;
  const TickStep xs = findc(g.xmin, g.xmax);
  const int xdecimals = tick_decimals(xs.step / g.xmult);
  for (int i = 0; i < kMaxTicks; ++i) {
    const double x = xs.first + i * xs.step;
    if (x > g.xmax + tick_slack(xs.step)) break;
    out.marks.line(x, g.scaled_ymin, x, g.scaled_ymin - u);
    out.marks.line(x, g.scaled_ymax, x, g.scaled_ymax + u);
    const std::string text = strng(x / g.xmult, xdecimals);
    const auto pairs = static_cast<int>(text.size()) / 2;  // whole pairs of characters
    console.write_record(
        platform::free_format({std::string_view("hgt: "), g.title_height, tick_height}));
    out.values.text(x - pairs * 0.5 * u, g.scaled_ymin - single(2.5F) * u, tick_height, 0.0, text);
  }

  // y axis: marks of one x unit out of both sides, values to the left; the value texts are
  // placed in units of the scaled y range.
  const double t = u;
  u = g.scaled_yrange / 70.0;
  const TickStep ys = findc(g.ymin, g.ymax);
  const int ydecimals = tick_decimals(ys.step);
  for (int i = 0; i < kMaxTicks; ++i) {
    const double y = (ys.first + i * ys.step) / scale;
    if (y > g.scaled_ymax + tick_slack(ys.step) / std::abs(scale)) break;
    out.marks.line(g.xmax, y, g.xmax + t, y);
    out.marks.line(g.xmin, y, g.xmin - t, y);
    const std::string text = strng(y * scale, ydecimals);
    const auto length = static_cast<int>(text.size());
    out.values.text(g.xmin - length * u - single(1.5F) * t, y - 0.5 * t, tick_height, 0.0, text);
  }
}

}  // namespace dxf
