/*
 * Builds, in memory, the text of a plot file for one rock composition. schist_plot reads the phase
 * bank, the solution models and the composition, then takes the reactions from schist_reactions
 * and traces for them the line where the Gibbs energy change is zero. The energy of a phase comes
 * from the calculator, plus a term from sscalc when the phase is an end-member of a model in use.
 * The order of the set-up matters: options are selected and models entered in in_use before slndef
 * reads the composition, and the phase-to-member map is filled from in_use after that.
 */
#pragma once
// The curves of the sample rocks' equilibria, computed here from the sample data bank, models
// and compositions, and written as a plot file of koy would write them: for testing the averaging
// on real, gently curved equilibria.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "averaging/plot_file.hpp"
#include "averaging_fixtures.hpp"
#include "platform/text_file.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs_fixtures.hpp"
#include "thermo/labels.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/model_answers.hpp"
#include "thermo/solutions/model_file.hpp"
#include "thermo/solutions/rock_file.hpp"

namespace averaging_test {

// Lets slndef run with a label writer that discards its output; schist_plot writes the label lines
// itself through PlotText.
class NoLabels final : public thermo::LabelWriter {
 public:
  void open_scratch() override {}
  void pwrite(std::string_view) override {}
  void close_scratch() override {}
};

inline std::string examples(const std::string& name) {
  return std::string(KOY_EXAMPLES_DIR) + "/" + name;
}

/// The equilibria of the sample schist, with the sides as the reference list gives them.
inline std::vector<std::pair<std::string, std::string>> schist_reactions() {
  std::ifstream in(std::string(KOY_TEST_DATA_DIR) + "/expected-curves.tsv");
  std::vector<std::pair<std::string, std::string>> rx;
  std::string line;
  while (std::getline(in, line)) {
    // The tab belongs to the prefix, so a rock whose name merely starts with "schist" is passed
    // over.
    if (!line.starts_with("schist\t")) continue;
    const auto a = line.find('\t') + 1;
    // The reaction is the second column. On a line with no second tab the length runs past the
    // end, and substr then takes the rest of the line.
    const std::string text = line.substr(a, line.find('\t', a) - a);
    const auto eq = text.find(" = ");
    rx.emplace_back(text.substr(0, eq), text.substr(eq + 3));
  }
  return rx;
}

/// A plot file of the schist's equilibria for the rock composition `cmp` (P-T, 400-900 C,
/// 2000-12000 bar), each curve traced at 10 C or 250 bar steps.
inline std::string schist_plot(const std::string& cmp) {
  auto file = platform::TextInput::open(examples("minerals.dat"), 3);
  const auto options = thermo::bank::BankOptions::averaging();
  auto elements = thermo::bank::pread1(*file, options);
  thermo::PhaseTable table;
  ScriptConsole console;
  thermo::bank::BodyChoices choices;
  choices.remove_flagged = false;
  thermo::bank::pread2(*file, nullptr, choices, console, elements, table, options);

  thermo::SolutionModels models;
  models.solfil = examples("solid.sln");
  thermo::ssread(models);
  // One list serves twice: it selects the options here and supplies the CODE=OPTION labels below,
  // so the labels name the options the energies were computed with.
  const std::vector<std::pair<std::string, std::string>> used{
      {"GARN", "REGULAR"}, {"BIOT", "IDEAL"}, {"PLAG", "IDEAL"}, {"MICA", "IDEAL"}};
  for (const auto& [code, option] : used) {
    for (int m = 0; m < models.nss(); ++m) {
      auto& model = models.models[static_cast<std::size_t>(m)];
      if (model.modcod != code) continue;
      thermo::select_option(model, option);
      models.in_use.push_back({m, model.modnam, 'Y'});
    }
  }
  NoLabels labels;
  thermo::slndef(examples(cmp), models, labels, nullptr);

  // Per bank phase its model and end-member.
  std::vector<std::pair<int, int>> member(table.phases.size(), {-1, -1});
  // Phases are matched by exact name. One without a match keeps {-1, -1}, which tells dg to add no
  // solution term.
  for (const auto& use : models.in_use) {
    const auto& model = models.models[static_cast<std::size_t>(use.model)];
    for (int e = 0; e < model.ncmp(); ++e) {
      for (std::size_t i = 0; i < table.phases.size(); ++i) {
        if (table.phases[i].name == model.endmembers[static_cast<std::size_t>(e)].cmpnam)
          member[i] = {use.model, e};
      }
    }
  }
  thermo::ActivityAxes axes;
  gibbs_test::FakeFluids fluids;
  gibbs_test::FakeSolutions solutions;
  thermo::gibbs::GibbsCalculator calc(table, axes, fluids, solutions);

  PlotText plot("Temperature (C)            ", "Pressure (bar)             ", 400, 900, 2000,
                12000);
  plot.text_label("3 IR - HP2011 ds62").text_label("minerals.dat        -solid.sln");
  plot.text_label(cmp);
  for (const auto& [code, option] : used) plot.text_label(code + "=" + option);

  for (const auto& [left, right] : schist_reactions()) {
    std::vector<std::pair<int, double>> phases;
    // The signs 1 and -1 make the sum in dg a difference between the two sides. Only its zero is
    // sought, so swapping the sides would give the same curve. The names must be in the bank, as
    // the result of find_phase is used directly.
    for (const auto& [side, sign] : {std::pair{left, 1}, std::pair{right, -1}}) {
      for (const auto& item : averaging::labout(side, sign))
        phases.emplace_back(*averaging::find_phase(table, item.name), item.coef);
    }
    const auto dg = [&](double bar, double celsius) {
      thermo::State s;
      s.p = bar;
      s.t = celsius;
      double sum = 0.0;
      for (const auto& [i, coef] : phases) {
        double g = calc.gcalc(i, s);
        const auto [m, e] = member[static_cast<std::size_t>(i)];
        if (m >= 0) g += thermo::sscalc(models, bar, thermo::kelvin_single(celsius), m, e);
        sum += coef * g;
      }
      return sum;
    };
    // Bisection that needs opposite signs at the two ends. Equal signs give no value, so a curve
    // crossing the range twice at one step adds no point there. A zero counts as positive.
    const auto root = [](auto f, double lo, double hi) -> std::optional<double> {
      double flo = f(lo);
      if ((flo < 0) == (f(hi) < 0)) return std::nullopt;
      // Eighty halvings shrink even the 10000 bar range below the resolution of a double, so no
      // tolerance is needed.
      for (int k = 0; k < 80; ++k) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      return 0.5 * (lo + hi);
    };
    std::vector<std::pair<double, double>> pts;
    for (int step = 0; step <= 50; ++step) {
      const double t = 400.0 + 10.0 * step;
      if (auto p = root([&](double bar) { return dg(bar, t); }, 2000, 12000))
        pts.emplace_back(t, *p);
    }
    // A steep curve crosses the pressure range within few temperature steps: at 200 bar per degree
    // it spans 10000 bar in 50 C, about 5 of the 51 steps. It is then traced afresh at 41
    // pressures, and the first points are dropped so that the two tracings do not mix.
    if (pts.size() < 10) {
      pts.clear();
      for (int step = 0; step <= 40; ++step) {
        const double p = 2000.0 + 250.0 * step;
        if (auto t = root([&](double c) { return dg(p, c); }, 400, 900)) pts.emplace_back(*t, p);
      }
    }
    plot.curve(pts, {left, right});
  }
  return plot.str();
}

}  // namespace averaging_test
