// End-member activities: ideal mixing on sites, the Margules excess, and the special rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text_file.hpp"
#include "solutions_fixtures.hpp"
#include "temp_folder.hpp"
#include "thermo/constants.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/activity.hpp"

namespace thermo {
namespace {

using testing::header;
using testing::read_models;
using testing::wline;

// Checks end-member activities by comparing end_member_activity, sscalc and marg with values
// worked out by hand. Each test parses a small model from text, writes its site fractions straight
// into xsite and then calls the calculation, so no rock file takes part. The garnet fixture runs
// precompute_excess once the fractions are set if the Margules flag is 0, which lets the same
// expected numbers test both routes to the excess energy. The gas constant is a literal of its own
// here, so the expected values do not follow a change in the library's constant.
constexpr double r_gas = 8.3143;

/// A two-end-member garnet with one W line; option 0 is IDEAL, option 1 the W line.
SolutionModels garnet(int margfl, double a, double b = 0.0, double c = 0.0, int option = 1) {
  // Naming an option makes read_models parse the text twice: the first pass finds the model, the
  // second keeps the W lines of the chosen option. The label "1 1200" couples cations 1 and 2 of
  // site 1.
  SolutionModels models = read_models(header("GARN", margfl, 2, "Garnet") +
                                          "(3):MG,FE-(2):AL\n"
                                          "PYROPE MG(3)-AL(2)\n"
                                          "ALMANDINE FE(3)-AL(2)\n"
                                          "IDEAL    Ideal\nEND\n"
                                          "REGULAR  One W\n" +
                                          wline("1 1200", a, b, c) + "END\n\n",
                                      {option});
  SolutionModel& m = models.models[0];
  // Sites count from 0 and cations from 1, so [0][1] is Mg and [0][2] is Fe on the first site.
  m.xsite[0][1] = 0.6;
  m.xsite[0][2] = 0.4;
  m.xsite[1][1] = 1.0;
  // Runs after the fractions are in place, because the excess of a pair depends on x1 and x2. With
  // flag 1 the W line is evaluated at each call instead.
  if (margfl == 0) precompute_excess(m);
  return models;
}

TEST(EndMemberActivity, MargulesTermByHand) {
  // W (1/x1 - 1) x1 x2 with W = 1000 J, x1 = 0.6, x2 = 0.4: 160 J for pyrope, 360 J for
  // almandine; the ideal parts are 0.6^3 and 0.4^3 (aluminium fills its site).
  for (const int margfl : {1, 0}) {
    SCOPED_TRACE(margfl == 1 ? "evaluated at each call" : "precomputed");
    const SolutionModels models = garnet(margfl, 1000.0);
    const double tk = 1000.0;
    // x1 x2 is 0.24 and 1/0.6 - 1 is 0.6667, which gives 160 with W = 1000.
    EXPECT_NEAR(marg(models.models[0], 1.0, tk, 0), 160.0, 1e-9);
    const auto pyrope = end_member_activity(models, 1.0, tk, 0, 0);
    // For this model a stays the ideal product, and the excess shows up in rt_ln_a and gamma.
    // Plagioclase differs: there gamma is multiplied into a.
    EXPECT_NEAR(pyrope.a, 0.216, 1e-12);
    EXPECT_NEAR(pyrope.rt_ln_a, r_gas * tk * std::log(0.216) + 160.0, 1e-8);
    EXPECT_NEAR(pyrope.gamma, std::exp(160.0 / (r_gas * tk)), 1e-12);
    // Almandine has 1/0.4 - 1 = 1.5, and 1.5 * 0.24 * 1000 = 360. sscalc returns ideal part and
    // excess as one energy.
    EXPECT_NEAR(sscalc(models, 1.0, tk, 0, 1), r_gas * tk * std::log(0.064) + 360.0, 1e-8);
  }
}

TEST(EndMemberActivity, InteractionDependsOnTemperatureAndPressure) {
  // W = a - b T + c (P - 1) = 1000 - 0.5 * 800 + 0.1 * 5000 = 1100 J, with the W values held
  // in single precision.
  const double w = 1000.0 - 0.5 * 800.0 + single(0.1F) * 5000.0;
  for (const int margfl : {1, 0}) {
    const SolutionModels models = garnet(margfl, 1000.0, 0.5, 0.1);
    // Taking off the ideal part leaves (1/0.6 - 1) * 0.24 = 0.16 times W. The tolerance is tight
    // enough to notice the precision of c: with 0.1 in double precision the expected value would
    // be off by about 1.2e-6 J.
    EXPECT_NEAR(sscalc(models, 5001.0, 800.0, 0, 0) - r_gas * 800.0 * std::log(0.216), 0.16 * w,
                1e-9);
  }
}

TEST(EndMemberActivity, IdealOptionHasNoExcess) {
  // The text still holds a W line of 1000 J under REGULAR; choosing IDEAL has to keep it out of
  // the result.
  const SolutionModels models = garnet(1, 1000.0, 0.0, 0.0, /*option=*/0);
  const auto pyrope = end_member_activity(models, 1.0, 900.0, 0, 0);
  EXPECT_EQ(pyrope.gamma, 1.0);
  EXPECT_DOUBLE_EQ(pyrope.rt_ln_a, r_gas * 900.0 * std::log(0.216));
}

TEST(EndMemberActivity, SiteMixingOfSeveralTokens) {
  SolutionModels models = read_models(
      header("TEST", 0, 1, "Test") + "(3):MG,FE-(2):AL\nX MG(2)FE(1)-AL(2)\nIDEAL\nEND\n\n", {0});
  SolutionModel& m = models.models[0];
  // (1.5 x_Mg)^2 (3 x_Fe) x_Al^2 at x_Mg = 2/3, x_Fe = 1/3, x_Al = 1 is 1.
  m.xsite[0][1] = 2.0 / 3.0;
  m.xsite[0][2] = 1.0 / 3.0;
  m.xsite[1][1] = 1.0;
  // The factors 1.5 = 3/2 and 3 = 3/1 are the site's atoms over those of each cation. They bring
  // the activity to 1 when the fractions are those of the end-member itself.
  EXPECT_NEAR(end_member_activity(models, 1.0, 1000.0, 0, 0).a, 1.0, 1e-14);
  m.xsite[0][1] = 0.5;
  m.xsite[0][2] = 0.5;
  m.xsite[1][1] = 0.9;
  // 1.5 * 0.5 = 0.75 enters squared for two Mg, 3 * 0.5 = 1.5 once for Fe, and 0.9 squared for two
  // Al. New fractions take effect without another reading, and the Al site need not sum to 1.
  EXPECT_NEAR(end_member_activity(models, 1.0, 1000.0, 0, 0).a, 0.75 * 0.75 * 1.5 * 0.81, 1e-14);
}

TEST(EndMemberActivity, AnAbsentCationCountsAsATinyActivity) {
  SolutionModels models = garnet(1, 1000.0);
  models.models[0].xsite[0][1] = 0.0;
  models.models[0].xsite[0][2] = 1.0;
  const auto pyrope = end_member_activity(models, 1.0, 1000.0, 0, 0);
  // The floor replaces a product of zero, whose logarithm would be minus infinity. With it rt_ln_a
  // comes to about -574 kJ at 1000 K.
  EXPECT_EQ(pyrope.a, 1e-30);
  EXPECT_TRUE(std::isfinite(pyrope.rt_ln_a));
  EXPECT_NEAR(pyrope.rt_ln_a, r_gas * 1000.0 * std::log(1e-30), 1e-6)
      << "a cation below 1e-6 adds no excess, and x2 = 1 leaves the product zero";
}

TEST(EndMemberActivity, PlagioclaseRule) {
  // REGULAR is the only option in this text, so index 0 selects it and its W line is kept.
  SolutionModels models = read_models(header("PLAG", 1, 2, "Plagioclase") +
                                          "(1):CA,NA,K\nANORTHITE CA(1)\nALBITE NA(1)\n"
                                          "REGULAR  W\n" +
                                          wline("1 1200", 5000.0) + "END\n\n",
                                      {0});
  SolutionModel& m = models.models[0];
  // Slot 0 is no cation; Ca, Na and K follow. The W line names cations 1 and 2, so K has no part
  // in the excess.
  m.xsite[0] = {1.0, 0.5, 0.45, 0.05};
  const double tk = 900.0;
  // Excess 5000 (1/x - 1) x1 x2: 1125 J for anorthite, 1375 J for albite, inside gamma.
  const double g_an = std::exp(1125.0 / (r_gas * tk));
  const double g_ab = std::exp(1375.0 / (r_gas * tk));
  const auto an = end_member_activity(models, 1.0, tk, 0, 0);
  EXPECT_NEAR(an.gamma, g_an, 1e-12);
  // Without gamma this is x (1 + x)^2 / 4 at x = 0.5, or 0.28125.
  EXPECT_NEAR(an.a, 0.25 * g_an * 0.5 * 1.5 * 1.5, 1e-12);
  // The excess is already in a through gamma, so rt_ln_a is just the logarithm of a; adding the
  // Margules energy again would count it twice.
  EXPECT_NEAR(an.rt_ln_a, r_gas * tk * std::log(an.a), 1e-9);
  const auto ab = end_member_activity(models, 1.0, tk, 0, 1);
  // Without gamma this is x(Na) (1 - x(Ca)^2) = 0.45 * 0.75 = 0.3375.
  EXPECT_NEAR(ab.a, g_ab * 0.45 * (1.0 - 0.25), 1e-12);
  EXPECT_NEAR(ab.rt_ln_a, r_gas * tk * std::log(ab.a), 1e-9);

  // At x = 1 the anorthite formula gives 1 * 2^2 / 4 = 1, while albite has no Na left and falls to
  // the floor.
  m.xsite[0] = {1.0, 1.0, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(end_member_activity(models, 1.0, tk, 0, 0).a, 1.0) << "pure anorthite";
  const auto no_albite = end_member_activity(models, 1.0, tk, 0, 1);
  EXPECT_EQ(no_albite.a, 1e-30);
  EXPECT_TRUE(std::isfinite(no_albite.rt_ln_a));
}

TEST(EndMemberActivity, OrthopyroxeneRuleForItsThirdEndMember) {
  SolutionModels models =
      read_models(header("OPX ", 0, 3, "Orthopyroxene", {1000.0, 1.0, 0.1, 2000.0, 2.0, 0.2}) +
                      "(1):MG,FE,AL\nEN MG(1)\nFS FE(1)\nMGTS AL(1)\n"
                      "IDEAL\nEND\n\n",
                  {0});
  SolutionModel& m = models.models[0];
  m.xsite[0] = {1.0, 0.6, 0.3, 0.1};
  // The pressure terms use P - 1, which is 2000 here.
  const double p = 2001.0;
  const double tk = 800.0;
  // r is Mg / (Mg + Fe) and weights the two header triples a, b, c. They come to 400 J and 800 J,
  // so the term is 2/3 * 400 + 1/3 * 800, about 533 J.
  const double r = 0.6 / 0.9;
  const double term =
      r * (1000.0 - tk + 0.1 * 2000.0) + (1.0 - r) * (2000.0 - 2.0 * tk + 0.2 * 2000.0);
  EXPECT_NEAR(sscalc(models, p, tk, 0, 2), r_gas * tk * std::log(0.1) + term, 1e-9);
  EXPECT_NEAR(sscalc(models, p, tk, 0, 1), r_gas * tk * std::log(0.3), 1e-9) << "only end-member 3";
  // The Al fraction is now 5e-5, under the threshold, so just the ideal part may remain.
  m.xsite[0] = {1.0, 0.6, 0.39995, 0.00005};
  EXPECT_NEAR(sscalc(models, p, tk, 0, 2), r_gas * tk * std::log(0.00005), 1e-9)
      << "no term at a fraction of 1e-4 or less";
}

TEST(EndMemberActivity, WritesTheActivityTableRow) {
  const koy_test::TempFolder folder("scr");
  const SolutionModels models = garnet(1, 1000.0);
  const double p = 5000.0;
  const double tk = 1073.15;
  {
    auto scr = platform::TextOutput::open(folder.file("scr"), 99);
    ASSERT_TRUE(scr.has_value());
    scr->write(activity_table_header);
    write_activity_row(*scr, models, p, tk, 0, 1);
    // Closed before the file is read back, so that the whole text is on disk.
    scr->close();
  }
  const auto act = end_member_activity(models, p, tk, 0, 1);
  char numbers[64];
  // The row gives the temperature in Celsius: 1073.15 K is printed as 800.0.
  std::snprintf(numbers, sizeof numbers, "%7.1f%7.1f%9.3f%9.5f", p, tk - 273.15, act.gamma, act.a);
  // Binary mode keeps the carriage returns, so the comparison also covers the CR LF line ends.
  std::ifstream in(folder.file("scr"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string(activity_table_header) + "\r\nGARN ALMANDINE           " +
                            numbers + "\r\n");
}

}  // namespace
}  // namespace thermo
