// Reciprocal solutions: reading "RECIP.sln" and the correction of each end-member.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"
#include "solutions_fixtures.hpp"
#include "temp_folder.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/reciprocal.hpp"

namespace thermo {
namespace {

using ::testing::HasSubstr;
using testing::header;
using testing::read_models;

/// A reaction record (2I1,1X,4I1,1X,4I1,2X,3F10.3).
std::string rx(std::string_view sites, std::string_view first, std::string_view second, double a,
               double b, double c) {
  // Three fields of ten columns and the terminator take 31 characters. The record is read by
  // column, so the sites must be two digits and each cation group four.
  char values[40];
  std::snprintf(values, sizeof values, "%10.3f%10.3f%10.3f", a, b, c);
  return std::string(sites) + " " + std::string(first) + " " + std::string(second) + "  " + values +
         "\n";
}

// Two models whose codes match those in sample_recip, so that the sites and cations of a reaction
// can be checked against them. The fractions are set directly, with 1 in slot 0 and a sum of 1 on
// each site.
SolutionModels two_site_models() {
  SolutionModels models =
      read_models(header("RCP2", 0, 4, "Two sites") +
                  "(1):MG,FE-(1):AL,CR\nMGAL MG(1)-AL(1)\nFEAL FE(1)-AL(1)\nMGCR MG(1)-CR(1)\nFECR "
                  "FE(1)-CR(1)\n"
                  "IDEAL\nEND\n\n" +
                  header("RCP3", 0, 2, "Three cations") +
                  "(1):MG,FE,CA-(1):AL,CR\nCAAL CA(1)-AL(1)\nMGAL MG(1)-AL(1)\nIDEAL\nEND\n\n");
  models.models[0].xsite[0] = {1.0, 0.7, 0.3};
  models.models[0].xsite[1] = {1.0, 0.8, 0.2};
  models.models[1].xsite[0] = {1.0, 0.5, 0.3, 0.2};
  models.models[1].xsite[1] = {1.0, 0.8, 0.2};
  return models;
}

// Reads from memory, so no RECIP.sln is needed on disk; a fault from rcread goes on to the calling
// test.
ReciprocalSolutions read_recip(const std::string& text, const SolutionModels& models) {
  auto file = platform::TextInput::from_text(text, "RECIP.sln", 15);
  ReciprocalSolutions recip;
  rcread(file, recip, models);
  return recip;
}

// A line with 0 ends each solution. The first reaction of RCP2 is the negligible one: 0.00001 is
// printed with three decimals and reaches the reader as zero. NONE has no reactions, RCP3 uses a
// third cation, and CUT lacks its closing 0.
const std::string sample_recip = "RCP2\n" + rx("12", "1111", "1111", 0.0, 0.00001, 0.0) +
                                 rx("12", "1122", "1221", 1000.0, 1.0, 0.1) + "0\n" +
                                 "NONE\n0\n"
                                 "RCP3\n" +
                                 rx("12", "3122", "3221", 1000.0, 1.0, 0.1) + "0\n" + "CUT \n" +
                                 rx("12", "1122", "1221", 5.0, 0.0, 0.0);

TEST(ReciprocalSolution, ReadsSolutionsAndSkipsNegligibleReactions) {
  const SolutionModels models = two_site_models();
  const ReciprocalSolutions recip = read_recip(sample_recip, models);
  ASSERT_EQ(recip.nrecip(), 3) << "a solution cut by the end of the file is not kept";
  EXPECT_EQ(recip.solutions[0].rcode, "RCP2");
  ASSERT_EQ(recip.solutions[0].reactions.size(), 1U);
  const ReciprocalReaction& r = recip.solutions[0].reactions[0];
  EXPECT_EQ(r.rsite1, 0);
  EXPECT_EQ(r.rsite2, 1);
  // The digits keep their order and count from 1, giving the pairs 11, 22, 12 and 21, whereas the
  // two site numbers above are stored from 0.
  EXPECT_EQ(r.rcats, (std::array<int, 8>{1, 1, 2, 2, 1, 2, 2, 1}));
  EXPECT_EQ(r.ra, 1000.0);
  // A solution without reactions keeps its place, so RCP3 stays at index 2.
  EXPECT_TRUE(recip.solutions[1].reactions.empty());
}

TEST(ReciprocalSolution, CorrectionOfEachEndMember) {
  const SolutionModels models = two_site_models();
  const ReciprocalSolutions recip = read_recip(sample_recip, models);
  // DG = 1000 - 1.0 * 1000 + 0.1 * (1001 - 1) = 100 J.
  const double p = 1001.0;
  const double tk = 1000.0;
  // The three indices count from 0, and g is the correction in joules.
  struct Case {
    int model, endmember, solution;
    double g;
  };
  // Pairs 1 and 2 add and pairs 3 and 4 subtract; the first case gives 0.3 * 0.2 * 100 = 6 J. The
  // CaAl case tells two rules apart: x(Fe) x(Cr) would also give 6 J there, while (1 - 0.2)(1 -
  // 0.8) gives 16 J.
  const std::vector<Case> cases{
      {0, 0, 0, 0.3 * 0.2 * 100.0},   // MgAl, pair 1: + x(Fe) x(Cr) DG
      {0, 3, 0, 0.7 * 0.8 * 100.0},   // FeCr, pair 2: + x(Mg) x(Al) DG
      {0, 2, 0, -0.3 * 0.8 * 100.0},  // MgCr, pair 3: - x(Fe) x(Al) DG
      {0, 1, 0, -0.7 * 0.2 * 100.0},  // FeAl, pair 4: - x(Mg) x(Cr) DG
      {1, 0, 2, 0.8 * 0.2 * 100.0},   // CaAl: cation 3 takes (1 - x)(1 - x)
      {1, 1, 2, 0.0},                 // MgAl of this solution matches no pair
      {0, 0, 1, 0.0},                 // a solution without reactions
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.endmember));
    EXPECT_NEAR(rccalc(models, recip, p, tk, c.model, c.endmember, c.solution), c.g, 1e-9);
  }
}

TEST(ReciprocalSolution, RefusesMalformedFiles) {
  const SolutionModels models = two_site_models();
  const std::string ok = rx("12", "1122", "1221", 1000.0, 1.0, 0.1);
  struct Case {
    std::string what, text, message;
    long line;
  };
  const std::vector<Case> cases{
      {"five solutions", "A\n0\nB\n0\nC\n0\nD\n0\nE\n0\n", "Maximum # of reciprocal solns exceeded",
       9},
      {"a letter for a cation", "RCP2\n12 11X2 1221     1000.0\n0\n",
       "Error reading file RECIP.SLN - Check file format", 2},
      {"a site the model lacks", "RCP2\n" + rx("13", "1122", "1221", 1.0, 0.0, 0.0) + "0\n",
       "names a site or cation", 2},
      {"a cation the site lacks", "RCP2\n" + rx("12", "1123", "1221", 1.0, 0.0, 0.0) + "0\n",
       "names a site or cation", 2},
      {"five reactions", "RCP2\n" + ok + ok + ok + ok + ok + "0\n", "more than 4 reactions", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)read_recip(c.text, models);
      ADD_FAILURE() << "no fault";
    } catch (const platform::InputFault& fault) {
      ASSERT_FALSE(fault.lines().empty());
      EXPECT_THAT(fault.lines()[0], HasSubstr(c.message));
      ASSERT_TRUE(fault.place().has_value());
      EXPECT_EQ(fault.place()->line, c.line);
    }
  }
  // Four solutions are the most the reader takes, and the fifth is refused above.
  EXPECT_EQ(read_recip("A\n0\nB\n0\nC\n0\nD\n0\n", models).nrecip(), 4);
}

TEST(ReciprocalSolution, AMissingFileGivesNoSolutionsAndIsNotCreated) {
  const koy_test::TempFolder folder("recip");
  const auto before = std::filesystem::current_path();
  // This form of rcread takes no path, so the test moves to an empty folder to be sure that no
  // file is found.
  std::filesystem::current_path(folder.path());
  ReciprocalSolutions recip;
  // An old entry shows that rcread clears the list even when there is nothing to read.
  recip.solutions.push_back({"OLD", {}});
  rcread(recip, two_site_models());
  std::filesystem::current_path(before);
  EXPECT_EQ(recip.nrecip(), 0);
  // Looking for the file must not leave an empty one behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace thermo
