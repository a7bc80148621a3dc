/*
 * Checks how the text of a plot file becomes a PlotFile, with the input given as strings, so no
 * file is needed. Most cases put kHead, the two titles and the limits, in front of curve blocks,
 * each made of a header, its points and its labels. The tests cover both header layouts, implied
 * decimals, blank records and large counts, and the line number reported when reading fails.
 */
#include "dxf/plot_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"

namespace dxf {
namespace {

PlotFile read(const std::string& text) {
  // The name given here is the one that faults report as their file.
  platform::TextInput input = platform::TextInput::from_text(text, "test.plt", 3);
  return read_plot_file(input);
}

const std::string kHead =
    "Temperature (C)\r\n"
    "Pressure (bar)\r\n"
    "   400.000   800.000       0.0  5000.000    20.000    20.000  0  0\r\n";

TEST(PlotFile, ReadsBothHeaderLayoutsPointsAndLabels) {
  const PlotFile plot = read(
      kHead +
      "    1\r\n"
      "   666.667  4833.333     0.200     0.000     2 IR - bank\r\n"
      "    2    9    0    0    0    0\r\n"
      " 400.00000   1000.00 3 410.00000   1100.00 2 420.00000   1200.00 2 430.00000   1300.00 2"
      " 440.00000   1400.00 2 450.00000   1500.00 2 460.00000   1600.00 2\r\n"
      " 470.00000   1700.00 2 480.00000   1800.00 2\r\n"
      "   430.000  1350.000 0.1500000   45.0000     Ky \r\n"
      "   440.000  1250.000 0.1500000   45.0000     Sil \r\n"
      "    0    2 2 13    0    0\r\n"
      "     50000     20000 3     60000   2500.5 2\r\n");
  EXPECT_EQ(plot.title1, "Temperature (C)");
  EXPECT_DOUBLE_EQ(plot.limits.xmax, 800.0);
  EXPECT_DOUBLE_EQ(plot.limits.ymax, 5000.0);
  ASSERT_EQ(plot.blocks.size(), 3U);

  // The header line holds just the label count; the missing point count reads as 0.
  const CurveBlock& text = plot.blocks[0];
  EXPECT_EQ(text.nlab, 1);
  EXPECT_EQ(text.npts, 0);
  ASSERT_EQ(text.labels.size(), 1U);
  EXPECT_EQ(text.labels[0].text, "2 IR - bank");
  EXPECT_DOUBLE_EQ(text.labels[0].height_factor, 0.2);

  const CurveBlock& curve = plot.blocks[1];
  EXPECT_EQ(curve.layout, HeaderLayout::five_column);
  EXPECT_EQ(curve.nskip, 1);  // 0 becomes 1
  ASSERT_EQ(curve.points.size(), 9U);
  // A record holds seven points, so indexes 7 and 8 come from the second record.
  EXPECT_DOUBLE_EQ(curve.points.x[8], 480.0);
  EXPECT_DOUBLE_EQ(curve.points.y[7], 1700.0);
  EXPECT_EQ(curve.points.pen[0], 3);
  ASSERT_EQ(curve.labels.size(), 2U);
  // The blanks around the label text in the file are gone.
  EXPECT_EQ(curve.labels[1].text, "Sil");
  EXPECT_DOUBLE_EQ(curve.labels[1].angle, 45.0);

  const CurveBlock& marked = plot.blocks[2];
  // Columns 11 to 15 hold " 2 13". Split into two and three columns they give nskip 2 and isym 13,
  // where the other layout would take all five as one number.
  EXPECT_EQ(marked.layout, HeaderLayout::two_three);
  EXPECT_EQ(marked.nskip, 2);
  EXPECT_EQ(marked.isym, 13);
  // without a decimal point a real has three implied decimals
  EXPECT_DOUBLE_EQ(marked.points.x[0], 50.0);
  EXPECT_DOUBLE_EQ(marked.points.y[0], 20.0);
  // A written decimal point overrides the implied ones, so this value is not divided by 1000.
  EXPECT_DOUBLE_EQ(marked.points.y[1], 2500.5);
}

TEST(PlotFile, AnEmptyBoilingCurveAndItsBlankRecordAreEmptyBlocks) {
  const PlotFile plot = read(kHead + "    0    0    0    0    0    0\r\n\r\n");
  // The blank line is not skipped: it reads as a header of zeros and makes the second block.
  ASSERT_EQ(plot.blocks.size(), 2U);
  EXPECT_EQ(plot.blocks[1].npts, 0);
  EXPECT_TRUE(plot.blocks[1].labels.empty());
}

TEST(PlotFile, ManyPointsAndLabelsHaveNoFixedLimit) {
  std::string text = kHead + "   60  700    0    0    0    0\r\n";
  for (int r = 0; r < 100; ++r) {
    for (int j = 0; j < 7; ++j) text += " 500.00000   2000.00 2";
    text += "\r\n";
  }
  for (int i = 0; i < 60; ++i) text += "   500.000  2000.000 0.1000000    0.0000     L\r\n";
  const PlotFile plot = read(text);
  // A single block shows that all 100 point records and 60 label records were taken by their
  // header, with none left over to be read as a new one.
  ASSERT_EQ(plot.blocks.size(), 1U);
  EXPECT_EQ(plot.blocks[0].points.size(), 700U);
  EXPECT_EQ(plot.blocks[0].labels.size(), 60U);
}

TEST(PlotFile, FaultsNameTheLine) {
  struct Case {
    std::string text;
    long line;
  };
  const std::vector<Case> cases{
      {"Temperature (C)\r\n", 1},                    // ends before the y title
      {"T\r\nP\r\n", 2},                             // ends before the limits
      {"T\r\nP\r\n   400.000       abc\r\n", 3},     // not a number
      {kHead + "    0    9    0    0    0    0\r\n"  // ends inside the points
               " 400.00000   1000.00 3\r\n",
       5},
      {kHead + "    2    0    0    0    0    0\r\n"  // ends inside the labels
               "   430.000  1350.000 0.1500000   45.0000     Ky \r\n",
       5},
      {kHead + "    1    x\r\n", 4},  // a header that is not one
  };
  for (const Case& c : cases) {
    try {
      read(c.text);
      // Without this, a text that is read with no fault would pass unnoticed.
      ADD_FAILURE() << "no fault for: " << c.text;
    } catch (const platform::InputFault& fault) {
      // Has to be an ASSERT, since the next two lines dereference the optional.
      ASSERT_TRUE(fault.place().has_value()) << c.text;
      EXPECT_EQ(fault.place()->file, "test.plt");
      EXPECT_EQ(fault.place()->line, c.line) << c.text;
    }
  }
}

}  // namespace
}  // namespace dxf
