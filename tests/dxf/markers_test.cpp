/*
 * Checks the plot markers by drawing them into a MemorySink and reading the shapes back. parse()
 * reduces the written pairs to polylines with their vertices and a count of lines, and the tests
 * compare these with the number of corners, the closing point and the position of the apex. Each
 * drawing uses a default Origin.
 */
#include "dxf/markers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dxf {
namespace {

/// The entities of a drawing: each polyline as its vertices, and the number of lines.
struct Entities {
  std::vector<std::vector<std::pair<double, double>>> polylines;
  int lines = 0;
};

Entities parse(const std::vector<std::string>& l) {
  Entities e;
  for (std::size_t i = 0; i + 1 < l.size(); i += 2) {
    const std::string& value = l[i + 1];
    // Only even positions are looked at, and these hold group codes, so a value cannot be mistaken
    // for the start of an entity.
    if (l[i] != "  0") continue;
    if (value == "POLYLINE") e.polylines.emplace_back();
    if (value == "LINE") ++e.lines;
    if (value == "VERTEX") {
      // Relies on the fixed order in which a vertex is written: layer, x, y. From the "  0" line,
      // x is five lines on and y seven.
      e.polylines.back().emplace_back(std::strtod(l[i + 5].c_str(), nullptr),
                                      std::strtod(l[i + 7].c_str(), nullptr));
    }
  }
  return e;
}

TEST(Markers, EveryCodeDrawsItsOutline) {
  struct Case {
    int code;
    std::size_t polylines;
    std::size_t vertices;  // of each polyline
    int lines;
  };
  // The vertex count includes the closing point, so a triangle has 4 and the 24-sided outline of
  // code 8 has 25. Codes 13, 15 and 18 repeat the outlines of 3, 5 and 8 ten times.
  const std::vector<Case> cases{
      {1, 0, 0, 2},    {2, 0, 0, 2}, {3, 1, 4, 0},  {4, 1, 4, 0},   {5, 1, 5, 0},
      {6, 1, 5, 0},    {7, 1, 7, 0}, {8, 1, 25, 0}, {13, 10, 4, 0}, {15, 10, 5, 0},
      {18, 10, 25, 0}, {9, 0, 0, 0}, {11, 0, 0, 0}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MemorySink sink;
    const Origin origin;
    DxfStream out(sink, origin);
    draw_marker(out, 1.5, 10.0, 20.0, c.code);
    const Entities e = parse(sink.lines);
    EXPECT_EQ(e.polylines.size(), c.polylines) << "code " << c.code;
    EXPECT_EQ(e.lines, c.lines) << "code " << c.code;
    for (const auto& p : e.polylines) {
      EXPECT_EQ(p.size(), c.vertices) << "code " << c.code;
      // every outline is closed
      EXPECT_NEAR(p.front().first, p.back().first, 1e-4) << "code " << c.code;
      EXPECT_NEAR(p.front().second, p.back().second, 1e-4) << "code " << c.code;
    }
  }
}

TEST(Markers, NestedTrianglesShrinkByTenthsFromTheFullSize) {
  MemorySink sink;
  const Origin origin;
  DxfStream out(sink, origin);
  draw_marker(out, 1.5, 10.0, 20.0, 13);
  const Entities e = parse(sink.lines);
  ASSERT_EQ(e.polylines.size(), 10U);
  for (std::size_t i = 0; i < 10; ++i) {
    // The apex is half the size above the centre: 1.5 / 2 = 0.75 for the first triangle, down to
    // 0.075 for the tenth.
    const double h = 0.75 * static_cast<double>(10 - i) / 10.0;
    // the first corner straight above the centre, the second clockwise from it
    EXPECT_NEAR(e.polylines[i][0].first, 10.0, 1e-4);
    EXPECT_NEAR(e.polylines[i][0].second, 20.0 + h, 1e-4);
    EXPECT_GT(e.polylines[i][1].first, 10.0);
  }
}

TEST(Markers, DownTriangleHasItsApexBelow) {
  MemorySink sink;
  const Origin origin;
  DxfStream out(sink, origin);
  tridn(out, 2.0, 0.0, 0.0, 4);
  const Entities e = parse(sink.lines);
  ASSERT_EQ(e.polylines.size(), 1U);
  EXPECT_NEAR(e.polylines[0][0].first, 0.0, 1e-4);
  // Size 2 puts the apex one unit below the centre, again half the size.
  EXPECT_NEAR(e.polylines[0][0].second, -1.0, 1e-4);
}

}  // namespace
}  // namespace dxf
