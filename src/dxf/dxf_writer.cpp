#include "dxf/dxf_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"

namespace dxf {

namespace {

/// Right-justifies `text` in `width` columns; a longer text is kept whole.
std::string right_justified(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string fixed(double value, int decimals, std::size_t width) {
  std::array<char, 400> buffer{};  // wide enough for any finite double in fixed notation
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  return right_justified(std::string_view(buffer.data(), result.ptr - buffer.data()), width);
}

void require_finite(double value, int code, const char* routine) {
  if (std::isfinite(value)) return;
  throw platform::RunTimeError(
      "a value that is not a finite number cannot be written (group code " + std::to_string(code) +
          ")",
      routine);
}

}  // namespace

void FileSink::put(std::string_view line) {
  output_.write(line);
}

std::string format_group_code(int code) {
  return right_justified(std::to_string(code), 3);
}

std::string format_real(double value) {
  return fixed(value, 4, 10);
}

std::string format_extent(double value) {
  return fixed(value, 1, 6);
}

void DxfStream::group(int code, std::string_view value) {
  sink_.put(format_group_code(code));
  sink_.put(value);
}

void DxfStream::group_real(int code, double value) {
  sink_.put(format_group_code(code));
  sink_.put(format_real(value));
}

void DxfStream::header(double extmax_x, double extmax_y, double extmin_x, double extmin_y) {
  for (const double v : {extmax_x, extmax_y, extmin_x, extmin_y}) require_finite(v, 9, "HEADER");
  group(0, "SECTION");
  group(2, "HEADER");
  group(9, "$ACADVER");
  group(1, "AC1006");
  group(9, "$EXTMIN");
  group(10, format_extent(extmin_x));
  group(20, format_extent(extmin_y));
  group(9, "$EXTMAX");
  group(10, format_extent(extmax_x));
  group(20, format_extent(extmax_y));
  group(0, "ENDSEC");
  group(0, "SECTION");
  group(2, "ENTITIES");
}

void DxfStream::pline(float width) {
  const auto w = static_cast<double>(width);
  require_finite(w, 40, "PLINE");
  group(0, "POLYLINE");
  group(8, "0");
  group(66, right_justified("1", 6));  // vertices follow
  group_real(10, 0.0);
  group_real(20, 0.0);
  group_real(30, 0.0);
  group_real(40, w);
  group_real(41, w);
}

void DxfStream::vertex(double x, double y) {
  const double dx = x - origin_.x0;
  const double dy = y - origin_.y0;
  require_finite(dx, 10, "VERTEX");
  require_finite(dy, 20, "VERTEX");
  group(0, "VERTEX");
  group(8, "0");
  group_real(10, dx);
  group_real(20, dy);
  group_real(30, 0.0);
}

void DxfStream::plend() {
  group(0, "SEQEND");
  group(8, "0");
}

void DxfStream::line(double x1, double y1, double x2, double y2) {
  const std::array<double, 4> v{x1 - origin_.x0, y1 - origin_.y0, x2 - origin_.x0, y2 - origin_.y0};
  constexpr std::array<int, 4> codes{10, 20, 11, 21};
  for (std::size_t i = 0; i < v.size(); ++i) require_finite(v[i], codes[i], "LINE");
  group(0, "LINE");
  group(8, "O");
  for (std::size_t i = 0; i < v.size(); ++i) group_real(codes[i], v[i]);
}

void DxfStream::text(double x, double y, double height, double angle_deg, std::string_view text) {
  const std::array<double, 4> v{x - origin_.x0, y - origin_.y0, height, angle_deg};
  constexpr std::array<int, 4> codes{10, 20, 40, 50};
  for (std::size_t i = 0; i < v.size(); ++i) require_finite(v[i], codes[i], "TEXT");
  group(0, "TEXT");
  group(8, "O");
  for (std::size_t i = 0; i < v.size(); ++i) group_real(codes[i], v[i]);
  constexpr std::size_t text_width = 80;
  std::string value(text);
  if (value.size() < text_width) value.resize(text_width, ' ');
  group(1, value);
}

void DxfStream::tail() {
  group(0, "ENDSEC");
  group(0, "EOF");
}

}  // namespace dxf
