// Systems of the sample bank, with the Haar water and no solution model, in each of which a
// stable curve is easily lost: by the basis of the stability test, its exchanges or the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>

#include "tracing_samples.hpp"

namespace diagram {
namespace {

using testing::PlotFile;
using testing::PlottedCurve;
using testing::read_plot_file;
using testing::SampleFolder;

struct BankPhase {
  std::string name;
  std::string abbr;
};

/// The phases of the sample bank made of the elements `elements`, in the bank's order.
std::vector<BankPhase> system_phases(const std::string& elements) {
  std::set<std::string> wanted;
  std::istringstream words(elements);
  for (std::string e; words >> e;) wanted.insert(e);
  std::ifstream in(std::string(KOY_EXAMPLES_DIR) + "/minerals.dat");
  std::vector<BankPhase> phases;
  bool body = false;
  const std::regex element(R"(([A-Z]+)\()");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('*')) {
      body = true;
      continue;
    }
    if (!body || line.size() < 60 || line[0] == ' ' || line[0] == '!') continue;
    const std::string formula = line.substr(17, 42);
    bool inside = true;
    for (std::sregex_iterator m(formula.begin(), formula.end(), element), end; m != end; ++m) {
      inside = inside && wanted.contains((*m)[1].str());
    }
    const auto trim = [](std::string s) {
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    if (inside) phases.push_back({trim(line.substr(0, 17)), trim(line.substr(59, 9))});
  }
  return phases;
}

/// A P-T restart file: `codes` gives the selection code by abbreviation, `others` that of the
/// rest; `models` the answers of the solution models that the phases bring in.
std::string pt_restart(const std::string& limits, const std::string& elements,
                       const std::map<std::string, int>& codes, int others,
                       const std::vector<std::string>& models) {
  std::string text = "1 DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA\r\n" + limits +
                     "\r\n       1.000       0.000\r\n"
                     "1          WATER ROUTINE: Haar et al. (1984)\r\n"
                     "Y          ONLY STABL REACT Y/N\r\n" +
                     elements + "\r\nTemperature (C)\r\nPressure (bars)\r\n";
  for (const BankPhase& p : system_phases(elements)) {
    const auto code = codes.find(p.abbr);
    text += std::to_string(code == codes.end() ? others : code->second) + " 0.10000D+01     " +
            p.name + "\r\n";
  }
  if (!models.empty()) {
    text += "rock.cmp                                     FILE OF MINERAL COMPS\r\n";
    for (const std::string& m : models) text += m + "\r\n";
  }
  return text + "Y                         USE ABBREVIATIONS\r\n";
}

std::map<std::string, int> selected(const std::string& abbreviations, int code = 0) {
  std::map<std::string, int> codes;
  std::istringstream words(abbreviations);
  for (std::string a; words >> a;) codes[a] = code;
  return codes;
}

/// The phases of a curve's reaction, without coefficients.
std::set<std::string> phases_of(const PlottedCurve& curve) {
  std::set<std::string> names;
  for (std::size_t k = 0; k < 2 && k < curve.labels.size(); ++k) {
    for (const std::string& term : testing::side_of(curve.labels[k])) {
      names.insert(term.substr(term.find_last_of(' ') + 1));
    }
  }
  return names;
}

const PlottedCurve* find_curve(const PlotFile& plot, const std::set<std::string>& phases) {
  const auto it = std::find_if(plot.curves.begin(), plot.curves.end(),
                               [&](const PlottedCurve& c) { return phases_of(c) == phases; });
  return it == plot.curves.end() ? nullptr : &*it;
}

int pieces(const PlottedCurve& curve) {
  return static_cast<int>(std::count(curve.codes.begin(), curve.codes.end(), pen::move));
}

TEST(LostCurves, StableCurvesOfTheSampleBankAreAllFound) {
  struct Case {
    std::string name, limits, elements;
    std::map<std::string, int> codes;
    int others;
    std::vector<std::string> models;
    std::function<void(const PlotFile&)> check;
  };
  auto water_always = selected("And Ky Crn Dsp Prl Ms Sa Qz");
  water_always["H2O"] = selection::always;
  auto projected = selected("And Ky Sil Qz Ms Sa Ab Pg An Phl Ann Alm Jd");
  projected["H2O"] = selection::project;
  const std::vector<Case> cases = {
      // An always-present phase that is a reaction's last phase is not inserted twice.
      {"always",
       "   250.000   850.000   500.000 10000.000    20.000    20.000     0",
       "K AL SI O H",
       water_always,
       selection::remove,
       {"N IDEAL    White mica"},
       [](const PlotFile& plot) { EXPECT_EQ(plot.curves.size(), 8U); }},
      // With a filler multiplier (the number of phases compared) that shares a factor with 35
      // the filler columns repeat and the basis is singular.
      {"filler",
       "   300.000   900.000   500.000 12000.000    20.000    20.000     0",
       "K NA CA FE MG AL SI O H",
       projected,
       selection::remove,
       {"N REGULAR  Garnet", "N IDEAL    Biotite", "N IDEAL    Plagioclase",
        "N IDEAL    White mica"},
       [](const PlotFile& plot) {
         EXPECT_EQ(plot.curves.size(), 20U);
         EXPECT_NE(find_curve(plot, {"And", "Ky"}), nullptr);
       }},
      // The exchange of basis phases must not go in circles and call a stable point metastable.
      {"exchange",
       "   200.000   800.000   100.000 12000.000    20.000    20.000     0",
       "CA AL SI O H",
       {{"O2", selection::remove}, {"H2", selection::remove}},
       selection::include,
       {"N REGULAR  Garnet", "N IDEAL    Plagioclase"},
       [](const PlotFile& plot) {
         const PlottedCurve* czo_zo = find_curve(plot, {"Czo", "Zo"});
         ASSERT_NE(czo_zo, nullptr);
         EXPECT_EQ(pieces(*czo_zo), 1);
         double low = 1e9, high = -1e9;
         for (const auto& p : czo_zo->points) {
           low = std::min(low, p[1]);
           high = std::max(high, p[1]);
         }
         EXPECT_LT(low, 3850.0);
         EXPECT_GT(high, 6860.0);
       }},
      // A curve near a corner that the search misses is found from the corners.
      {"corner",
       "   400.000   600.000   100.000  8000.000    20.000    20.000     0",
       "CA MG SI O H",
       selected("Ak Di En Qz Tlc Ctl Mw Atg Wo Per Lm Fo Ath H2O"),
       selection::remove,
       {},
       [](const PlotFile& plot) {
         const PlottedCurve* curve = find_curve(plot, {"Ath", "Fo", "En", "H2O"});
         ASSERT_NE(curve, nullptr);
         // It runs through the low-pressure corner of the diagram, past 566 C and 142 bar.
         bool near = false;
         for (std::size_t i = 1; i < curve->points.size(); ++i) {
           const auto& a = curve->points[i - 1];
           const auto& b = curve->points[i];
           if ((a[0] - 566.0) * (b[0] - 566.0) <= 0.0 && a[0] != b[0]) {
             const double p = a[1] + (b[1] - a[1]) * (566.0 - a[0]) / (b[0] - a[0]);
             near = std::abs(p - 142.0) < 40.0;
           }
         }
         EXPECT_TRUE(near);
       }},
  };
  const SampleFolder folder;
  std::string batch;
  for (const Case& c : cases) {
    folder.write(c.name + ".res", pt_restart(c.limits, c.elements, c.codes, c.others, c.models));
    batch += "," + c.name + ".res,,,\r\n";
  }
  folder.write("batch.dat", batch);
  ASSERT_EQ(folder.koy_batch().size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(read_plot_file(folder.folder.records(c.name + ".plt")));
  }
}

}  // namespace
}  // namespace diagram
