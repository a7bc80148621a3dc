/*
 * Checks the conversion from plot file to DXF drawing in three layers: the functions that
 * interpret replies, limits and geometry, then convert() writing into memory sinks, then plotdxf()
 * run on files in a temporary directory. The convert tests read a fixture with read_fixture(),
 * pass it through convert(), turn the written lines back into Entity records with entities(), and
 * pick out kinds of entity with of_type(). Expected coordinates are computed from the same
 * make_geometry() result that the conversion should follow. The Program tests feed scripted
 * answers to the program and then look at what is on disk.
 */
#include "dxf/converter.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/geometry.hpp"
#include "platform/errors.hpp"
#include "platform/text_file.hpp"
#include "scripted_console.hpp"

namespace dxf {
namespace {

namespace fs = std::filesystem;

// The ".." is resolved by the file system when a fixture is opened, so the directory named by
// KOY_TEST_DATA_DIR has to exist even though nothing is read from it here.
const fs::path kFixtures = fs::path(KOY_TEST_DATA_DIR) / ".." / "dxf" / "data";

TEST(Answers, OutputModeFromTheCommandTail) {
  EXPECT_EQ(output_mode(""), 0);
  EXPECT_EQ(output_mode(" /1"), 1);
  EXPECT_EQ(output_mode(" /2"), 2);
  EXPECT_EQ(output_mode(" /"), 0);
  EXPECT_EQ(output_mode(" 1"), 0);
  EXPECT_EQ(output_mode("           /1"), 0);  // the first ten columns are blank
  EXPECT_THROW(output_mode(" /B"), platform::InputFault);
}

TEST(Answers, XMultiplier) {
  struct Case {
    const char* reply;
    double xmult;
  };
  // A zero or blank reply falls back to 1, and so do the four-character replies "  10" and "1000",
  // which do not come out as 10 or 1000. A negative number passes through unchanged;
  // check_limits() is what refuses it later.
  const std::vector<Case> cases{{"2.", 2},   {"10", 10}, {"10.", 10}, {" 10", 10}, {"  10", 1},
                                {"1000", 1}, {"", 1},    {"0", 1},    {"  ", 1},   {"-5", -5}};
  for (const Case& c : cases) EXPECT_EQ(x_multiplier(c.reply), c.xmult) << c.reply;
  // A fraction is refused in the same way as letters: the multiplier has to be a whole number,
  // although "2." with a bare point is accepted.
  EXPECT_THROW(x_multiplier("2.5"), platform::InputFault);
  EXPECT_THROW(x_multiplier("ab"), platform::InputFault);
}

TEST(Answers, BaseName) {
  EXPECT_EQ(plot_base_name("plot.dat"), "plot");
  // The name is cut at its first dot, not its last, so "run.1.plt" gives "run" and not "run.1".
  EXPECT_EQ(plot_base_name("run.1.plt"), "run");
  EXPECT_EQ(plot_base_name("plotfile"), "plotfile");  // no dot: its own base
  // A dot in a directory name does not count. Cutting there would give "runs" and put the drawing
  // in another directory.
  EXPECT_EQ(plot_base_name("runs.v2/kash.plt"), "runs.v2/kash");
  // The backslash separates directories too, so the dot in "runs.v2" is again passed over and the
  // name stays whole.
  EXPECT_EQ(plot_base_name("runs.v2\\kash"), "runs.v2\\kash");
  EXPECT_EQ(plot_base_name("a  b.plt"), "a");
  EXPECT_EQ(plot_base_name("a_plot_file_name_longer_than_twenty.plt"),
            "a_plot_file_name_longer_than_twenty");
}

TEST(Limits, RefusesAnAxisWithoutRange) {
  const PlotLimits good{400, 800, 0, 5000, 20, 20};
  EXPECT_NO_THROW(check_limits(good, 1.0));
  EXPECT_NO_THROW(check_limits(good, 100.0));
  EXPECT_THROW(check_limits({400, 400, 0, 5000, 20, 20}, 1.0), platform::InputFault);
  EXPECT_THROW(check_limits({400, 800, 10, 10, 20, 20}, 1.0), platform::InputFault);
  EXPECT_THROW(check_limits({400, 800, 5000, 0, 20, 20}, 1.0), platform::InputFault);
  EXPECT_THROW(check_limits({800, 400, 0, 5000, 20, 20}, 1.0), platform::InputFault);
  // A multiplier of -5 turns the x limits 400 and 800 into -2000 and -4000, so the upper one falls
  // below the lower, just as in the reversed case above.
  EXPECT_THROW(check_limits(good, -5.0), platform::InputFault);
}

TEST(Geometry, ScaleAspectAndTitleAngle) {
  const Geometry g = make_geometry({0, 500, 0, 10000, 20, 20}, 1.0, 0);
  // The factor is 0.9 rounded to single precision. With a tolerance of 1e-12 a double 0.9 would
  // fail, since 20 * 0.9 differs from this product by about 5e-7.
  EXPECT_NEAR(g.scale(), 20.0 * 0.8999999761581421, 1e-12);
  // The scale is about 18, and y values are divided by it: 10000 / 18 = 555.5556.
  EXPECT_NEAR(g.scaled_yrange, 555.5556, 1e-4);
  EXPECT_NEAR(g.title_height, 555.5556 / 20.0, 1e-4);
  EXPECT_NEAR(g.plot_scale.symsz, 1.5 * 500.0 / 70.0, 1e-12);
  // A vertical title does not keep exactly 90 degrees: at scale 18 it comes out about 0.0012
  // short, while at scale 1 the difference stays below 0.0001.
  EXPECT_NEAR(scaled_angle(90.0, 18.0), 89.9988, 5e-5);
  EXPECT_NEAR(scaled_angle(90.0, 1.0), 90.0, 1e-4);
  // The last argument selects the aspect factor: 1 gives 20 * 11 / 7.33, about 30.01, and 3 gives
  // 20 * 3.2 = 64.
  EXPECT_NEAR(make_geometry({0, 500, 0, 10000, 20, 20}, 1.0, 1).scale(), 20 * 11 / 7.33, 1e-3);
  EXPECT_NEAR(make_geometry({0, 500, 0, 10000, 20, 20}, 1.0, 3).scale(), 20 * 3.2, 1e-9);
}

/// A drawing parsed back: entities of one file, with their values.
struct Entity {
  std::string type;
  std::string layer;
  std::vector<std::pair<double, double>> vertices;  // polyline vertices, or a line's ends
  // Stays at -1 on lines and texts, so a search for width 0.0 finds polylines that were written
  // with that width and nothing else.
  double width = -1.0;
  double height = 0.0;
  double angle = 0.0;
  // Holds the value as written, including the blanks that pad a short text, so compare it by its
  // beginning.
  std::string text;
};

// Reads the lines two at a time as group code and value. A code 0 pair opens an entity, and the
// pairs after it fill in the last one opened, so out.back() is the parser's only memory of where
// it is.
std::vector<Entity> entities(const std::vector<std::string>& l) {
  std::vector<Entity> out;
  bool in_entities = false;
  for (std::size_t i = 0; i + 1 < l.size(); i += 2) {
    const int code = std::atoi(l[i].c_str());
    const std::string& v = l[i + 1];
    // Pairs before this marker are skipped. The header also uses codes 10 and 20, for the extents,
    // and these must not be taken for coordinates.
    if (code == 2 && v == "ENTITIES") in_entities = true;
    if (!in_entities) continue;
    const double d = std::strtod(v.c_str(), nullptr);
    if (code == 0) {
      if (v == "VERTEX") {
        // A vertex becomes a point of the polyline opened last and not an entity of its own, so
        // the coordinates that follow still go to that polyline.
        out.back().vertices.emplace_back();
      } else if (v != "SEQEND" && v != "ENDSEC" && v != "EOF") {
        out.push_back({v, "", {}, -1.0, 0.0, 0.0, ""});
      }
      continue;
    }
    // The ENTITIES pair itself gets this far while no entity exists yet, and back() on an empty
    // vector is undefined.
    if (out.empty()) continue;
    Entity& e = out.back();
    // The layer pairs of VERTEX and SEQEND overwrite the polyline's own, so the last one written
    // is the one kept.
    if (code == 8) e.layer = v;
    // Code 40 means height in a text and starting width in a polyline, so the entity type decides
    // where it goes.
    if (code == 40) e.type == "TEXT" ? e.height = d : e.width = d;
    if (code == 50) e.angle = d;
    if (code == 1) e.text = v;
    const bool polyline = e.type == "POLYLINE";
    // A polyline has a 10 and 20 pair of its own before its first vertex. These are dropped while
    // the vertex list is empty.
    if (polyline && code == 10 && !e.vertices.empty()) e.vertices.back().first = d;
    if (polyline && code == 20 && !e.vertices.empty()) e.vertices.back().second = d;
    // For a line or text the x code opens a point and the y code completes it, so x has to come
    // first. A line with 10, 20, 11, 21 holding 1, 1, 2, -1 becomes the ends (1, 1) and (2, -1).
    if (!polyline && (code == 10 || code == 11)) e.vertices.emplace_back(d, 0.0);
    if (!polyline && (code == 20 || code == 21)) e.vertices.back().second = d;
  }
  return out;
}

PlotFile read_fixture(const std::string& name) {
  std::optional<platform::TextInput> input =
      platform::TextInput::open((kFixtures / name).string(), 3);
  // Throwing here ends the test with the fixture's name and keeps the empty optional from being
  // dereferenced below.
  if (!input) throw std::runtime_error("missing fixture " + name);
  return read_plot_file(*input);
}

struct Drawing {
  MemorySink frame, values, curves, labels;
  // Inside namespace dxf the name testing means dxf::testing, which is why GoogleTest's own names
  // are written with a leading :: further down.
  testing::ScriptedConsole console;

  void convert_split(const PlotFile& plot, const RunSettings& settings) {
    // Four separate sinks split the drawing. Tests that want a single file pass the first sink and
    // three null pointers instead.
    DrawingSinks sinks{&frame, &values, &curves, &labels};
    convert(plot, settings, sinks, console);
  }
};

std::vector<Entity> of_type(const std::vector<Entity>& all, const std::string& type,
                            double width = -2.0) {
  std::vector<Entity> out;
  for (const Entity& e : all) {
    // The default width of -2 lies below -1.5 and lets every width through. Otherwise 0.1 picks
    // curves, and 0.0 picks the frame and the marker outlines.
    if (e.type == type && (width < -1.5 || std::abs(e.width - width) < 1e-9)) out.push_back(e);
  }
  return out;
}

TEST(Convert, SplitsTheDrawingIntoFourFiles) {
  const PlotFile plot = read_fixture("kash.plt");
  Drawing d;
  d.convert_split(plot, {});
  for (const MemorySink* s : {&d.frame, &d.values, &d.curves, &d.labels}) {
    // Has to be an ASSERT, because the fixed index 7 and size() - 1 below would run outside a
    // shorter list.
    ASSERT_GE(s->lines.size(), 28U);
    // Index 7 is the value of the fourth pair, the one that follows $ACADVER.
    EXPECT_EQ(s->lines[7], "AC1006");
    EXPECT_EQ(s->lines[s->lines.size() - 1], "EOF");
  }
  const auto frame = entities(d.frame.lines);
  EXPECT_EQ(of_type(frame, "POLYLINE").size(), 1U);
  EXPECT_EQ(of_type(frame, "TEXT").size(), 2U);  // the axis titles
  EXPECT_GT(of_type(frame, "LINE").size(), 20U);
  EXPECT_TRUE(of_type(entities(d.values.lines), "POLYLINE").empty());
  // every curve of the file, one piece each
  EXPECT_EQ(of_type(entities(d.curves.lines), "POLYLINE", 0.1).size(), plot.blocks.size() - 2);
  std::size_t labels = 0;
  for (const CurveBlock& b : plot.blocks) labels += b.labels.size();
  EXPECT_EQ(of_type(entities(d.labels.lines), "TEXT").size(), labels);
  for (const auto& e : entities(d.frame.lines)) {
    // The two layer names look alike: polylines are on the digit zero, lines and texts on the
    // capital letter O.
    EXPECT_EQ(e.layer, e.type == "POLYLINE" ? "0" : "O");
  }
}

TEST(Convert, FeaturesInOneFileWithTheMultiplier) {
  const PlotFile plot = read_fixture("features.plt");
  for (const double xmult : {1.0, 2.0}) {
    MemorySink only;
    testing::ScriptedConsole console;
    RunSettings settings;
    settings.iplt = 1;
    settings.xmult = xmult;
    settings.ialt = 2;
    // A shift of 1 leaves the drawing in place, so the coordinates below can be compared without
    // an offset.
    settings.ishift = 1;
    convert(plot, settings, {&only, nullptr, nullptr, nullptr}, console);
    // One block has the header layout with the narrow second pair of columns; all the others use
    // the five-column layout.
    EXPECT_EQ(console.count_shown("Reading data with I2-I3 format"), 1U);
    EXPECT_EQ(console.count_shown("Reading data with I5-I5 format"), plot.blocks.size() - 1);

    const Geometry g = make_geometry(plot.limits, xmult, 0);
    const auto all = entities(only.lines);
    const auto curves = of_type(all, "POLYLINE", 0.1);
    // 1 marked line, 14 marker blocks, the out-and-back curve, the curve from below (its
    // one-point piece left out), the implied-decimals curve, the curve through the top; the
    // point at the origin draws nothing
    ASSERT_EQ(curves.size(), 19U);
    // the marked line: x doubles with the multiplier, y divided by the scale
    ASSERT_EQ(curves[0].vertices.size(), 8U);
    // The tolerance of 1e-4 matches the four decimals that are written to the drawing.
    EXPECT_NEAR(curves[0].vertices[7].first, 80.0 * xmult, 1e-4);
    EXPECT_NEAR(curves[0].vertices[7].second, 40.0 / g.scale(), 1e-4);
    // out and back: ends on the right edge of the frame, the return dropped
    const auto& out_and_back = curves[15].vertices;
    ASSERT_EQ(out_and_back.size(), 3U);
    EXPECT_NEAR(out_and_back[2].first, g.xrange, 1e-4);
    EXPECT_NEAR(out_and_back[2].second, 13.0 / g.scale(), 1e-4);
    // from below: the moved first point is a one-point piece and is left out
    ASSERT_EQ(curves[16].vertices.size(), 3U);
    EXPECT_NEAR(curves[16].vertices[0].first, 30.0 * xmult, 1e-4);
    // implied decimals
    EXPECT_NEAR(curves[17].vertices[1].first, 70.0 * xmult, 1e-4);
    // through the top: the last point slides along its segment onto y = 50
    ASSERT_EQ(curves[18].vertices.size(), 3U);
    // 170 / 2.4 = 70.8333, which the multiplier 2 turns into 141.6667.
    EXPECT_NEAR(curves[18].vertices[2].first, (170.0 / 2.4 - 0.0) * xmult, 1e-3);
    EXPECT_NEAR(curves[18].vertices[2].second, 50.0 / g.scale(), 1e-4);

    // markers: the frame, then nested triangles on points 2, 4, 6, 8 of the marked line
    // (ialt = 2, nskip 2), then on both points of each block of codes 3 to 8 one outline
    // and of codes 14 to 18 ten; code 9 draws nothing
    const auto outlines = of_type(all, "POLYLINE", 0.0);
    // 1 + 40 + 12 + 100 = 153 outlines. The curves are not among them because their width is 0.1.
    EXPECT_EQ(outlines.size(), 1U + 4 * 10 + 2 * 6 + 2 * 5 * 10);
    // Index 0 is the frame. The apex lies straight above the marked point, so its x is that of
    // point 2, 20 times the multiplier.
    EXPECT_NEAR(outlines[1].vertices[0].first, 20.0 * xmult, 1e-4);  // first nested apex
    // eleven ticks on each axis with two marks each, and two crosses of two lines on each
    // of the blocks of codes 1 and 2
    EXPECT_EQ(of_type(all, "LINE").size(), 2U * 11 + 2U * 11 + 2U * 2 * 2);
  }
}

TEST(Convert, LabelsRunAlongTheirCurves) {
  const PlotFile plot = read_fixture("features.plt");
  for (const double xmult : {1.0, 2.0}) {
    MemorySink only;
    testing::ScriptedConsole console;
    RunSettings settings;
    settings.xmult = xmult;
    settings.ishift = 1;
    convert(plot, settings, {&only, nullptr, nullptr, nullptr}, console);
    const auto all = entities(only.lines);
    const auto curves = of_type(all, "POLYLINE", 0.1);
    const auto& v = curves[0].vertices;
    // Measured on the vertices as drawn, so the angle already takes in the multiplier and the y
    // scale, both of which change the slope.
    const double curve_angle =
        std::atan2(v[1].second - v[0].second, v[1].first - v[0].first) * 180.0 / M_PI;
    // Without this flag the test would pass when no label with that text was written at all.
    bool found = false;
    for (const Entity& t : of_type(all, "TEXT")) {
      if (t.text.rfind("rising line", 0) != 0) continue;
      found = true;
      EXPECT_NEAR(t.angle, curve_angle, 0.01) << "multiplier " << xmult;
    }
    EXPECT_TRUE(found);
  }
}

TEST(Convert, ACurveEntirelyOutsideLeavesAnEmptyPolyline) {
  PlotFile plot = read_fixture("features.plt");
  CurveBlock outside;
  // No reader fills this block, so npts has to be kept equal to the length of the three vectors by
  // hand.
  outside.npts = 2;
  outside.points.x = {-10, -20};
  outside.points.y = {10, 20};
  // As in the plot files, the first point has pen 3 and the one after it pen 2.
  outside.points.pen = {3, 2};
  plot.blocks = {outside};
  MemorySink only;
  testing::ScriptedConsole console;
  convert(plot, {}, {&only, nullptr, nullptr, nullptr}, console);
  const auto curves = of_type(entities(only.lines), "POLYLINE", 0.1);
  // The polyline is still opened and closed once, with no vertex between.
  ASSERT_EQ(curves.size(), 1U);
  EXPECT_TRUE(curves[0].vertices.empty());
}

TEST(Convert, ShiftMovesTheDrawingButNotTheExtents) {
  // An empty reply (0) moves the drawing down one plot height, 1 leaves it, 3 moves it up two.
  const PlotFile plot = read_fixture("kash.plt");
  const Geometry g = make_geometry(plot.limits, 1.0, 0);
  std::vector<std::string> first_header;
  // The unshifted drawing comes first, so its header is the one the two shifted drawings are
  // compared with.
  for (const int ishift : {1, 0, 3}) {
    MemorySink only;
    testing::ScriptedConsole console;
    RunSettings settings;
    settings.ishift = ishift;
    convert(plot, settings, {&only, nullptr, nullptr, nullptr}, console);
    // The first 26 lines are the thirteen pairs from the opening SECTION to ENTITIES, with both
    // extents among them.
    const std::vector<std::string> header(only.lines.begin(), only.lines.begin() + 26);
    if (first_header.empty()) first_header = header;
    EXPECT_EQ(header, first_header) << ishift;
    const double frame_y = of_type(entities(only.lines), "POLYLINE", 0.0)[0].vertices[0].second;
    EXPECT_NEAR(frame_y, (ishift - 1) * g.scaled_yrange, 1e-3) << ishift;
  }
}

// ---- the whole program, with files ---------------------------------------------------------

class Program : public ::testing::Test {
 protected:
  // The process id and the test name give each test its own directory, so test processes running
  // side by side do not collide. Whatever an earlier run with the same name left is removed first,
  // because files() counts everything in there.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("plotdxf-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the \r\n endings exactly as given. The temporary stream is closed at the
    // end of the statement, so the text is on disk before the program runs.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A file that cannot be opened gives an empty string, not an error.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The answers are used up in the order the program asks: the first is the plot file name and the
  // third the multiplier. Too short a list acts as the end of input.
  void run(const std::string& tail, std::vector<std::string> answers) {
    testing::ScriptedConsole console(std::move(answers));
    plotdxf(console, tail);
  }
  std::size_t files() const {
    // The empty braces make a default directory_iterator, which is the end of the range.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(Program, WritesTheFilesOfEachMode) {
  fs::copy_file(kFixtures / "boiling.plt", dir_ / "boiling.plt");
  run("", {path("boiling.plt"), "", "", "0", "1"});
  for (const char* n : {"boiling1.dxf", "boiling2.dxf", "boiling3.dxf", "boiling4.dxf"}) {
    const std::string text = slurp(dir_ / n);
    EXPECT_EQ(text.substr(0, 5), "  0\r\n") << n;
    EXPECT_EQ(text.substr(text.size() - 5), "EOF\r\n") << n;
  }
  run(" /1", {path("boiling.plt"), "", "", "0", "1"});
  EXPECT_TRUE(fs::exists(dir_ / "boiling.dxf"));
  // Removed so that the comparison below cannot be met by the file from the first run. If the /2
  // run did not write it again, its size would read as 0.
  fs::remove(dir_ / "boiling3.dxf");
  run(" /2", {path("boiling.plt"), "", "", "0", "1"});
  EXPECT_GT(slurp(dir_ / "boiling3.dxf").size(), slurp(dir_ / "boiling1.dxf").size());
}

TEST_F(Program, AnEmptyReplyReadsPlotDat) {
  fs::copy_file(kFixtures / "kash.plt", dir_ / "plot.dat");
  // The current directory belongs to the whole process, so it is put back on the normal path and
  // on the exception path; later tests would otherwise start in a directory that TearDown() has
  // deleted.
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  try {
    run(" /1", {"", "", "", "0", "1"});
  } catch (...) {
    fs::current_path(before);
    throw;
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(dir_ / "plot.dxf"));
}

TEST_F(Program, ALongNameWithoutADotIsItsOwnBase) {
  fs::copy_file(kFixtures / "features.plt", dir_ / "features_plot_without_suffix");
  run(" /1", {path("features_plot_without_suffix"), "", "2", "0", "1"});
  EXPECT_TRUE(fs::exists(dir_ / "features_plot_without_suffix.dxf"));
}

TEST_F(Program, RefusesBadPlotFilesBeforeTouchingADrawing) {
  const std::string old_drawing = "an older drawing\r\n";
  // flat.dxf is the output name in mode 1 and flat3.dxf one of the four in the default mode, so
  // both ways of writing are watched.
  write("flat.dxf", old_drawing);
  write("flat3.dxf", old_drawing);
  write("empty.plt", "");
  // Both x limits are 400, so the file reads well but the x axis has no range.
  write("flat.plt", "T\r\nP\r\n   400.000   400.000     0.000  5000.000    20.000    20.000\r\n");
  write("flat.dxf.plt", "");
  struct Case {
    std::string tail;
    std::string name;
    std::string xmult;
  };
  const std::vector<Case> cases{
      {"", "missing.plt", ""},
      {"", "empty.plt", ""},
      {" /1", "flat.plt", ""},
      {"", "flat.plt", ""},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(run(c.tail, {path(c.name), "", c.xmult, "0", "1"}), platform::InputFault)
        << c.name;
  }
  // a multiplier that turns the x axis round leaves it no range
  fs::copy_file(kFixtures / "kash.plt", dir_ / "flat.plt", fs::copy_options::overwrite_existing);
  EXPECT_THROW(run(" /1", {path("flat.plt"), "", "-5", "0", "1"}), platform::InputFault);
  EXPECT_EQ(slurp(dir_ / "flat.dxf"), old_drawing);
  EXPECT_EQ(slurp(dir_ / "flat3.dxf"), old_drawing);
  EXPECT_FALSE(fs::exists(dir_ / "missing.plt"));
  // The empty plot file is refused while it is being read, before any output file is created.
  EXPECT_FALSE(fs::exists(dir_ / "empty3.dxf"));
}

TEST_F(Program, NeverWritesOverThePlotFile) {
  fs::copy_file(kFixtures / "kash.plt", dir_ / "kash.dxf");
  const std::string before = slurp(dir_ / "kash.dxf");
  // In mode 1 the base "kash" with ".dxf" added gives the name of the input itself, which must be
  // refused before it is opened for writing.
  EXPECT_THROW(run(" /1", {path("kash.dxf"), "", "", "0", "1"}), platform::InputFault);
  EXPECT_EQ(slurp(dir_ / "kash.dxf"), before);
}

TEST_F(Program, EndOfInputAtAQuestionIsARunTimeError) {
  fs::copy_file(kFixtures / "kash.plt", dir_ / "kash.plt");
  // Three answers are given, so the fourth question meets the end of input.
  EXPECT_THROW(run("", {path("kash.plt"), "", ""}), platform::RunTimeError);
  // The one file is the copied plot file: no drawing was begun before all the questions were
  // answered.
  EXPECT_EQ(files(), 1U);
}

}  // namespace
}  // namespace dxf
