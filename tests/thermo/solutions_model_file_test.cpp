// Reading the solid-solution model file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"
#include "solutions_fixtures.hpp"
#include "thermo/constants.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/model_file.hpp"

namespace thermo {
namespace {

using ::testing::HasSubstr;
using testing::header;
using testing::read_models;
using testing::wline;

// Checks what ssread makes of a solution-model text and which faults it raises, down to the
// message and the line. The helpers build model files as strings that read_models parses, while
// read_sample goes through the path of a sample file. W lines are kept just for a selected option,
// so tests that need them read once, set ioptss and read again. The koy and averaging dialects are
// compared on the number of models they accept, the columns of the end-member count and the
// precision of the W values.
std::string minimal_model(int i) {
  return header("M" + std::to_string(i % 10) + "  ", 0, 0, "Model") + "(1):A\n\n";
}

std::string models_text(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += minimal_model(i);
  return text;
}

// The models exist only after a first reading, so the options are set between two readings of the
// same file. The list may be shorter than the number of models but not longer, since the loop
// indexes without a check.
SolutionModels read_sample(const ModelFileDialect& dialect = koy_model_file,
                           std::vector<int> selected = {}) {
  SolutionModels models;
  models.solfil = testing::examples("solid.sln");
  ssread(models, dialect);
  for (std::size_t i = 0; i < selected.size(); ++i) models.models[i].ioptss = selected[i];
  if (!selected.empty()) ssread(models, dialect);
  return models;
}

TEST(SolutionModelFile, ReadsTheSampleModels) {
  const SolutionModels models = read_sample();
  ASSERT_EQ(models.nss(), 4);
  const SolutionModel& garnet = models.models[0];
  EXPECT_EQ(garnet.modcod, "GARN");
  EXPECT_EQ(garnet.modnam, "Garnet");
  EXPECT_EQ(garnet.margfl, 0);
  EXPECT_EQ(garnet.nsite, 2);
  EXPECT_EQ(garnet.sitmul[0], 3);
  EXPECT_EQ(garnet.sitmul[1], 2);
  EXPECT_EQ(garnet.nscat[0], 4);
  EXPECT_EQ(garnet.nscat[1], 1);
  EXPECT_EQ(garnet.sitcat[0][3], "MN");
  ASSERT_EQ(garnet.ncmp(), 4);
  const EndMember& almandine = garnet.endmembers[1];
  EXPECT_EQ(almandine.cmpnam, "ALMANDINE");
  EXPECT_EQ(almandine.sites[0].ntoken, 1);
  // icat counts from 1 and sitcat from 0, so cation 2 is sitcat[0][1].
  EXPECT_EQ(almandine.sites[0].tokens[0].icat, 2);
  EXPECT_EQ(almandine.sites[0].tokens[0].natom, 3);
  EXPECT_EQ(almandine.sites[1].tokens[0].icat, 1);
  EXPECT_EQ(almandine.sites[1].tokens[0].natom, 2);
  // catfac is indexed by icat. Three atoms of one cation fill a site of three, and 3 / 3 gives 1.
  EXPECT_EQ(almandine.sites[0].catfac[2], 1.0);
  ASSERT_EQ(garnet.options.size(), 2U);
  EXPECT_TRUE(garnet.options[0].ideal);
  EXPECT_EQ(garnet.options[1].optnam, "REGULAR");
  EXPECT_FALSE(garnet.options[1].ideal);
  EXPECT_TRUE(garnet.wlines.empty()) << "no option is chosen on the first reading";

  EXPECT_EQ(models.models[2].modcod, "MICA");
  // The reading itself sets the special activity rule; the test assigns nothing.
  EXPECT_EQ(models.models[3].rule, ActivityRule::plag);
  EXPECT_EQ(models.models[3].nsite, 1);
  EXPECT_EQ(models.models[3].nscat[0], 3);
}

TEST(SolutionModelFile, KeepsOnlyTheSelectedOptionsWLines) {
  // One option index for each model in file order: the first and third take their second option,
  // the others their first.
  const SolutionModels models = read_sample(koy_model_file, {1, 0, 1, 0});
  const SolutionModel& garnet = models.models[0];
  ASSERT_EQ(garnet.wlines.size(), 3U);
  EXPECT_EQ(garnet.wlines[1].wlabel, "1 1300");
  // The site digit 1 of the label is stored as 0, while the cation digits 1 and 3 stay counted
  // from 1 and zeros fill the unused places.
  EXPECT_EQ(garnet.wlines[1].site, 0);
  EXPECT_EQ(garnet.wlines[1].cations, (std::array<int, 4>{1, 3, 0, 0}));
  EXPECT_EQ(garnet.wlines[1].wa, 31000.0);
  const SolutionModel& mica = models.models[2];
  ASSERT_EQ(mica.wlines.size(), 1U);
  EXPECT_EQ(mica.wlines[0].wb, single(-3.4F)) << "held in single precision";
  EXPECT_EQ(mica.wlines[0].wc, single(0.353F));
  EXPECT_TRUE(models.models[1].wlines.empty());
}

TEST(SolutionModelFile, AveragingDialectReadsTheSameModels) {
  const SolutionModels models = read_sample(averaging_model_file, {1, 0, 1, 0});
  ASSERT_EQ(models.nss(), 4);
  EXPECT_EQ(models.models[0].ncmp(), 4);
  EXPECT_EQ(models.models[2].wlines[0].wb, -3.4) << "held in double precision";
  // The result is an index into models, so "not found" needs an empty optional: 0 would mean the
  // first model.
  EXPECT_EQ(last_model_with_code(models, "MICA"), 2);
  EXPECT_EQ(last_model_with_code(models, "AMPH"), std::nullopt);

  // The end-member count has two columns: a Margules flag of 1 reads as 13 end-members.
  EXPECT_THROW(
      (void)read_models(header("GARN", 1, 3, "Garnet") + "(3):MG\n\n", {}, averaging_model_file),
      platform::InputFault);
  EXPECT_EQ(read_models(models_text(18), {}, averaging_model_file).nss(), 18);
  // A 19th model is left out, and the reader tells so; koy refuses the file instead.
  EXPECT_EQ(read_models(models_text(19), {}, averaging_model_file).nss(), 18);
  SolutionModels nineteen;
  auto file = platform::TextInput::from_text(models_text(19), "test.sln", 15);
  // A file cut at the limit is reported by status and not by exception, so a caller learns of the
  // dropped model only from the return value.
  EXPECT_EQ(ssread(file, nineteen, averaging_model_file), ModelFileRead::cut_at_limit);
  // The reading above moved the input forward; the second dialect has to start from the first line
  // again.
  file.rewind();
  EXPECT_THROW(ssread(file, nineteen, koy_model_file), platform::InputFault);
}

// A sites record with the values it must give. The outer index of cations is the site, the inner
// one the cation in file order.
struct SitesCase {
  std::string record;
  int nsite;
  std::vector<int> sitmul;
  std::vector<std::vector<std::string>> cations;
};

TEST(SolutionModelFile, ParsesSitesRecords) {
  // The cases fix how lenient the parser is. One character after the closing parenthesis is
  // skipped whatever it is, a blank ends the record so that FE in the third case is dropped, and a
  // fifth site is ignored without a fault. Cation codes are padded to two characters.
  const std::vector<SitesCase> cases{
      {"(3):MG,FE-(2):AL", 2, {3, 2}, {{"MG", "FE"}, {"AL"}}},
      {"(3)MG,FE", 1, {3}, {{"G ", "FE"}}},  // without the filler the first letter is lost
      {"(12):MG FE", 1, {12}, {{"MG"}}},
      {"(1):A-(1):B-(1):C-(1):D-(1):E", 4, {1, 1, 1, 1}, {{"A "}, {"B "}, {"C "}, {"D "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const SolutionModels models = read_models(header("TEST", 0, 0, "Test") + c.record + "\n\n");
    ASSERT_EQ(models.nss(), 1);
    const SolutionModel& m = models.models[0];
    // Stops the test on a wrong count, because the loop below indexes by the expected number of
    // sites.
    ASSERT_EQ(m.nsite, c.nsite);
    for (int k = 0; k < c.nsite; ++k) {
      const auto ks = static_cast<std::size_t>(k);
      EXPECT_EQ(m.sitmul[ks], c.sitmul[ks]);
      ASSERT_EQ(m.nscat[ks], static_cast<int>(c.cations[ks].size()));
      for (std::size_t n = 0; n < c.cations[ks].size(); ++n)
        EXPECT_EQ(m.sitcat[ks][n], c.cations[ks][n]);
    }
    // The blank line comes right after the sites record, so the model ends with no options.
    EXPECT_TRUE(m.options.empty());
  }
}

TEST(SolutionModelFile, TokensGiveAtomsAndWholeNumberFactors) {
  const SolutionModels models = read_models(header("TEST", 0, 2, "Test") +
                                            "(3):MG,FE,CA-(2):AL\n"
                                            "X MG(2)FE(1)-AL(2)\n"
                                            "Y CA,FE(3)-AL\n\n");
  const SolutionModel& m = models.models[0];
  const EndMemberSite& x = m.endmembers[0].sites[0];
  ASSERT_EQ(x.ntoken, 2);
  // Tokens keep the order of the end-member's text, and icat points back to the cation's place on
  // the site.
  EXPECT_EQ(x.tokens[0].icat, 1);
  EXPECT_EQ(x.tokens[0].natom, 2);
  EXPECT_EQ(x.tokens[1].icat, 2);
  EXPECT_EQ(x.tokens[1].natom, 1);
  EXPECT_EQ(x.catfac[1], 1.0) << "3 / 2 in whole numbers";
  // One Fe atom on a site of three: 3 / 1.
  EXPECT_EQ(x.catfac[2], 3.0);
  EXPECT_EQ(x.catfac[3], 1.0) << "a cation the end-member does not name";
  EXPECT_EQ(m.endmembers[0].sites[1].catfac[1], 1.0);
  const EndMemberSite& y = m.endmembers[1].sites[0];
  // A comma separates tokens just as a closing parenthesis does, and a cation without a number
  // counts as one atom. CA comes first here although it is the site's third cation.
  ASSERT_EQ(y.ntoken, 2);
  EXPECT_EQ(y.tokens[0].icat, 3);
  EXPECT_EQ(y.tokens[0].natom, 1);
  EXPECT_EQ(y.tokens[1].icat, 2);
  EXPECT_EQ(y.tokens[1].natom, 3);
  // The count defaults to 1 and not to the site's two atoms.
  EXPECT_EQ(m.endmembers[1].sites[1].tokens[0].natom, 1);
}

// One malformed file and the fault it must raise. A non-empty selected list causes a second
// reading, which the faults found while W lines are being kept depend on. The line counts from 1.
struct FaultCase {
  std::string what;
  std::string file;
  std::vector<int> selected;
  std::vector<std::string> lines;  // substrings of the fault's lines, in order
  long line;
};

// Four lines come before the W lines, so W line k is on line k + 4: the 21st on 25, the 100th on
// 104. The same label is repeated, and each copy counts towards the limit.
std::string many_wlines(int n) {
  std::string text = header("TEST", 1, 1, "Test") + "(2):A,B\nX A(2)\nREGULAR  Many\n";
  for (int i = 0; i < n; ++i) text += wline("1 1200", 100.0);
  return text + "END\n\n";
}

TEST(SolutionModelFile, RefusesMalformedFiles) {
  const std::string garnet = header("GARN", 0, 1, "Garnet") + "(3):MG,FE-(2):AL\n";
  const std::vector<FaultCase> cases{
      {"cation not on its site",
       garnet + "PYROPE MG(3)-CR(2)\n\n",
       {},
       {"Cannot match cation in GARN component of PYRO", "Site: 2 Possible cations: AL"},
       3},
      {"two blanks make an empty token",
       garnet + "PYROPE MG(3)  AL(2)\n\n",
       {},
       {"Cannot match cation in GARN component of PYRO", "Site: 2"},
       3},
      {"nine end-members",
       header("GARN", 0, 9, "Garnet") + "(3):MG\n",
       {},
       {"Maximum # of components exceeded for"},
       1},
      {"a thirteenth model", models_text(13), {}, {"Maximum # of solution phases exceeded"}, 37},
      {"no close parenthesis",
       header("GARN", 0, 0, "Garnet") + "(3:MG\n\n",
       {},
       {"Error in SOLUTION file: no close parenthesis"},
       2},
      {"six options",
       header("GARN", 0, 0, "Garnet") +
           "(3):MG\nA\nEND\nB\nEND\nC\nEND\nD\nEND\nE\nEND\nF\nEND\n\n",
       {},
       {"Maximum # of options (5) exceeded for"},
       13},
      {"a letter in the Margules flag",
       "GARNX0         Garnet\n(3):MG\n\n",
       {},
       {"Error reading file Solution Properties from test.sln"},
       1},
      {"the file ends inside a model",
       garnet + "PYROPE MG(3)-AL(2)\n",
       {},
       {"Error reading file Solution Properties from test.sln"},
       3},
      {"more atoms than the site holds",
       header("TEST", 0, 1, "Test") + "(1):MG\nX MG(2)\n\n",
       {},
       {"puts 2 atoms on site 1"},
       3},
      {"a W line on a site the model lacks",
       header("TEST", 1, 1, "Test") + "(2):A,B\nX A(2)\nREGULAR  W\n" + wline("2 1200", 1.0) +
           "END\n\n",
       {0},
       {"names a site or cation"},
       5},
      {"a W line naming a third cation",
       header("TEST", 1, 1, "Test") + "(2):A,B\nX A(2)\nREGULAR  W\n" + wline("1 1300", 1.0) +
           "END\n\n",
       {0},
       {"names a site or cation"},
       5},
      {"21 W lines in the selected option", many_wlines(21), {0}, {"more than 20 W lines"}, 25},
      {"100 W lines without END", many_wlines(100), {}, {"no END line within 100"}, 104},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)read_models(c.file, c.selected);
      // Reached only if nothing was thrown. An exception of another type is not caught below and
      // fails the test too.
      ADD_FAILURE() << "no fault";
    } catch (const platform::InputFault& fault) {
      // Further lines in the fault are allowed; fewer would make the loop read past the end.
      ASSERT_GE(fault.lines().size(), c.lines.size());
      for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_THAT(fault.lines()[i], HasSubstr(c.lines[i]));
      ASSERT_TRUE(fault.place().has_value());
      EXPECT_EQ(fault.place()->file, "test.sln");
      EXPECT_EQ(fault.place()->line, c.line);
    }
  }
}

// The largest counts that are accepted; one more of either is refused in the test above.
TEST(SolutionModelFile, TwelveModelsAreAllowedAndTwentyWLinesFit) {
  EXPECT_EQ(read_models(models_text(12)).nss(), 12);
  EXPECT_EQ(read_models(many_wlines(20), {0}).models[0].wlines.size(), 20U);
}

TEST(SolutionModelFile, AMissingFileIsARunTimeError) {
  SolutionModels models;
  models.solfil = testing::examples("no-such-models.sln");
  // The reader itself reports a missing file as a run-time error. slndef, which calls for the same
  // file, reports it as an InputFault instead.
  EXPECT_THROW(ssread(models), platform::RunTimeError);
}

}  // namespace
}  // namespace thermo
