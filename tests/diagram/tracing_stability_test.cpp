// The stability test of a point on a curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "diagram/tracing/stability_test.hpp"

namespace diagram {
namespace {

thermo::Phase phase_of(std::initializer_list<double> composition) {
  thermo::Phase p;
  std::size_t k = 0;
  for (const double c : composition) p.compos[k++] = c;
  return p;
}

struct Fixture {
  std::vector<thermo::Phase> phases;
  std::vector<int> ialway;
  int ncomp = 0;
  StabilitySystem system() const {
    return {phases, static_cast<int>(phases.size()), ncomp, ialway};
  }
};

// A + B = AB in two components, with the further phase A2B.
Fixture binary() {
  Fixture f;
  f.ncomp = 2;
  f.phases = {phase_of({1, 0}), phase_of({0, 1}), phase_of({1, 1}), phase_of({2, 1})};
  return f;
}

TEST(StabilityTest, ComparesEveryOtherPhaseWithItsBasisCombination) {
  const Fixture f = binary();
  const std::vector<double> coef = {-1, -1, 1, 0};
  StabilityTest test(f.system());
  // A2B 5 J above 2 A + B: stable, with the margin closest to zero.
  EXPECT_EQ(test.test(coef, std::vector<double>{-10, -20, -30, -35}).outcome, Stability::stable);
  const auto stable = test.test(coef, std::vector<double>{-10, -20, -30, -35});
  EXPECT_DOUBLE_EQ(stable.margin, -5.0);
  EXPECT_TRUE(test.built());
  // A2B 7 J below: metastable by 7 J, on the kept basis.
  const auto metastable = test.test(coef, std::vector<double>{-10, -20, -30, -47});
  EXPECT_EQ(metastable.outcome, Stability::metastable);
  EXPECT_DOUBLE_EQ(metastable.margin, 7.0);
}

TEST(StabilityTest, NoComparedPhaseIsStableWithTheLowestMargin) {
  Fixture f = binary();
  f.phases.pop_back();
  StabilityTest test(f.system());
  const auto r = test.test(std::vector<double>{-1, -1, 1}, std::vector<double>{0, 0, 0});
  EXPECT_EQ(r.outcome, Stability::stable);
  EXPECT_DOUBLE_EQ(r.margin, -1e9);
}

TEST(StabilityTest, OnlyPhasesWithinTheReactionsComponentsAreCompared) {
  // A = A' in components 1 and 2; B and C1 complete the basis, C2 holds component 3 that the
  // reaction lacks and is never compared however low its energy.
  Fixture f;
  f.ncomp = 3;
  f.phases = {phase_of({1, 1, 0}), phase_of({1, 1, 0}), phase_of({0, 1, 0}), phase_of({1, 0, 1}),
              phase_of({0, 0, 1})};
  StabilityTest test(f.system());
  const auto r =
      test.test(std::vector<double>{-1, 1, 0, 0, 0}, std::vector<double>{0, 0, 0, 0, -1000});
  EXPECT_EQ(r.outcome, Stability::stable);
  EXPECT_DOUBLE_EQ(r.margin, -1e9);
}

TEST(StabilityTest, CandidateWithNoPositiveCoordinateOnTheExtrasIsMetastable) {
  // A = A' in components 1 and 2 with the extras B and C. D = A - B lies below A - B: A breaks
  // down to B + D. No extra can leave for D (its only extra coordinate is negative), so the
  // point is metastable at once, where leaving by magnitude would swap B and D for ever.
  Fixture f;
  f.ncomp = 3;
  f.phases = {phase_of({1, 1, 0}), phase_of({1, 1, 0}), phase_of({0, 1, 0}), phase_of({1, 0, 1}),
              phase_of({1, 0, 0})};
  StabilityTest test(f.system());
  const auto r =
      test.test(std::vector<double>{-1, 1, 0, 0, 0}, std::vector<double>{0, 0, 0, 0, -100});
  EXPECT_EQ(r.outcome, Stability::metastable);
  EXPECT_DOUBLE_EQ(r.margin, 100.0);
}

TEST(StabilityTest, AlwaysPresentPhaseThatIsTheReactionsLastIsNotInsertedAgain) {
  // A + W = AW with W, always present, the reaction's last phase: the basis holds it once.
  Fixture f;
  f.ncomp = 2;
  f.phases = {phase_of({1, 0}), phase_of({1, 1}), phase_of({0, 1}), phase_of({2, 1})};
  f.ialway = {2};
  StabilityTest test(f.system());
  const auto r = test.test(std::vector<double>{-1, 1, -1, 0}, std::vector<double>{0, 0, 0, 1});
  EXPECT_EQ(r.outcome, Stability::stable);
  EXPECT_EQ(test.basis().size(), 3U);
}

TEST(StabilityTest, AlwaysPresentPhaseOutsideTheReactionGoesBeforeItsLastPhase) {
  // A = A' in two components with W always present: the basis is A, W, A'.
  Fixture f;
  f.ncomp = 2;
  f.phases = {phase_of({1, 0}), phase_of({1, 0}), phase_of({0, 1}), phase_of({1, 1})};
  f.ialway = {2};
  StabilityTest test(f.system());
  const auto r = test.test(std::vector<double>{-1, 1, 0, 0}, std::vector<double>{0, 0, 0, -3});
  EXPECT_EQ(r.outcome, Stability::metastable);
  EXPECT_DOUBLE_EQ(r.margin, 3.0);
  EXPECT_EQ(std::vector<int>(test.basis().begin(), test.basis().end()),
            (std::vector<int>{0, 2, 1}));
}

TEST(StabilityTest, FillerMultiplierSharesNoFactorWith35) {
  const std::vector<std::pair<int, int>> cases = {{12, 12}, {14, 16}, {35, 36}, {5, 6},
                                                  {7, 8},   {20, 22}, {34, 34}, {49, 51}};
  for (const auto& [nt, m] : cases) EXPECT_EQ(StabilityTest::filler_multiplier(nt), m) << nt;
}

TEST(StabilityTest, FillerColumnsOfFourteenPhasesDoNotRepeat) {
  // Seven components and a reaction of two polymorphs that hold them all: six filler columns,
  // which would repeat five columns apart with the multiplier 14 and make the basis singular.
  Fixture f;
  f.ncomp = 7;
  thermo::Phase all;
  for (std::size_t k = 0; k < 7; ++k) all.compos[k] = 1.0;
  f.phases = {all, all};
  for (std::size_t k = 0; k < 7; ++k) {
    thermo::Phase unit;
    unit.compos[k] = 1.0;
    f.phases.push_back(unit);
  }
  for (std::size_t k = 1; k < 6; ++k) {
    thermo::Phase pair;
    pair.compos[0] = 1.0;
    pair.compos[k] = 1.0;
    f.phases.push_back(pair);
  }
  ASSERT_EQ(f.phases.size(), 14U);
  std::vector<double> coef(14, 0.0);
  coef[0] = -1;
  coef[1] = 1;
  std::vector<double> g(14, 1.0);  // each unit phase 1 J, each pair 10 J, the polymorphs 0
  g[0] = g[1] = 0.0;
  for (std::size_t i = 9; i < 14; ++i) g[i] = 10.0;
  StabilityTest test(f.system());
  const auto r = test.test(coef, g);
  EXPECT_EQ(r.outcome, Stability::stable);
  // The unit phase left out of the basis is the polymorph less the six others: -6 - 1.
  EXPECT_NEAR(r.margin, -7.0, 1e-9);
}

TEST(StabilityTest, ExchangeBringsInTheMoreStablePhase) {
  // A = A' holding all three components; the extras are B and C. BC below B + C needs the
  // extras: B leaves for it, and on the new basis the point is stable.
  Fixture f;
  f.ncomp = 3;
  f.phases = {phase_of({1, 1, 1}), phase_of({1, 1, 1}), phase_of({0, 1, 0}), phase_of({0, 0, 1}),
              phase_of({0, 1, 1})};
  StabilityTest test(f.system());
  const std::vector<double> coef = {-1, 1, 0, 0, 0};
  const auto r = test.test(coef, std::vector<double>{0, 0, 0, 0, -4});
  EXPECT_EQ(r.outcome, Stability::stable);
  EXPECT_DOUBLE_EQ(r.margin, -4.0);
  const auto basis = test.basis();
  EXPECT_NE(std::find(basis.begin(), basis.end(), 4), basis.end());
  // A polymorph below A makes the reaction's own part metastable, whatever the extras.
  f.phases.push_back(phase_of({1, 1, 1}));
  StabilityTest with_polymorph(f.system());
  const auto m = with_polymorph.test(std::vector<double>{-1, 1, 0, 0, 0, 0},
                                     std::vector<double>{0, 0, 0, 0, -4, -2});
  EXPECT_EQ(m.outcome, Stability::metastable);
  EXPECT_DOUBLE_EQ(m.margin, 2.0);
}

TEST(StabilityTest, ReactionWithMorePhasesThanTheBasisHoldsFails) {
  Fixture f = binary();
  StabilityTest test(f.system());
  const auto r = test.test(std::vector<double>{-1, -1, 1, 1}, std::vector<double>{0, 0, 0, 0});
  EXPECT_EQ(r.outcome, Stability::failure);
  EXPECT_EQ(test.test(std::vector<double>{-1, -1, 1, 1}, std::vector<double>{0, 0, 0, 0}).outcome,
            Stability::failure);
  test.reset();
  EXPECT_EQ(test.test(std::vector<double>{-1, -1, 1, 0}, std::vector<double>{0, 0, 0, 1}).outcome,
            Stability::stable);
}

}  // namespace
}  // namespace diagram
