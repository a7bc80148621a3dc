// The inversion of the basis matrix and the reduction of coefficients to small whole numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "diagram/reactions/linear.hpp"
#include "platform/errors.hpp"

namespace diagram {
namespace {

TEST(Invrt, InvertsWithRowPivoting) {
  // (0 1; 1 0) needs the pivot of row 2 and is its own inverse.
  std::vector<double> swap{0, 1, 1, 0};
  ASSERT_EQ(invrt(swap, 2, 2, 1e-6), InversionOutcome::inverted);
  EXPECT_EQ(swap, (std::vector<double>{0, 1, 1, 0}));

  // A 3 x 3 matrix inside a leading dimension of 4: A times its inverse is the unit matrix.
  const std::vector<double> a{2, 1, 0, 99, 1, 3, 1, 99, 0, 1, 4, 99, 99, 99, 99, 99};
  std::vector<double> inverse = a;
  ASSERT_EQ(invrt(inverse, 4, 3, 1e-6), InversionOutcome::inverted);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k)
        s += a[static_cast<std::size_t>(k * 4 + i)] * inverse[static_cast<std::size_t>(j * 4 + k)];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
    }
  }
  EXPECT_EQ(inverse[15], 99) << "outside the order nothing changes";
}

TEST(Invrt, SingularAndTolerance) {
  std::vector<double> rank_one{1, 2, 2, 4};
  EXPECT_EQ(invrt(rank_one, 2, 2, 1e-6), InversionOutcome::singular);

  std::vector<double> tiny{1e-9};
  EXPECT_EQ(invrt(tiny, 1, 1, 1e-8), InversionOutcome::singular);
  EXPECT_EQ(tiny[0], 1e-9);

  // A pivot equal to the tolerance is accepted for order 2 and up, not for order 1.
  std::vector<double> at_tol{1e-6, 0, 0, 1};
  EXPECT_EQ(invrt(at_tol, 2, 2, 1e-6), InversionOutcome::inverted);
  std::vector<double> one_at_tol{1e-6};
  EXPECT_EQ(invrt(one_at_tol, 1, 1, 1e-6), InversionOutcome::singular);

  std::vector<double> too_large(201 * 201, 1.0);
  try {
    invrt(too_large, 201, 2, 1e-6);
    ADD_FAILURE() << "a leading dimension above 200 is refused";
  } catch (const platform::RunTimeError& error) {
    EXPECT_NE(error.description().find("HAS A DIMENSION OF  201 ."), std::string::npos);
  }
}

std::vector<int> every_index(std::size_t n) {
  std::vector<int> all(n);
  for (std::size_t i = 0; i < n; ++i) all[i] = static_cast<int>(i);
  return all;
}

TEST(Airc, WholeNumberRatios) {
  struct Case {
    std::vector<double> in;
    std::vector<double> out;
  };
  const std::vector<Case> cases{
      {{-1, 0.5, 0.25}, {-4, 2, 1}},
      {{1, 0.333333}, {3, 0.999999}},  // 1/3 within 1.1e-5: the
                                       // factor is 3
      {{0, 0, 0}, {0, 0, 0}},
      {{2, -3, 0}, {2, -3, 0}},
      {{0.2, -0.6, 1.4}, {1, -3, 7}},
      {{-0.5, 1}, {1, -2}},  // a negative factor writes the reaction in reverse
  };
  for (const Case& c : cases) {
    std::vector<double> v = c.in;
    airc(v, every_index(v.size()), 1e-5);
    ASSERT_EQ(v.size(), c.out.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.out[i], 1e-9) << i;
  }
}

TEST(Airc, OverTheWrittenEntriesAsOverTheWhole) {
  // Zeros outside the listed entries, a zero among them, a negative factor and two factors:
  // every entry comes out bit for bit as with every entry listed, zeros' signs included.
  struct Case {
    std::vector<double> in;
    std::vector<int> where;
  };
  const std::vector<Case> cases{
      {{0, -0.5, 0, 1, 0, 0}, {1, 3}},
      {{0, 0.2, 0, -0.6, 1.4, 0}, {1, 3, 4}},
      {{-1, 0, 0.5, 0, 0.25}, {0, 1, 2, 4}},
      {{0, 0.333333, 0, -0.5, 0}, {1, 3}},
      {{2, 0, -3}, {0, 2}},
  };
  for (const Case& c : cases) {
    std::vector<double> whole = c.in;
    std::vector<double> listed = c.in;
    airc(whole, every_index(whole.size()), 1e-5);
    airc(listed, c.where, 1e-5);
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(listed[i], whole[i]) << i;
      EXPECT_EQ(std::signbit(listed[i]), std::signbit(whole[i])) << i;
    }
  }
}

}  // namespace
}  // namespace diagram
