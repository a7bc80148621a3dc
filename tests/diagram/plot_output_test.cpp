// The plot file's head, labels and point records, and the output of one curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "diagram/output/curve_output.hpp"
#include "diagram/output/plot_file.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

/// Physics given by functions of the diagram point.
class FakePhysics final : public CurvePhysics {
 public:
  // The sign decides which side is stable: positive above the line y = x and negative below it. A
  // test swaps the sides by replacing `g`.
  std::function<double(double, double)> g = [](double x, double y) { return y - x; };
  double delg(double x, double y) override { return g(x, y); }
  double coupled_value(double y) override { return 2.0 * y; }
  double psat(double celsius) override { return celsius; }  // bar, inside any frame below
};

// Ten units span a length of 20 on both axes, so a line of slope 1 in diagram units is also drawn
// at 45 degrees. The label angle test depends on this.
Limits square_frame() {
  Limits l;
  l.xmin = 0.0;
  l.xmax = 10.0;
  l.ymin = 0.0;
  l.ymax = 10.0;
  l.xlen = 20.0;
  l.ylen = 20.0;
  return l;
}

// Point 0 is a move and the later ones draw, so the result is one unbroken piece. With n = 1 there
// is a lone move and nothing is drawn.
Curve line(int n, double x0, double y0, double dx, double dy) {
  Curve c;
  for (int i = 0; i < n; ++i)
    c.points.push_back({x0 + dx * i, y0 + dy * i, i == 0 ? pen::move : pen::draw});
  return c;
}

TEST(PlotFile, HeadRecords) {
  TempFolder dir;
  {
    // The inner block ends the writer's life before the records are read back.
    auto out = platform::TextOutput::open(dir.file("head.plt"), 8);
    PlotFileWriter plot(*out);
    Limits l;
    l.xmin = 250;
    l.xmax = 850;
    l.ymin = 500;
    l.ymax = 10000;
    plot.titles("Temperature (C)            ", "Pressure (bar)             ");
    plot.limits(l);
    PlotLabelWriter labels(l, &*out);
    labels.pwrite("8 IR - sample bank");
    labels.pwrite("second");  // also on line 1 while no scratch file is in use
  }
  const auto r = dir.records("head.plt");
  // Two titles, the limits, and two records for each label: a leading `    1` and the label
  // itself.
  ASSERT_EQ(r.size(), 7U);
  EXPECT_EQ(r[0], "Temperature (C)            ");
  EXPECT_EQ(r[2], "   250.000   850.000   500.000 10000.000    20.000    20.000  0  0");
  EXPECT_EQ(r[3], "    1");
  // The label starts two thirds along x and one thirtieth of the height below the top: 250 + 600 *
  // 2 / 3 = 650 and 10000 - 9500 / 30 = 9683.333. Its 18 characters are padded to 40.
  EXPECT_EQ(r[4], "   650.000  9683.333     0.200     0.000     " +
                      std::string("8 IR - sample bank") + std::string(22, ' '));
  // The first twenty columns hold x and y, so equal text there means the same position.
  EXPECT_EQ(r[6].substr(0, 20), r[4].substr(0, 20));
}

TEST(PlotFile, ScratchLabelsGoOneLineLowerEachAndAreCopiedOnce) {
  TempFolder dir;
  Limits l = square_frame();
  {
    auto plot = platform::TextOutput::open(dir.file("p.plt"), 8);
    PlotFileWriter writer(*plot);
    PlotLabelWriter labels(l, &*plot);
    labels.open_scratch();
    for (int k = 0; k < 12; ++k) labels.pwrite("label " + std::to_string(k));
    EXPECT_EQ(labels.lablin(), 13);
    labels.close_scratch();
    EXPECT_EQ(labels.lablin(), 0);
    ASSERT_EQ(labels.scratch().size(), 24U);
    EXPECT_EQ(labels.scratch()[1].substr(10, 10), "     9.333");  // line 2: 10 - 10 * 2 / 30
    EXPECT_EQ(labels.scratch()[3].substr(10, 10), "     9.000");  // line 3
    // Twenty records are ten labels, so labels 10 and 11 do not reach the plot file and the last
    // one copied is label 9.
    labels.copy_scratch(writer);                                  // at most 20 records
    labels.copy_scratch(writer);  // nothing left: no stale labels for the next composition
    labels.pwrite("on line 1");
  }
  const auto r = dir.records("p.plt");
  // Twenty copied records plus two for the direct label; the second copy added none.
  ASSERT_EQ(r.size(), 22U);
  EXPECT_EQ(r[19].substr(45, 7), "label 9");
  EXPECT_EQ(r[21].substr(45, 9), "on line 1");  // the scratch list is closed: back on line 1
  EXPECT_EQ(r[21].substr(10, 10), "     9.667");
}

TEST(PlotFile, PointRecordsSevenPerLineInTheirLayout) {
  TempFolder dir;
  {
    auto out = platform::TextOutput::open(dir.file("c.plt"), 8);
    PlotFileWriter plot(*out);
    // Nine points fill one record of seven and one of two. Each point takes 22 columns: 10 for x,
    // 10 for y and 2 for the pen code.
    const Curve nine = line(9, 500.0, 1000.0, 10.0, 100.0);
    plot.curve(nine, point_layout(diagram_type::pt, nine), {});
    // The layout is chosen for the whole curve, not for each point: the end at 1010 makes the
    // first point, 990, lose a decimal too, from five to four.
    const Curve crossing = line(2, 990.0, 1000.0, 20.0, 0.0);  // ends at 1010
    EXPECT_EQ(point_layout(diagram_type::pt, crossing), PointLayout::large_x);
    plot.curve(crossing, point_layout(diagram_type::pt, crossing), {});
    plot.curve(Curve{}, PointLayout::activity, {});  // a boiling curve outside the frame
  }
  const auto r = dir.records("c.plt");
  ASSERT_EQ(r.size(), 7U);
  EXPECT_EQ(r[0], "    0    9    0    0    0    0");
  EXPECT_EQ(r[1].size(), 7U * 22U);
  EXPECT_EQ(r[1].substr(0, 22), " 500.00000   1000.00 3");
  EXPECT_EQ(r[2].size(), 2U * 22U);
  EXPECT_EQ(r[4].substr(0, 22), "  990.0000   1000.00 3");
  // An empty curve still takes two records, a head of zeros and a blank one.
  EXPECT_EQ(r[5], "    0    0    0    0    0    0");
  EXPECT_EQ(r[6], "");
}

TEST(CurveOutput, ReactionSidesAndPieces) {
  const ReactionSides sides = reaction_sides("ANDALUSITE = KYANITE");
  // The text is split at the equals sign, and both sides end in one blank whatever stood around
  // them.
  EXPECT_EQ(sides.left, "ANDALUSITE ");
  EXPECT_EQ(sides.right, "KYANITE ");

  Curve c = line(7, 0, 0, 1, 1);
  c.points[3].icode = pen::move;  // a piece of one point between two drawn pieces
  c.points[4].icode = pen::move;
  const auto pieces = drawn_pieces(c);
  ASSERT_EQ(pieces.size(), 2U);
  // `first` and `last` are inclusive point indices; the lone point 3 falls in neither piece.
  EXPECT_EQ(pieces[0].first, 0);
  EXPECT_EQ(pieces[0].last, 2);
  EXPECT_EQ(pieces[1].first, 4);
  EXPECT_EQ(pieces[1].last, 6);
}

TEST(CurveOutput, FirstLabelCarriesTheSideStableWhereItLies) {
  const Limits l = square_frame();
  const Curve diagonal = line(11, 0, 0, 1, 1);
  const ReactionSides sides{"A + B ", "C "};
  FakePhysics reactants_above;  // ΔG > 0 above the line: the left side is stable there
  FakePhysics products_above;
  // At (5, 6), above the line, the default function gives 1 and this one gives -1, so the right
  // side of the reaction becomes stable there.
  products_above.g = [](double x, double y) { return x - y; };
  for (FakePhysics* physics : {&reactants_above, &products_above}) {
    const auto labels = place_labels(diagonal, {0, 10}, sides, l, *physics);
    const bool products_first = physics == &products_above;
    EXPECT_EQ(labels[0].text, products_first ? "C " : "A + B ");
    EXPECT_EQ(labels[1].text, products_first ? "A + B " : "C ");
    // The first label lies above the line, where the probe was; the second below.
    EXPECT_GT(labels[0].y - labels[0].x, 0.0);
    EXPECT_LT(labels[1].y - labels[1].x, 0.0);
    EXPECT_NEAR(labels[0].angle, 45.0, 1e-4);
    EXPECT_GT(labels[0].height, 0.0);
    EXPECT_LE(labels[0].height, 0.35);
  }
}

TEST(CurveOutput, HorizontalCurveLabelsHaveAngleZero) {
  const Limits l = square_frame();
  const Curve flat = line(11, 0, 5, 1, 0);
  FakePhysics physics;
  // At y = 6 this gives -1, so `B ` is stable above the curve and takes the first label.
  physics.g = [](double, double y) { return 5.0 - y; };  // products stable above
  const auto labels = place_labels(flat, {0, 10}, {"A ", "B "}, l, physics);
  EXPECT_EQ(labels[0].angle, 0.0);
  EXPECT_EQ(labels[1].angle, 0.0);
  EXPECT_EQ(labels[0].text, "B ");
  EXPECT_GT(labels[0].y, 5.0);
  EXPECT_LT(labels[1].y, 5.0);
}

TEST(CurveOutput, BoilingCurveSteps) {
  FakePhysics physics;
  Limits l;
  l.xmin = 0;
  l.xmax = 800;
  l.ymin = 0;
  l.ymax = 5000;
  // The fake saturation pressure equals the temperature, so it stays far below the upper limit of
  // 5000 and the frame does not cut the curve at the top.
  const Curve c = boiling_curve(l, physics);
  ASSERT_FALSE(c.points.empty());
  EXPECT_EQ(c.points.front().x, 72.0);
  EXPECT_EQ(c.points.front().icode, pen::move);
  // 374 is about the critical temperature of water in Celsius, where its boiling curve ends.
  EXPECT_LE(c.points.back().x, 374.0);
  // After 80 the pen moves to 90.
  const auto at80 =
      std::find_if(c.points.begin(), c.points.end(), [](auto& p) { return p.x == 80.0; });
  // Asserted, not just expected, because the iterator is dereferenced next.
  ASSERT_NE(at80, c.points.end());
  EXPECT_EQ(at80->icode, pen::draw);
  EXPECT_EQ((at80 + 1)->x, 90.0);
  EXPECT_EQ((at80 + 1)->icode, pen::move);

  l.xmin = 75;  // never a multiple of 10: no gaps
  const Curve odd = boiling_curve(l, physics);
  // The first point lies 2 above the left edge: 75 + 2 = 77.
  EXPECT_EQ(odd.points.front().x, 77.0);
  for (std::size_t i = 1; i < odd.points.size(); ++i) EXPECT_EQ(odd.points[i].icode, pen::draw);
}

TEST(CurveOutput, WritesListingAndPlotRecords) {
  TempFolder dir;
  DiagramSettings settings;
  settings.diag.idiag = diagram_type::pt;
  settings.state.xfl[0] = 1.0;
  settings.limits = square_frame();
  // The curve below runs to x = 170 and y = 1700, beyond the ten units of the square frame, so
  // both upper limits are widened.
  settings.limits.xmax = 500;
  settings.limits.ymax = 5000;
  AxLab axlab{"Temperature (C)", "Pressure (bars)"};
  FakePhysics physics;
  {
    auto plot_out = platform::TextOutput::open(dir.file("o.plt"), 8);
    auto listing = platform::TextOutput::open(dir.file("o.sum"), 7);
    PlotFileWriter plot(*plot_out);
    CurveOutput output(plot, &*listing, settings, axlab);
    Curve c = line(8, 100, 1000, 10, 100);
    ReactionDescription rx{"ANDALUSITE = KYANITE", {}};
    EXPECT_EQ(output.output(c, rx, ReactionMode::stable_only, physics, settings.limits), 1);
    // The curve number stays at 1, so a curve with nothing to draw does not use up a number.
    EXPECT_EQ(
        output.output(line(1, 0, 0, 0, 0), rx, ReactionMode::stable_only, physics, settings.limits),
        1);  // a single point writes nothing
  }
  const auto plot = dir.records("o.plt");
  ASSERT_GE(plot.size(), 5U);
  // The head gives 2 labels and 8 points. The points take records 1 and 2 and the labels records 3
  // and 4, so the next head is record 5.
  EXPECT_EQ(plot[0], "    2    8    0    0    0    0");
  EXPECT_EQ(plot[3].substr(45), "ANDALUSITE ");
  EXPECT_EQ(plot[5].substr(0, 5), "    0");  // the boiling curve follows the first curve

  const auto listing = dir.records("o.sum");
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(listing[0].substr(0, 28), "1  REACTION: ANDALUSITE = KY");
  // Eight points in three columns: 1 4 7 / 2 5 8 / 3 6.
  const auto row = std::find_if(listing.begin(), listing.end(), [](const std::string& s) {
    return s.rfind("    1000.00", 0) == 0;
  });
  ASSERT_NE(row, listing.end());
  // Each pair is y and then x. Eight points in three columns need three rows, filled downwards, so
  // the last row has two pairs.
  EXPECT_EQ(*row, "    1000.00   100.00000        1300.00   130.00000        1600.00   160.00000");
  EXPECT_EQ(*(row + 2), "    1200.00   120.00000        1500.00   150.00000");
  EXPECT_EQ(listing.back(), " THIS CURVE IS NUMBER      1");
}

TEST(CurveOutput, PiecesOfTwoPointsOrMoreAreListedApartAndLabelledEach) {
  TempFolder dir;
  DiagramSettings settings;
  settings.diag.idiag = diagram_type::pt;
  settings.limits = square_frame();
  AxLab axlab;
  FakePhysics physics;
  Curve c = line(7, 1, 1, 1, 1);
  c.points[3].icode = pen::move;  // a piece of one point between two drawn pieces
  c.points[4].icode = pen::move;
  {
    auto plot_out = platform::TextOutput::open(dir.file("p.plt"), 8);
    auto listing = platform::TextOutput::open(dir.file("p.sum"), 7);
    PlotFileWriter plot(*plot_out);
    CurveOutput output(plot, &*listing, settings, axlab);
    output.output(c, {"A = B", {}}, ReactionMode::stable_only, physics, settings.limits);
  }
  const auto plot = dir.records("p.plt");
  ASSERT_EQ(plot.size(), 6U);
  // Two labels for each of the two drawn pieces make 4, while the count of 7 points still includes
  // the lone one. With one point record and four label records that gives the six records above.
  EXPECT_EQ(plot[0], "    4    7    0    0    0    0");
  EXPECT_EQ(plot[2].substr(45), "A ");
  EXPECT_EQ(plot[4].substr(45), "A ");

  const auto listing = dir.records("p.sum");
  const auto separators = std::count_if(listing.begin(), listing.end(), [](const auto& r) {
    return r.find("BETWEEN THE PRECEEDING POINTS") != std::string::npos;
  });
  EXPECT_EQ(separators, 1);
  // The rows of the points: 1 2 3 / 5 6 7, the lone point 4 in neither.
  std::vector<std::string> rows;
  for (const auto& r : listing) {
    // A point row is recognised by the decimal point of its first number: two decimals in eleven
    // columns put it at index 8. Headings and separators are passed over.
    if (r.size() > 11 && r.find('.') == 8) rows.push_back(r);
  }
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "       1.00     1.00000           2.00     2.00000           3.00     3.00000",
                "       5.00     5.00000           6.00     6.00000           7.00     7.00000"}));
}

TEST(CurveOutput, ValueThatCannotBeWrittenIsARunTimeError) {
  TempFolder dir;
  DiagramSettings settings;
  settings.limits = square_frame();
  AxLab axlab;
  FakePhysics physics;
  auto plot_out = platform::TextOutput::open(dir.file("n.plt"), 8);
  PlotFileWriter plot(*plot_out);
  // No listing is given, so the failure has to come from the plot records.
  CurveOutput output(plot, nullptr, settings, axlab);
  Curve c = line(3, 1, 1, 1, 1);
  // The bad value sits inside a curve of three points; a single point would return before anything
  // is written.
  c.points[1].y = std::nan("");
  try {
    output.output(c, {"A = B", {}}, ReactionMode::stable_only, physics, settings.limits);
    FAIL() << "a NaN reached the plot file";
  } catch (const platform::RunTimeError& error) {
    ASSERT_FALSE(error.routines().empty());
    EXPECT_EQ(error.routines().back(), "output");
  }
}

}  // namespace
}  // namespace diagram
