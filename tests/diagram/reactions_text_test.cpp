// The text of a reaction and its property sums.

#include <gtest/gtest.h>

#include <vector>

#include "diagram/reactions/reaction_text.hpp"

namespace diagram {
namespace {

struct Term {
  const char* name;
  double coef;
  int itype = 0;
};

// The two vectors run in parallel: entry i of `coef` belongs to phase i.
struct Built {
  std::vector<thermo::Phase> phases;
  std::vector<double> coef;
};

Built build(const std::vector<Term>& terms) {
  Built b;
  for (const Term& t : terms) {
    thermo::Phase phase;
    phase.name = t.name;
    phase.itype = t.itype;
    b.phases.push_back(phase);
    b.coef.push_back(t.coef);
  }
  return b;
}

// In these cases reactants keep their table order and products run from last to first, with phases
// of non-zero `itype` behind the others. A coefficient of 1 is left out, one close to a whole
// number is written as that number (2.9996 as 3), and others get three decimals.
TEST(ReactionText, Layout) {
  struct Case {
    std::vector<Term> terms;
    const char* text;
  };
  const std::vector<Case> cases{
      {{{"A", -1}, {"B", -1}, {"C", 1}}, "A + B = C"},
      {{{"DOLOMITE", -2}, {"H2O", -1, 1}, {"X", 3}, {"Y", 1.5}, {"CO2", 2, 2}},
       "2 DOLOMITE + H2O = 1.500 Y + 3 X + 2 CO2"},
      {{{"ZO", -12}, {"Q", -1}, {"AN", 2.25}, {"GR", 10.1}}, "12 ZO + Q = 10.100 GR + 2.250 AN"},
      {{{"A 1 B", -2}, {"C", 1}}, "2 A B = C"},
      {{{"KYANITE", -2.9996}, {"SILLIMANITE", 2.0004}}, "3 KYANITE = 2 SILLIMANITE"},
      {{{"ANDALUSITE", 0.0}, {"KYANITE", -1}, {"SILLIMANITE", 1}}, "KYANITE = SILLIMANITE"},
  };
  for (const Case& c : cases) {
    const Built b = build(c.terms);
    const ReactionContext context{b.phases, static_cast<int>(b.phases.size()), 3, {}, {}};
    const auto prepared = phc(b.coef, context);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->rxtext, c.text);
    // The count covers phases with a non-zero coefficient, so the case with ANDALUSITE at 0.0
    // gives 2 and not 3.
    EXPECT_EQ(prepared->terms.nrxph,
              static_cast<int>(
                  std::count_if(b.coef.begin(), b.coef.end(), [](double v) { return v != 0.0; })));
  }
}

TEST(ReactionText, LongReactionStaysInItsLine) {
  std::vector<Term> terms;
  const char* names[] = {"PHASE ONE",  "PHASE TWO", "PHASE THREE",  "PHASE FOUR",
                         "PHASE FIVE", "PHASE SIX", "PHASE SEVEN",  "PHASE EIGHT",
                         "PHASE NINE", "PHASE TEN", "PHASE ELEVEN", "PHASE TWELVE"};
  // Written out in full the text would need 228 characters: 123 for names, 72 for coefficients and
  // 33 for the signs between terms. The test fixes the limit of 120 and that a result still comes
  // back, not how the text is shortened.
  for (int i = 0; i < 12; ++i) terms.push_back({names[i], i % 2 == 0 ? -1.25 : 3.5});
  const Built b = build(terms);
  const ReactionContext context{b.phases, 12, 15, {}, {}};
  const auto prepared = phc(b.coef, context);
  ASSERT_TRUE(prepared);
  EXPECT_LE(prepared->rxtext.size(), 120U);
}

TEST(ReactionSums, SlotsAxesAndGases) {
  thermo::Phase a;
  a.name = "A";
  // Distinct values in all slots make a mixed-up slot visible in the sums. The volume sum of -12,
  // for instance, is -2 times the 6 in the sixth slot.
  a.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  thermo::Phase water;
  water.name = "WATER";
  water.itype = 1;
  water.data = {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  thermo::Phase further;  // the second species of an axis, behind the reacting phases
  further.name = "B";
  further.data = {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<thermo::Phase> phases{a, water, further};
  thermo::ActivityAxes axes;
  axes.x.count = 2;
  axes.x.phase = {0, 2};
  axes.x.factor = {1, 2};
  const std::vector<double> coef{-2, 1};
  const ReactionContext context{phases, 2, 3, {}, axes};
  const auto terms = reaction_terms(coef, context);
  ASSERT_TRUE(terms);
  // A carries its axis: its own row once, B's twice, times A's coefficient.
  EXPECT_DOUBLE_EQ(terms->sums.delh, -2 * 1 - 2 * 2 * 1000 + 100);
  EXPECT_DOUBLE_EQ(terms->sums.dels, -4);
  EXPECT_DOUBLE_EQ(terms->sums.delv, -12);
  // Divided by A's coefficient of -2 these are 3, 4, 5, 7, 9, 8 and 10: the slots holding 8 and 9
  // change places on the way into `dcp`.
  const std::array<double, 7> dcp{-6, -8, -10, -14, -18, -16, -20};
  EXPECT_EQ(terms->sums.dcp, dcp);
  // Water has `itype` 1, so its coefficient appears in the first entry of `nufl`. B enters through
  // the axis alone and is not counted in `nrxph`.
  EXPECT_EQ(terms->nufl[0], 1.0);
  EXPECT_EQ(terms->nufl[1], 0.0);
  EXPECT_EQ(terms->nrxph, 2);
}

TEST(ReactionSums, VanishingSumsAndProjection) {
  thermo::Phase p1;
  p1.name = "P1";
  thermo::Phase p2 = p1;
  p2.name = "P2";
  const std::vector<thermo::Phase> two{p1, p2};
  const std::vector<double> coef{-1, 1};
  const auto terms = reaction_terms(coef, ReactionContext{two, 2, 1, {}, {}});
  ASSERT_TRUE(terms);
  // The phases have identical data, so both sums cancel to zero and are replaced by 1e-8, which
  // keeps a quotient of the two finite.
  EXPECT_EQ(terms->sums.dels, 1e-8);
  EXPECT_EQ(terms->sums.delv, 1e-8);

  // One projection phase and three components: four other phases are one too many.
  std::vector<thermo::Phase> phases(6, p1);
  const std::vector<int> iproj{0};
  const ReactionContext projected{phases, 6, 3, iproj, {}};
  EXPECT_FALSE(reaction_terms(std::vector<double>{1, -1, -1, 1, 1, 0}, projected));
  EXPECT_FALSE(phc(std::vector<double>{1, -1, -1, 1, 1, 0}, projected));
  // Phase 0 is the projection phase and does not count towards the limit; phases 1 to 3 remain,
  // which is just allowed.
  EXPECT_TRUE(reaction_terms(std::vector<double>{1, -1, -1, 1, 0, 0}, projected));
}

}  // namespace
}  // namespace diagram
