// The exclusion list: the sets it keeps, the tests of a reaction and of a subset.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "diagram/reactions/exclusions.hpp"

namespace diagram {
namespace {

std::vector<int> members(const PhaseSet& set) {
  std::vector<int> m;
  set.for_each([&](int p) { m.push_back(p); });
  return m;
}

/// Coefficients of +1 for the given phases among `nph`.
std::vector<double> products(std::initializer_list<int> phases, int nph = 40) {
  std::vector<double> coef(static_cast<std::size_t>(nph), 0.0);
  for (int p : phases) coef[static_cast<std::size_t>(p)] = 1.0;
  return coef;
}

struct ExclusionsTest : ::testing::Test {
  RxWork work;  // no basis, no projection phases
  ExclusionsTest() { work.ibasis = {}; }
};

TEST_F(ExclusionsTest, RedundantSetsAreDropped) {
  ExclusionList list(work, 6);
  list.exclu(1.0, products({1, 2, 3}));
  list.exclu(1.0, products({4, 5}));
  list.exclu(1.0, products({1, 2}));  // holds in {1, 2, 3}, which goes
  ASSERT_EQ(list.nexcl(), 2);
  EXPECT_EQ(members(list.sets()[0]), (std::vector<int>{4, 5}));
  EXPECT_EQ(members(list.sets()[1]), (std::vector<int>{1, 2}));

  list.exclu(1.0, products({1, 2, 6}));  // a larger set beside {1, 2} stays
  EXPECT_EQ(list.nexcl(), 3);
  list.exclu(1.0, products({4, 5}));  // an equal set leaves one copy, the new one, at the end
  ASSERT_EQ(list.nexcl(), 3);
  EXPECT_EQ(members(list.sets()[2]), (std::vector<int>{4, 5}));
}

TEST_F(ExclusionsTest, SideSelectorAndEmptySide) {
  ExclusionList list(work, 6);
  list.exclu(0.0, products({1, 2}));  // no side chosen yet: nothing to add
  EXPECT_EQ(list.nexcl(), 0);
  std::vector<double> coef(10, 0.0);
  coef[1] = -2;
  coef[2] = 0.0005;  // below 0.001: not a member
  coef[3] = 1;
  list.exclu(-1.0, coef);
  ASSERT_EQ(list.nexcl(), 1);
  EXPECT_EQ(members(list.sets()[0]), (std::vector<int>{1}));
  coef[4] = -1;
  list.exclu(0.0, coef);  // the reactants again; {1} does not hold {1, 4}, so both stay
  ASSERT_EQ(list.nexcl(), 2);
  EXPECT_EQ(members(list.sets()[1]), (std::vector<int>{1, 4}));

  // A side made only of projection phases adds nothing and keeps the list.
  work.iproj = {7};
  ExclusionList projected(work, 6);
  projected.exclu(1.0, products({2, 3}));
  projected.exclu(1.0, products({7}));
  EXPECT_EQ(projected.nexcl(), 1);
}

TEST_F(ExclusionsTest, SizeTestUnlessPairing) {
  ExclusionList list(work, 3);  // NCOMP + 1 - NPROJ = 4
  list.exclu(1.0, products({1, 2, 3, 4}));
  EXPECT_EQ(list.nexcl(), 0);
  list.set_pairing(true);
  list.exclu(1.0, products({1, 2, 3, 4}));
  EXPECT_EQ(list.nexcl(), 1);
  list.set_pairing(false);
  // Basis phases are members but do not count towards the size.
  work.ibasis = {1, 2, 3};
  ExclusionList with_basis(work, 3);
  with_basis.exclu(1.0, products({1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(with_basis.nexcl(), 1);
  EXPECT_EQ(with_basis.sets()[0].size(), 6);
}

TEST_F(ExclusionsTest, FullListReplacesRoundRobin) {
  ExclusionList list(work, 15);
  // 100 sets: slots 0..49 of one member, 50..99 of three.
  for (int s = 0; s < 50; ++s) list.exclu(1.0, products({s % 40}, 128));
  ASSERT_EQ(list.nexcl(), 40);  // repeats of the same phase replaced their copies
  int filler = 0;
  while (list.nexcl() < 100) {
    list.exclu(1.0, products({40 + filler / 10, 50 + filler % 10, 64 + filler}, 128));
    ++filler;
  }
  // The list is full; the last slot written is 99. A new set replaces the first set of more
  // than two members after it, wrapping: slot 40.
  list.exclu(1.0, products({126, 127}, 128));
  EXPECT_EQ(list.nexcl(), 100);
  EXPECT_EQ(members(list.sets()[40]), (std::vector<int>{126, 127}));
  list.exclu(1.0, products({124, 125}, 128));
  EXPECT_EQ(members(list.sets()[41]), (std::vector<int>{124, 125}));
}

TEST_F(ExclusionsTest, FullListOfSmallSets) {
  ExclusionList list(work, 15);
  // 100 sets of two members, then every one with two members is replaced in turn after 100
  // slots were examined in vain with the threshold 2.
  for (int s = 0; s < 100; ++s) list.exclu(1.0, products({s, 100 + s % 28}, 128));
  ASSERT_EQ(list.nexcl(), 100);
  list.exclu(1.0, products({10, 11, 12}, 128));
  EXPECT_EQ(members(list.sets()[0]), (std::vector<int>{10, 11, 12}));
  // With threshold 1 now, the next one takes the next slot of more than one member.
  list.exclu(1.0, products({13, 14, 15}, 128));
  EXPECT_EQ(members(list.sets()[1]), (std::vector<int>{13, 14, 15}));
}

TEST_F(ExclusionsTest, FullListOfSingleMembers) {
  ExclusionList list(work, 15);
  for (int s = 0; s < 100; ++s) list.exclu(1.0, products({s}, 128));
  list.exclu(1.0, products({126, 127}, 128));  // no set of 2 or more: the slot after the last
  EXPECT_EQ(members(list.sets()[0]), (std::vector<int>{126, 127}));
  EXPECT_EQ(list.nexcl(), 100);
}

TEST_F(ExclusionsTest, PrefixAndReactionTests) {
  ExclusionList list(work, 6);
  list.exclu(1.0, products({5, 8}));
  list.exclu(1.0, products({3, 9}));
  const std::vector<int> sub{3, 5, 8, 9};
  int prefix = 4;
  EXPECT_TRUE(list.extst1(sub, prefix));
  EXPECT_EQ(prefix, 3);
  const std::vector<int> clear_sub{3, 5, 7};
  prefix = 3;
  EXPECT_FALSE(list.extst1(clear_sub, prefix));
  EXPECT_EQ(prefix, 3);

  ExclusionList pair(work, 6);
  pair.exclu(1.0, products({4, 7}));
  std::vector<double> coef(10, 0.0);
  coef[4] = 0.0005;
  coef[7] = -3;
  EXPECT_FALSE(pair.extest(coef));
  coef[4] = 0.002;
  EXPECT_TRUE(pair.extest(coef));
}

/// The shortest prefix of the ascending `sub` that holds a whole set of the list, found by
/// trying each prefix against each set.
std::optional<int> shortest_prefix(const ExclusionList& list, const std::vector<int>& sub) {
  PhaseSet prefix;
  for (std::size_t n = 0; n < sub.size(); ++n) {
    prefix.insert(sub[n]);
    for (const PhaseSet& set : list.sets()) {
      if (!set.empty() && prefix.includes(set)) return static_cast<int>(n) + 1;
    }
  }
  return std::nullopt;
}

TEST_F(ExclusionsTest, PrefixTestFindsEverySetThatASubsetHolds) {
  // Sets over both words of the phase mask, some with a basis phase, a full list that replaces
  // and drops sets; subsets with and without basis phases.
  work.ibasis = {2, 70};
  ExclusionList list(work, 15);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(0, 99);
  std::uniform_int_distribution<int> size(1, 4);
  const auto ascending = [&](int n) {
    std::vector<int> phases;
    while (static_cast<int>(phases.size()) < n) {
      const int p = phase(random);
      if (std::find(phases.begin(), phases.end(), p) == phases.end()) phases.push_back(p);
    }
    std::sort(phases.begin(), phases.end());
    return phases;
  };
  int checked = 0;
  for (int round = 0; round < 150; ++round) {
    std::vector<double> coef(128, 0.0);
    for (int p : ascending(size(random))) coef[static_cast<std::size_t>(p)] = 1.0;
    list.exclu(1.0, coef);
    for (int trial = 0; trial < 40; ++trial) {
      const std::vector<int> sub = ascending(2 + trial % 6);
      int prefix = static_cast<int>(sub.size());
      const bool found = list.extst1(sub, prefix);
      const std::optional<int> expected = shortest_prefix(list, sub);
      ASSERT_EQ(found, expected.has_value()) << "round " << round << ", trial " << trial;
      if (found) {
        ASSERT_EQ(prefix, *expected) << "round " << round << ", trial " << trial;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);  // the subsets met sets often enough to test the prefixes
  list.clear();
  int prefix = 3;
  EXPECT_FALSE(list.extst1(std::vector<int>{1, 3, 5}, prefix));
}

}  // namespace
}  // namespace diagram
