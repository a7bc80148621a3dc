#pragma once
// Small hand-made banks, curves and plot files for the averaging tests.

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "averaging/plot_data.hpp"
#include "averaging/report.hpp"
#include "platform/console.hpp"
#include "thermo/records/phases.hpp"

namespace averaging_test {

/// A mineral with a constant entropy (J/(mol K)) and volume (J/bar): no heat capacity, no
/// volume row, so S and V are the same at every pressure and temperature.
inline thermo::Phase simple_mineral(std::string name, std::string abbr, double s, double v) {
  thermo::Phase p;
  p.name = std::move(name);
  p.abbr = std::move(abbr);
  p.data[thermo::slot::entropy] = s;
  p.data[thermo::slot::volume] = v;
  return p;
}

/// A straight curve y = slope x + intercept sampled at the given x values, drawn in one piece.
inline averaging::AvCurve line(double slope, double intercept, std::vector<double> xs) {
  averaging::AvCurve c;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    c.x.push_back(static_cast<float>(xs[k]));
    c.y.push_back(static_cast<float>(slope * xs[k] + intercept));
    c.pen.push_back(k == 0 ? averaging::pen_move : averaging::pen_draw);
  }
  return c;
}

inline averaging::Equilibrium equilibrium(averaging::AvCurve curve,
                                          std::vector<averaging::RxPhase> phases,
                                          std::string left = "L", std::string right = "R") {
  averaging::Equilibrium eq;
  eq.curve = std::move(curve);
  eq.phases = std::move(phases);
  eq.left = std::move(left);
  eq.right = std::move(right);
  eq.straight = true;
  return eq;
}

/// A console that records every screen line and answers from a list.
class ScriptConsole final : public platform::Console {
 public:
  explicit ScriptConsole(std::vector<std::string> answers = {}) : answers_(std::move(answers)) {}
  void write_record(std::string_view record) override { lines.emplace_back(record); }
  std::optional<std::string> read_line() override {
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  [[nodiscard]] std::string text() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
  std::vector<std::string> lines;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

/// Builds plot files in koy's layouts.
class PlotText {
 public:
  PlotText(std::string xtitle, std::string ytitle, double xmin, double xmax, double ymin,
           double ymax)
      : xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax) {
    add(xtitle);
    add(ytitle);
    add(fmt("%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f  0  0", xmin, xmax, ymin, ymax, 20.0, 20.0));
  }
  PlotText& text_label(const std::string& text) {
    add("    1");
    add(fmt("%10.3f%10.3f%10.3f%10.3f     ", xmax_ - (xmax_ - xmin_) / 3,
            ymax_ - (ymax_ - ymin_) / 30, 0.2, 0.0) +
        text);
    return *this;
  }
  /// A curve block: header, points (pen 3 then 2, or as given), and its label records.
  PlotText& curve(const std::vector<std::pair<double, double>>& points,
                  const std::vector<std::string>& labels, std::vector<int> pens = {}) {
    add(fmt("%5d%5d    0    0    0    0", static_cast<int>(labels.size()),
            static_cast<int>(points.size())));
    std::string record;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const int pen = pens.empty() ? (k == 0 ? 3 : 2) : pens[k];
      record += fmt("%10.5f%10.2f%2d", points[k].first, points[k].second, pen);
      if ((k + 1) % 7 == 0 || k + 1 == points.size()) {
        add(record);
        record.clear();
      }
    }
    if (points.empty()) add("");
    for (const auto& l : labels)
      add(fmt("%10.3f%10.3f%10.7f%10.4f     ", 0.0, 0.0, 0.1, 0.0) + l + " ");
    return *this;
  }
  PlotText& raw(const std::string& record) {
    add(record);
    return *this;
  }
  [[nodiscard]] const std::string& str() const { return text_; }

 private:
  template <class... T>
  static std::string fmt(const char* f, T... v) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, v...);
    return buf;
  }
  void add(const std::string& r) { text_ += r + "\r\n"; }
  double xmin_, xmax_, ymin_, ymax_;
  std::string text_;
};

}  // namespace averaging_test
