// The averaging program: its command line, configuration and batch lines, and whole runs in a
// copy of the examples.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "averaging/program.hpp"
#include "averaging_fixtures.hpp"
#include "diagram/setup/config_file.hpp"
#include "platform/text_file.hpp"
#include "rock_curves.hpp"

namespace {

namespace fs = std::filesystem;
using averaging_test::PlotText;

// The letter may be of either case and other text may come before the switch.
TEST(CommandLine, BatchNeedsASlashB) {
  EXPECT_TRUE(averaging::batch_requested(" /B"));
  EXPECT_TRUE(averaging::batch_requested(" x /b"));
  EXPECT_FALSE(averaging::batch_requested(" /S"));
  EXPECT_FALSE(averaging::batch_requested(""));
  EXPECT_FALSE(averaging::batch_requested("           /B"));  // first ten columns blank
}

// Only a dot after the last backslash starts the extension. The dot in RUNS.D belongs to a folder
// and must not cut the path short; a name without a dot is its own base.
TEST(Names, BaseBeforeTheDotOfTheLastFolder) {
  EXPECT_EQ(averaging::base_of("rocks.lst"), "rocks");
  EXPECT_EQ(averaging::base_of("C:\\RUNS.D\\rocks.lst"), "C:\\RUNS.D\\rocks");
  EXPECT_EQ(averaging::base_of("plot"), "plot");
}

TEST(BatchLines, FieldsAndGivenValues) {
  const platform::RecordPlace place{"BATCH.DAT", 2, 21, {}};
  const std::string values = std::string(60 - 26, ' ') + "      7.50    650.00";
  const auto line = averaging::parse_batch_line("C:\\RUNS\\,a,b,c,rocks.lst" + values, place);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->path, "C:\\RUNS\\");
  EXPECT_EQ(line->list, "rocks.lst");
  EXPECT_FALSE(line->list_is_complete);
  // The Y value is scaled by 1000, so 7.50 gives 7500, while the X value is taken as written.
  EXPECT_EQ(line->given_y, 7500.0);
  EXPECT_EQ(line->given_x, 650.0);
  const auto star = averaging::parse_batch_line("C:\\RUNS\\,a,b,c,*D:\\LISTS\\rocks.lst", place);
  ASSERT_TRUE(star);
  // The star itself is not part of the list name; it only sets the flag that keeps the path of
  // field 1 from being put in front.
  EXPECT_TRUE(star->list_is_complete);
  EXPECT_EQ(star->list, "D:\\LISTS\\rocks.lst");
  // Without the two numbers the values are -1000, the mark for not given.
  EXPECT_EQ(star->given_x, -1000.0);
  const auto small = averaging::parse_batch_line(
      ",,,,rocks.lst" + std::string(47, ' ') + "     0.005      -3.0", place);
  // A Y of 0.005 does not become 5: it is too small to count as given, and so is a negative X.
  // Both fall back to the same mark as blank columns.
  EXPECT_EQ(small->given_y, -1000.0);
  EXPECT_EQ(small->given_x, -1000.0);
  EXPECT_FALSE(averaging::parse_batch_line(",polymorphs.res,,,", place));  // a run of koy only
  // Three fields leave no fifth one to name a list, so the line gives nothing, just like an empty
  // fifth field.
  EXPECT_FALSE(averaging::parse_batch_line("a,b,c", place));
}

TEST(BatchLines, ListCompositionAndPlotFileNames) {
  const platform::RecordPlace place{"BATCH.DAT", 2, 21, {}};
  struct Case {
    std::string record;
    int run;
    std::string list, composition, plot;
  };
  // The run number fills at least two columns after ".P", left-aligned: run 2 gives "P2" and a
  // blank, run 12 fills both columns, and run 100 widens the name. The blank is part of the
  // expected name.
  const std::vector<Case> cases{
      {"C:\\RUNS\\,a,b,c,rocks.lst", 2, "C:\\RUNS\\rocks.lst", "C:\\RUNS\\gm1.cmp",
       "C:\\RUNS\\gm1.P2 "},
      // After a "*" the list is named whole and the compositions lie beside it; the plot files
      // still carry the path of field 1.
      {"C:\\RUNS\\,a,b,c,*D:\\LISTS\\rocks.lst", 12, "D:\\LISTS\\rocks.lst", "D:\\LISTS\\gm1.cmp",
       "C:\\RUNS\\gm1.P12"},
      {",,,,*rocks.lst", 1, "rocks.lst", "gm1.cmp", "gm1.P1 "},
      {",,,,rocks.lst", 100, "rocks.lst", "gm1.cmp", "gm1.P100"},
  };
  for (const Case& c : cases) {
    const auto line = averaging::parse_batch_line(c.record, place);
    ASSERT_TRUE(line) << c.record;
    EXPECT_EQ(averaging::list_name(*line), c.list) << c.record;
    const auto files = averaging::composition_files(*line, "gm1.cmp", c.run);
    EXPECT_EQ(files.composition, c.composition) << c.record;
    EXPECT_EQ(files.plot, c.plot) << c.record;
  }
}

TEST(Configuration, LineSixAndTheSlopeLimit) {
  const std::string head = "EGA,TEXT\nCOLOR,14\n-\n-\nPLOT.DAT\n";
  const std::string tail = "RESTART.RES\nSUMMARY.DAT\n-\n-\nSTD\nYES\nNONE\n";
  const auto read = [](const std::string& text) {
    return diagram::read_quorvex_config(
        platform::TextInput::from_text(text, "KELMCON.FIG", diagram::config_unit));
  };
  const auto c = read(head + "minerals.dat,aqueous.dat,solid.sln\n" + tail + "SLOPE DIFF= 5\n");
  EXPECT_EQ(c.data_bank, "minerals.dat");
  EXPECT_EQ(c.model_file, "solid.sln");
  EXPECT_EQ(c.slope_limit, 5);
  const auto two = read(head + "bank.dat,aq.dat\n" + tail);
  EXPECT_FALSE(two.model_file);  // the second name is the aqueous bank: no model file
  // The slope line may be absent; the limit is then 20.
  EXPECT_EQ(two.slope_limit, 20);
  EXPECT_THROW(read(head + "bank.dat\nA\nB\n"), platform::RunTimeError);  // 12 lines
  // A slope line that is present but holds no number is an error and does not fall back to 20.
  EXPECT_THROW(read(head + "b\n" + tail + "SLOPE DIFF=xx\n"), platform::RunTimeError);
}

/// A plot file of the sample rock: straight curves of its equilibria through (650 C, 7000 bar);
/// `shift` moves the curves with anorthite to higher pressure.
std::string rock_plot(double shift) {
  PlotText p("Temperature (C)            ", "Pressure (bar)             ", 400, 900, 2000, 12000);
  p.text_label("4 IR - HP2011 ds62").text_label("GARN=REGULAR").text_label("PLAG=IDEAL");
  struct Rx {
    double slope;
    std::string left, right;
    bool anorthite;
  };
  // Slopes are in bar per degree. The flag must agree with the reaction text: it marks exactly the
  // curves that name ANORTHITE, which are the ones to be shifted and later excluded.
  const std::vector<Rx> rx{{20, "GROSSULAR + 2 KYANITE + QUARTZ", "3 ANORTHITE", true},
                           {-15, "ALMANDINE + PHLOGOPITE", "PYROPE + ANNITE", false},
                           {5, "MUSCOVITE + QUARTZ", "SANIDINE + SILLIMANITE + WATER", false},
                           {60, "PYROPE + MUSCOVITE", "ALMANDINE + PHLOGOPITE + 2 KYANITE", false},
                           {-40, "GROSSULAR + MUSCOVITE", "ANORTHITE + SANIDINE + WATER", true}};
  for (const auto& r : rx) {
    std::vector<std::pair<double, double>> pts;
    // Twenty-one steps of 25 degrees cover 400 to 900.
    for (int step = 0; step <= 20; ++step) {
      const double x = 400.0 + 25.0 * step;
      const double y = 7000 + r.slope * (x - 650) + (r.anorthite ? shift : 0.0);
      // Points outside the pressure limits are dropped, so steep curves are shorter. With slope 60
      // and no shift only 575 to 725 degrees remain, from 2500 to 11500 bar, which is seven
      // points.
      if (y >= 2000 && y <= 12000) pts.emplace_back(x, y);
    }
    p.curve(pts, {r.left, r.right});
  }
  return p.str();
}

// Each test works in its own temporary copy of the examples and makes it the current folder,
// because the program is given bare file names. The current folder belongs to the whole process,
// so these tests cannot share a process with others running at the same time.
class ExampleFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorvex-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so the folder name may be taken from
    // the pattern only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const auto& entry : fs::directory_iterator(KOY_EXAMPLES_DIR))
      fs::copy(entry.path(), dir_ / entry.path().filename());
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the folder before deleting it, so that the process does not stay in a folder that is
    // gone. The error code keeps a failed removal from throwing out of the clean-up.
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Binary mode keeps the line ends exactly as given, and the temporary stream closes at the end
  // of the statement, so a run that follows sees the whole text.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A file that does not exist reads as an empty string, so a search in it fails the expectation.
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The screen text is stored only when the run returns; after a fault it still holds that of the
  // run before. The messages pile up over all runs of a test unless it clears them.
  platform::ExitStatus run(std::string_view tail, std::vector<std::string> answers) {
    averaging_test::ScriptConsole console(std::move(answers));
    const auto status = averaging::run_quorvex(tail, console, messages_);
    screen_ = console.text();
    return status;
  }
  fs::path dir_;
  fs::path previous_;
  std::ostringstream messages_;
  std::string screen_;
};

TEST_F(ExampleFolder, BatchAveragesEveryRockOfTheList) {
  write("gm1.P1", rock_plot(0));
  // The shift lifts both anorthite curves by 1500 bar, so they cross each other at (650, 8500)
  // while the other three still meet at (650, 7000). Mixed pairs cross elsewhere, which makes the
  // scatter.
  write("gm2.P1", rock_plot(1500));
  EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::normal) << messages_.str();
  EXPECT_TRUE(messages_.str().empty());
  const std::string avg = read("rocks.AVG");
  const std::string flog = read("flog.dat");
  // Both rocks in one result file; every crossing of gm1 lies at the point.
  EXPECT_NE(avg.find("gm1.P1"), std::string::npos);
  EXPECT_NE(avg.find("gm2.P1"), std::string::npos);
  // Cut off before the second rock, so that its figures cannot satisfy the checks on the first.
  const auto gm1 = flog.substr(0, flog.find("gm2.P1"));
  EXPECT_NE(gm1.find("   7000.00,    650.00,\r\n"), std::string::npos);
  // The averages are written as Y, its spread, X, its spread; both spreads are zero because all
  // crossings coincide.
  EXPECT_NE(gm1.find("   7000.00,      0.00,    650.00,      0.00,"), std::string::npos);
  // gm2 scatters; without anorthite its curves meet at the point again.
  const auto gm2 = avg.substr(avg.find("gm2.P1"));
  EXPECT_NE(gm2.find("7000.00     0.00    650.00      0.00 excluding An"), std::string::npos);
  EXPECT_NE(gm2.find("Outlier"), std::string::npos);
}

/// The "Y, dY, X, dX" lines of one plot file's block of flog.dat.
std::vector<std::array<double, 4>> averages_of(const std::string& flog, const std::string& plot) {
  std::vector<std::array<double, 4>> rows;
  // If the plot file is not named in the log, substr throws out_of_range and the test fails there.
  std::istringstream in(flog.substr(flog.find(plot)));
  std::string line;
  // The first line holds the plot name itself and would end the loop below at once.
  std::getline(in, line);
  while (std::getline(in, line)) {
    // The name of the next plot file ends this block.
    if (line.find(".P") != std::string::npos) break;
    std::array<double, 4> v{};
    // Only lines that yield four numbers are averages. A crossing such as "7000.00, 650.00,"
    // converts two and is passed over.
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,", &v[0], &v[1], &v[2], &v[3]) == 4)
      rows.push_back(v);
  }
  return rows;
}

TEST_F(ExampleFolder, TheSampleRocksOnTheirComputedCurves) {
  write("gm1.P1", averaging_test::schist_plot("gm1.cmp"));
  write("gm2.P1", averaging_test::schist_plot("gm2.cmp"));
  ASSERT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::normal) << messages_.str();
  const auto gm1 = averages_of(read("flog.dat"), "gm1.P1");
  // Without this check an empty result would pass the loop below without testing anything.
  ASSERT_FALSE(gm1.empty());
  for (const auto& a : gm1) {
    EXPECT_NEAR(a[0], 7000.0, 10.0);
    EXPECT_NEAR(a[2], 650.0, 1.0);
  }
  // Kept now, because the interactive runs below write flog.dat again.
  const std::string batch_flog = read("flog.dat");
  const std::string avg = read("rocks.AVG");

  // The interactive run gives the same figures; so does a given temperature.
  ASSERT_EQ(run("", {"", "gm1.P1", "gm1.cmp", "", ""}), platform::ExitStatus::normal);
  // Exact equality is fair here: both sides are parsed from printed figures, so equal text gives
  // equal numbers.
  EXPECT_EQ(averages_of(read("flog.dat"), "gm1.P1"), averages_of(batch_flog, "gm1.P1"));
  // The fourth answer is the X-axis value; left empty, as above, no value is given.
  ASSERT_EQ(run("", {"", "gm1.P1", "gm1.cmp", "650.0", ""}), platform::ExitStatus::normal);
  const auto at_650 = averages_of(read("flog.dat"), "gm1.P1");
  ASSERT_FALSE(at_650.empty());
  EXPECT_NEAR(at_650[0][0], 7000.0, 10.0);
  // The tolerance is much tighter than for the free average, since every crossing now lies on the
  // line X = 650.
  EXPECT_NEAR(at_650[0][2], 650.0, 0.01);

  const auto gm2 = avg.substr(avg.find("gm2.P1"));
  // With no averages for this rock, at() throws instead of reading past the end.
  const auto first = averages_of(batch_flog, "gm2.P1").at(0);
  EXPECT_GT(first[1] + first[3], 100.0) << "gm2 should scatter";
  const auto row = gm2.find("excluding An");
  ASSERT_NE(row, std::string::npos);
  double y = 0, dy = 0, x = 0, dx = 0;
  // Step back to the start of the row that was found, then skip its first two integers. Suppressed
  // conversions are not counted, so a full match returns 4.
  ASSERT_EQ(std::sscanf(gm2.c_str() + gm2.rfind('\n', row) + 1, "%*d %*d %lf %lf %lf %lf", &y, &dy,
                        &x, &dx),
            4);
  EXPECT_NEAR(y, 7000.0, 10.0);
  EXPECT_NEAR(x, 650.0, 1.0);
}

TEST_F(ExampleFolder, BatchGoesOnPastAMissingPlotFileAndEndsWithStatusTwo) {
  // A koy-only line first: the rock's run is the second, and its plot files end in ".P2".
  // The missing list is named as field 5 gives it, without the path of field 1.
  write(
      "batch.dat",
      ",polymorphs.res,,,\r\n,schist.res,,,rocks.lst\r\nsub/,x,,,nolist.lst\r\n,x,,,*l/no.lst\r\n");
  write("gm2.P2", rock_plot(0));
  // One missing plot file or list is enough for status two, although the other rock is still
  // averaged, as the last check shows.
  EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::bad_input);
  EXPECT_NE(messages_.str().find("opening plotfile gm1.P2"), std::string::npos);
  EXPECT_NE(messages_.str().find("Cannot open file with names of composition files nolist.lst\n"),
            std::string::npos);
  EXPECT_NE(messages_.str().find("Cannot open file with names of composition files *l/no.lst\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "gm1.P2"));  // reported, never created
  EXPECT_NE(read("rocks.AVG").find("gm2.P2"), std::string::npos);
}

TEST_F(ExampleFolder, AResultsLogThatCannotBeWrittenIsARunTimeError) {
  // A folder of that name makes it impossible to open the log for writing.
  fs::create_directory(dir_ / "flog.dat");
  write("gm1.p1", rock_plot(0));
  EXPECT_THROW(run("", {"", "gm1.p1", "gm1.cmp", "", ""}), platform::RunTimeError);
  EXPECT_TRUE(fs::is_directory(dir_ / "flog.dat"));
  // The fault comes before the result file is made, so no empty one is left behind.
  EXPECT_FALSE(fs::exists(dir_ / "gm1.AVG"));
}

TEST_F(ExampleFolder, InteractiveRunWithAGivenTemperature) {
  write("gm1.p1", rock_plot(0));
  EXPECT_EQ(run("", {"", "gm1.p1", "gm1.cmp", "650.0", ""}), platform::ExitStatus::normal);
  const std::string avg = read("gm1.AVG");
  // The plot has five curves, so the line of the given temperature is number 6; it meets curve 1
  // at 7000 bar.
  EXPECT_NE(avg.find(" PT INTERSECTION:   6  1  7000.00   650.00"), std::string::npos);
  // Each of the five curves crosses that line at the same pressure, so both spreads are zero.
  EXPECT_NE(avg.find("     5       5    7000.00     0.00    650.00      0.00"), std::string::npos);
}

TEST_F(ExampleFolder, ANineteenthModelIsLeftOutAndTheAveragingGoesOn) {
  std::string extra;
  // Fifteen models with distinct codes, X10 to X24, are added after those of the example file to
  // pass the limit of 18.
  for (int k = 0; k < 15; ++k) {
    extra += "X" + std::to_string(10 + k) +
             "  1         Extra\n(1):MG\nENDMEMBER MG(1)\n"
             "IDEAL    Ideal mixing on sites\nEND\n\n";
  }
  write("solid.sln", read("solid.sln") + extra);
  write("gm1.p1", rock_plot(0));
  // Passing the limit is only reported: the run still ends normally and writes its result.
  EXPECT_EQ(run("", {"", "gm1.p1", "gm1.cmp", "", ""}), platform::ExitStatus::normal);
  EXPECT_NE(screen_.find(" Maximum # of solution phases exceeded  18\n"), std::string::npos)
      << screen_;
  EXPECT_NE(read("gm1.AVG").find("Exclusion Analysis"), std::string::npos);
}

TEST_F(ExampleFolder, AListNamedAgainOnALaterLineAddsToItsResultFile) {
  write("other.lst", "gm1.cmp\r\n");
  for (const char* plot : {"gm1.P1", "gm2.P1", "gm1.P2", "gm1.P3", "gm2.P3"}) {
    write(plot, rock_plot(0));
  }
  // Named again as it was, or in other letter case: the same list and the same result file.
  for (const char* again : {"rocks.lst", "ROCKS.LST"}) {
    SCOPED_TRACE(again);
    // Without this the result of the first pass would still be there and could satisfy the checks
    // of the second.
    fs::remove(dir_ / "rocks.AVG");
    write("batch.dat", std::string(",x,,,rocks.lst\r\n,x,,,other.lst\r\n,x,,,") + again + "\r\n");
    EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::normal) << messages_.str();
    const std::string rocks = read("rocks.AVG");
    for (const char* plot : {"gm1.P1", "gm2.P1", "gm1.P3", "gm2.P3"}) {
      EXPECT_NE(rocks.find(plot), std::string::npos) << plot;
    }
    // The later line is added after the earlier one; had it started the file anew, the ".P1" names
    // would be gone.
    EXPECT_LT(rocks.find("gm2.P1"), rocks.find("gm1.P3"));
    EXPECT_NE(read("other.AVG").find("gm1.P2"), std::string::npos);
  }
}

TEST_F(ExampleFolder, WhatEndsWithStatusTwoIsOnStandardErrorToo) {
  // A result file that cannot be made is named, not the list it is named after.
  fs::create_directory(dir_ / "rocks.AVG");
  write("gm1.P1", rock_plot(0));
  EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::bad_input);
  EXPECT_NE(screen_.find(" Error opening output file  rocks.AVG\n"), std::string::npos);
  // The leading blank of the screen line is left out of the search here.
  EXPECT_NE(messages_.str().find("Error opening output file  rocks.AVG\n"), std::string::npos);

  // A plot file that is not averaged says why there as well.
  PlotText flat("Temperature (C)", "Pressure (bar)", 400, 400, 2000, 12000);
  flat.curve({{400, 2000}, {400, 12000}}, {"KYANITE", "SILLIMANITE"});
  write("plot.dat", flat.str());
  // An empty second answer takes plot.dat as the plot file.
  EXPECT_EQ(run("", {"", ""}), platform::ExitStatus::bad_input);
  EXPECT_NE(messages_.str().find("Plot file plot.dat has limits of no extent: not averaged"),
            std::string::npos)
      << messages_.str();

  // A typed value that is not a number is bad input that names its question.
  write("gm1.p1", rock_plot(0));
  try {
    // The words stand in the place of the X-axis value, and the fault has to quote both the answer
    // and its question.
    run("", {"", "gm1.p1", "gm1.cmp", "six fifty", ""});
    ADD_FAILURE() << "no fault";
  } catch (const platform::InputFault& fault) {
    EXPECT_THAT(fault.what(), ::testing::HasSubstr("\"six fifty\" to \"Input X-axis value"));
  }
}

TEST_F(ExampleFolder, APlotFileWithoutModelsNeedsNoModelFile) {
  // With the file gone, a normal end shows that it is not needed when the plot names no model.
  fs::remove(dir_ / "solid.sln");
  PlotText p("Temperature (C)", "Pressure (bar)", 400, 900, 2000, 12000);
  // The two diagonals of the diagram cross in its middle: X = (400 + 900) / 2 = 650 and Y = (2000
  // + 12000) / 2 = 7000.
  p.curve({{400, 2000}, {900, 12000}}, {"KYANITE", "SILLIMANITE"});
  p.curve({{400, 12000}, {900, 2000}}, {"ANDALUSITE", "SILLIMANITE"});
  write("plot.dat", p.str());
  EXPECT_EQ(run("", {"", "", "", ""}), platform::ExitStatus::normal);
  const std::string avg = read("plot.AVG");
  EXPECT_NE(avg.find(" No solution models defined at top of plot file"), std::string::npos);
  EXPECT_NE(avg.find(" PT INTERSECTION:   1  2  7000.00   650.00"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ExampleFolder, LinesAndEntriesAreNumberedAndPassedOverAsKoyDoes) {
  // A blank line keeps its number, as koy's line numbers do; a blank entry names no rock.
  write("batch.dat", "\r\n,schist.res,,,rocks.lst\r\n");
  write("rocks.lst", "gm1.cmp\r\n\r\ngm2.cmp\r\n");
  // The blank first line counts as run 1, so the list on the second line looks for ".P2".
  write("gm1.P2", rock_plot(0));
  write("gm2.P2", rock_plot(1500));
  EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::normal) << messages_.str();
  // The comparison is for the whole text: the blank list entry gives this one message, the blank
  // batch line none, and neither changes the exit status.
  EXPECT_EQ(messages_.str(), " Blank entry skipped in composition list rocks.lst at line 2\n");
  const std::string avg = read("rocks.AVG");
  EXPECT_NE(avg.find("gm1.P2"), std::string::npos);
  EXPECT_NE(avg.find("gm2.P2"), std::string::npos);
}

TEST_F(ExampleFolder, NoOutputIsEverAnInput) {
  write("gm1.P1", rock_plot(0));
  write("gm2.P1", rock_plot(1500));
  struct Case {
    const char* output;
    const char* input;
    bool hard;
  };
  // Hard links and symbolic links are both tried, because the two names then differ while the file
  // is one. Comparing names alone would miss it, and opening the output would empty the input.
  for (const Case& c : std::vector<Case>{{"rocks.AVG", "gm2.cmp", false},
                                         {"rocks.AVG", "solid.sln", true},
                                         {"rocks.AVG", "gm2.P1", false},
                                         {"flog.dat", "KELMCON.FIG", true},
                                         {"flog.dat", "minerals.dat", false},
                                         {"flog.dat", "gm1.P1", false},
                                         {"flog.dat", "gm2.cmp", true}}) {
    SCOPED_TRACE(std::string(c.output) + " -> " + c.input);
    const std::string before = read(c.input);
    if (c.hard) {
      fs::create_hard_link(dir_ / c.input, dir_ / c.output);
    } else {
      // The target of a symbolic link is resolved from the folder of the link, so the bare name is
      // enough.
      fs::create_symlink(c.input, dir_ / c.output);
    }
    // Clear what earlier cases wrote, or their messages could satisfy this one.
    messages_.str("");
    // Both ways of refusing are accepted: a returned status with a message, or a fault thrown out
    // of the run. Either must name the two files.
    try {
      EXPECT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::bad_input);
      EXPECT_NE(messages_.str().find(std::string(c.output) + " is the same file as " + c.input),
                std::string::npos)
          << messages_.str();
    } catch (const platform::InputFault& fault) {
      const std::string& why = fault.lines().front();
      // flog.dat against the configuration or a file that a line of batch.dat reads; the data
      // bank, named later, against flog.dat.
      EXPECT_TRUE(why == std::string("Cannot write flog.dat: flog.dat is the same file as ") +
                             c.input ||
                  why == std::string("Cannot read the data bank: ") + c.input +
                             " is the same file as flog.dat")
          << why;
    }
    // Whatever way the run ended, the input must still hold every byte it had before.
    EXPECT_EQ(read(c.input), before);
    // Making a link fails if its name is taken, so a later case with the same output needs it
    // gone. Only the link is removed; the input keeps its own name.
    fs::remove(dir_ / c.output);
  }
}

TEST_F(ExampleFolder, AfterKoyInBatchTheRocksAverageToTheirPoint) {
  const fs::path koy = fs::path(KOY_BINARY_DIR) / "apps" / "koy";
  ASSERT_TRUE(fs::exists(koy)) << "koy is built with the tests: " << koy;
  // The command inherits the current folder, so koy leaves its plot files where the averaging then
  // looks for them. Input from /dev/null keeps it from waiting for a key, and koy.out takes its
  // output.
  ASSERT_EQ(std::system((koy.string() + " /B < /dev/null > koy.out 2>&1").c_str()), 0);
  ASSERT_EQ(run(" /B", {"", "", ""}), platform::ExitStatus::normal) << messages_.str();
  const std::string flog = read("flog.dat");
  const auto gm1 = averages_of(flog, "gm1.P1");
  // There must be at least one average, or the loop would check nothing.
  ASSERT_GE(gm1.size(), 1U);
  for (const auto& a : gm1) {
    EXPECT_NEAR(a[0], 7000.0, 10.0);
    EXPECT_NEAR(a[2], 650.0, 1.0);
  }
  const auto gm2 = averages_of(flog, "gm2.P1");
  ASSERT_GE(gm2.size(), 1U);
  EXPECT_GT(gm2[0][1], 300.0);  // a large spread in pressure
  const std::string avg = read("rocks.AVG");
  // The search starts at the second rock, so that a row of the first one is not taken by mistake.
  const auto row = avg.find("excluding An", avg.find("gm2.P1"));
  ASSERT_NE(row, std::string::npos);
  double y = 0, dy = 0, x = 0, dx = 0;
  ASSERT_EQ(std::sscanf(avg.c_str() + avg.rfind('\n', row) + 1, "%*d %*d %lf %lf %lf %lf", &y, &dy,
                        &x, &dx),
            4);
  EXPECT_NEAR(y, 7000.0, 10.0);
  EXPECT_NEAR(x, 650.0, 1.0);
}

}  // namespace
