// The configuration file: the sample, its named lines, its switches, and the defaults without it.

#include "diagram/setup/config_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"

namespace diagram {
namespace {

/// A configuration file of twelve lines around a given line 6, plus optional further lines.
std::string config_text(const std::string& line6, const std::string& more = "") {
  return "ega, graph\r\ncolor,14\r\n-\r\nfloppy\r\nPLOT.DAT\r\n" + line6 +
         "\r\nRESTART.RES\r\nSUMMARY.DAT\r\n-\r\n-\r\nFIX\r\nNO\r\n" + more;
}

KoyConfigFile koy(const std::string& text) {
  return read_koy_config(platform::TextInput::from_text(text, "KELMCON.FIG", 2));
}

TEST(KoyConfig, SampleFile) {
  const KoyConfigFile file =
      read_koy_config(platform::TextInput::open(KOY_EXAMPLES_DIR "/KELMCON.FIG", 2));
  const KoyConfig& c = file.config;
  EXPECT_EQ(c.unitnm[UnitNames::mineral_bank], "minerals.dat");
  EXPECT_EQ(c.unitnm[UnitNames::aqueous_bank], "aqueous.dat");
  EXPECT_EQ(c.solfil, "solid.sln");
  EXPECT_EQ(c.unitnm[UnitNames::answers], "CON:");
  EXPECT_EQ(c.unitnm[UnitNames::listing], "SUMMARY.DAT");
  EXPECT_EQ(c.unitnm[UnitNames::plot], "PLOT.DAT");
  EXPECT_EQ(c.unitnm[UnitNames::restart], "RESTART.RES");
  EXPECT_EQ(c.scrmod, "TEXT ");
  EXPECT_EQ(c.graph_colour(), 15);
  EXPECT_FALSE(c.runmod.fix());
  EXPECT_FALSE(c.lstopt.suppressed());
  ASSERT_TRUE(file.rest.has_value());
  auto rest = *file.rest;
  EXPECT_EQ(read_print_option(rest), "NONE");
}

TEST(KoyConfig, LineSixNames) {
  struct Case {
    const char* line6;
    const char* bank;
    const char* aqueous;
    const char* model;
  };
  // A comma opens the next field, and an opened field replaces its default even when it is empty:
  // `min.dat,` gives an empty aqueous name but keeps `solid.sln`, while `min.dat,aq.dat,` empties
  // the model name. Names are cut at 20 characters.
  const Case cases[] = {
      {"only.dat", "only.dat", "HKF81.AQU", "solid.sln"},
      {"a_name_longer_than_twenty.dat", "a_name_longer_than_t", "HKF81.AQU", "solid.sln"},
      {"min.dat,aq.dat", "min.dat", "aq.dat", "solid.sln"},
      {"min.dat,aq.dat,models.sln,", "min.dat", "aq.dat", "models.sln"},
      {"min.dat,aq.dat,", "min.dat", "aq.dat", ""},
      {"min.dat,", "min.dat", "", "solid.sln"},
  };
  for (const Case& c : cases) {
    const KoyConfig config = koy(config_text(c.line6)).config;
    EXPECT_EQ(config.unitnm[UnitNames::mineral_bank], c.bank) << c.line6;
    EXPECT_EQ(config.unitnm[UnitNames::aqueous_bank], c.aqueous) << c.line6;
    EXPECT_EQ(config.solfil, c.model) << c.line6;
    EXPECT_EQ(config.cfgnam.mineral_bank, c.bank) << c.line6;
  }
}

TEST(KoyConfig, DisplayWordsAndSwitches) {
  const KoyConfig c = koy(config_text("m,a,s")).config;
  // The input is `ega, graph`, so the line is held in upper case. The mode word is the five
  // characters straight after the comma, which is why graph_first() is false although the line
  // says graph.
  EXPECT_EQ(c.adplin.substr(0, 10), "EGA, GRAPH");
  EXPECT_EQ(c.scrmod, " GRAP");  // the blank after the comma belongs to the mode word
  EXPECT_FALSE(c.graph_first());
  EXPECT_TRUE(c.floppy_reminder());
  EXPECT_TRUE(c.runmod.fix());
  EXPECT_TRUE(c.lstopt.suppressed());

  // With no blank after the comma the mode word matches. The colour line has no number here, which
  // gives colour 1, not the 2 used when there is no file at all.
  const KoyConfig graph = koy("herc,graph\ncolor\n-\n-\np\nm\nr\nl\n-\n-\nfix\nno\n").config;
  EXPECT_TRUE(graph.graph_first());
  EXPECT_TRUE(graph.hercules());
  EXPECT_EQ(graph.graph_colour(), 1);
  EXPECT_FALSE(graph.runmod.fix());         // only upper case
  EXPECT_FALSE(graph.lstopt.suppressed());  // only upper case
}

TEST(KoyConfig, DefaultsWithoutFileAndErrorOnShortFile) {
  const KoyConfigFile none = read_koy_config(std::nullopt);
  EXPECT_EQ(none.config.unitnm[UnitNames::mineral_bank], "Q88.MIN");
  EXPECT_EQ(none.config.unitnm[UnitNames::aqueous_bank], "HKF81.AQU");
  EXPECT_EQ(none.config.unitnm[UnitNames::restart], "RESTART.RES");
  EXPECT_EQ(none.config.solfil, "solid.sln");
  EXPECT_EQ(none.config.graph_colour(), 2);
  EXPECT_FALSE(none.rest.has_value());

  EXPECT_THROW(koy("EGA\nCOLOR,1\n-\n-\nPLOT.DAT\n"), platform::RunTimeError);

  // Exactly twelve lines serve koy; a missing line 13 leaves the activity table off.
  KoyConfigFile twelve = koy(config_text("m"));
  EXPECT_EQ(read_print_option(*twelve.rest), "    ");
}

TEST(QuorvexConfig, BankModelAndSlope) {
  const auto read = [](const std::string& text) {
    return read_quorvex_config(platform::TextInput::from_text(text, "KELMCON.FIG", 2));
  };
  const QuorvexConfig sample =
      read_quorvex_config(platform::TextInput::open(KOY_EXAMPLES_DIR "/KELMCON.FIG", 2));
  EXPECT_EQ(sample.data_bank, "minerals.dat");
  EXPECT_EQ(sample.model_file, "solid.sln");
  EXPECT_EQ(sample.slope_limit, 20);

  const QuorvexConfig two = read(config_text("min.dat,aq.dat", "PRIN\r\nSLOPE DIFF= 5\r\n"));
  EXPECT_EQ(two.data_bank, "min.dat");
  EXPECT_FALSE(two.model_file.has_value());
  EXPECT_EQ(two.slope_limit, 5);

  // Only columns 1-50 count for quorvex.
  const std::string wide = std::string(45, 'x') + ",a.dat,b.sln";
  // The second comma falls in column 52, so the cut at 50 loses it and the model name behind it.
  EXPECT_FALSE(read(config_text(wide, "-\r\n")).model_file.has_value());
  // The keyword counts in upper case only, so the limit stays at 20.
  EXPECT_EQ(read(config_text("m", "-\r\nslope diff=5\r\n")).slope_limit, 20);

  EXPECT_EQ(read_quorvex_config(std::nullopt).data_bank, "HALVIK.DAT");
  // koy is content with these same lines; quorvex reads on past them.
  EXPECT_THROW(read(config_text("m")), platform::RunTimeError);  // 12 lines
  EXPECT_THROW(read(config_text("m", "-\r\nSLOPE DIFF=xx\r\n")), platform::RunTimeError);
}

}  // namespace
}  // namespace diagram
