/*
 * Checks how curves are cut to a rectangular frame, first for axout, which moves a single point,
 * then for clip_curve, which shortens a whole curve in place and returns the number of points
 * left. The expected points are worked out by linear interpolation on the segment that crosses the
 * frame.
 */
#include "dxf/clip.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dxf {
namespace {

const ClipBox kBox{0.0, 100.0, 0.0, 50.0};

// Gives the first point pen code 3 and the rest 2, keeping the three arrays equally long.
CurvePoints curve(const std::vector<std::pair<double, double>>& xy) {
  CurvePoints c;
  int pen = 3;
  for (const auto& [x, y] : xy) {
    c.x.push_back(x);
    c.y.push_back(y);
    c.pen.push_back(pen);
    pen = 2;
  }
  return c;
}

TEST(Axout, MovesAPointOntoTheFrameAlongItsSegment) {
  struct Case {
    // These hold the x values and the y values of the two ends, not two points: the third case
    // runs from (50, 70) to (60, 40) and meets y = 50 after 20/30 of its length, at x = 56.6667.
    std::vector<double> x, y;
    double want_x, want_y;
  };
  const std::vector<Case> cases{
      {{120, 80}, {20, 20}, 100, 20},     // horizontal, out at the side: kept at its height
      {{-20, 20}, {10, 30}, 0, 20},       // sloped, out at the left
      {{50, 60}, {70, 40}, 56.6667, 50},  // out at the top: moved along the line to y = 50
      {{30, 30}, {-10, 10}, 30, 0},       // vertical, out at the bottom
  };
  for (const Case& c : cases) {
    std::vector<double> x = c.x;
    std::vector<double> y = c.y;
    // Index 0 is the point to move and index 1 the other end of its segment; the arrays are
    // changed in place, hence the copies.
    axout(x, y, kBox, 0, 1);
    EXPECT_NEAR(x[0], c.want_x, 1e-3) << c.x[0] << "," << c.y[0];
    EXPECT_NEAR(y[0], c.want_y, 1e-9) << c.x[0] << "," << c.y[0];
  }
}

TEST(ClipCurve, KeepsThePartBeforeTheFirstExit) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<double, double>> kept;
  };
  const std::vector<Case> cases{
      {"inside", {{10, 10}, {20, 20}}, {{10, 10}, {20, 20}}},
      {"all outside", {{-10, 10}, {-20, 20}, {200, 20}}, {}},
      {"enters: the last outside point moves onto the frame",
       {{-20, 0}, {-10, 10}, {10, 30}, {20, 40}},
       {{0, 20}, {10, 30}, {20, 40}}},
      {"leaves and comes back: ends on the frame, the return is dropped",
       {{80, 10}, {90, 12}, {110, 14}, {120, 16}, {95, 18}},
       {{80, 10}, {90, 12}, {100, 13}}},
      {"one point out between two in: moved toward its successor",
       {{80, 10}, {110, 20}, {90, 30}},
       {{80, 10}, {100, 25}, {90, 30}}},
      {"ends outside", {{90, 10}, {110, 10}}, {{90, 10}, {100, 10}}},
  };
  for (const Case& c : cases) {
    // In the case that leaves and comes back, the segment from (90, 12) to (110, 14) crosses x =
    // 100 halfway, at y = 13.
    CurvePoints points = curve(c.points);
    const std::size_t n = clip_curve(points, kBox);
    ASSERT_EQ(n, c.kept.size()) << c.what;
    ASSERT_EQ(points.size(), n) << c.what;
    ASSERT_EQ(points.pen.size(), n) << c.what;
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_NEAR(points.x[k], c.kept[k].first, 1e-3) << c.what << " point " << k;
      EXPECT_NEAR(points.y[k], c.kept[k].second, 1e-3) << c.what << " point " << k;
    }
  }
}

TEST(ClipCurve, KeepsThePenCodesOfTheKeptPoints) {
  CurvePoints points = curve({{-10, 10}, {-5, 10}, {10, 10}, {20, 10}});
  // A 3 in the middle shows whether codes move with their points: the first point is dropped, the
  // second goes to the frame with its own 2, and 2, 3, 2 remain.
  points.pen = {3, 2, 3, 2};
  clip_curve(points, kBox);
  EXPECT_EQ(points.pen, (std::vector<int>{2, 3, 2}));
}

}  // namespace
}  // namespace dxf
