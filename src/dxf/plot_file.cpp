/*
 * Reads a plot file front to back in one pass: two titles, the limits, then curve blocks until the
 * input ends. Each block is a header whose counts say how many points and labels follow, so a
 * wrong count makes later records be read as something else. Fields are cut by column, with short
 * records reading as blanks. A missing record or an unreadable number ends the run of PlotReader
 * with an InputFault that carries the place.
 */
#include "dxf/plot_file.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"

namespace dxf {

namespace {

constexpr std::size_t kPointsPerRecord = 7;
constexpr std::size_t kPointWidth = 22;       // x F10.3, y F10.3, pen code I2
constexpr std::size_t kLabelTextColumn = 45;  // column 46, 0-based
constexpr int kImpliedDecimals = 3;           // of every real field of the plot file

/// Columns `first` (0-based) to `first + width` of a record, as a formatted read sees them: a
/// short record reads as blanks.
std::string_view columns(const std::string& text, std::size_t first, std::size_t width) {
  // substr would throw for a start beyond the end of the text; a width that runs past the end it
  // shortens by itself.
  if (first >= text.size()) return {};
  return std::string_view(text).substr(first, width);
}

class PlotReader {
 public:
  explicit PlotReader(platform::TextInput& input) : input_(input) {}

  // Only between blocks may the input end. A blank record there reads as a header of zeros and
  // gives a block without points or labels.
  PlotFile read() {
    PlotFile plot;
    plot.title1 = required("the x-axis title").text;
    plot.title2 = required("the y-axis title").text;
    plot.limits = read_limits();
    while (auto header = input_.next()) plot.blocks.push_back(read_block(*header));
    return plot;
  }

 private:
  platform::Record required(const char* what) {
    auto record = input_.next();
    if (!record) {
      throw platform::InputFault("The plot file ends before " + std::string(what), end_place());
    }
    return std::move(*record);
  }

  // Keeps the position of the input but drops the record, since the one that was asked for does
  // not exist.
  [[nodiscard]] platform::RecordPlace end_place() const {
    platform::RecordPlace place = input_.place();
    place.record.clear();
    return place;
  }

  /// An Fw.3 field; blank reads as zero.
  static double real(const platform::Record& record, std::size_t first, std::size_t width) {
    const std::string_view field = columns(record.text, first, width);
    const std::optional<double> value = platform::parse_real_field(field, kImpliedDecimals);
    if (!value) unreadable(record, first, width);
    return *value;
  }

  /// An Iw field; blank reads as zero.
  static int integer(const platform::Record& record, std::size_t first, std::size_t width) {
    const std::string_view field = columns(record.text, first, width);
    const std::optional<long long> value = platform::parse_integer_field(field);
    if (!value) unreadable(record, first, width);
    // Clamped before the cast so that a long long cannot overflow the int.
    return static_cast<int>(std::clamp<long long>(*value, -1'000'000'000, 1'000'000'000));
  }

  [[noreturn]] static void unreadable(const platform::Record& record, std::size_t first,
                                      std::size_t width) {
    throw platform::InputFault("Columns " + std::to_string(first + 1) + "-" +
                                   std::to_string(first + width) +
                                   " of the plot file do not hold a number",
                               record.place);
  }

  PlotLimits read_limits() {
    const platform::Record r = required("the limits");
    // A braced list is evaluated left to right, so the leftmost bad field is the one reported.
    return {real(r, 0, 10),  real(r, 10, 10), real(r, 20, 10),
            real(r, 30, 10), real(r, 40, 10), real(r, 50, 10)};
  }

  CurveBlock read_block(const platform::Record& header) {
    CurveBlock block;
    // Blank columns 11-12 mean the five-column header.
    const std::string_view cols =
        std::string_view(header.text).substr(std::min<std::size_t>(10, header.text.size()), 2);
    // A five-column skip count has to be right-justified and below 1000: " 1000" would reach
    // column 12 and select the other layout.
    block.layout = cols.find_first_not_of(' ') == std::string_view::npos ? HeaderLayout::five_column
                                                                         : HeaderLayout::two_three;
    // NLAB, NPTS, NSKIP, ISYM, then two fields that are read and not used
    constexpr std::array<std::size_t, 7> five_column{0, 5, 10, 15, 20, 25, 30};
    constexpr std::array<std::size_t, 7> two_three{0, 5, 10, 12, 15, 20, 25};
    const auto& edges = block.layout == HeaderLayout::five_column ? five_column : two_three;
    std::array<int, 6> f{};
    // Field i runs from edges[i] up to edges[i + 1]. The last two fields are not stored, yet text
    // in them that is no number still raises the fault.
    for (std::size_t i = 0; i < f.size(); ++i) {
      f[i] = integer(header, edges[i], edges[i + 1] - edges[i]);
    }
    block.nlab = f[0];
    block.npts = f[1];
    // A blank, zero or negative skip count becomes 1.
    block.nskip = std::max(1, f[2]);
    block.isym = f[3];
    // Points come before labels in the file, and a block without points can still have labels.
    if (block.npts > 0) read_points(block);
    for (int i = 0; i < block.nlab; ++i) block.labels.push_back(read_label());
    return block;
  }

  void read_points(CurveBlock& block) {
    const auto npts = static_cast<std::size_t>(block.npts);
    CurvePoints& p = block.points;
    while (p.size() < npts) {
      const platform::Record record = required("the last point of a curve");
      // 16 points take three records with 7, 7 and 2 points; whatever follows the last point on
      // its record is ignored.
      const std::size_t here = std::min(kPointsPerRecord, npts - p.size());
      for (std::size_t j = 0; j < here; ++j) {
        const std::size_t at = j * kPointWidth;
        p.x.push_back(real(record, at, 10));
        p.y.push_back(real(record, at + 10, 10));
        p.pen.push_back(integer(record, at + 20, 2));
      }
    }
  }

  PlotLabel read_label() {
    const platform::Record record = required("the last label of a curve");
    PlotLabel label{
        real(record, 0, 10), real(record, 10, 10), real(record, 20, 10), real(record, 30, 10), {}};
    integer(record, 40, 5);  // read and not used
    // A record that ends before column 46 leaves the label text empty.
    if (record.text.size() > kLabelTextColumn) {
      label.text = record.text.substr(kLabelTextColumn);
      // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
      // everything is erased. Leading blanks stay.
      label.text.erase(label.text.find_last_not_of(' ') + 1);
    }
    return label;
  }

  platform::TextInput& input_;
};

}  // namespace

PlotFile read_plot_file(platform::TextInput& input) {
  return PlotReader(input).read();
}

}  // namespace dxf
