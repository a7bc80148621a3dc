#include "dxf/converter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "dxf/clip.hpp"
#include "dxf/geometry.hpp"
#include "dxf/markers.hpp"
#include "dxf/ticks.hpp"
#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/single_precision.hpp"
#include "platform/text_file.hpp"

namespace dxf {

using platform::single;

namespace {

constexpr std::string_view kDefaultPlotFile = "plot.dat";

/// A number for a message, in free format without its leading blanks.
std::string number_text(double value) {
  std::string text = platform::free_format({value});
  ldblak(text);
  return text;
}

// ---- the questions ----

std::string ask(platform::Console& console, std::string_view question) {
  console.write_record(platform::free_format({question}));
  std::optional<std::string> reply = console.read_line();
  if (!reply) {
    throw platform::RunTimeError(
        "end of input while waiting for an answer to \"" + std::string(question) + "\"", "plotdxf");
  }
  return std::move(*reply);
}

/// A one-digit reply (I1): its first character, a blank or nothing reading as 0.
int ask_digit(platform::Console& console, std::string_view question) {
  const std::string reply = ask(console, question);
  const std::string field = reply.empty() ? std::string(" ") : reply.substr(0, 1);
  const std::optional<long long> value = platform::parse_integer_field(field);
  if (!value) {
    throw platform::InputFault("The answer \"" + reply + "\" to \"" + std::string(question) +
                               "\" is not a digit");
  }
  return static_cast<int>(*value);
}

/// The plot-file name from the reply to the first question, whole; the default when the reply
/// begins with two blanks (or is shorter and blank).
std::string plot_file_name(std::string reply) {
  if (reply.size() < 2) reply.resize(2, ' ');
  if (reply[0] == ' ' && reply[1] == ' ') return std::string(kDefaultPlotFile);
  const std::size_t first = reply.find_first_not_of(' ');
  const std::size_t last = reply.find_last_not_of(' ');
  return reply.substr(first, last - first + 1);
}

// ---- the drawing ----

/// The streams of the drawing. With one file all four write to it.
struct Streams {
  DxfStream& frame;   ///< frame, titles, tick marks
  DxfStream& values;  ///< tick values
  DxfStream& curves;  ///< curves and markers
  DxfStream& labels;  ///< curve labels
};

void draw_frame(const Geometry& g, DxfStream& out) {
  out.pline(0.0F);
  out.vertex(g.xmin, g.scaled_ymin);
  out.vertex(g.xmax, g.scaled_ymin);
  out.vertex(g.xmax, g.scaled_ymax);
  out.vertex(g.xmin, g.scaled_ymax);
  out.vertex(g.xmin, g.scaled_ymin);
  out.plend();
}

/// The x title centred below the frame, the y title upright to the left of it. The centring
/// allows 3.5 x units (x title) and 3 x units (y title) for every two characters.
void draw_titles(const Geometry& g, const PlotFile& plot, DxfStream& out) {
  std::string text = plot.title1;
  ldblak(text);
  int pairs = tralbl(text) / 2;  // whole pairs of characters
  out.text(g.xmin + 0.5 * g.xrange - pairs * 3.5 * g.xunit,
           g.scaled_ymin - single(0.12F) * g.scaled_yrange, g.title_height, 0.0, text);

  text = plot.title2;
  ldblak(text);
  pairs = tralbl(text) / 2;
  out.text(g.xmin - single(0.1F) * g.xrange,
           g.scaled_ymin + 0.5 * g.scaled_yrange - pairs * 3.0 * g.xunit, g.title_height,
           scaled_angle(90.0, g.scale()), text);
}

/// The first point of each piece of a curve: point 0, and every later point with pen code 3.
void find_pieces(const CurvePoints& points, std::vector<std::size_t>& starts) {
  starts.assign(1, 0);
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (points.pen[k] == 3) starts.push_back(k);
  }
}

/// Every piece as a polyline of width 0.1. A piece of one point with another piece after it
/// is left out; the last piece is written even when it holds one point or none.
void draw_pieces(const CurvePoints& points, const std::vector<std::size_t>& starts,
                 DxfStream& out) {
  for (std::size_t j = 0; j < starts.size(); ++j) {
    const bool last = j + 1 == starts.size();
    const std::size_t end = last ? points.size() : starts[j + 1];
    if (!last && starts[j] + 1 == end) continue;
    out.pline(0.1F);
    for (std::size_t k = starts[j]; k < end; ++k) out.vertex(points.x[k], points.y[k]);
    out.plend();
  }
}

/// A marker on point 1 and then on every nskip points; with ialt = 2 (and nskip above 1) on
/// the point after each.
void draw_markers(const CurveBlock& block, const CurvePoints& points, const Geometry& g,
                  const RunSettings& settings, DxfStream& out) {
  const auto step = static_cast<std::size_t>(block.nskip);
  const std::size_t shift = block.nskip != 1 && settings.ialt == 2 ? 1 : 0;
  for (std::size_t k = 0; k < points.size(); k += step) {
    const std::size_t p = k + shift;
    if (p < points.size()) {
      draw_marker(out, g.plot_scale.symsz, points.x[p], points.y[p], block.isym);
    }
  }
}

/// The label texts of a block. A label's angle is that of its curve in plot-file units; the
/// drawing stretches x by the multiplier and shrinks y by the scale, and the label turns with
/// both so that it keeps running along its curve.
void draw_labels(const CurveBlock& block, const Geometry& g, DxfStream& out) {
  const double height_unit = g.title_height * single(1.2F);
  const double slope_divisor = g.scale() * g.xmult;
  for (const PlotLabel& label : block.labels) {
    out.text(label.x * g.xmult, label.y / g.scale(), label.height_factor * height_unit,
             scaled_angle(label.angle, slope_divisor), label.text);
  }
}

/// A block of one point at (0, 0) without a marker stands for nothing to draw.
bool draws_nothing(const CurveBlock& block) {
  return block.points.size() == 1 && block.points.x[0] == 0.0 && block.points.y[0] == 0.0 &&
         block.isym == 0;
}

class BlockDrawer {
 public:
  BlockDrawer(const Geometry& g, const RunSettings& settings, Streams streams,
              platform::Console& console)
      : g_(g), settings_(settings), streams_(streams), console_(console) {}

  void draw(const CurveBlock& block) {
    console_.write_record(platform::free_format({block.layout == HeaderLayout::five_column
                                                     ? "Reading data with I5-I5 format"
                                                     : "Reading data with I2-I3 format"}));
    if (block.npts > 0 && !draws_nothing(block)) draw_curve(block);
    draw_labels(block, g_, streams_.labels);
  }

 private:
  void draw_curve(const CurveBlock& block) {
    points_ = block.points;
    for (double& x : points_.x) x *= g_.xmult;
    clip_curve(points_, g_.clip_box());
    find_pieces(points_, starts_);
    for (double& y : points_.y) y /= g_.scale();
    draw_pieces(points_, starts_, streams_.curves);
    if (block.isym != 0) draw_markers(block, points_, g_, settings_, streams_.curves);
  }

  const Geometry& g_;
  const RunSettings& settings_;
  Streams streams_;
  platform::Console& console_;
  CurvePoints points_;  // reused from block to block
  std::vector<std::size_t> starts_;
};

}  // namespace

int output_mode(std::string_view command_tail) {
  const std::string_view tail =
      command_tail.substr(0, std::min<std::size_t>(20, command_tail.size()));
  if (tail.substr(0, std::min<std::size_t>(10, tail.size())).find_first_not_of(' ') ==
      std::string_view::npos) {
    return 0;
  }
  const std::size_t slash = tail.find('/');
  if (slash == std::string_view::npos) return 0;
  const char digit = slash + 1 < tail.size() ? tail[slash + 1] : ' ';
  if (digit == ' ') return 0;
  if (digit < '0' || digit > '9') {
    throw platform::InputFault("The output mode \"/" + std::string(1, digit) +
                               "\" is not a digit: use /0, /1 or /2");
  }
  return digit - '0';
}

double x_multiplier(std::string_view reply) {
  const std::string_view field = reply.substr(0, std::min<std::size_t>(40, reply.size()));
  int length = tralbl(field);
  if (static_cast<std::size_t>(length) <= field.size() && field[length - 1] == '.') --length;
  long long value = 0;
  if (length >= 1 && length <= 3) {
    std::string digits(field.substr(0, std::min<std::size_t>(length, field.size())));
    digits.resize(static_cast<std::size_t>(length), ' ');
    const std::optional<long long> read = platform::parse_integer_field(digits);
    if (!read) {
      throw platform::InputFault("The x-axis multiplier \"" + std::string(reply) +
                                 "\" is not a whole number");
    }
    value = *read;
  }
  const auto xmult = static_cast<double>(value);
  return std::abs(xmult) < single(1e-4F) ? 1.0 : xmult;
}

std::string plot_base_name(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t dot = name.find('.', separator == std::string_view::npos ? 0 : separator + 1);
  const std::size_t end = std::min({dot, name.find("  "), name.size()});
  return std::string(name.substr(0, end));
}

void check_limits(const PlotLimits& limits, double xmult) {
  if (limits.xmin == limits.xmax) {
    throw platform::InputFault("Equal limits on the x axis (" + number_text(limits.xmin) +
                               "): no drawing is made");
  }
  if (limits.ymin == limits.ymax) {
    throw platform::InputFault("Equal limits on the y axis (" + number_text(limits.ymin) +
                               "): no drawing is made");
  }
  if (limits.ymax < limits.ymin) {
    throw platform::InputFault("The y axis ends below its start (" + number_text(limits.ymin) +
                               " to " + number_text(limits.ymax) + "): no drawing is made");
  }
  const double xrange = limits.xmax * xmult - limits.xmin * xmult;
  if (!(xrange > 0.0) || !std::isfinite(xrange)) {
    throw platform::InputFault("The x axis from " + number_text(limits.xmin) + " to " +
                               number_text(limits.xmax) + " times " + number_text(xmult) +
                               " leaves no range: no drawing is made");
  }
}

void convert(const PlotFile& plot, const RunSettings& settings, const DrawingSinks& sinks,
             platform::Console& console) {
  const Geometry g = make_geometry(plot.limits, settings.xmult, settings.isl);

  // The extents are those of the unshifted drawing.
  Origin origin{g.xmin, g.scaled_ymin};
  const double extmin_x = -0.25 * g.xrange;
  const double extmin_y = -0.25 * g.scaled_yrange;
  const double extmax_x = single(0.1F) * g.xrange + g.xmax - origin.x0;
  const double extmax_y = single(0.1F) * g.scaled_yrange + g.scaled_ymax - g.scaled_ymin;
  origin.y0 -= (settings.ishift - 1) * g.scaled_yrange;
  console.write_record(platform::free_format({g.scaled_ymin, g.scaled_ymax, origin.y0}));

  LineSink& only = *sinks.frame;
  const bool split = sinks.split();
  DxfStream frame(only, origin);
  DxfStream values(split ? *sinks.tick_values : only, origin);
  DxfStream curves(split ? *sinks.curves : only, origin);
  DxfStream labels(split ? *sinks.labels : only, origin);
  const auto head = [&](DxfStream& s) { s.header(extmax_x, extmax_y, extmin_x, extmin_y); };

  head(frame);
  draw_frame(g, frame);
  draw_titles(g, plot, frame);
  if (split) head(values);
  draw_ticks(g, {frame, values}, console);
  if (split) {
    frame.tail();
    values.tail();
    head(curves);
    head(labels);
  }

  BlockDrawer drawer(g, settings, {frame, values, curves, labels}, console);
  for (const CurveBlock& block : plot.blocks) drawer.draw(block);

  curves.tail();
  if (split) labels.tail();
}

namespace {

/// The drawing files of the run, prepared before anything is written, so that a name that
/// cannot be written (or is the plot file itself) is refused with no file touched.
class DrawingFiles {
 public:
  DrawingFiles(const std::string& base, int iplt, platform::OpenFiles& files) {
    if (iplt == 0) {
      for (const char* suffix : {"3.dxf", "4.dxf", "1.dxf", "2.dxf"}) open(base + suffix, files);
    } else {
      open(base + (iplt == 1 ? ".dxf" : "3.dxf"), files);
    }
    for (platform::TextOutput& output : outputs_) sinks_.emplace_back(output);
  }

  [[nodiscard]] DrawingSinks sinks() {
    DrawingSinks s;
    s.frame = &sinks_[0];
    if (sinks_.size() == 4) {
      s.tick_values = &sinks_[1];
      s.curves = &sinks_[2];
      s.labels = &sinks_[3];
    }
    return s;
  }

  void close() {
    for (FileSink& sink : sinks_) sink.finish();
    for (platform::TextOutput& output : outputs_) output.close();
  }

 private:
  void open(const std::string& name, platform::OpenFiles& files) {
    std::optional<platform::TextOutput> output =
        platform::TextOutput::open(name, outputs_.empty() ? 7 : 8, &files);
    if (!output && !files.refusal().empty()) {
      throw platform::InputFault("Cannot write the drawing file " + name + ": " + files.refusal());
    }
    if (!output) {
      throw platform::InputFault("Cannot write the drawing file " + name +
                                 " (it cannot be created, or it is the plot file)");
    }
    outputs_.push_back(std::move(*output));
  }

  std::vector<platform::TextOutput> outputs_;
  std::vector<FileSink> sinks_;
};

}  // namespace

void plotdxf(platform::Console& console, std::string_view command_tail) {
  RunSettings settings;
  settings.iplt = output_mode(command_tail);
  const std::string name = plot_file_name(ask(console, "Name of input file? (plot.dat) "));
  settings.ialt = ask_digit(console, "Plot alternate pts starting with 1 or 2nd (i1) ");
  settings.xmult = x_multiplier(ask(console, "Input x-axis mult factor"));

  platform::OpenFiles files;
  std::optional<platform::TextInput> input = platform::TextInput::open(name, 3, &files);
  if (!input) throw platform::InputFault("Cannot open the plot file " + name);
  std::optional<platform::Record> first = input->next();
  if (!first) throw platform::InputFault("The plot file " + name + " is empty");
  input->push_back(std::move(*first));
  // The whole plot file is read before the last two questions, so that a file that cannot be
  // drawn is refused before any drawing file is touched.
  const PlotFile plot = read_plot_file(*input);
  check_limits(plot.limits, settings.xmult);

  settings.isl = ask_digit(console, "Slides (1) or Square Plot (0) or ?x:1y Plot (?) ?");
  settings.ishift = ask_digit(console, "Yaxis shift factor (0-5)?");

  DrawingFiles outputs(plot_base_name(name), settings.iplt, files);
  convert(plot, settings, outputs.sinks(), console);
  outputs.close();
}

}  // namespace dxf
