#pragma once
// The plot file: two axis titles, the limits, text labels, then every curve with its points and
// the labels of its two sides. quorvex and plotdxf read it; every record kind keeps its columns.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/records/run.hpp"
#include "platform/text_file.hpp"
#include "thermo/labels.hpp"

namespace diagram {

/// One side of a reaction placed beside a drawn piece of its curve.
struct CurveLabel {
  double x = 0.0;       ///< anchor, diagram units
  double y = 0.0;       ///< anchor, diagram units
  double height = 0.0;  ///< character height, plot units
  double angle = 0.0;   ///< degrees
  std::string text;     ///< the side's text with its trailing blank
};

/// How the points of a curve are written; all give 22 columns per point.
enum class PointLayout {
  activity,  ///< (2F10.5,I2): log a-log a diagrams and the boiling curve
  small_x,   ///< (F10.5,F10.2,I2): X below 1000 at both ends
  large_x,   ///< (1X,F9.4,F10.2,I2)
};

/// The point layout of a curve on a diagram type.
PointLayout point_layout(int idiag, const Curve& curve);

/// The record kinds of the plot file, written in order by the driver and the curve output.
class PlotFileWriter {
 public:
  explicit PlotFileWriter(platform::TextOutput& out) : out_(out) {}

  void titles(std::string_view x_title, std::string_view y_title);
  /// (6F10.3,2I3): the frame, the plot lengths and two zeros.
  void limits(const Limits& limits);
  /// A text label pair at label line `line` (1 = the top line) of the frame.
  void text_label(const Limits& limits, int line, std::string_view text);
  /// A curve: its header, its points seven per record and its label records.
  void curve(const Curve& curve, PointLayout layout, std::span<const CurveLabel> labels);
  /// A record copied as it stands (the label lines of "sm.tmp").
  void copy(std::string_view record);

 private:
  platform::TextOutput& out_;
};

/// The two records of a text label, as `PWRITE` writes them to the plot file or to "sm.tmp".
std::pair<std::string, std::string> text_label_records(const Limits& limits, int line,
                                                       std::string_view text);

/// `PWRITE`: writes label texts. While no scratch list is open each label goes to the plot file
/// on the top line; while one is open (the composition set-up's labels) they are kept, one line
/// lower each time, until the driver copies at most 20 of their records into the plot file. The
/// scratch list lives in memory, so a composition never sees the labels of an earlier one.
class PlotLabelWriter final : public thermo::LabelWriter {
 public:
  PlotLabelWriter(const Limits& limits, platform::TextOutput* plot)
      : limits_(limits), plot_(plot) {}

  void open_scratch() override;
  void pwrite(std::string_view text) override;
  /// The labels kept so far stay for the copy; new labels go to the plot file again.
  void close_scratch() override {
    scratch_open_ = false;
    lablin_ = 0;
  }

  void set_plot(platform::TextOutput* plot) { plot_ = plot; }
  /// `LABLIN`: 0 while the labels go to the plot file.
  [[nodiscard]] int lablin() const { return lablin_; }
  /// The scratch records of the current composition, and their copy into the plot file
  /// (at most 20 records, 80 columns each), which empties the list.
  [[nodiscard]] const std::vector<std::string>& scratch() const { return scratch_; }
  void copy_scratch(PlotFileWriter& plot);

 private:
  const Limits& limits_;
  platform::TextOutput* plot_;
  std::vector<std::string> scratch_;
  bool scratch_open_ = false;
  int lablin_ = 0;
};

}  // namespace diagram
