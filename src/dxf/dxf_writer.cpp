/*
 * Writes each group of a drawing file through a LineSink as two lines, the code and then the
 * value. For vertices, lines and texts DxfStream first subtracts the origin, then checks that the
 * numbers are finite and formats them with Fixed, which tries integer arithmetic and falls back to
 * std::to_chars. FileSink gathers the lines into chunks for the text output. The caller keeps the
 * order: header opens the ENTITIES section, the entities follow, tail closes it, and finish hands
 * over what is still gathered.
 */
#include "dxf/dxf_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"

namespace dxf {

namespace {

// The group codes that the writers use, right-justified in 3.
constexpr std::string_view kEntity = "  0";
constexpr std::string_view kText = "  1";
constexpr std::string_view kName = "  2";
constexpr std::string_view kLayer = "  8";
constexpr std::string_view kVariable = "  9";
constexpr std::string_view kX = " 10";
constexpr std::string_view kX2 = " 11";
constexpr std::string_view kY = " 20";
constexpr std::string_view kY2 = " 21";
constexpr std::string_view kZ = " 30";
constexpr std::string_view kStartWidth = " 40";  // also a text's height
constexpr std::string_view kEndWidth = " 41";
constexpr std::string_view kAngle = " 50";
constexpr std::string_view kVerticesFollow = " 66";

constexpr std::size_t kChunk = 1 << 16;  // bytes gathered before a write

/// |value| rounded to `decimals` (at most 4) decimals through integer arithmetic, written at
/// `out` with its sign; nullptr where the rounding cannot be trusted (a value too large, or so
/// near a tie that the product with the power of ten may have decided it), so that the exact
/// general formatter takes over. Gives the same digits as the general formatter, faster.
char* quick_fixed(char* out, char* end, double value, int decimals) {
  static constexpr std::array<long long, 5> kPowers{1, 10, 100, 1000, 10000};
  if (decimals < 0 || decimals > 4) return nullptr;
  const auto power = kPowers[static_cast<std::size_t>(decimals)];
  const double scaled = std::abs(value) * static_cast<double>(power);
  // The negated comparison also catches NaN, which fails every comparison and so goes to the
  // general formatter.
  if (!(scaled < 1e12)) return nullptr;  // below it the product is good to 1.2e-4
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::abs(fraction - 0.5) < 1e-3) return nullptr;
  // 12.34567 with 4 decimals scales to 123456.7, so units is 123457: the quotient by 10000 gives
  // "12" and the remainder 3457 the decimals.
  const auto units = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
  if (std::signbit(value)) *out++ = '-';  // a negative value keeps its sign, even as -0.0000
  out = std::to_chars(out, end, units / power).ptr;
  if (decimals == 0) return out;
  *out++ = '.';
  auto rest = units % power;
  // Filled from the last digit backwards so that zeros after the point are kept: a rest of 50
  // becomes "0050".
  for (int i = decimals - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return out + decimals;
}

/// A number in fixed notation with `decimals` decimals, right-justified in `width` columns; a
/// longer number widens the field. Room for any finite double.
class Fixed {
 public:
  // The digits start kPad characters into the buffer, so the blanks for a width of up to 16 fit in
  // front of them. The view points into this object's own buffer: it is valid only while the
  // object lives, and a copy would still view the original.
  Fixed(double value, int decimals, std::size_t width) {
    char* const start = buffer_.data() + kPad;
    char* const end = buffer_.data() + buffer_.size();
    char* last = quick_fixed(start, end, value, decimals);
    if (last == nullptr) {
      last = std::to_chars(start, end, value, std::chars_format::fixed, decimals).ptr;
    }
    const auto length = static_cast<std::size_t>(last - start);
    const std::size_t pad = length < width ? width - length : 0;
    for (std::size_t i = 0; i < pad; ++i) start[-1 - static_cast<std::ptrdiff_t>(i)] = ' ';
    view_ = std::string_view(start - pad, length + pad);
  }
  [[nodiscard]] std::string_view view() const { return view_; }

 private:
  static constexpr std::size_t kPad = 16;
  // The largest double has 309 digits before the point; with a sign, the point and 4 decimals that
  // makes 315 characters.
  std::array<char, kPad + 400> buffer_;
  std::string_view view_;
};

// Callers check every number of an entity before they write its first group, so a throw leaves no
// half-written entity in the sink.
void require_finite(double value, std::string_view code, const char* routine) {
  if (std::isfinite(value)) return;
  throw platform::RunTimeError(
      "a value that is not a finite number cannot be written (group"
      " code " +
          std::string(code.substr(code.find_first_not_of(' '))) + ")",
      routine);
}

}  // namespace

void FileSink::put(std::string_view line) {
  // The line end goes in front of every line but the first of a chunk. The flag marks that first
  // line, because an empty line would leave pending_ empty too.
  if (has_pending_) pending_.append("\r\n");
  pending_.append(line);
  has_pending_ = true;
  if (pending_.size() >= kChunk) finish();
}

void FileSink::finish() {
  // A call with nothing gathered, such as one right after a full chunk, must not add an empty line
  // to the file.
  if (!has_pending_) return;
  output_.write(pending_);
  pending_.clear();
  has_pending_ = false;
}

std::string format_group_code(int code) {
  const std::string digits = std::to_string(code);
  return digits.size() < 3 ? std::string(3 - digits.size(), ' ') + digits : digits;
}

std::string format_real(double value) {
  return std::string(Fixed(value, 4, 10).view());
}

std::string format_extent(double value) {
  return std::string(Fixed(value, 1, 6).view());
}

void DxfStream::group(std::string_view code, std::string_view value) {
  sink_.put(code);
  sink_.put(value);
}

void DxfStream::group_real(std::string_view code, double value) {
  sink_.put(code);
  // The temporary Fixed lives until put returns, so a sink has to take over the characters during
  // the call.
  sink_.put(Fixed(value, 4, 10).view());
}

void DxfStream::header(double extmax_x, double extmax_y, double extmin_x, double extmin_y) {
  for (const double v : {extmax_x, extmax_y, extmin_x, extmin_y}) {
    require_finite(v, kVariable, "HEADER");
  }
  group(kEntity, "SECTION");
  group(kName, "HEADER");
  group(kVariable, "$ACADVER");
  group(kText, "AC1006");
  group(kVariable, "$EXTMIN");
  group(kX, Fixed(extmin_x, 1, 6).view());
  group(kY, Fixed(extmin_y, 1, 6).view());
  group(kVariable, "$EXTMAX");
  group(kX, Fixed(extmax_x, 1, 6).view());
  group(kY, Fixed(extmax_y, 1, 6).view());
  group(kEntity, "ENDSEC");
  group(kEntity, "SECTION");
  group(kName, "ENTITIES");
}

void DxfStream::pline(float width) {
  const auto w = static_cast<double>(width);
  require_finite(w, kStartWidth, "PLINE");
  group(kEntity, "POLYLINE");
  group(kLayer, "0");
  group(kVerticesFollow, "     1");
  group_real(kX, 0.0);
  group_real(kY, 0.0);
  group_real(kZ, 0.0);
  group_real(kStartWidth, w);
  group_real(kEndWidth, w);
}

void DxfStream::vertex(double x, double y) {
  const double dx = x - origin_.x0;
  const double dy = y - origin_.y0;
  // Checked after the subtraction, since the difference of two finite numbers can still overflow.
  require_finite(dx, kX, "VERTEX");
  require_finite(dy, kY, "VERTEX");
  group(kEntity, "VERTEX");
  group(kLayer, "0");
  group_real(kX, dx);
  group_real(kY, dy);
  group_real(kZ, 0.0);
}

void DxfStream::plend() {
  group(kEntity, "SEQEND");
  group(kLayer, "0");
}

void DxfStream::line(double x1, double y1, double x2, double y2) {
  // Values and codes run in parallel, so their order must match: x1, y1, x2, y2 go with 10, 20,
  // 11, 21.
  const std::array<double, 4> v{x1 - origin_.x0, y1 - origin_.y0, x2 - origin_.x0, y2 - origin_.y0};
  constexpr std::array<std::string_view, 4> codes{kX, kY, kX2, kY2};
  for (std::size_t i = 0; i < v.size(); ++i) require_finite(v[i], codes[i], "LINE");
  group(kEntity, "LINE");
  group(kLayer, "O");
  for (std::size_t i = 0; i < v.size(); ++i) group_real(codes[i], v[i]);
}

void DxfStream::text(double x, double y, double height, double angle_deg, std::string_view text) {
  // Only the position is moved by the origin; the height goes out under code 40, which polylines
  // use for their start width.
  const std::array<double, 4> v{x - origin_.x0, y - origin_.y0, height, angle_deg};
  constexpr std::array<std::string_view, 4> codes{kX, kY, kStartWidth, kAngle};
  for (std::size_t i = 0; i < v.size(); ++i) require_finite(v[i], codes[i], "TEXT");
  group(kEntity, "TEXT");
  group(kLayer, "O");
  for (std::size_t i = 0; i < v.size(); ++i) group_real(codes[i], v[i]);
  constexpr std::size_t text_width = 80;
  std::string value(text);
  if (value.size() < text_width) value.resize(text_width, ' ');
  group(kText, value);
}

// Closes the section that header left open, so it comes once, after the last entity.
void DxfStream::tail() {
  group(kEntity, "ENDSEC");
  group(kEntity, "EOF");
}

}  // namespace dxf
