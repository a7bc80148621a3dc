#pragma once
// The writers of a minimal ASCII drawing file of release "AC1006": a header section with the
// drawing extents and an entities section of polylines, lines and texts. No tables, blocks,
// styles or handles. Every group is two lines: its code, then its value.
//
// Layers: polylines (curves, frame, marker outlines) go on layer "0" (the digit), lines and
// texts (tick marks, cross markers, all texts) on layer "O" (the letter); drawings made with
// this converter have always been layered that way.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextOutput;
}

namespace dxf {

/// Where the lines of one drawing file go.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void put(std::string_view line) = 0;
};

/// Lines kept in memory, for tests.
class MemorySink final : public LineSink {
 public:
  void put(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

/// Lines written to a text file with CR LF. A drawing has some ten lines per vertex, so the
/// lines are gathered and handed to the file some thousand at a time; finish() writes the
/// rest, and must be called before the file is closed.
class FileSink final : public LineSink {
 public:
  explicit FileSink(platform::TextOutput& output) : output_(output) {}
  void put(std::string_view line) override;
  void finish();

 private:
  platform::TextOutput& output_;
  std::string pending_;  // lines joined by CR LF; the file adds the last line end
  bool has_pending_ = false;
};

/// The drawing origin: every x that a vertex, line or text writes is less `x0`, every y less
/// `y0`, in drawing units. Heights, angles, widths and the header extents are not moved.
struct Origin {
  double x0 = 0.0;
  double y0 = 0.0;
};

/// The value layouts of the file. A value wider than its field widens the field: a line of a
/// drawing file has no columns to keep. NaN and infinity are a run-time error.
std::string format_group_code(int code);  ///< right-justified in 3
std::string format_real(double value);    ///< 4 decimals, right-justified in 10
std::string format_extent(double value);  ///< 1 decimal, right-justified in 6

/// One drawing file being written. Entities appear in the order of the calls; a polyline is
/// pline, any number of vertex, plend.
class DxfStream {
 public:
  DxfStream(LineSink& sink, const Origin& origin) : sink_(sink), origin_(origin) {}

  /// The file head. Note the order: the maximum comes first here, the minimum first in the file.
  void header(double extmax_x, double extmax_y, double extmin_x, double extmin_y);
  /// A polyline head; `width` is the start and end width, a single-precision value.
  void pline(float width);
  void vertex(double x, double y);
  void plend();
  void line(double x1, double y1, double x2, double y2);
  /// A text entity; the text is written whole and padded with blanks to at least 80 characters.
  void text(double x, double y, double height, double angle_deg, std::string_view text);
  void tail();

 private:
  void group(std::string_view code, std::string_view value);
  void group_real(std::string_view code, double value);

  LineSink& sink_;
  const Origin& origin_;
};

}  // namespace dxf
