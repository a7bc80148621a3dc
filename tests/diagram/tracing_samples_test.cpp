// The sample runs in batch mode against their reference counters and curves; a run made twice
// writes the same files.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tracing_samples.hpp"

namespace diagram {
namespace {

using testing::PlotFile;
using testing::read_plot_file;
using testing::SampleFolder;
using testing::side_of;

struct ExpectedCurve {
  std::string reaction;
  // The two ends of the curve in plot coordinates; compare accepts them in either order.
  double x1, y1, x2, y2;
};

// Groups the rows by their first column, which has to equal the run names used in the test below.
// Without the data file the map stays empty, and the lookup with at() throws there.
std::map<std::string, std::vector<ExpectedCurve>> expected_curves() {
  std::ifstream in(std::string(KOY_TEST_DATA_DIR) + "/expected-curves.tsv");
  std::map<std::string, std::vector<ExpectedCurve>> runs;
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string run, reaction, x1, y1, x2, y2;
    std::getline(fields, run, '\t');
    std::getline(fields, reaction, '\t');
    // Reaction text contains spaces, so it is cut at the tab, while the four numbers are read as
    // words separated by any whitespace. A missing number leaves its string empty and std::stod
    // throws, so a short row can't pass as zeros.
    fields >> x1 >> y1 >> x2 >> y2;
    runs[run].push_back({reaction, std::stod(x1), std::stod(y1), std::stod(x2), std::stod(y2)});
  }
  return runs;
}

// The outer set drops the order of the sides and each Side drops the order of its terms: "2 A + B
// = C" equals "C = B + 2 A". Coefficients stay part of the terms, so "A" and "2 A" differ.
std::set<testing::Side> reaction_of(const std::string& text) {
  const auto eq = text.find('=');
  return {side_of(text.substr(0, eq)), side_of(text.substr(eq + 1))};
}

/// Matches every expected curve with a plotted one of the same reaction whose two ends agree
/// within 0.2 % of each axis range; returns what is missing and what is left over.
std::vector<std::string> compare(const PlotFile& plot, const std::vector<ExpectedCurve>& expected) {
  std::vector<std::string> faults;
  // One flag per plotted curve, so that two expected rows of the same reaction need two plotted
  // curves.
  std::vector<bool> used(plot.curves.size(), false);
  // The tolerance follows the plot's own limits: an axis from 200 to 800 allows 0.002 * 600 = 1.2
  // at each end.
  const double tx = 0.002 * (plot.xmax - plot.xmin);
  const double ty = 0.002 * (plot.ymax - plot.ymin);
  const auto near = [&](const std::array<double, 2>& p, double x, double y) {
    return std::abs(p[0] - x) <= tx && std::abs(p[1] - y) <= ty;
  };
  for (const ExpectedCurve& e : expected) {
    const auto reaction = reaction_of(e.reaction);
    bool found = false;
    for (std::size_t c = 0; c < plot.curves.size() && !found; ++c) {
      const auto& curve = plot.curves[c];
      // The test for no points has to come before front() and back(), which are undefined on an
      // empty vector.
      if (used[c] || curve.reaction() != reaction || curve.points.empty()) continue;
      const auto& a = curve.points.front();
      const auto& b = curve.points.back();
      // A curve may be drawn from either end, so both directions count, but the two ends must fit
      // in the same direction.
      if ((near(a, e.x1, e.y1) && near(b, e.x2, e.y2)) ||
          (near(a, e.x2, e.y2) && near(b, e.x1, e.y1))) {
        used[c] = found = true;
      }
    }
    if (!found) faults.push_back("missing " + e.reaction);
  }
  for (std::size_t c = 0; c < plot.curves.size(); ++c) {
    if (!used[c])
      faults.push_back("not expected: " + plot.curves[c].labels[0] + " = " +
                       plot.curves[c].labels[1]);
  }
  return faults;
}

TEST(SampleRuns, BatchRunGivesTheReferenceCountersAndCurves) {
  const SampleFolder samples;
  const std::vector<RunSummary> summaries = samples.koy_batch();
  struct Run {
    std::string name, plot;
    long long examined;
    long calculated, plotted;
  };
  // In the order of batch.dat; the schist line's figures are those of its compositions.
  const std::vector<Run> runs = {{"schist", "gm1.p1", 6, 6, 6},
                                 {"polymorphs", "polymorphs.plt", 5, 3, 3},
                                 {"kash", "kash.plt", 88, 37, 16},
                                 {"marble-tx", "marble-tx.plt", 316, 46, 42},
                                 {"marble-px", "marble-px.plt", 316, 41, 30},
                                 {"silica-t", "silica-t.plt", 15, 15, 9},
                                 {"silica-p", "silica-p.plt", 11, 10, 5},
                                 {"leaching", "leaching.plt", 10, 10, 8}};
  // Stops the test here on a mismatch, since the loop indexes summaries by the position in runs.
  ASSERT_EQ(summaries.size(), runs.size());
  const auto expected = expected_curves();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    EXPECT_EQ(summaries[i].nexam, r.examined) << r.name;
    EXPECT_EQ(summaries[i].ncalc, r.calculated) << r.name;
    EXPECT_EQ(summaries[i].ncurve, r.plotted) << r.name;
    const PlotFile plot = read_plot_file(samples.folder.records(r.plot));
    EXPECT_EQ(plot.curves.size(), expected.at(r.name).size()) << r.name;
    // An empty result means a one-to-one match; otherwise each missing or surplus curve is
    // reported as its own failure, and the remaining runs are still checked.
    for (const std::string& fault : compare(plot, expected.at(r.name))) {
      ADD_FAILURE() << r.name << ": " << fault;
    }
  }
}

TEST(SampleRuns, SameRunTwiceWritesTheSameFiles) {
  // Each run has its own fresh copy of the samples, so the second can't pick up or overwrite
  // output of the first.
  const SampleFolder first;
  const SampleFolder second;
  first.koy_batch();
  second.koy_batch();
  for (const char* name : {"kash.plt", "kash.sum", "kash.lrs", "marble-tx.plt", "silica-t.plt",
                           "leaching.plt", "gm2.p1"}) {
    EXPECT_EQ(first.folder.records(name), second.folder.records(name)) << name;
    // Two empty results would compare equal, so the equality above proves something only together
    // with this check.
    EXPECT_FALSE(first.folder.records(name).empty()) << name;
  }
}

}  // namespace
}  // namespace diagram
