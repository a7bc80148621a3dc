// The command tail, the fields of a batch line and the file names of a composition list.

#include "diagram/setup/batch.hpp"

#include <gtest/gtest.h>

#include "diagram/run_names.hpp"
#include "diagram/setup/batch_names.hpp"

namespace diagram {
namespace {

// The letters count in either case, and /S takes effect when it stands before /B: " /s /b" sets
// both, " /b /s" sets batch alone. An unknown letter, as in " /x /B", does not stop the search,
// and a slash at the very end with no letter behind it sets nothing.
TEST(CommandTail, SwitchesCountOnlyAheadOfBatch) {
  struct Case {
    const char* tail;
    bool batch;
    bool iseleq;
  };
  const Case cases[] = {
      {" /s /b", true, true},
      {" /b /s", true, false},
      {" /B", true, false},
      {"", false, false},
      {"           /B", false, false},  // blank in its first ten columns
      {" /S", false, true},
      {" /x /B", true, false},
      {"                   /", false, false},
  };
  for (const Case& c : cases) {
    const CommandSwitches s = parse_command_tail(c.tail);
    EXPECT_EQ(s.batch, c.batch) << c.tail;
    EXPECT_EQ(s.iseleq, c.iseleq) << c.tail;
  }
}

// Four commas part five fields, so the fifth runs to the end of the line and keeps its own commas:
// "rocks.lst,extra" stays one name.
TEST(BatchLine, SplitsAtTheFirstFourCommas) {
  const BatchLine line = parse_batch_line("data/,test1.res,bank.dat,aq.dat,rocks.lst,extra");
  EXPECT_TRUE(line.batch.bflag);
  EXPECT_EQ(line.batch.bpath, "data/");
  EXPECT_EQ(line.batch.brstrt, "test1.res");
  EXPECT_EQ(line.batch.bdbank, "bank.dat");
  EXPECT_EQ(line.batch.baqbnk, "aq.dat");
  EXPECT_EQ(line.cmplst, "rocks.lst,extra");

  // Adjacent commas are not merged. The two empty fields keep their places, so that "rocks.lst"
  // still lands in the fifth.
  const BatchLine sample = parse_batch_line(",schist.res,,,rocks.lst");
  EXPECT_EQ(sample.batch.bpath, "");
  EXPECT_EQ(sample.batch.brstrt, "schist.res");
  EXPECT_EQ(sample.cmplst, "rocks.lst");

  // A line may stop early: the last field present ends with the line, and those after it are
  // empty.
  const BatchLine short_line = parse_batch_line(",kash.res");
  EXPECT_EQ(short_line.batch.brstrt, "kash.res");
  EXPECT_EQ(short_line.batch.bdbank, "");
  EXPECT_EQ(short_line.cmplst, "");

  // Each field keeps the columns of its item: 40 for the path, 60 for the restart file.
  const std::string path(45, 'p');
  const std::string restart(65, 'r');
  // Surplus letters are dropped without an error: 45 become 40, and 65 become 60.
  EXPECT_EQ(parse_batch_line(path + ",x.res,,,").batch.bpath, path.substr(0, 40));
  EXPECT_EQ(parse_batch_line("," + restart + ",,,").batch.brstrt, restart.substr(0, 60));

  // A line that opens with a run of blanks counts as blank altogether, so the names behind its
  // commas are not taken either.
  const BatchLine blank = parse_batch_line("          ,x.res,,,rocks.lst");
  EXPECT_EQ(blank.batch.brstrt, "");
  EXPECT_EQ(blank.cmplst, "");
}

// The path is put in front of the name as it stands, without a separator, so it has to bring its
// own closing slash. A leading star leaves the path out and is itself removed.
TEST(BatchLine, CompositionListName) {
  Batch with_path;
  with_path.bpath = "data/";
  EXPECT_EQ(composition_list_name(with_path, "rocks.lst"), "data/rocks.lst");
  EXPECT_EQ(composition_list_name(with_path, "*lists/rocks.lst"), "lists/rocks.lst");
  EXPECT_EQ(composition_list_name(Batch{}, "rocks.lst"), "rocks.lst");
  Batch long_path;
  long_path.bpath = "a/very/long/path/name/";  // no pair of blanks in 20 columns: taken whole
  EXPECT_EQ(composition_list_name(long_path, "r.lst"), "a/very/long/path/name/r.lst");
}

// A star on the list name moves the composition files to the list's own folder, while the plot
// files stay under the batch path. With "*lists/rocks.lst", gneiss.cmp is read from lists/ but
// plotted to data/gneiss.p3. The plot extension is "p" and the number passed last; it replaces an
// extension or, as for "schist", is appended.
TEST(CompositionFiles, PathListFolderAndLineNumber) {
  Batch batch;
  batch.bpath = "data/";
  struct Case {
    const char* cmplst;
    const char* composition;
    const char* file;
    const char* plot;
  };
  const Case cases[] = {
      {"rocks.lst", "gneiss.cmp", "data/gneiss.cmp", "data/gneiss.p3"},
      {"rocks.lst", "schist", "data/schist", "data/schist.p3"},
      {"*lists/rocks.lst", "gneiss.cmp", "lists/gneiss.cmp", "data/gneiss.p3"},
      {"*rocks.lst", "schist", "schist", "data/schist.p3"},
  };
  for (const Case& c : cases) {
    const CompositionFiles files = composition_files(batch, c.cmplst, c.composition, 3);
    EXPECT_EQ(files.composition_file, c.file) << c.cmplst << " " << c.composition;
    EXPECT_EQ(files.plot_file, c.plot) << c.cmplst << " " << c.composition;
  }
  // The number is written without padding or a fixed width: 12 gives .p12 where 3 gives .p3.
  EXPECT_EQ(composition_files(Batch{}, "rocks.lst", "gm1.cmp", 12).plot_file, "gm1.p12");
  // The dot of a folder name does not end the base.
  EXPECT_EQ(composition_files(Batch{}, "rocks.lst", "v1.0/gm1.cmp", 1).plot_file, "v1.0/gm1.p1");
}

// For the at and ap diagrams iptc chooses what the title says of the remaining variable: 0 its
// fixed value, 1 saturation, 2 the geotherm. The fixed value fills nine columns, "5000 bar " or
// "650 C    ", and its trailing blanks are part of the expected text. A pt diagram fixes neither
// variable, so its listing is empty; the aa diagram fixes both and lists them on one line after an
// empty one.
TEST(PlotTitles, EachDiagramAndCoupling) {
  struct Case {
    int idiag;
    int iptc;
    const char* x_title;
    const char* y_title;
    std::vector<std::string> listing;
  };
  // These strings must outlive the table of cases, which keeps bare pointers to their text.
  const std::string t27 = "Temperature (C)            ";
  const std::string p27 = "Pressure (bar)             ";
  const std::vector<Case> cases = {
      {diagram_type::pt, 0, t27.c_str(), p27.c_str(), {}},
      {diagram_type::tx, 0, "Mole fraction CO2 5000 bar ", t27.c_str(), {"5000 bar "}},
      {diagram_type::px, 0, "Mole fraction CO2 650 C    ", p27.c_str(), {"650 C    "}},
      {diagram_type::at, 0, " Log a(K+ H+) : 5000 bar ", "Temperature (C)", {"5000 bar "}},
      {diagram_type::at,
       1,
       " Log a(K+ H+) : P(sat)",
       "Temperature (C)",
       {"Saturation pressure      "}},
      {diagram_type::at,
       2,
       " Log a(K+ H+) : P(geo)",
       "Temperature (C)",
       {"Pressure from geotherm   "}},
      {diagram_type::ap, 0, " Log a(K+ H+) : 650 C    ", "Pressure (bars)", {"650 C    "}},
      {diagram_type::ap,
       1,
       " Log a(K+ H+) : T(sat)",
       "Pressure (bars)",
       {"Saturation Temperature   "}},
      {diagram_type::ap,
       2,
       " Log a(K+ H+) : T(geo)",
       "Pressure (bars)",
       {"Temperature from geotherm"}},
      {diagram_type::aa,
       0,
       " Log a(K+ H+) : 5000 bar ",
       " Log a(SIO2_AQ) : 650 C    ",
       {"", "  Pressure = 5000 bar   Temperature = 650 C    "}},
  };
  for (const Case& c : cases) {
    DiagramSettings settings;
    settings.diag.idiag = c.idiag;
    settings.diag.iptc = c.iptc;
    settings.state.p = 5000.7;  // truncated, not rounded
    settings.state.t = 650.2;
    // The blanks around "  K+ H+ " must not reach the title, whereas the one between the two
    // species stays.
    const PlotTitles titles = plot_titles(settings, AxLab{"  K+ H+ ", "SIO2_AQ"});
    EXPECT_EQ(titles.x_title, c.x_title) << c.idiag << " " << c.iptc;
    EXPECT_EQ(titles.y_title, c.y_title) << c.idiag << " " << c.iptc;
    EXPECT_EQ(titles.listing, c.listing) << c.idiag << " " << c.iptc;
  }
}

// The bank title is cut or padded to 11 columns: "SAMPLE BANK 1990" loses its year and "BANK"
// gains seven blanks. In the files label the first name is padded to 20 columns, so the dash
// stands in column 21.
TEST(HeadLabels, IndependentReactionsAndFiles) {
  EXPECT_EQ(reactions_label(7, "SAMPLE BANK 1990"), "7 IR - SAMPLE BANK");
  EXPECT_EQ(reactions_label(12, "BANK"), "12 IR - BANK       ");
  EXPECT_EQ(files_label("minerals.dat", "solid.sln"), "minerals.dat        -solid.sln          ");
}

// Gives the tests one set of configured names, and a helper that turns batch fields into unit
// names. The bank fields default to blank, so a test that passes just a path and a restart name
// sees the configured banks.
class BatchNamesTest : public ::testing::Test {
 protected:
  CfgNames cfg{"minerals.dat", "aqueous.dat", "SUMMARY.DAT", "PLOT.DAT"};
  UnitNames configured;
  void SetUp() override {
    // The names belong to their units by position, so the order must match the indices in
    // UnitNames.
    configured.names = {
        "minerals.dat", "aqueous.dat", "CON:", "CON:", "SUMMARY.DAT", "PLOT.DAT", "RESTART.RES"};
  }
  BatchNames names(const char* path, const char* restart, const char* bank = "",
                   const char* aqueous = "") {
    Batch b;
    b.bpath = path;
    b.brstrt = restart;
    b.bdbank = bank;
    b.baqbnk = aqueous;
    b.bflag = true;
    return batch_unit_names(b, cfg, configured);
  }
};

// The answers are read under the name given, while the other outputs take its base with a new
// extension: test1.res leads to test1.sum, test1.plt and test1.lrs. The new restart file thus has
// a name different from that of the answers.
TEST_F(BatchNamesTest, RestartFieldNamesAllOutputs) {
  const UnitNames n = names("data/", "test1.res").unitnm;
  EXPECT_EQ(n[UnitNames::answers], "data/test1.res");
  EXPECT_EQ(n[UnitNames::listing], "data/test1.sum");
  EXPECT_EQ(n[UnitNames::plot], "data/test1.plt");
  EXPECT_EQ(n[UnitNames::restart], "data/test1.lrs");
  EXPECT_EQ(n[UnitNames::screen], "CON:");
  EXPECT_EQ(n[UnitNames::mineral_bank], "minerals.dat");  // blank field: configured, no path

  // The star frees the answers and the new restart file from the path, but the listing and the
  // plot still go to data/.
  const UnitNames star = names("data/", "*test1.res").unitnm;
  EXPECT_EQ(star[UnitNames::answers], "test1.res");
  EXPECT_EQ(star[UnitNames::restart], "test1.lrs");
  EXPECT_EQ(star[UnitNames::listing], "data/test1.sum");
  EXPECT_EQ(star[UnitNames::plot], "data/test1.plt");
}

// The dot is added to the stored restart name itself, so the answers are sought as "test1." and
// the base is found in the same way as for a name with an extension.
TEST_F(BatchNamesTest, NameWithoutDotGetsOne) {
  const BatchNames n = names("", "test1");
  EXPECT_EQ(n.brstrt, "test1.");
  EXPECT_EQ(n.unitnm[UnitNames::answers], "test1.");
  EXPECT_EQ(n.unitnm[UnitNames::listing], "test1.sum");
  EXPECT_EQ(n.unitnm[UnitNames::restart], "test1.lrs");
}

TEST_F(BatchNamesTest, OnlyADotBehindTheLastFolderEndsTheBase) {
  struct Case {
    const char* path;
    const char* field;
    const char* listing;
    const char* plot;
    const char* fresh;
  };
  // Slash and backslash both end a folder, so the dots in "d.1/" and "a.b\" are passed over.
  // Behind the last folder the first dot counts, not the last: "x.y.res" has the base "x".
  const std::vector<Case> cases = {
      {"", "runs.v2/polymorphs.res", "runs.v2/polymorphs.sum", "runs.v2/polymorphs.plt",
       "runs.v2/polymorphs.lrs"},
      {"d.1/", "a.b\\kash", "d.1/a.b\\kash.sum", "d.1/a.b\\kash.plt", "d.1/a.b\\kash.lrs"},
      {"", "*../old.runs/x.y.res", "../old.runs/x.sum", "../old.runs/x.plt", "../old.runs/x.lrs"},
  };
  for (const Case& c : cases) {
    const UnitNames n = names(c.path, c.field).unitnm;
    EXPECT_EQ(n[UnitNames::listing], c.listing) << c.field;
    EXPECT_EQ(n[UnitNames::plot], c.plot) << c.field;
    EXPECT_EQ(n[UnitNames::restart], c.fresh) << c.field;
  }
}

// A blank field and the default name give the same result: answers and restart file are built on
// "restart", but the listing and the plot keep their configured names, with the path in front. No
// restart.sum or restart.plt arises.
TEST_F(BatchNamesTest, DefaultAndBlankRestartFieldsKeepDefaultNames) {
  for (const char* field : {"restart.res", ""}) {
    const UnitNames n = names("data/", field).unitnm;
    EXPECT_EQ(n[UnitNames::answers], "data/restart.res") << field;
    EXPECT_EQ(n[UnitNames::restart], "data/restart.lrs") << field;
    EXPECT_EQ(n[UnitNames::listing], "data/SUMMARY.DAT") << field;
    EXPECT_EQ(n[UnitNames::plot], "data/PLOT.DAT") << field;
  }
  const UnitNames no_path = names("", "").unitnm;
  EXPECT_EQ(no_path[UnitNames::answers], "restart.res");
  EXPECT_EQ(no_path[UnitNames::plot], "PLOT.DAT");
}

// Long names come through uncut. In the bank fields a star again drops the path, and a name
// without one gets it: "aq.dat" becomes "d/aq.dat", unlike a blank field, which falls back to the
// configured bank with no path.
TEST_F(BatchNamesTest, FieldsCountWhole) {
  const UnitNames n =
      names("d/", "a_rather_long_restart_name.res", "*banks/a_long_mineral_bank.dat", "aq.dat")
          .unitnm;
  EXPECT_EQ(n[UnitNames::answers], "d/a_rather_long_restart_name.res");
  EXPECT_EQ(n[UnitNames::mineral_bank], "banks/a_long_mineral_bank.dat");
  EXPECT_EQ(n[UnitNames::aqueous_bank], "d/aq.dat");
}

}  // namespace
}  // namespace diagram
