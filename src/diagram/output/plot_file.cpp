/*
 * Formats the records of the plot file and holds back the text labels written during a
 * composition's set-up. Both label paths build their two records with `text_label_records`, so
 * direct and kept labels look alike. For PlotLabelWriter the order is open_scratch, pwrite for
 * each label, close_scratch, then copy_scratch, and its line counter sets how far down the frame
 * the next label goes.
 */
#include "diagram/output/plot_file.hpp"

#include <algorithm>
#include <vector>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"

namespace diagram {
namespace {

using thermo::single;

constexpr double label_height = single(0.2F);  // plot units

}  // namespace

// From 1000 upwards an F10.5 field is full: 1234.5 becomes "1234.50000" and touches the number
// before it. The large layout keeps a blank in front by giving up one decimal. Only the two end
// points are tested.
PointLayout point_layout(int idiag, const Curve& curve) {
  if (idiag == diagram_type::aa) return PointLayout::activity;
  if (curve.points.empty()) return PointLayout::small_x;
  return curve.points.front().x < 1000.0 && curve.points.back().x < 1000.0 ? PointLayout::small_x
                                                                           : PointLayout::large_x;
}

void PlotFileWriter::titles(std::string_view x_title, std::string_view y_title) {
  out_.write(x_title);
  out_.write(y_title);
}

void PlotFileWriter::limits(const Limits& l) {
  out_.write_record("(6F10.3,2I3)", {l.xmin, l.xmax, l.ymin, l.ymax, l.xlen, l.ylen, 0LL, 0LL});
}

std::pair<std::string, std::string> text_label_records(const Limits& l, int line,
                                                       std::string_view text) {
  const double x = l.xmax + (l.xmax - l.xmin) / (-3.0);
  const double y = l.ymax + (l.ymax - l.ymin) * line / (-30.0);
  std::string field(text.substr(0, std::min<std::size_t>(text.size(), 40)));
  field.resize(40, ' ');  // a label is a 40-character text, blank padded on the right
  auto records = platform::write_record("(4F10.3,5X,A40)", {x, y, label_height, 0.0, field});
  return {"    1", records.front()};
}

void PlotFileWriter::text_label(const Limits& limits, int line, std::string_view text) {
  const auto [header, record] = text_label_records(limits, line, text);
  out_.write(header);
  out_.write(record);
}

void PlotFileWriter::curve(const Curve& curve, PointLayout layout,
                           std::span<const CurveLabel> labels) {
  out_.write_record("(I5,I5,'    0    0    0    0')",
                    {static_cast<long long>(labels.size()), static_cast<long long>(curve.npts())});
  if (curve.points.empty()) {
    // A curve without points still gets one record here, so a points record follows every header.
    out_.write("");
  } else {
    std::vector<platform::FieldValue> values;
    values.reserve(curve.points.size() * 3);
    for (const CurvePoint& p : curve.points) {
      values.emplace_back(p.x);
      values.emplace_back(p.y);
      values.emplace_back(static_cast<long long>(p.icode));
    }
    const char* format = layout == PointLayout::activity  ? "(7(2F10.5,I2))"
                         : layout == PointLayout::small_x ? "(7(F10.5,F10.2,I2))"
                                                          : "(7(1X,F9.4,F10.2,I2))";
    // The format holds seven points and starts again for more, so 16 points fill records of 7, 7
    // and 2.
    out_.write_record(format, values);
  }
  for (const CurveLabel& label : labels) {
    out_.write_record("(2F10.3,F10.7,F10.4,5X,A)",
                      {label.x, label.y, label.height, label.angle, std::string_view(label.text)});
  }
}

void PlotFileWriter::copy(std::string_view record) {
  out_.write(record);
}

void PlotLabelWriter::open_scratch() {
  scratch_.clear();
  scratch_open_ = true;
  lablin_ = 1;
}

void PlotLabelWriter::pwrite(std::string_view text) {
  const auto [header, record] = text_label_records(limits_, lablin_ + 1, text);
  if (scratch_open_) {
    scratch_.push_back(header);
    scratch_.push_back(record);
    ++lablin_;
    return;
  }
  if (!plot_) throw platform::RunTimeError("no plot file is open for the label", "pwrite");
  plot_->write(header);
  plot_->write(record);
}

void PlotLabelWriter::copy_scratch(PlotFileWriter& plot) {
  constexpr std::size_t records_max = 20;
  // Each label takes two records, so at most ten labels are copied. A text record has 85 columns,
  // and the cut at 80 leaves 35 of the 40 text characters.
  for (std::size_t k = 0; k < std::min(records_max, scratch_.size()); ++k) {
    plot.copy(std::string_view(scratch_[k]).substr(0, 80));
  }
  scratch_.clear();
  lablin_ = 0;
}

}  // namespace diagram
