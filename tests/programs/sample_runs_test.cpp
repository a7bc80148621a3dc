// koy /B in a copy of the samples, and on the traced random systems: every run's curves, or
// every piece of them, against the reference ends.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/plot_records.hpp"

namespace {

using program_test::contents;
using program_test::copy_examples;
using program_test::trimmed;

namespace fs = std::filesystem;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

/// A reaction as a pair of sides, each a sorted list of "coefficient name" terms, so that the
/// order of sides and of phases does not matter.
using Reaction = std::set<std::vector<std::pair<std::string, double>>>;

Reaction parse_reaction(const std::string& text) {
  Reaction reaction;
  std::size_t start = 0;
  for (int side = 0; side < 2; ++side) {
    const auto end = side == 0 ? text.find('=') : text.size();
    std::string part = text.substr(start, end - start);
    std::vector<std::pair<std::string, double>> terms;
    std::size_t pos = 0;
    while (pos <= part.size()) {
      auto plus = part.find(" + ", pos);
      if (plus == std::string::npos) plus = part.size();
      std::istringstream term(part.substr(pos, plus - pos));
      std::string first;
      term >> first;
      double coef = 1.0;
      std::string name = first;
      if (!first.empty() && (std::isdigit(static_cast<unsigned char>(first[0])) != 0)) {
        coef = std::stod(first);
        term >> name;
      }
      std::string rest;
      while (term >> rest) name += " " + rest;
      if (!name.empty()) terms.emplace_back(name, coef);
      pos = plus + 3;
    }
    std::sort(terms.begin(), terms.end());
    reaction.insert(terms);
    start = end + 1;
  }
  return reaction;
}

struct PlottedCurve {
  Reaction reaction;
  std::vector<Point> points;
};

/// One drawn piece of a curve: from a point with pen code 3 to the last before the next one.
struct Piece {
  Reaction reaction;
  Point first, last;
};

struct PlotCurves {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::map<Reaction, std::pair<Point, Point>> ends;  ///< first and last point of each curve
  std::vector<PlottedCurve> curves;                  ///< every curve, in the file's order
  std::vector<Piece> pieces;                         ///< every piece of every curve
  int count = 0;
};

PlotCurves read_plot(const fs::path& file) {
  const std::vector<std::string> lines = program_test::read_records(file);
  PlotCurves plot;
  if (lines.size() < 3) return plot;
  const std::string& limits = lines[2];
  plot.xmin = std::stod(limits.substr(0, 10));
  plot.xmax = std::stod(limits.substr(10, 10));
  plot.ymin = std::stod(limits.substr(20, 10));
  plot.ymax = std::stod(limits.substr(30, 10));
  std::size_t i = 3;
  while (i < lines.size() && !trimmed(lines[i]).empty()) {
    const int nlab = std::stoi(lines[i].substr(0, 5));
    const int npts = lines[i].size() >= 10 ? std::stoi(lines[i].substr(5, 5)) : 0;
    ++i;
    if (npts == 0) {  // a text label or an empty boiling curve: one record follows
      ++i;
      continue;
    }
    std::vector<Point> points;
    std::vector<std::size_t> piece_starts;
    while (static_cast<int>(points.size()) < npts && i < lines.size()) {
      const std::string& record = lines[i++];
      for (std::size_t k = 0; k + 22 <= record.size() + 0 && static_cast<int>(points.size()) < npts;
           k += 22) {
        if (points.empty() || std::stoi(record.substr(k + 20, 2)) == 3) {
          piece_starts.push_back(points.size());
        }
        points.push_back({std::stod(record.substr(k, 10)), std::stod(record.substr(k + 10, 10))});
      }
    }
    if (nlab >= 2 && !points.empty()) {
      const std::string text =
          trimmed(lines[i].substr(45)) + " = " + trimmed(lines[i + 1].substr(45));
      const Reaction reaction = parse_reaction(text);
      plot.ends[reaction] = {points.front(), points.back()};
      plot.curves.push_back({reaction, points});
      piece_starts.push_back(points.size());
      for (std::size_t p = 0; p + 1 < piece_starts.size(); ++p) {
        plot.pieces.push_back({reaction, points[piece_starts[p]], points[piece_starts[p + 1] - 1]});
      }
      ++plot.count;
    }
    i += static_cast<std::size_t>(nlab);
  }
  return plot;
}

/// One row of a reference table: a reaction and the two ends of its curve or piece.
struct Expected {
  std::string text;
  Reaction reaction;
  Point p, q;
};

/// The rows of `table` for one run.
std::vector<Expected> expected_rows(const fs::path& table, const std::string& run) {
  std::ifstream reference(table);
  std::vector<Expected> rows;
  std::string line;
  std::getline(reference, line);
  while (std::getline(reference, line)) {
    std::istringstream fields(line);
    std::string name, text;
    std::getline(fields, name, '\t');
    if (name != run) continue;
    std::getline(fields, text, '\t');
    Expected row{text, parse_reaction(text), {}, {}};
    fields >> row.p.x >> row.p.y >> row.q.x >> row.q.y;
    rows.push_back(row);
  }
  return rows;
}

/// Whether two points lie within `fraction` of each axis range of the plot.
bool near(const PlotCurves& plot, Point a, Point b, double fraction) {
  return std::abs(a.x - b.x) <= fraction * std::abs(plot.xmax - plot.xmin) &&
         std::abs(a.y - b.y) <= fraction * std::abs(plot.ymax - plot.ymin);
}

/// Whether the ends (a, b) agree with the reference ends (p, q), in either order: within 0.2 %.
bool same_ends(const PlotCurves& plot, Point a, Point b, Point p, Point q) {
  return (near(plot, a, p, 0.002) && near(plot, b, q, 0.002)) ||
         (near(plot, a, q, 0.002) && near(plot, b, p, 0.002));
}

/// A piece whose ends lie within a thousandth of the frame: a dot where the curve touches the
/// border, not a piece.
bool is_dot(const PlotCurves& plot, Point a, Point b) {
  return near(plot, a, b, 0.001);
}

class SampleRuns : public ::testing::Test {
 protected:
  static fs::path dir;
  static int status;
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("koy-sample-runs-" + std::to_string(::getpid()));
    copy_examples(dir);
    const std::string command = "cd '" + dir.string() +
                                "' && '" KOY_BINARY_DIR
                                "/apps/koy' /B < /dev/null > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  /// Compares the curves of one run with the reference: the same reactions, each end within
  /// 0.2 % of the axis range of its reference end.
  static void expect_curves(const std::string& run, const fs::path& plot_file) {
    const PlotCurves plot = read_plot(plot_file);
    std::set<Reaction> wanted;
    for (const Expected& row : expected_rows(KOY_TEST_DATA_DIR "/expected-curves.tsv", run)) {
      wanted.insert(row.reaction);
      const auto found = plot.ends.find(row.reaction);
      if (found == plot.ends.end()) {
        ADD_FAILURE() << run << ": the curve " << row.text << " is missing";
        continue;
      }
      const auto [a, b] = found->second;
      EXPECT_TRUE(same_ends(plot, a, b, row.p, row.q))
          << run << ": the ends of " << row.text << " are (" << a.x << ", " << a.y << ") and ("
          << b.x << ", " << b.y << ")";
    }
    EXPECT_EQ(plot.count, static_cast<int>(wanted.size())) << run << ": curves written";
  }
};

fs::path SampleRuns::dir;
int SampleRuns::status = -1;

TEST_F(SampleRuns, AllLinesRunAndEveryCurveIsWhereTheReferenceHasIt) {
  EXPECT_EQ(status, 0);
  const std::pair<const char*, const char*> runs[] = {
      {"polymorphs", "polymorphs.plt"}, {"kash", "kash.plt"},
      {"marble-tx", "marble-tx.plt"},   {"marble-px", "marble-px.plt"},
      {"silica-t", "silica-t.plt"},     {"silica-p", "silica-p.plt"},
      {"leaching", "leaching.plt"},     {"schist", "gm1.p1"}};
  for (const auto& [run, file] : runs) expect_curves(run, dir / file);
}

/// A right-aligned six-column integer raised by `by`.
std::string raised_flag(const std::string& field, int by) {
  std::string text = std::to_string(std::stoi(field) + by);
  return std::string(6 - std::min<std::size_t>(6, text.size()), ' ') + text;
}

/// The eight runs of batch.dat: the name of each restart file and its plot files.
struct SampleRun {
  const char* name;
  std::vector<const char*> plots;
};
const std::vector<SampleRun> sample_runs = {
    {"schist", {"gm1.p1", "gm2.p1"}}, {"polymorphs", {"polymorphs.plt"}},
    {"kash", {"kash.plt"}},           {"marble-tx", {"marble-tx.plt"}},
    {"marble-px", {"marble-px.plt"}}, {"silica-t", {"silica-t.plt"}},
    {"silica-p", {"silica-p.plt"}},   {"leaching", {"leaching.plt"}}};

/// Runs koy /B in `folder`; returns its exit status.
int run_batch(const fs::path& folder) {
  const std::string command = "cd '" + folder.string() +
                              "' && '" KOY_BINARY_DIR
                              "/apps/koy' /B < /dev/null > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// Every curve of `first` has one in `second` with the same reaction and as many points, each
/// within the tracer's tolerance (a thousandth of the axis range, at most 1), and none is left
/// over. A replay reads the coefficients back from the one decimal of the reaction records,
/// where the enumeration had them from a matrix inversion, so its points may move within the
/// tolerance but no further.
void expect_same_curves(const PlotCurves& first, const PlotCurves& second,
                        const std::string& what) {
  const double tx = std::min(1.0, std::abs(first.xmax - first.xmin) / 1000.0);
  const double ty = std::min(1.0, std::abs(first.ymax - first.ymin) / 1000.0);
  const auto same = [&](const PlottedCurve& a, const PlottedCurve& b) {
    if (a.reaction != b.reaction || a.points.size() != b.points.size()) return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
      if (std::abs(a.points[i].x - b.points[i].x) > tx ||
          std::abs(a.points[i].y - b.points[i].y) > ty) {
        return false;
      }
    }
    return true;
  };
  std::vector<bool> used(second.curves.size(), false);
  for (const PlottedCurve& a : first.curves) {
    bool found = false;
    for (std::size_t j = 0; j < second.curves.size() && !found; ++j) {
      if (!used[j] && same(a, second.curves[j])) used[j] = found = true;
    }
    EXPECT_TRUE(found) << what << ": a curve with " << a.points.size()
                       << " points is missing or moved, the one from (" << a.points.front().x
                       << ", " << a.points.front().y << ")";
  }
  EXPECT_EQ(first.curves.size(), second.curves.size()) << what << ": curves written";
  EXPECT_FALSE(first.curves.empty()) << what;
}

TEST_F(SampleRuns, ReplayingTheWrittenRestartFileGivesTheSameCurves) {
  ASSERT_EQ(status, 0);
  const fs::path again = dir / "again";
  fs::create_directories(again);
  for (const char* name : {"KELMCON.FIG", "minerals.dat", "aqueous.dat", "solid.sln", "rocks.lst",
                           "gm1.cmp", "gm2.cmp", "batch.dat"}) {
    fs::copy_file(dir / name, again / name);
  }
  // The same batch lines, each now replaying the restart file that its run wrote, with its
  // reaction records.
  for (const SampleRun& run : sample_runs) {
    fs::copy_file(dir / (std::string(run.name) + ".lrs"), again / (std::string(run.name) + ".res"));
  }
  ASSERT_EQ(run_batch(again), 0);
  for (const SampleRun& run : sample_runs) {
    for (const char* plot : run.plots) {
      expect_same_curves(read_plot(dir / plot), read_plot(again / plot),
                         std::string(run.name) + " " + plot);
    }
    // The replay computes the recorded reactions and records them again.
    std::istringstream first(contents(dir / (std::string(run.name) + ".lrs")));
    std::istringstream second(contents(again / (std::string(run.name) + ".lrs")));
    std::string a, b;
    int line = 0;
    while (std::getline(first, a)) {
      ASSERT_TRUE(std::getline(second, b)) << run.name;
      ++line;
      if (a == b) continue;
      // Only the limits record may differ: its reaction-replay flag is one higher.
      const bool limits_record = a.size() >= 66 && b.size() >= 66 &&
                                 a.substr(0, 60) == b.substr(0, 60) &&
                                 b.substr(60, 6) == raised_flag(a.substr(60, 6), 1);
      if (limits_record) continue;
      EXPECT_EQ(a, b) << run.name << " line " << line;
    }
    EXPECT_FALSE(std::getline(second, b)) << run.name;
  }
  expect_curves("polymorphs", again / "polymorphs.plt");
  expect_curves("marble-tx", again / "marble-tx.plt");
  expect_curves("schist", again / "gm1.p1");
}

TEST_F(SampleRuns, TheSameRunTwiceWritesTheSameBytes) {
  ASSERT_EQ(status, 0);
  const fs::path twice = dir / "twice";
  copy_examples(twice);
  ASSERT_EQ(run_batch(twice), 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(twice)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || fs::exists(fs::path(KOY_EXAMPLES_DIR) / name)) continue;
    EXPECT_TRUE(contents(dir / name) == contents(entry.path())) << name;
    ++compared;
  }
  // Listing, plot and restart file of the eight lines, the second plot file of the list.
  EXPECT_GE(compared, 8 * 3 + 1);
}

/// Random systems of the sample bank whose curves are hard to trace: near invariant points, on
/// both sides of a start, through a border entry. Each reference row is one stable piece.
class TracedSystems : public ::testing::Test {
 protected:
  static fs::path dir;
  static int status;
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("koy-traced-systems-" + std::to_string(::getpid()));
    copy_examples(dir);
    for (const auto& entry : fs::directory_iterator(KOY_TEST_DATA_DIR "/traces")) {
      fs::copy_file(entry.path(), dir / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
    status = run_batch(dir);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
};

fs::path TracedSystems::dir;
int TracedSystems::status = -1;

TEST_F(TracedSystems, EveryStablePieceIsDrawnOnceAndNoOther) {
  EXPECT_EQ(status, 0);
  for (const char* run :
       {"random-1032", "random-2021", "random-2090", "random-2258", "random-2285", "random-2377"}) {
    const PlotCurves plot = read_plot(dir / (std::string(run) + ".plt"));
    const std::vector<Expected> rows =
        expected_rows(KOY_TEST_DATA_DIR "/traces/expected-curves.tsv", run);
    ASSERT_FALSE(rows.empty()) << run;
    const auto matches = [&](const Piece& piece, const Expected& row) {
      return piece.reaction == row.reaction &&
             same_ends(plot, piece.first, piece.last, row.p, row.q);
    };
    for (const Expected& row : rows) {
      if (is_dot(plot, row.p, row.q)) continue;
      const auto drawn = std::count_if(plot.pieces.begin(), plot.pieces.end(),
                                       [&](const Piece& piece) { return matches(piece, row); });
      EXPECT_EQ(drawn, 1) << run << ": " << row.text << " from (" << row.p.x << ", " << row.p.y
                          << ") to (" << row.q.x << ", " << row.q.y << ")";
    }
    for (const Piece& piece : plot.pieces) {
      if (is_dot(plot, piece.first, piece.last)) continue;
      const bool wanted = std::any_of(rows.begin(), rows.end(), [&](const Expected& row) {
        return !is_dot(plot, row.p, row.q) && matches(piece, row);
      });
      EXPECT_TRUE(wanted) << run << ": a piece that the reference lacks, from (" << piece.first.x
                          << ", " << piece.first.y << ") to (" << piece.last.x << ", "
                          << piece.last.y << ")";
    }
  }
}

}  // namespace
