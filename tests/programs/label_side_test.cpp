// Every label of the sample runs lies on the side of its curve where its assemblage is stable.
//
// koy /B writes the plot files. The same batch is then run in this process with a per-reaction
// driver that, after each written curve, evaluates the traced reaction's ΔG beside each label
// of that curve in the file: in the middle of the label's text, measured off the curve point
// that the two labels of a piece are placed from. The label's side must be the one with the
// lower Gibbs energy there (ΔG < 0: the products, the right side of the reaction text).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/main_program.hpp"
#include "diagram/output/curve_output.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/reactions/reaction_text.hpp"
#include "diagram/run_driver.hpp"
#include "diagram/tracing/run_calculator.hpp"
#include "diagram/tracing/run_physics.hpp"
#include "platform/console.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"
#include "thermo/gibbs/rock_solutions.hpp"

#include "programs/plot_records.hpp"

namespace {

using program_test::contents;
using program_test::copy_examples;
using program_test::trimmed;
using thermo::single;

namespace fs = std::filesystem;

// The placement constants of the curve output, plot units.
const double hoff_factor = single(0.015F);      // of YLEN
const double char_width = single(0.85714287F);  // in character heights

struct Label {
  double x = 0.0;  // anchor, diagram units
  double y = 0.0;
  double height = 0.0;  // plot units
  std::string text;     // without trailing blanks
};

struct PlotCurve {
  std::vector<std::pair<double, double>> points;
  std::vector<Label> labels;  // two per drawn piece
};

struct PlotFile {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, xlen = 0, ylen = 0;
  std::vector<PlotCurve> curves;  // the reaction curves, in the file's order
};

PlotFile read_plot(const fs::path& file) {
  const std::vector<std::string> lines = program_test::read_records(file);
  PlotFile plot;
  if (lines.size() < 3) return plot;
  const auto field = [](const std::string& r, std::size_t at) {
    return std::stod(r.substr(at, 10));
  };
  plot.xmin = field(lines[2], 0);
  plot.xmax = field(lines[2], 10);
  plot.ymin = field(lines[2], 20);
  plot.ymax = field(lines[2], 30);
  plot.xlen = field(lines[2], 40);
  plot.ylen = field(lines[2], 50);
  std::size_t i = 3;
  while (i < lines.size() && !trimmed(lines[i]).empty()) {
    const int nlab = std::stoi(lines[i].substr(0, 5));
    const int npts = lines[i].size() >= 10 ? std::stoi(lines[i].substr(5, 5)) : 0;
    ++i;
    if (npts == 0) {  // a text label or an empty boiling curve: one record follows
      ++i;
      continue;
    }
    PlotCurve curve;
    while (static_cast<int>(curve.points.size()) < npts && i < lines.size()) {
      const std::string& record = lines[i++];
      for (std::size_t k = 0;
           k + 22 <= record.size() && static_cast<int>(curve.points.size()) < npts; k += 22) {
        curve.points.emplace_back(field(record, k), field(record, k + 10));
      }
    }
    for (int k = 0; k < nlab && i < lines.size(); ++k, ++i) {
      const std::string& r = lines[i];
      curve.labels.push_back({field(r, 0), field(r, 10), field(r, 20), trimmed(r.substr(45))});
    }
    if (nlab > 0) plot.curves.push_back(std::move(curve));  // the boiling curve has none
  }
  return plot;
}

/// The plot files of batch.dat in the order of their compositions (the first line names a
/// composition list of two rocks).
const std::vector<std::string> plot_files = {"gm1.p1",       "gm2.p1",        "polymorphs.plt",
                                             "kash.plt",     "marble-tx.plt", "marble-px.plt",
                                             "silica-t.plt", "silica-p.plt",  "leaching.plt"};

/// What the check found, per plot file.
struct Findings {
  int curves = 0;   // curves of the file met in the run
  int checked = 0;  // labels whose side was evaluated
  int outside = 0;  // labels with no side point inside the frame (not evaluated)
  std::vector<std::string> faults;
};

/// The per-reaction driver of the run, followed by the check of the labels of each curve it
/// writes against the curve of the same number in the file that koy /B wrote.
class LabelSideCheck final : public diagram::ReactionCalculator {
 public:
  LabelSideCheck(diagram::CompositionContext& c, std::unique_ptr<diagram::ReactionCalculator> inner,
                 const PlotFile& plot, Findings& findings)
      : c_(c),
        inner_(std::move(inner)),
        plot_(plot),
        findings_(findings),
        dispatcher_(c.settings.eos),
        fluids_(dispatcher_),
        solutions_(c.models, c.recip),
        gibbs_(c.table, c.settings.diag.axes, fluids_, solutions_),
        physics_(c.settings.diag, c.settings.geoth, c.settings.state, c.table, gibbs_,
                 c.setup.reacting(c.table) + c.table.nphx) {}

  void ptcalc(std::span<const double> coef, diagram::ReactionMode mode,
              diagram::ReactionCounters& counters) override {
    const long before = c_.settings.limits.ncurve;
    inner_->ptcalc(coef, mode, counters);
    if (c_.settings.limits.ncurve == before) return;
    const auto k = static_cast<std::size_t>(c_.settings.limits.ncurve - 1);
    ++findings_.curves;
    if (k >= plot_.curves.size()) {
      findings_.faults.push_back("curve " + std::to_string(k + 1) + " is not in the plot file");
      return;
    }
    // The tracer is done with this reaction; the state is put back so that the next one starts
    // where it would have started.
    const thermo::State state = c_.settings.state;
    const diagram::Diag diag = c_.settings.diag;
    check(plot_.curves[k], coef);
    c_.settings.state = state;
    c_.settings.diag = diag;
  }

 private:
  void check(const PlotCurve& curve, std::span<const double> coef) {
    diagram::ReactionContext rc;
    rc.phases = c_.table.phases;
    rc.nph = c_.setup.reacting(c_.table);
    rc.ncomp = c_.table.ncomp;
    rc.iproj = c_.setup.work.iproj;
    rc.axes = c_.settings.diag.axes;
    const std::string rxtext = diagram::reaction_text(coef, rc);
    const diagram::ReactionSides sides = diagram::reaction_sides(rxtext);
    physics_.begin_reaction();
    for (std::size_t j = 0; j + 1 < curve.labels.size(); j += 2) {
      check_piece(curve, curve.labels[j], curve.labels[j + 1], sides, rxtext);
    }
  }

  /// The two labels of a piece are placed from one curve point B along the direction t of the
  /// piece there, the first HOFF off it on the normal n, the second HOFF + H off it on the
  /// other side: first = B − W1·t + HOFF·n, second = B − W2·t − (HOFF + H)·n, n = t turned by
  /// 90°. Their difference gives t, then B; the middle of each label's text lies
  /// ±(HOFF + H/2)·n from B.
  void check_piece(const PlotCurve& curve, const Label& first, const Label& second,
                   const diagram::ReactionSides& sides, const std::string& rxtext) {
    const PlotFile& p = plot_;
    const double sx = (p.xmax - p.xmin) / p.xlen;
    const double sy = (p.ymax - p.ymin) / p.ylen;
    const double h = first.height;
    const double hoff = hoff_factor * p.ylen;
    const auto side_of = [&](const Label& label) -> int {  // -1 left, +1 right, 0 neither
      if (label.text == trimmed(sides.left)) return -1;
      if (label.text == trimmed(sides.right)) return 1;
      return 0;
    };
    const int s1 = side_of(first);
    const int s2 = side_of(second);
    if (s1 == 0 || s2 != -s1) {
      findings_.faults.push_back("labels \"" + first.text + "\" / \"" + second.text +
                                 "\" are not the two sides of " + rxtext);
      return;
    }
    const auto width = [&](int side) {
      const std::size_t len = side < 0 ? sides.left.size() : sides.right.size();
      return h * char_width * 0.5 * (static_cast<double>(len) + 1.0);
    };
    const double p1x = (first.x - p.xmin) / sx;
    const double p1y = (first.y - p.ymin) / sy;
    const double dx = p1x - (second.x - p.xmin) / sx;
    const double dy = p1y - (second.y - p.ymin) / sy;
    const double a = width(s2) - width(s1);
    const double b = 2.0 * hoff + h;
    const double tx = (a * dx + b * dy) / (a * a + b * b);
    const double ty = (a * dy - b * dx) / (a * a + b * b);
    const double nx = -ty;
    const double ny = tx;
    const double bx = p1x + width(s1) * tx - hoff * nx;
    const double by = p1y + width(s1) * ty - hoff * ny;

    // B must be a point of the curve: otherwise the labels are not placed beside it.
    double nearest = 1e300;
    for (const auto& [x, y] : curve.points) {
      nearest = std::min(nearest, std::hypot((x - p.xmin) / sx - bx, (y - p.ymin) / sy - by));
    }
    // The anchors are written with three decimals in diagram units; B carries that rounding.
    const double rounding = 0.0005 * std::max(1.0 / sx, 1.0 / sy);
    if (nearest > std::max(0.01, 10.0 * rounding)) {
      findings_.faults.push_back(rxtext + ": labels placed " + std::to_string(nearest) +
                                 " plot units from the curve");
      return;
    }

    const double off = hoff + 0.5 * h;
    const auto inside = [&p](double x, double y) {
      return x >= std::min(p.xmin, p.xmax) && x <= std::max(p.xmin, p.xmax) &&
             y >= std::min(p.ymin, p.ymax) && y <= std::max(p.ymin, p.ymax);
    };
    for (const auto& [label, side, sign] :
         {std::tuple{&first, s1, 1.0}, std::tuple{&second, s2, -1.0}}) {
      // Beside a curve that runs along the frame the label's middle may lie outside it; the
      // side is then judged nearer the curve, though still well beyond the curve's tolerance.
      double x = 0.0;
      double y = 0.0;
      bool found = false;
      for (const double fraction : {1.0, 0.5, 0.25, 0.1}) {
        x = (bx + sign * fraction * off * nx) * sx + p.xmin;
        y = (by + sign * fraction * off * ny) * sy + p.ymin;
        if ((found = inside(x, y))) break;
      }
      if (!found) {
        ++findings_.outside;
        continue;
      }
      const double delg = physics_.delg(x, y);
      ++findings_.checked;
      // ΔG < 0: the products (right side) have the lower Gibbs energy.
      const bool stable = side > 0 ? delg < 0.0 : delg > 0.0;
      if (!stable) {
        std::ostringstream fault;
        fault << rxtext << ": \"" << label->text << "\" at (" << x << ", " << y
              << ") where ΔG = " << delg << " J";
        findings_.faults.push_back(fault.str());
      }
    }
  }

  diagram::CompositionContext& c_;
  std::unique_ptr<diagram::ReactionCalculator> inner_;
  const PlotFile& plot_;
  Findings& findings_;
  thermo::FluidDispatcher dispatcher_;
  thermo::gibbs::DispatcherFluids fluids_;
  thermo::gibbs::RockSolutions solutions_;
  thermo::gibbs::GibbsCalculator gibbs_;
  diagram::RunPhysics physics_;
};

/// The process works in a folder while it lives (koy reads and writes its files there).
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

/// Runs koy /B in `folder`; returns its exit status.
int run_koy(const fs::path& folder) {
  const std::string command = "cd '" + folder.string() +
                              "' && '" KOY_BINARY_DIR
                              "/apps/koy' /B < /dev/null > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(LabelSide, EveryLabelOfTheSampleRunsLiesWhereItsAssemblageIsStable) {
  const fs::path base =
      fs::temp_directory_path() / ("koy-label-side-" + std::to_string(::getpid()));
  const fs::path written = base / "koy";
  const fs::path checked = base / "check";
  copy_examples(written);
  copy_examples(checked);
  ASSERT_EQ(run_koy(written), 0);

  std::vector<PlotFile> plots;
  for (const std::string& name : plot_files) plots.push_back(read_plot(written / name));
  std::vector<Findings> findings(plot_files.size());

  // The same batch in this process, with the check after every curve.
  diagram::PlainProgressDisplay display;
  std::size_t composition = 0;
  diagram::KoyRunHooks hooks;
  std::istringstream keys;
  std::ostringstream screen;
  platform::StreamConsole console(keys, screen);
  hooks.console = &console;
  hooks.calculator =
      [&, traced = diagram::tracing_calculator(display)](
          diagram::CompositionContext& context) -> std::unique_ptr<diagram::ReactionCalculator> {
    const std::size_t k = std::min(composition++, plot_files.size() - 1);
    return std::make_unique<LabelSideCheck>(context, traced(context), plots[k], findings[k]);
  };
  diagram::KoyRun run(hooks);
  diagram::PlainCompletion completion(console);
  {
    const InFolder in_folder(checked);
    diagram::kelmsystem("/B", run, completion, console);
  }
  EXPECT_EQ(composition, plot_files.size());

  int total = 0;
  for (std::size_t k = 0; k < plot_files.size(); ++k) {
    const std::string& name = plot_files[k];
    const Findings& f = findings[k];
    // The run checked is the run written: the check changed nothing it computes.
    EXPECT_TRUE(contents(written / name) == contents(checked / name)) << name;
    EXPECT_EQ(f.curves, static_cast<int>(plots[k].curves.size())) << name;
    EXPECT_GT(f.checked, 0) << name;
    for (const std::string& fault : f.faults) ADD_FAILURE() << name << ": " << fault;
    std::cout << name << ": " << f.curves << " curves, " << f.checked << " labels checked, "
              << f.outside << " beside the frame\n";
    total += f.checked;
  }
  EXPECT_GT(total, 0);
  fs::remove_all(base);
}

}  // namespace
