// The enumeration of reactions: every one once, in its order, with its coefficients and filters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "diagram/reactions/enumeration.hpp"
#include "platform/errors.hpp"
#include "reactions_fakes.hpp"

namespace diagram {
namespace {

using testing::RecordingCalculator;
using testing::RecordingHost;

/// A system whose compositions are given on its basis phases (the first `ncomp` phases).
ReactionSystem system_of(int ncomp, const std::vector<std::vector<double>>& compositions) {
  ReactionSystem system;
  system.ncomp = ncomp;
  for (const auto& c : compositions) {
    thermo::Composition row{};
    std::copy(c.begin(), c.end(), row.begin());
    system.compos.push_back(row);
    system.work.cmpsav.push_back(row);
  }
  for (int m = 0; m < ncomp; ++m) system.work.ibasis.push_back(m);
  return system;
}

struct Outcome {
  std::vector<std::vector<double>> reactions;
  ReactionCounters counters;
  std::vector<std::string> warnings;
};

Outcome enumerate(const ReactionSystem& system, ReactionMode mode, bool exclude,
                  bool full_inversion = false) {
  ExclusionList exclusions(system.work, system.ncomp);
  RecordingCalculator calculator(exclude ? &exclusions : nullptr);
  RecordingHost host;
  RxSel selection;
  const auto nrxpos = possible_reactions(system.nph(), system.ncomp, system.work.nproj());
  EnumerationContext context{exclusions, calculator, host,   host,
                             selection,  mode,       nrxpos, full_inversion};
  Outcome run;
  ReactionEnumerator(system, context).react(run.counters);
  run.reactions = calculator.reactions;
  run.warnings = host.warnings;
  return run;
}

std::set<int> support(const std::vector<double>& coef) {
  std::set<int> s;
  for (std::size_t p = 0; p < coef.size(); ++p) {
    if (std::abs(coef[p]) > 0.001) s.insert(static_cast<int>(p));
  }
  return s;
}

int rank_of(const ReactionSystem& system, const std::vector<int>& phases) {
  std::vector<std::vector<double>> rows;
  for (int p : phases) {
    rows.emplace_back(system.compos[static_cast<std::size_t>(p)].begin(),
                      system.compos[static_cast<std::size_t>(p)].begin() + system.ncomp);
  }
  int rank = 0;
  for (int col = 0; col < system.ncomp && rank < static_cast<int>(rows.size()); ++col) {
    std::size_t best = static_cast<std::size_t>(rank);
    for (std::size_t r = best; r < rows.size(); ++r) {
      if (std::abs(rows[r][static_cast<std::size_t>(col)]) >
          std::abs(rows[best][static_cast<std::size_t>(col)]))
        best = r;
    }
    if (std::abs(rows[best][static_cast<std::size_t>(col)]) < 1e-9) continue;
    std::swap(rows[best], rows[static_cast<std::size_t>(rank)]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r == static_cast<std::size_t>(rank)) continue;
      const double f = rows[r][static_cast<std::size_t>(col)] /
                       rows[static_cast<std::size_t>(rank)][static_cast<std::size_t>(col)];
      for (int c = 0; c < system.ncomp; ++c) {
        rows[r][static_cast<std::size_t>(c)] -=
            f * rows[static_cast<std::size_t>(rank)][static_cast<std::size_t>(c)];
      }
    }
    ++rank;
  }
  return rank;
}

/// Every minimal dependent set of phases: each is the support of exactly one reaction.
std::set<std::set<int>> circuits(const ReactionSystem& system) {
  std::set<std::set<int>> found;
  const int nph = system.nph();
  for (unsigned mask = 1; mask < (1U << nph); ++mask) {
    std::vector<int> phases;
    for (int p = 0; p < nph; ++p) {
      if ((mask & (1U << p)) != 0) phases.push_back(p);
    }
    const int size = static_cast<int>(phases.size());
    if (size < 2 || rank_of(system, phases) != size - 1) continue;
    bool minimal = true;
    for (int drop = 0; drop < size && minimal; ++drop) {
      std::vector<int> rest = phases;
      rest.erase(rest.begin() + drop);
      minimal = rank_of(system, rest) == size - 1;
    }
    if (minimal) found.insert(std::set<int>(phases.begin(), phases.end()));
  }
  return found;
}

void expect_balanced_whole_numbers(const ReactionSystem& system, const std::vector<double>& coef) {
  for (int m = 0; m < system.ncomp; ++m) {
    double sum = 0.0;
    for (int p = 0; p < system.nph(); ++p) {
      sum += coef[static_cast<std::size_t>(p)] *
             system.compos[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)];
    }
    EXPECT_NEAR(sum, 0.0, 1e-6) << "component " << m;
  }
  for (double c : coef) EXPECT_NEAR(c, std::round(c), 1e-4);
}

// SiO2, Al2O3, MgO: quartz, corundum, periclase, then forsterite, enstatite, kyanite, spinel,
// pyrope and cordierite.
ReactionSystem mas() {
  return system_of(3, {{1, 0, 0},
                       {0, 1, 0},
                       {0, 0, 1},
                       {1, 0, 2},
                       {1, 0, 1},
                       {1, 1, 0},
                       {0, 1, 1},
                       {3, 1, 3},
                       {5, 2, 2}});
}

TEST(Enumeration, ProposesEveryReactionOnce) {
  const ReactionSystem system = mas();
  const Outcome run = enumerate(system, ReactionMode::metastable_too, false);
  std::map<std::set<int>, int> seen;
  for (const auto& coef : run.reactions) {
    expect_balanced_whole_numbers(system, coef);
    ++seen[support(coef)];
  }
  const auto expected = circuits(system);
  EXPECT_EQ(seen.size(), expected.size());
  for (const auto& c : expected) EXPECT_EQ(seen[c], 1) << "a reaction missing or repeated";
  EXPECT_EQ(run.counters.nexam, static_cast<std::int64_t>(run.reactions.size()));
  EXPECT_EQ(run.counters.npass, run.counters.nexam);
  EXPECT_TRUE(run.warnings.empty());
}

TEST(Enumeration, OrderAndCoefficients) {
  // SiO2, MgO: quartz, periclase, forsterite, enstatite.
  const ReactionSystem system = system_of(2, {{1, 0}, {0, 1}, {1, 2}, {1, 1}});
  const Outcome run = enumerate(system, ReactionMode::metastable_too, false);
  const std::vector<std::vector<double>> expected{
      {1, 2, -1, 0},  // Fo = Qz + 2 Per
      {1, 1, 0, -1},  // En = Qz + Per
      {0, 1, -1, 1},  // Fo = En + Per: the silica of the two kept out
      {1, 0, 1, -2},  // 2 En = Fo + Qz: the magnesia kept out; the ratios reverse the sides
  };
  ASSERT_EQ(run.reactions.size(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t p = 0; p < 4; ++p) {
      EXPECT_NEAR(run.reactions[r][p], expected[r][p], 1e-9) << "reaction " << r << " phase " << p;
    }
  }
}

TEST(Enumeration, PolymorphsAreExcludedAsTheyAreComputed) {
  // Three phases of one composition: the three pairs come first and exclude the rest.
  const ReactionSystem system = system_of(1, {{1}, {1}, {1}});
  const Outcome stable = enumerate(system, ReactionMode::stable_only, true);
  EXPECT_EQ(stable.counters.nexam, 5);
  ASSERT_EQ(stable.reactions.size(), 3U);
  EXPECT_EQ(stable.reactions[0], (std::vector<double>{-1, 1, 0}));
  EXPECT_EQ(stable.reactions[1], (std::vector<double>{-1, 0, 1}));
  EXPECT_EQ(stable.reactions[2], (std::vector<double>{0, -1, 1}));

  // Metastable reactions too: no pairs, and nothing is excluded.
  const Outcome all = enumerate(system, ReactionMode::metastable_too, true);
  EXPECT_EQ(all.counters.nexam, 3);
  EXPECT_EQ(all.reactions.size(), 3U);
}

TEST(Enumeration, AlwaysPresentPhaseTakesPartInEveryReaction) {
  ReactionSystem system = mas();
  system.work.ialway = {4};
  const Outcome run = enumerate(system, ReactionMode::stable_only, false);
  std::set<std::set<int>> expected;
  for (const auto& c : circuits(system)) {
    if (c.count(4) != 0) expected.insert(c);
  }
  std::set<std::set<int>> seen;
  for (const auto& coef : run.reactions) {
    EXPECT_GT(std::abs(coef[4]), 0.01);
    seen.insert(support(coef));
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen.size(), run.reactions.size());

  system.work.ialway = {4, 5};  // two always-present phases: no single-phase reaction
  const Outcome two = enumerate(system, ReactionMode::stable_only, false);
  for (const auto& coef : two.reactions) EXPECT_GE(support(coef).size(), 3U);
}

TEST(Enumeration, ExcludedPrefixSkipsItsSubsets) {
  const ReactionSystem system = mas();
  ExclusionList exclusions(system.work, system.ncomp);
  exclusions.set_pairing(true);  // a two-phase set of non-basis phases, as a pair would add
  std::vector<double> fo_en(9, 0.0);
  fo_en[3] = 1;
  fo_en[4] = 1;
  exclusions.exclu(1.0, fo_en);
  exclusions.set_pairing(false);
  RecordingCalculator calculator;
  RecordingHost host;
  RxSel selection;
  EnumerationContext context{exclusions,
                             calculator,
                             host,
                             host,
                             selection,
                             ReactionMode::stable_only,
                             possible_reactions(9, 3, 0)};
  ReactionCounters counters;
  ReactionEnumerator(system, context).react(counters);
  for (const auto& coef : calculator.reactions) {
    const auto s = support(coef);
    EXPECT_FALSE(s.count(3) != 0 && s.count(4) != 0) << "holds an excluded assemblage";
  }
  EXPECT_FALSE(calculator.reactions.empty());
}

TEST(Enumeration, ReactionThatLosesAComponentIsNotComputed) {
  // The third component (water, say) has no basis phase: on the basis the hydrous phase looks
  // like quartz + periclase, but no reaction of it balances.
  ReactionSystem system = system_of(2, {{1, 0}, {0, 1}, {1, 2}, {1, 1}});
  system.work.cmpsav[3][2] = 1.0;
  const Outcome run = enumerate(system, ReactionMode::metastable_too, false);
  ASSERT_EQ(run.reactions.size(), 1U);
  EXPECT_EQ(support(run.reactions[0]), (std::set<int>{0, 1, 2}));
  ASSERT_EQ(run.warnings.size(), 1U);
  EXPECT_NE(run.warnings[0].find("3 reactions"), std::string::npos) << run.warnings[0];
}

TEST(Enumeration, SelectionCollectsInsteadOfComputing) {
  const ReactionSystem system = mas();
  ExclusionList exclusions(system.work, system.ncomp);
  RecordingCalculator calculator;
  RecordingHost host;
  RxSel selection;
  selection.iseleq = true;
  EnumerationContext context{exclusions,
                             calculator,
                             host,
                             host,
                             selection,
                             ReactionMode::metastable_too,
                             possible_reactions(9, 3, 0)};
  ReactionCounters counters;
  ReactionEnumerator(system, context).react(counters);
  EXPECT_TRUE(calculator.reactions.empty());
  EXPECT_EQ(selection.rxlist.size(), circuits(system).size());  // the list grows as needed
  EXPECT_EQ(counters.npass, static_cast<std::int64_t>(selection.rxlist.size()));
}

/// Excludes every reaction it is given, as a traced curve is, and now and then one side only,
/// as a start search that finds no sign change does.
class PruningCalculator final : public ReactionCalculator {
 public:
  explicit PruningCalculator(ExclusionList& exclusions) : exclusions_(exclusions) {}
  void ptcalc(std::span<const double> coef, ReactionMode, ReactionCounters&) override {
    reactions.emplace_back(coef.begin(), coef.end());
    if (reactions.size() % 3 == 0) {
      // The side of the lowest phase, whichever way round the reaction is written.
      const auto first = std::find_if(coef.begin(), coef.end(), [](double c) { return c != 0.0; });
      exclusions_.exclu(*first, coef);
      return;
    }
    std::vector<double> magnitudes;
    for (double c : coef) magnitudes.push_back(std::abs(c) > 0.001 ? std::abs(c) : 0.0);
    exclusions_.exclu(1.0, magnitudes);
  }
  std::vector<std::vector<double>> reactions;

 private:
  ExclusionList& exclusions_;
};

TEST(Enumeration, MinorGivesTheReactionsOfTheWholeSystem) {
  // Sparse small-integer compositions, as minerals have: the shortcut through the minor and the
  // masks must propose the same reactions, in the same order, as inverting the whole matrix. With
  // metastable reactions nothing is excluded, so every component choice that gives a reaction is
  // seen. (The two ways can differ in the last bit of a solution. With ratios of large
  // denominators, such as 799/256, that can move a continued fraction onto another convergent, and
  // the two ways may then part. A coefficient of exactly -1/2 gives the integer ratios the factor
  // -2, one a bit below it the factor +2, so the reaction is written the other way round; the two
  // ways write a few reactions of the sample runs in opposite senses.)
  std::uint32_t seed = 12345;
  const auto next = [&seed]() {
    seed = seed * 1664525U + 1013904223U;
    return seed >> 16;
  };
  for (int trial = 0; trial < 20; ++trial) {
    const int ncomp = 3 + trial % 3;
    const int nph = ncomp + 8 + trial % 5;
    std::vector<std::vector<double>> compositions;
    for (int p = 0; p < nph; ++p) {
      std::vector<double> c(static_cast<std::size_t>(ncomp), 0.0);
      if (p < ncomp) {
        c[static_cast<std::size_t>(p)] = 1.0;
      } else {
        for (double& v : c) v = next() % 3 == 0 ? static_cast<double>(1 + next() % 3) : 0.0;
      }
      compositions.push_back(c);
    }
    ReactionSystem system = system_of(ncomp, compositions);
    if (trial % 3 == 1) system.work.iproj = {0};
    if (trial % 3 == 2) system.work.ialway = {ncomp + 1};

    for (const ReactionMode mode : {ReactionMode::stable_only, ReactionMode::metastable_too}) {
      std::vector<std::vector<std::vector<double>>> results;
      std::vector<std::int64_t> examined;
      for (const bool full : {false, true}) {
        ExclusionList exclusions(system.work, ncomp);
        PruningCalculator pruning(exclusions);
        RecordingCalculator recording;
        ReactionCalculator& calculator = mode == ReactionMode::stable_only
                                             ? static_cast<ReactionCalculator&>(pruning)
                                             : recording;
        RecordingHost host;
        RxSel selection;
        EnumerationContext context{exclusions,
                                   calculator,
                                   host,
                                   host,
                                   selection,
                                   mode,
                                   possible_reactions(nph, ncomp, system.work.nproj()),
                                   full};
        ReactionCounters counters;
        ReactionEnumerator(system, context).react(counters);
        results.push_back(mode == ReactionMode::stable_only ? pruning.reactions
                                                            : recording.reactions);
        examined.push_back(counters.nexam);
      }
      const auto where = "trial " + std::to_string(trial) +
                         (mode == ReactionMode::stable_only ? ", stable" : ", metastable");
      EXPECT_EQ(examined[0], examined[1]) << where;
      ASSERT_EQ(results[0].size(), results[1].size()) << where;
      EXPECT_FALSE(results[0].empty());
      for (std::size_t r = 0; r < results[0].size(); ++r) {
        // The integer ratios may write a reaction the other way round when the last bits differ.
        double dot = 0.0;
        for (std::size_t p = 0; p < results[0][r].size(); ++p)
          dot += results[0][r][p] * results[1][r][p];
        const double sign = dot < 0.0 ? -1.0 : 1.0;
        for (std::size_t p = 0; p < results[0][r].size(); ++p) {
          ASSERT_NEAR(results[0][r][p], sign * results[1][r][p], 1e-6)
              << where << ", reaction " << r;
        }
      }
    }
  }
}

TEST(Enumeration, TraceInTheLastPhaseKeepsItsReaction) {
  // The last phase's trace of the second component is what the first phase alone balances:
  // a choice of that component gives a reaction, however small the amount.
  const ReactionSystem system = system_of(2, {{1, 0}, {0, 1}, {1, 1}, {2, 0.0005}});
  const auto reactions = enumerate(system, ReactionMode::metastable_too, false).reactions;
  EXPECT_EQ(reactions, enumerate(system, ReactionMode::metastable_too, false, true).reactions);
  EXPECT_TRUE(std::any_of(reactions.begin(), reactions.end(), [](const auto& coef) {
    return support(coef) == std::set<int>{0, 2, 3};
  }));
}

TEST(Enumeration, CountsOfPossibleReactions) {
  EXPECT_EQ(possible_reactions(8, 3, 0), 70);  // 5 + 10*3 + 10*3 + 5*1
  EXPECT_EQ(possible_reactions(3, 1, 0), 2 + 1);
  EXPECT_EQ(possible_reactions(5, 5, 0), 0);
  EXPECT_EQ(possible_reactions(100, 15, 0), 200000000);
  EXPECT_EQ(possible_reactions(8, 3, 3), 5);  // kmax below 2: the single phases only

  bool capped = true;
  EXPECT_EQ(binom(10, 3, &capped), 120);
  EXPECT_FALSE(capped);
  EXPECT_EQ(binom(100, 50, &capped), 2000000000);
  EXPECT_TRUE(capped);
  EXPECT_EQ(binom(7, 7), 1);
  EXPECT_EQ(binom(7, 0), 1);
}

TEST(Enumeration, NothingWhenNoReactionIsPossible) {
  const ReactionSystem system = system_of(2, {{1, 0}, {0, 1}});
  const Outcome run = enumerate(system, ReactionMode::stable_only, true);
  EXPECT_EQ(run.counters.nexam, 0);
  EXPECT_TRUE(run.reactions.empty());
}

TEST(Enumeration, RefusesMorePhasesThanAReactionSetHolds) {
  EXPECT_NO_THROW(check_reaction_limits(128, 15));
  EXPECT_THROW(check_reaction_limits(129, 3), platform::InputFault);
  EXPECT_THROW(check_reaction_limits(20, 16), platform::InputFault);
}

}  // namespace
}  // namespace diagram
