// The per-reaction driver: what it counts, writes and excludes for each kind of curve.

#include <gtest/gtest.h>

#include "diagram/tracing/reaction_driver.hpp"
#include "temp_folder.hpp"
#include "thermo/solutions/model_file.hpp"
#include "tracing_fixtures.hpp"

namespace diagram {
namespace {

class ZeroCurvePhysics final : public CurvePhysics {
 public:
  explicit ZeroCurvePhysics(PointPhysics& p) : p_(p) {}
  double delg(double x, double y) override { return p_.delg(x, y); }
  double coupled_value(double) override { return 0.0; }
  double psat(double) override { return 1.0; }

 private:
  PointPhysics& p_;
};

/// One component, three polymorphs A, B, C, and a reaction over a frame of unit ranges.
struct DriverFixture {
  explicit DriverFixture(testing::FormulaPhysics::Field g,
                         std::vector<testing::FormulaPhysics::Field> phase_g = {zero, zero, zero})
      : physics(std::move(g), std::move(phase_g)), curve_physics(physics) {
    for (const char* name : {"A", "B", "C"}) {
      thermo::Phase p;
      p.name = p.abbr = name;
      p.compos[0] = 1.0;
      table.phases.push_back(p);
    }
    table.ncomp = 1;
    settings.limits = testing::unit_frame();
    work.ibasis = {0};
  }
  static double zero(double, double) { return 0.0; }

  /// Computes the reaction; returns the listing's records.
  std::vector<std::string> ptcalc(const std::vector<double>& coef, ReactionCounters& counters) {
    return ptcalc_all({coef}, counters);
  }
  /// Computes the reactions in turn with one driver.
  std::vector<std::string> ptcalc_all(const std::vector<std::vector<double>>& reactions,
                                      ReactionCounters& counters) {
    {
      auto listing = platform::TextOutput::open(folder.file("listing.txt"));
      auto restart = platform::TextOutput::open(folder.file("restart.txt"));
      auto plot_out = platform::TextOutput::open(folder.file("plot.txt"));
      PlotFileWriter plot(*plot_out);
      CurveOutput output(plot, &*listing, settings, axlab);
      auto scr = platform::TextOutput::open(folder.file("scr"), 99);
      if (models) output.set_activity_table({&*scr, &*models, table.phases});
      ExclusionList exclusions(work, 1);
      const Trace trace = trace_for(settings.limits);
      ReactionContext context;
      context.phases = table.phases;
      context.nph = 3;
      context.ncomp = 1;
      ReactionDriver driver({table,
                             settings.state,
                             context,
                             3,
                             {},
                             {},
                             0,
                             physics,
                             curve_physics,
                             settings.limits,
                             trace,
                             exclusions,
                             *restart,
                             output,
                             &*listing,
                             display});
      for (const auto& coef : reactions) driver.ptcalc(coef, ReactionMode::stable_only, counters);
      nexcl = exclusions.nexcl();
      listing->close();
      scr->close();
    }
    return folder.records("listing.txt");
  }

  koy_test::TempFolder folder;
  testing::FormulaPhysics physics;
  ZeroCurvePhysics curve_physics;
  thermo::PhaseTable table;
  DiagramSettings settings;
  AxLab axlab;
  RxWork work;
  /// Keeps the conclusions shown on the status line and the counters last reported.
  struct RecordingDisplay final : ProgressDisplay {
    void conclusion(std::string_view text) override { conclusions.emplace_back(text); }
    void update(const ReactionCounters& counters) override { reported = counters; }
    std::vector<std::string> conclusions;
    std::optional<ReactionCounters> reported;
  } display;
  std::optional<thermo::SolutionModels> models;
  int nexcl = 0;
};

TEST(ReactionDriver, AbandonedReactionIsNamedInTheListingAndNotCounted) {
  // Three phases in one component cannot be tested against a basis of two: the trace fails.
  DriverFixture f([](double x, double) { return 100.0 * (x - 0.5); });
  ReactionCounters counters;
  const auto listing = f.ptcalc({-2, 1, 1}, counters);
  EXPECT_EQ(counters.ncalc, 0);
  EXPECT_EQ(f.nexcl, 0);
  ASSERT_EQ(listing.size(), 1U);
  EXPECT_NE(listing[0].find("abandoned"), std::string::npos);
  EXPECT_NE(listing[0].find("2 A = C + B"), std::string::npos) << listing[0];
}

TEST(ReactionDriver, TracedReactionIsCountedWrittenAndExcluded) {
  DriverFixture f([](double x, double) { return 100.0 * (x - 0.5); });
  ReactionCounters counters;
  const auto listing = f.ptcalc({-1, 1, 0}, counters);
  EXPECT_EQ(counters.ncalc, 1);
  EXPECT_EQ(f.nexcl, 1);
  EXPECT_EQ(f.settings.limits.ncurve, 1);
  // The loop's counters carry the curves written, for the enumeration's reports and the quit.
  EXPECT_EQ(counters.nplot, 1);
  ASSERT_TRUE(f.display.reported);
  EXPECT_EQ(f.display.reported->nplot, 1);
  EXPECT_FALSE(f.folder.records("restart.txt").empty());
}

TEST(ReactionDriver, ReactionDrawnBeforeIsNotDrawnAgain) {
  // As when a composition replays the reactions of a list: the same reaction and its reverse.
  DriverFixture f([](double x, double) { return 100.0 * (x - 0.5); });
  ReactionCounters counters;
  f.ptcalc_all({{-1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {0, -1, 1}}, counters);
  EXPECT_EQ(counters.ncalc, 2);
  EXPECT_EQ(f.settings.limits.ncurve, 2);
}

TEST(ReactionDriver, PruneWithDelgExactlyZeroRepeatsTheLastPrunesConclusion) {
  // ΔG has one sign all over the frame: 50 J, or exactly 0 for the reactions with C.
  const std::string products = "Product assemblage pruned from remaining reactions ";
  const struct {
    std::vector<std::vector<double>> reactions;
    std::vector<std::string> conclusions;
  } cases[] = {
      {{{-1, 1, 0}, {-1, 0, 1}}, {products, products}},
      {{{-1, 0, 1}}, {}},  // no earlier prune: nothing to repeat
  };
  for (const auto& c : cases) {
    const thermo::PhaseTable* table = nullptr;
    DriverFixture f([&table](double, double) { return table->phases[2].coef != 0.0 ? 0.0 : 50.0; });
    table = &f.table;
    ReactionCounters counters;
    f.ptcalc_all(c.reactions, counters);
    EXPECT_EQ(f.display.conclusions, c.conclusions);
  }
}

TEST(ReactionDriver, CurveEntirelyMetastableStillGetsItsActivityRows) {
  // C lies below A and B everywhere, so A = B is traced but no point of it is stored.
  DriverFixture f(
      [](double x, double) { return 100.0 * (x - 0.5); },
      {DriverFixture::zero, DriverFixture::zero, [](double, double) { return -1000.0; }});
  std::string model_file = "GARN02         Garnet";
  model_file.resize(35, ' ');
  model_file +=
      "\n(3):MG,FE-(2):AL\nPYROPE MG(3)-AL(2)\nALMANDINE FE(3)-AL(2)\nIDEAL    Ideal\nEND\n\n";
  auto file = platform::TextInput::from_text(model_file, "test.sln", 15);
  f.models.emplace();
  thermo::ssread(file, *f.models);
  thermo::SolutionModel& garnet = f.models->models[0];
  garnet.ioptss = 0;
  garnet.xsite[0][1] = 0.6;
  garnet.xsite[0][2] = 0.4;
  garnet.xsite[1][1] = 1.0;
  thermo::Phase& a = f.table.phases[0];
  a.isoln = 1;
  a.iss = 0;
  a.iend = 1;
  f.settings.state.p = 2000.0;
  f.settings.state.t = 500.0;

  ReactionCounters counters;
  const auto listing = f.ptcalc({-1, 1, 0}, counters);
  EXPECT_EQ(counters.ncalc, 1);
  EXPECT_TRUE(listing.empty());
  EXPECT_TRUE(f.folder.records("restart.txt").empty());
  const auto scr = f.folder.records("scr");
  ASSERT_EQ(scr.size(), 1U);
  EXPECT_EQ(scr[0].substr(0, 39), "GARN ALMANDINE            2000.0  500.0") << scr[0];
}

}  // namespace
}  // namespace diagram
