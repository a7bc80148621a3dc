// The rock-composition file: site fractions, the listing copy, labels, fixed activities, and the
// replayed model answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"
#include "solutions_fixtures.hpp"
#include "temp_folder.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/model_answers.hpp"
#include "thermo/solutions/rock_file.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {

using koy_test::TempFolder;
using ::testing::ElementsAre;
using testing::examples;
using ::testing::HasSubstr;
using testing::RecordingLabels;

/// The sample models, garnet and white mica with their REGULAR option, mica not used.
SolutionModels sample_models() {
  SolutionModels models;
  models.solfil = examples("solid.sln");
  // The first reading has to come before the options are set, since it creates the models. No W
  // lines are kept yet; slndef reads the file again with the options chosen below.
  ssread(models);
  // Each entry holds the model's index, its name and the Y or N answer. Mica gets an option
  // further down but is answered N, which lets the tests tell "not used" from "no option".
  models.in_use = {
      {0, "Garnet", 'Y'}, {1, "Biotite", 'Y'}, {2, "White mica", 'N'}, {3, "Plagioclase", 'Y'}};
  for (const int i : {1, 3}) models.models[static_cast<std::size_t>(i)].ioptss = 0;
  models.models[0].ioptss = 1;
  models.models[2].ioptss = 1;
  return models;
}

// Binary mode keeps CR LF visible, so listings can be compared byte for byte. A file that cannot
// be opened gives an empty string and no error.
std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before anything reads it. An existing file is overwritten, which the tests that reuse one name
// depend on.
void write_file(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

TEST(RockComposition, ReadsTheSampleRock) {
  const TempFolder folder("rock");
  SolutionModels models = sample_models();
  RecordingLabels labels;
  auto listing = platform::TextOutput::open(folder.file("summary.dat"), 7);
  ASSERT_TRUE(listing.has_value());
  const std::string cmp = examples("gm1.cmp");
  // The listing is passed as a pointer; the other tests pass null and get no copy.
  ASSERT_EQ(slndef(cmp, models, labels, &*listing), RockFileStatus::read);
  // Closed here because the file is compared at the end of the test.
  listing->close();

  const auto& garnet = models.models[0];
  // Slot 0 is 1, the four fractions of the record follow and sum to 1, and the unused cation slots
  // are 0.
  EXPECT_THAT(garnet.xsite[0], ElementsAre(1.0, 0.16, 0.745, 0.035, 0.06, 0.0, 0.0));
  EXPECT_EQ(garnet.xsite[1][1], 1.0);
  EXPECT_THAT(models.models[1].xsite[1], ElementsAre(1.0, 0.95, 0.05, 0.0, 0.0, 0.0, 0.0));
  EXPECT_EQ(models.models[2].xsite[0][1], 0.0) << "white mica is not used";
  EXPECT_EQ(models.models[3].xsite[0][2], 0.4635);
  ASSERT_EQ(garnet.wlines.size(), 3U) << "the model file is read again with the chosen options";

  // slndef leaves the scratch file open for further labels; fixdef is the one that closes it.
  EXPECT_TRUE(labels.open);
  // One label for the file name and one for each model in use, so mica has none.
  ASSERT_EQ(labels.labels.size(), 4U);
  EXPECT_EQ(labels.labels[0], padded(cmp, 40));
  EXPECT_EQ(labels.labels[1], padded("GARN=REGULAR", 40));
  EXPECT_EQ(labels.labels[2], padded("BIOT=IDEAL", 40));
  EXPECT_EQ(labels.labels[3], padded("PLAG=IDEAL", 40));

  std::string expected = "\r\n**CMP FILE BEGINS**\r\n";
  std::istringstream rock(read_file(cmp));
  // The expected copy is built from the rock file itself: getline drops the line end, then each
  // line is padded to 80 columns and ended with CR LF.
  for (std::string line; std::getline(rock, line);) expected += padded(line, 80) + "\r\n";
  expected += "**CMP FILE END**\r\n\r\n";
  EXPECT_EQ(read_file(folder.file("summary.dat")), expected);
}

TEST(RockComposition, TheTwoSampleRocksDifferInTheirPlagioclase) {
  // slndef writes the fractions into the models it is given, so each rock needs its own set.
  SolutionModels first = sample_models();
  SolutionModels second = sample_models();
  RecordingLabels labels;
  ASSERT_EQ(slndef(examples("gm1.cmp"), first, labels, nullptr), RockFileStatus::read);
  ASSERT_EQ(slndef(examples("gm2.cmp"), second, labels, nullptr), RockFileStatus::read);
  for (const int i : {0, 1}) {
    EXPECT_EQ(first.models[static_cast<std::size_t>(i)].xsite,
              second.models[static_cast<std::size_t>(i)].xsite);
  }
  EXPECT_THAT(second.models[3].xsite[0], ElementsAre(1.0, 0.4, 0.59, 0.01, 0.0, 0.0, 0.0));
  // Ideal plagioclase: a(An) = x(1 + x)^2 / 4 and a(Ab) = x(Na) (1 - x^2), x = x(Ca).
  for (const auto* models : {&first, &second}) {
    const double x = models->models[3].xsite[0][1];
    const double na = models->models[3].xsite[0][2];
    // For the second rock x = 0.4 and Na = 0.59, so anorthite gives 0.25 * 0.4 * 1.96 = 0.196 and
    // albite 0.59 * 0.84 = 0.4956.
    EXPECT_NEAR(end_member_activity(*models, 7000.0, 923.15, 3, 0).a, 0.25 * x * (1 + x) * (1 + x),
                1e-15);
    EXPECT_NEAR(end_member_activity(*models, 7000.0, 923.15, 3, 1).a, na * (1 - x * x), 1e-15);
  }
}

TEST(RockComposition, PrecomputedExcessAgreesWithTheWLines) {
  SolutionModels models = sample_models();
  RecordingLabels labels;
  ASSERT_EQ(slndef(examples("gm1.cmp"), models, labels, nullptr), RockFileStatus::read);
  const SolutionModel& garnet = models.models[0];
  // Makes sure the sample garnet really takes the precomputed route; with flag 1 the test would
  // cover something else.
  ASSERT_EQ(garnet.margfl, 0);
  for (int j = 0; j < garnet.ncmp(); ++j) {
    const double p = 7000.0;
    const double tk = 923.15;
    const auto act = end_member_activity(models, p, tk, 0, j);
    // For garnet a is the ideal product, so the difference is the excess alone and must equal
    // marg.
    EXPECT_NEAR(act.rt_ln_a - 8.3143 * tk * std::log(act.a), marg(garnet, p, tk, j), 1e-9);
    // Without this, two excess energies of zero would agree and the test would show nothing.
    EXPECT_NE(marg(garnet, p, tk, j), 0.0);
  }
}

TEST(RockComposition, RefusesIncompleteOrNegativeCompositions) {
  const TempFolder folder("badrock");
  const std::string garnet = "Garnet\nGARN  .1600 .7450 .0350 .0600 1.000\n";
  const std::string biotite = "Biotite\nBIOT  .4011 .4056 .1533 .0400 .9500 .0500\n";
  const std::string plag = "Plagioclase\nPLAG  .5265 .4635 .0100\n";
  struct Case {
    std::string what, text, message;
    long line;
  };
  // A line of 0 means that the line is not compared. In the last case the minus sign stands where
  // a blank would separate the numbers, yet -.0500 is read as a value of its own because the
  // fields go by column.
  const std::vector<Case> cases{
      {"a model without its entry", garnet + plag, "ROCK.CMP missing compostions for  BIOT", 0},
      {"a block without its end", "FIXE\nQUARTZ=1.0\n" + garnet,
       "No ENDFIX statement in composition file - try again", 0},
      {"a negative fraction",
       garnet + "Biotite\nBIOT  .4011 .4056 .1533 .0400 .9500-.0500\n" + plag,
       "Negative site fraction", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = folder.file("bad.cmp");
    write_file(name, c.text);
    // New models for each case, so that fractions stored by an earlier case cannot stand in for
    // missing ones.
    SolutionModels models = sample_models();
    RecordingLabels labels;
    try {
      (void)slndef(name, models, labels, nullptr);
      ADD_FAILURE() << "no fault";
    } catch (const platform::InputFault& fault) {
      ASSERT_FALSE(fault.lines().empty());
      EXPECT_THAT(fault.lines()[0], HasSubstr(c.message));
      ASSERT_TRUE(fault.place().has_value());
      EXPECT_EQ(fault.place()->file, name);
      if (c.line != 0) {
        EXPECT_EQ(fault.place()->line, c.line);
      }
    }
  }
}

TEST(RockComposition, MissingFiles) {
  SolutionModels models = sample_models();
  RecordingLabels labels;
  // A rock file that cannot be opened is a status and no exception, and the label scratch file has
  // not been opened by then.
  EXPECT_EQ(slndef(examples("no-such-rock.cmp"), models, labels, nullptr),
            RockFileStatus::cannot_open);
  EXPECT_EQ(labels.opened, 0);
  // The models were already read from the good path, so the failure comes from the second reading
  // inside slndef.
  models.solfil = examples("no-such-models.sln");
  try {
    (void)slndef(examples("gm1.cmp"), models, labels, nullptr);
    ADD_FAILURE() << "no fault";
  } catch (const platform::InputFault& fault) {
    EXPECT_THAT(fault.lines().at(0), HasSubstr("Error opening solution properties file: "));
  }
}

// The activity 0.25 is a marker: a phase that still has it afterwards was not touched.
PhaseTable named_phases(const std::vector<std::string>& names) {
  PhaseTable table;
  for (const auto& name : names) {
    Phase phase;
    phase.name = name;
    phase.name2 = name;
    phase.act = 0.25;
    table.phases.push_back(phase);
  }
  return table;
}

TEST(FixedActivities, ReadsTheBlock) {
  const TempFolder folder("fixe");
  const std::string name = folder.file("fixed.cmp");
  // The keyword is accepted in lower case, and the garnet entry before the block is passed over.
  write_file(name,
             "Garnet\nGARN  .1600 .7450 .0350 .0600 1.000\n"
             "fixe\nQUARTZ=1.0\nCORUNDUM=-0.5\nKYANITE=1\nNOSUCHPHASE=0.5\nENDFIX\n");
  PhaseTable phases = named_phases({"QUARTZ", "CORUNDUM", "KYANITE", "SILLIMANITE"});
  RecordingLabels labels;
  labels.open = true;
  EXPECT_EQ(fixdef(name, phases, labels), FixedActivityStatus::read);
  // act holds a base-10 logarithm, so an activity of 1.0 is stored as 0.
  EXPECT_NEAR(phases.phases[0].act, 0.0, 1e-15);
  // A negative value is taken as a logarithm already and stored unchanged.
  EXPECT_NEAR(phases.phases[1].act, -0.5, 1e-15);
  // Without a decimal point the 1 is read as 0.000001, whose logarithm is -6.
  EXPECT_NEAR(phases.phases[2].act, -6.0, 1e-12) << "'1' has six implied decimals";
  EXPECT_EQ(phases.phases[3].act, 0.25);
  // The labels repeat the text as written. NOSUCHPHASE is in the block but not in the table, so it
  // is skipped without a label or a fault.
  EXPECT_THAT(labels.labels, ElementsAre(padded("QUARTZ=1.0", 40), padded("CORUNDUM=-0.5", 40),
                                         padded("KYANITE=1", 40)));
  EXPECT_FALSE(labels.open);
}

TEST(FixedActivities, FilesWithoutACompleteBlock) {
  const TempFolder folder("nofixe");
  const std::string name = folder.file("rock.cmp");
  PhaseTable phases = named_phases({"QUARTZ"});
  // Either no block at all or one without ENDFIX. fixdef answers both with a status, while slndef
  // raises a fault for the missing end.
  for (const std::string text : {"Garnet\nGARN  .1600\n", "FIXE\nQUARTZ=0.5\n"}) {
    write_file(name, text);
    RecordingLabels labels;
    labels.open = true;
    EXPECT_EQ(fixdef(name, phases, labels), FixedActivityStatus::not_read);
    // The scratch file is closed even though nothing was read, so the caller need not do it on
    // this path.
    EXPECT_FALSE(labels.open);
  }
  RecordingLabels labels;
  EXPECT_EQ(fixdef(folder.file("none.cmp"), phases, labels), FixedActivityStatus::not_read);

  // Within a complete block a line without an equals sign is a fault, and the message quotes the
  // line.
  write_file(name, "FIXE\nQUARTZ=0.5\nKYANITE 0.5\nENDFIX\n");
  try {
    (void)fixdef(name, phases, labels);
    ADD_FAILURE() << "no fault";
  } catch (const platform::InputFault& fault) {
    EXPECT_THAT(fault.lines().at(0), HasSubstr("KYANITE 0.5"));
    ASSERT_TRUE(fault.place().has_value());
    EXPECT_EQ(fault.place()->line, 3);
  }
}

// An unreadable number is a run-time error that names the reader, the file and the record.
TEST(RockComposition, AnUnreadableNumberNamesItsReader) {
  const TempFolder folder("unreadable");
  const std::string name = folder.file("bad.cmp");
  // The routines are listed from the inside out: the read that failed, then the reader that asked
  // for it.
  const auto expect_chain = [&name](const platform::RunTimeError& error, const char* routine,
                                    long line) {
    EXPECT_THAT(error.routines(), ElementsAre("read", routine));
    ASSERT_TRUE(error.place().has_value());
    EXPECT_EQ(error.place()->file, name);
    EXPECT_EQ(error.place()->line, line);
  };

  write_file(name, "Garnet\nGARN  .16x0 .7450 .0350 .0600 1.000\n");
  SolutionModels models = sample_models();
  RecordingLabels labels;
  try {
    (void)slndef(name, models, labels, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const platform::RunTimeError& error) {
    expect_chain(error, "SLNDEF", 2);
  }

  write_file(name, "FIXE\nQUARTZ=1.0\nKYANITE=0.x5\nENDFIX\n");
  PhaseTable phases = named_phases({"QUARTZ", "KYANITE"});
  try {
    (void)fixdef(name, phases, labels);
    ADD_FAILURE() << "no error";
  } catch (const platform::RunTimeError& error) {
    expect_chain(error, "FIXDEF", 3);
  }
}

TEST(ModelAnswers, ReplaysAndEchoesTheAnswers) {
  const TempFolder folder("answers");
  SolutionModels models = sample_models();
  // Drops plagioclase, since one answer is read for each model in use and the input holds three.
  models.in_use.resize(3);
  PhaseTable phases = named_phases({"PYROPE", "PHLOGOPITE", "MUSCOVITE", "QUARTZ"});
  // iss ties a phase to a model by index. QUARTZ is given none and must come out with isoln 0.
  phases.phases[0].iss = 0;
  phases.phases[1].iss = 1;
  phases.phases[2].iss = 2;
  // Set beforehand so that the answer N has something to clear.
  phases.phases[1].isoln = 1;
  auto in = platform::TextInput::from_text(
      "Y REGULAR  Garnet\nN IDEAL    Biotite\nY NOSUCH   White mica\n", "RESTART.RES", 5);
  {
    auto out = platform::TextOutput::open(folder.file("new.res"), 10);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(slnchz(in, *out, models, phases));
    out->close();
  }
  EXPECT_EQ(models.models[0].ioptss, 1);
  EXPECT_EQ(models.models[1].ioptss, 0);
  EXPECT_EQ(models.models[2].ioptss, 0) << "an option the model lacks selects the first";
  EXPECT_EQ(phases.phases[0].isoln, 1);
  EXPECT_EQ(phases.phases[1].isoln, 0);
  // The unknown option does not cancel the Y: the phase still counts as part of a solution.
  EXPECT_EQ(phases.phases[2].isoln, 1);
  EXPECT_EQ(phases.phases[3].isoln, 0);
  // The echo repeats the answers as given, even the unknown option name, and pads the model name
  // to 20 columns.
  EXPECT_EQ(read_file(folder.file("new.res")),
            "Y REGULAR  Garnet              \r\nN IDEAL    Biotite             \r\n"
            "Y NOSUCH   White mica          \r\n");

  // One answer for three models: running out of input is a run-time error, not a reason to fall
  // back on defaults.
  auto short_input = platform::TextInput::from_text("Y REGULAR  Garnet\n", "RESTART.RES", 5);
  auto out = platform::TextOutput::open(folder.file("other.res"), 10);
  EXPECT_THROW(slnchz(short_input, *out, models, phases), platform::RunTimeError);
}

}  // namespace
}  // namespace thermo
