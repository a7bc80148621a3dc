// The closed-form cubic under the Haar start and the limits of the saturation curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "thermo/fluids/water.hpp"
#include "thermo/fluids/water_cache.hpp"

namespace thermo {
namespace {

TEST(FluidWater, KubikRoots) {
  struct Row {
    const char* what;
    double a2, a1, a0;
    bool one_root;
    std::array<double, 3> roots;  ///< sorted; only the first when one_root
  };
  const Row rows[] = {
      {"three distinct", -6, 11, -6, false, {1, 2, 3}},
      {"q = 0 (the angle's limit)", 0, -1, 0, false, {-1, 0, 1}},
      {"one root, p > 0", 0, 1, 1, true, {-0.6823278038280193, 0, 0}},
      {"one root, p < 0", 0, -3, 5, true, {-2.279018786, 0, 0}},
      {"x^3 + 2x^2: a1 = a0 = 0", 2, 0, 0, false, {-2, 0, 0}},
      {"triple root", -3, 3, -1, false, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const CubicRoots c = kubik(r.a2, r.a1, r.a0);
    EXPECT_EQ(c.one_root, r.one_root);
    std::array<double, 3> got = {c.x1, c.x2, c.x3};
    if (r.one_root) {
      EXPECT_NEAR(c.x1, r.roots[0], 1e-8);
      continue;
    }
    std::sort(got.begin(), got.end());
    std::array<double, 3> want = r.roots;
    std::sort(want.begin(), want.end());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
  }
}

TEST(FluidWater, SaturationCurveLimits) {
  EXPECT_EQ(psat1(-0.5), 0.0);
  EXPECT_EQ(psat1(374.2), 0.0);
  EXPECT_NEAR(psat1(374.0), 220.6, 0.2);
  // The boiling curve rises steadily over its whole range.
  double last = 0.0;
  for (double t = 0.0; t <= 374.0; t += 2.0) {
    const double p = psat1(t);
    EXPECT_GT(p, last) << t;
    last = p;
  }
  EXPECT_NEAR(psat1(25.0), 0.0317, 1e-4);
}

TEST(FluidWater, HaarLiquidAndVapourBranches) {
  // Either side of the saturation pressure at 300 C the start picks the right root.
  const double tk = 573.15;
  const double ps = psat2(tk);
  EXPECT_GT(whaar(ps * 1.05, tk).v, 0.0);
  EXPECT_LT(whaar(ps * 1.05, tk).v, 30.0);   // liquid
  EXPECT_GT(whaar(ps * 0.95, tk).v, 300.0);  // vapour
  // Just below and above the temperature where the additional term ends, G is continuous.
  const double below = whaar(1000, 449.349).g;
  const double above = whaar(1000, 449.351).g;
  EXPECT_NEAR(below, above, 1.0);
}

TEST(FluidWater, CacheNeverChangesTheAnswer) {
  // Far more points than slots, each asked for twice in an interleaved order.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 300; ++i) points.emplace_back(1.0 + 37.0 * i, 300.0 + 2.5 * (i % 97));
  WaterCache cache;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto [bar, kelvin] = points[round == 0 ? i : points.size() - 1 - i];
      const WaterGibbs direct = water_gibbs(bar, kelvin);
      const WaterGibbs& cached = cache.get(bar, kelvin);
      ASSERT_EQ(cached.g, direct.g) << bar << " bar " << kelvin << " K";
      ASSERT_EQ(cached.v, direct.v);
      ASSERT_EQ(cache.get(bar, kelvin).g, direct.g);
    }
  }
}

}  // namespace
}  // namespace thermo
