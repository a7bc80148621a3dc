#include <gtest/gtest.h>

#include "diagram/tracing/reaction_driver.hpp"
#include "temp_folder.hpp"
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
  explicit DriverFixture(testing::FormulaPhysics::Field g)
      : physics(std::move(g), {zero, zero, zero}), curve_physics(physics) {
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
    {
      auto listing = platform::TextOutput::open(folder.file("listing.txt"));
      auto restart = platform::TextOutput::open(folder.file("restart.txt"));
      auto plot_out = platform::TextOutput::open(folder.file("plot.txt"));
      PlotFileWriter plot(*plot_out);
      CurveOutput output(plot, &*listing, settings, axlab);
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
      driver.ptcalc(coef, ReactionMode::stable_only, counters);
      nexcl = exclusions.nexcl();
      listing->close();
    }
    return folder.records("listing.txt");
  }

  testing::TempFolder folder;
  testing::FormulaPhysics physics;
  ZeroCurvePhysics curve_physics;
  thermo::PhaseTable table;
  DiagramSettings settings;
  AxLab axlab;
  RxWork work;
  PlainTraceDisplay display;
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
  EXPECT_FALSE(f.folder.records("restart.txt").empty());
}

}  // namespace
}  // namespace diagram
