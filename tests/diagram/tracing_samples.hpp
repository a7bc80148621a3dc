#pragma once
// Runs koy in batch mode in a copy of the sample folder and reads back the curves of its plot
// files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/main_program.hpp"
#include "diagram/run_driver.hpp"
#include "platform/console.hpp"
#include "temp_folder.hpp"

namespace diagram::testing {

/// The counters of every batch line.
class RecordingRun final : public Run {
 public:
  RecordingRun() : run_(KoyRunHooks{}) {}
  RunSummary run(const RunRequest& request) override {
    summaries.push_back(run_.run(request));
    return summaries.back();
  }
  std::vector<RunSummary> summaries;

 private:
  KoyRun run_;
};

class SilentCompletion final : public CompletionScreen {
 public:
  void show(const RunSummary&, bool) override {}
};

/// Copies the samples into a fresh folder, with `extra` files written beside them.
struct SampleFolder {
  koy_test::TempFolder folder;
  SampleFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(KOY_EXAMPLES_DIR)) {
      std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder.path() / name, std::ios::binary) << text;
  }
  /// Runs "koy /B" in the folder; returns the counters of each batch line.
  std::vector<RunSummary> koy_batch() const {
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    RecordingRun run;
    SilentCompletion completion;
    std::istringstream in;
    std::ostringstream out;
    platform::StreamConsole console(in, out);
    try {
      kelmsystem("/B", run, completion, console);
    } catch (...) {
      std::filesystem::current_path(here);
      throw;
    }
    std::filesystem::current_path(here);
    return run.summaries;
  }
};

/// One side of a reaction as a set of terms such as "2 Dsp".
using Side = std::multiset<std::string>;

inline Side side_of(const std::string& text) {
  Side side;
  std::stringstream in(text);
  for (std::string term; std::getline(in, term, '+');) {
    const auto first = term.find_first_not_of(' ');
    const auto last = term.find_last_not_of(' ');
    if (first != std::string::npos) side.insert(term.substr(first, last - first + 1));
  }
  return side;
}

struct PlottedCurve {
  std::vector<std::array<double, 2>> points;
  std::vector<int> codes;
  std::vector<std::string> labels;
  /// The two sides, in either order.
  [[nodiscard]] std::set<Side> reaction() const {
    return labels.size() >= 2 ? std::set<Side>{side_of(labels[0]), side_of(labels[1])}
                              : std::set<Side>{};
  }
};

struct PlotFile {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::vector<PlottedCurve> curves;  ///< those with labels: the reactions
};

/// Reads the plot file's limits and its curves; text label blocks and the boiling curve are
/// passed over.
inline PlotFile read_plot_file(const std::vector<std::string>& records) {
  PlotFile plot;
  std::istringstream limits(records.at(2));
  limits >> plot.xmin >> plot.xmax >> plot.ymin >> plot.ymax;
  for (std::size_t i = 3; i < records.size();) {
    std::istringstream head(records[i]);
    std::vector<int> fields;
    for (int v = 0; head >> v;) fields.push_back(v);
    if (fields.size() < 2) {  // a text label: its count, then the label record
      i += 2;
      continue;
    }
    ++i;
    PlottedCurve curve;
    while (static_cast<int>(curve.points.size()) < fields[1] && i < records.size()) {
      const std::string& r = records[i++];
      for (std::size_t k = 0; k + 22 <= r.size() + 1 && k < r.size(); k += 22) {
        const std::string seg = r.substr(k, 22);
        if (seg.find_first_not_of(' ') == std::string::npos) continue;
        curve.points.push_back({std::stod(seg.substr(0, 10)), std::stod(seg.substr(10, 10))});
        curve.codes.push_back(std::stoi(seg.substr(20)));
      }
    }
    for (int k = 0; k < fields[0] && i < records.size(); ++k, ++i) {
      curve.labels.push_back(records[i].size() > 45 ? records[i].substr(45) : "");
    }
    if (!curve.labels.empty()) plot.curves.push_back(std::move(curve));
  }
  return plot;
}

}  // namespace diagram::testing
