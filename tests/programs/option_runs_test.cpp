// koy /B on small restart files that each switch on an option the sample runs leave off: the
// boiling curve of the plot file, the couplings of activity diagrams, the fluid routines, phase
// codes and activities, label style, run mode, listing switch, batch paths, composition lists
// with fixed activities, and the selection of equilibria with its answers on standard input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/plot_records.hpp"

namespace {

namespace fs = std::filesystem;

using program_test::contents;
using program_test::trimmed;

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
  int code = 0;
};

struct PlotCurve {
  int nlab = 0;
  std::vector<PlotPoint> points;
  std::vector<std::string> labels;  ///< the label texts, trimmed
  /// The two sides of the first drawn piece, as a set so that their order does not matter.
  [[nodiscard]] std::set<std::string> sides() const {
    return labels.size() >= 2 ? std::set<std::string>{labels[0], labels[1]}
                              : std::set<std::string>{};
  }
};

struct Plot {
  std::vector<std::string> lines;
  std::vector<PlotCurve> curves;  ///< curves and the boiling curve, in the order of the file
  [[nodiscard]] const PlotCurve* find(const std::set<std::string>& sides) const {
    for (const PlotCurve& c : curves)
      if (c.nlab >= 2 && c.sides() == sides) return &c;
    return nullptr;
  }
  [[nodiscard]] int drawn() const {
    return static_cast<int>(
        std::count_if(curves.begin(), curves.end(), [](const PlotCurve& c) { return c.nlab > 0; }));
  }
};

Plot read_plot(const fs::path& file) {
  Plot plot;
  plot.lines = program_test::read_records(file);
  const auto& lines = plot.lines;
  std::size_t i = 3;
  while (i < lines.size() && !trimmed(lines[i]).empty()) {
    const int nlab = std::stoi(lines[i].substr(0, 5));
    const int npts = lines[i].size() >= 10 ? std::stoi(lines[i].substr(5, 5)) : 0;
    ++i;
    if (npts == 0) {  // a text label, or a boiling curve without points: one record follows
      ++i;
      continue;
    }
    PlotCurve curve;
    curve.nlab = nlab;
    while (static_cast<int>(curve.points.size()) < npts && i < lines.size()) {
      const std::string& record = lines[i++];
      for (std::size_t k = 0;
           k + 22 <= record.size() && static_cast<int>(curve.points.size()) < npts; k += 22) {
        curve.points.push_back({std::stod(record.substr(k, 10)),
                                std::stod(record.substr(k + 10, 10)),
                                std::stoi(record.substr(k + 20, 2))});
      }
    }
    for (int l = 0; l < nlab && i < lines.size(); ++l, ++i) {
      curve.labels.push_back(trimmed(lines[i].size() > 45 ? lines[i].substr(45) : ""));
    }
    plot.curves.push_back(curve);
  }
  return plot;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// The saturation pressure of water in bar at `t_c` degrees C, from the saturation equation of
/// the IAPWS industrial formulation of 1997 (Wagner et al. 2000, eq. 30), an independent check.
double saturation_pressure_bar(double t_c) {
  constexpr double n[] = {0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2,
                          0.12020824702470e5,  -0.32325550322333e7, 0.14915108613530e2,
                          -0.48232657361591e4, 0.40511340542057e6,  -0.23855557567849,
                          0.65017534844798e3};
  const double t = t_c + 273.15;
  const double th = t + n[8] / (t - n[9]);
  const double a = th * th + n[0] * th + n[1];
  const double b = n[2] * th * th + n[3] * th + n[4];
  const double c = n[5] * th * th + n[6] * th + n[7];
  const double x = 2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c));
  return x * x * x * x * 10.0;  // MPa to bar
}

/// The saturation temperature in C at `p_bar`, by bisection on the equation above.
double saturation_temperature_c(double p_bar) {
  double lo = 0.01;
  double hi = 373.9;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (saturation_pressure_bar(mid) < p_bar ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

/// A folder with the sample banks and configuration in which koy runs in batch mode.
class KoyFolder : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("koy-option-runs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name :
         {"KELMCON.FIG", "minerals.dat", "aqueous.dat", "solid.sln", "polymorphs.res"}) {
      fs::copy_file(fs::path(KOY_EXAMPLES_DIR) / name, dir / name);
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  [[nodiscard]] std::string file(const std::string& name) const { return contents(dir / name); }
  [[nodiscard]] Plot plot_file(const std::string& name) const { return read_plot(dir / name); }

  /// Runs koy with `switches` in the folder on a batch file of `batch_lines`, with `answers` on
  /// standard input; returns the exit status.
  int koy(const std::string& batch_lines, const std::string& answers = "",
          const std::string& switches = "/B") {
    write("batch.dat", batch_lines);
    write("answers.txt", answers);
    const std::string command = "cd '" + dir.string() + "' && '" KOY_BINARY_DIR "/apps/koy' " +
                                switches + " < answers.txt > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

/// The sample restart file of the aluminosilicate polymorphs (P-T, 300-900 C, 1-10000 bar).
std::vector<std::string> polymorphs() {
  return lines_of(contents(fs::path(KOY_EXAMPLES_DIR) / "polymorphs.res"));
}

/// The same phases on a log a(Qz)-T (type 4) or log a(Qz)-P (type 5) diagram with a coupling.
std::string coupled_polymorphs(int type, int iptc, const std::string& a, const std::string& b) {
  std::vector<std::string> head = {
      std::to_string(type) + " DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA",
      type == 4 ? "  1000.000" : "   500.000",
      std::to_string(iptc) + " " + a + b + "     ICRITC, dPdT, dPdT^2",
      type == 4 ? "    -4.000     0.000   100.000   900.000    20.000    20.000     0"
                : "    -4.000     0.000     1.000 10000.000    20.000    20.000     0",
      "       1.000       0.000",
      "1          WATER ROUTINE: Haar et al. (1984)",
      "Y          ONLY STABL REACT Y/N",
      "SI AL O",
      "QUARTZ",
      type == 4 ? "Temperature (C)" : "Pressure (bars)",
      "0 0.10000D+01     ANDALUSITE",
      "1 0.10000D+01     COESITE",
      "0 0.10000D+01     CORUNDUM",
      "0 0.10000D+01     KYANITE",
      "0 0.10000D+01     QUARTZ",
      "0 0.10000D+01     SILLIMANITE",
      "1 0.10000D+01     OXYGEN GAS",
      "0 0.00000D+00     QUARTZ",
      "Y                         USE ABBREVIATIONS"};
  return joined(head);
}

/// Where a P-T curve meets the relation f(T, P) = 0: the points on the polyline between two
/// points across which f changes sign.
std::vector<PlotPoint> crossings(const PlotCurve& pt_curve,
                                 const std::function<double(double, double)>& f) {
  std::vector<PlotPoint> found;
  for (std::size_t k = 1; k < pt_curve.points.size(); ++k) {
    const PlotPoint& p = pt_curve.points[k - 1];
    const PlotPoint& q = pt_curve.points[k];
    const double fp = f(p.x, p.y);
    const double fq = f(q.x, q.y);
    if ((fp < 0.0) == (fq < 0.0)) continue;
    // Bisection along the segment: the relation need not be linear on it.
    double lo = 0.0;
    double hi = 1.0;
    for (int n = 0; n < 60; ++n) {
      const double mid = 0.5 * (lo + hi);
      const double fm = f(p.x + mid * (q.x - p.x), p.y + mid * (q.y - p.y));
      ((fm < 0.0) == (fp < 0.0) ? lo : hi) = mid;
    }
    found.push_back({p.x + lo * (q.x - p.x), p.y + lo * (q.y - p.y), 2});
  }
  return found;
}

TEST_F(KoyFolder, BoilingCurveFollowsTheFirstCurveOfAPtDiagramAndLiesOnTheSaturationCurve) {
  std::vector<std::string> res = polymorphs();
  res[1].replace(30, 10, "  5000.000");  // YMAX 5000 bar: the boiling curve is drawn
  write("low.res", joined(res));
  ASSERT_EQ(koy(",low.res,,,\r\n,polymorphs.res,,,\r\n"), 0) << file("batch.log");

  const Plot plot = plot_file("low.plt");
  ASSERT_GE(plot.curves.size(), 2U);
  const PlotCurve& boiling = plot.curves[1];
  ASSERT_EQ(boiling.nlab, 0);
  EXPECT_EQ(std::count_if(plot.curves.begin(), plot.curves.end(),
                          [](const PlotCurve& c) { return c.nlab == 0; }),
            1);
  // From XMIN = 300: 302, 304, .. 310, a gap to 320, and so on up to 374 C at most.
  ASSERT_FALSE(boiling.points.empty());
  EXPECT_DOUBLE_EQ(boiling.points.front().x, 302.0);
  EXPECT_EQ(boiling.points.front().code, 3);
  int gaps = 0;
  for (std::size_t k = 0; k < boiling.points.size(); ++k) {
    const PlotPoint& p = boiling.points[k];
    EXPECT_LE(p.x, 374.0);
    EXPECT_NEAR(p.y, saturation_pressure_bar(p.x), 0.003 * saturation_pressure_bar(p.x))
        << "at " << p.x << " C";
    if (k > 0 && p.code == 3) {
      ++gaps;
      EXPECT_DOUBLE_EQ(p.x - boiling.points[k - 1].x, 10.0);
    }
  }
  EXPECT_EQ(gaps, 3);  // after 310, 330 and 350 C
  EXPECT_DOUBLE_EQ(boiling.points.back().x, 370.0);

  // Up to 10000 bar the diagram is too high for it.
  const Plot high = plot_file("polymorphs.plt");
  EXPECT_TRUE(std::none_of(high.curves.begin(), high.curves.end(),
                           [](const PlotCurve& c) { return c.nlab == 0; }));
}

TEST_F(KoyFolder, CoupledActivityDiagramsPutEachPolymorphLineWhereThePtCurveMeetsTheCoupling) {
  struct Case {
    int type;
    int iptc;
    const char* a;  ///< geotherm coefficients as the ten columns of their fields
    const char* b;
    std::function<double(double, double)> coupling;  ///< zero on the coupled P-T relation
  };
  const auto psat_coupled = [](double t, double p) {
    return p - (t >= 374.136 ? 220.9 * 1.005 : 1.005 * saturation_pressure_bar(t));
  };
  const auto tsat_coupled = [](double t, double p) {
    return t - (p >= 220.9 ? 374.136 : 0.995 * saturation_temperature_c(p));
  };
  const Case cases[] = {
      {4, 2, "  10.00000", "   0.00000",
       [](double t, double p) { return p - (1.0 + 10.0 * (t - 25.0)); }},
      {4, 2, "   4.00000", "   0.01000",
       [](double t, double p) {
         return p - (1.0 + 4.0 * (t - 25.0) + 0.01 * (t - 25.0) * (t - 25.0));
       }},
      {4, 1, "   0.00000", "   0.00000", psat_coupled},
      {5, 2, "   0.10000", "   0.00000",
       [](double t, double p) { return t - (25.0 + 0.1 * (p - 1.0)); }},
      {5, 1, "   0.00000", "   0.00000", tsat_coupled},
  };
  // The P-T reference: the sample polymorphs from 100 C, where And = Ky reaches a few bar.
  std::vector<std::string> reference = polymorphs();
  reference[1].replace(0, 10, "   100.000");
  write("reference.res", joined(reference));
  std::string batch = ",reference.res,,,\r\n";
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string name = "coupled" + std::to_string(k);
    write(name + ".res", coupled_polymorphs(cases[k].type, cases[k].iptc, cases[k].a, cases[k].b));
    batch += "," + name + ".res,,,\r\n";
  }
  ASSERT_EQ(koy(batch), 0) << file("batch.log");
  const Plot pt = plot_file("reference.plt");

  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const std::string name = "coupled" + std::to_string(k);
    SCOPED_TRACE(name);
    const Plot coupled = plot_file(name + ".plt");
    EXPECT_NE(coupled.lines[0].find(c.type == 4 ? (c.iptc == 1 ? "P(sat)" : "P(geo)")
                                                : (c.iptc == 1 ? "T(sat)" : "T(geo)")),
              std::string::npos)
        << coupled.lines[0];
    int polymorph_lines = 0;
    for (const auto& sides :
         std::vector<std::set<std::string>>{{"And", "Ky"}, {"And", "Sil"}, {"Ky", "Sil"}}) {
      const std::string reaction = *sides.begin() + " = " + *sides.rbegin();
      const PlotCurve* on_pt = pt.find(sides);
      ASSERT_NE(on_pt, nullptr) << reaction;
      const PlotCurve* line = coupled.find(sides);
      if (!line) continue;  // another polymorph may be the stable one on this path
      ++polymorph_lines;
      // No quartz in these reactions: each piece is a line of constant T (type 4) or P
      // (type 5), where the P-T curve meets the coupling.
      const std::vector<PlotPoint> meets = crossings(*on_pt, c.coupling);
      ASSERT_FALSE(meets.empty()) << reaction;
      const double tolerance = c.type == 4 ? 2.0 : 20.0;  // C; bar
      for (const PlotPoint& p : line->points) {
        double nearest = 1e30;
        for (const PlotPoint& m : meets) {
          nearest = std::min(nearest, std::abs(p.y - (c.type == 4 ? m.x : m.y)));
        }
        EXPECT_LT(nearest, tolerance) << reaction << " at " << p.x << ", " << p.y;
      }
    }
    EXPECT_GE(polymorph_lines, 1);
  }
}

/// A sample restart file of the marbles with only calcite, quartz, wollastonite and the fluid
/// kept: one reaction, Cal + Qz = Wo + CO2.
std::vector<std::string> wollastonite_phases(const char* sample) {
  std::vector<std::string> res = lines_of(contents(fs::path(KOY_EXAMPLES_DIR) / sample));
  for (std::size_t k = 11; k < res.size(); ++k) {
    if (res[k].find("D+01") == std::string::npos) continue;
    const bool kept = res[k].find("CALCITE") != std::string::npos ||
                      res[k].find("QUARTZ") != std::string::npos ||
                      res[k].find("WOLLASTONITE") != std::string::npos ||
                      res[k].find("WATER") != std::string::npos ||
                      res[k].find("CARBON DIOXIDE") != std::string::npos;
    res[k][0] = kept ? '0' : '1';
  }
  return res;
}

/// T-X(CO2) at 2000 bar with calcite, quartz, wollastonite and the fluid, with the fluid
/// routines given by their codes.
std::string wollastonite_run(int kh2o, int kco2, int kmix, char label_style = 'Y') {
  std::vector<std::string> res = wollastonite_phases("marble-tx.res");
  res[4][0] = static_cast<char>('0' + kh2o);
  res[5][0] = static_cast<char>('0' + kco2);
  res[6][0] = static_cast<char>('0' + kmix);
  res.back()[0] = label_style;
  return joined(res);
}

/// The temperature of a T-X curve at the mole fraction `x`, linearly interpolated.
double temperature_at(const PlotCurve& curve, double x) {
  const std::vector<PlotPoint> at = crossings(curve, [x](double cx, double) { return cx - x; });
  return at.empty() ? std::nan("") : at.front().y;
}

TEST_F(KoyFolder, EveryFluidRoutineGivesTheDecarbonationCurveWhereTheOthersHaveIt) {
  struct Case {
    int kh2o, kco2, kmix;
    std::vector<const char*> listing;
  };
  const Case cases[] = {
      {1,
       1,
       1,
       {" HAAR EQUATION OF STATE USED FOR WATER", " MADER AND HALVIK (91) USED FOR CO2",
        " KERRICK AND JACOBS H2O-CO2 MIXING RULES USED"}},
      {2,
       2,
       1,
       {" KERRICK AND JACOBS REDLICH-KWONG USED FOR CO2",
        " KERRICK AND JACOBS H2O-CO2 MIXING RULES USED"}},
      {3,
       3,
       3,
       {" HOLLAND AND POWELL (89) USED FOR WATER", " HOLLAND AND POWELL (89) USED FOR CO2"}},
      {2, 3, 2, {" HOLLAND AND POWELL (89) USED FOR CO2", " IDEAL H2O-CO2 MIXING USED"}},
      {3, 1, 3, {" HOLLAND AND POWELL (89) USED FOR WATER", " MADER AND HALVIK (91) USED FOR CO2"}},
      {1,
       2,
       3,
       {" HAAR EQUATION OF STATE USED FOR WATER",
        " KERRICK AND JACOBS REDLICH-KWONG USED FOR CO2"}},
  };
  std::string batch;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    write("fluid" + std::to_string(k) + ".res",
          wollastonite_run(cases[k].kh2o, cases[k].kco2, cases[k].kmix));
    batch += ",fluid" + std::to_string(k) + ".res,,,\r\n";
  }
  ASSERT_EQ(koy(batch), 0) << file("batch.log");

  const std::string water_routine_text[] = {"", "WATER ROUTINE: Haar et al. (1984)",
                                            "WATER ROUTINE: Kerrick + Jacobs(81)",
                                            "WATER ROUTINE: Holland + Powell(89)"};
  std::optional<double> pure_co2_end[4];
  std::vector<double> at_tenth;
  std::vector<double> at_half;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const std::string name = "fluid" + std::to_string(k);
    SCOPED_TRACE(name);
    const std::string listing = file(name + ".sum");
    for (const char* line : c.listing) EXPECT_NE(listing.find(line), std::string::npos) << line;
    EXPECT_NE(file(name + ".lrs").find(water_routine_text[c.kh2o]), std::string::npos);
    const Plot plot = plot_file(name + ".plt");
    const PlotCurve* curve = plot.find({"Cal + Qz", "Wo + CO2"});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(plot.drawn(), 1);
    // Near pure CO2 the water routine and the mixing rule barely matter.
    const double co2_end = temperature_at(*curve, 0.998);
    if (pure_co2_end[c.kco2]) {
      EXPECT_NEAR(co2_end, *pure_co2_end[c.kco2], 0.5);
    } else {
      pure_co2_end[c.kco2] = co2_end;
    }
    EXPECT_NEAR(co2_end, 705.0, 10.0);
    // Cal + Qz = Wo + CO2 rises with X(CO2): a dilute fluid lowers its temperature.
    at_tenth.push_back(temperature_at(*curve, 0.1));
    at_half.push_back(temperature_at(*curve, 0.5));
    EXPECT_LT(at_tenth.back(), at_half.back() - 30.0);
  }
  // The routines are fits to the same measurements: at 2 kbar their curves lie within about
  // 20 C of each other; ideal mixing (case 3), with a(CO2) = X(CO2) below the positive
  // deviation of the others, gives the lowest temperatures in the dilute fluid.
  const auto [low, high] = std::minmax_element(at_half.begin(), at_half.end());
  EXPECT_LT(*high - *low, 20.0);
  EXPECT_EQ(std::min_element(at_tenth.begin(), at_tenth.end()) - at_tenth.begin(), 3);
}

TEST_F(KoyFolder, FullNamesLabelTheCurvesAndTheListingWithTheBankNames) {
  write("names.res", wollastonite_run(1, 1, 1, 'N'));
  ASSERT_EQ(koy(",names.res,,,\r\n"), 0) << file("batch.log");
  const Plot plot = plot_file("names.plt");
  EXPECT_NE(plot.find({"CALCITE + QUARTZ", "WOLLASTONITE + CARBON DIOXIDE"}), nullptr);
  EXPECT_NE(file("names.lrs").find("N                         USE FULL NAMES"), std::string::npos);
  EXPECT_NE(file("names.sum").find("WOLLASTONITE"), std::string::npos);
}

/// The polymorphs' restart file with the record of the phase `name` given code and activity.
std::string polymorphs_with(const std::string& name, const std::string& code_and_activity) {
  std::vector<std::string> res = polymorphs();
  for (std::string& line : res) {
    if (line.size() > 18 && trimmed(line.substr(18)) == name) {
      line.replace(0, 13, code_and_activity);
    }
  }
  return joined(res);
}

/// Each end of curve `a` within 0.2 % of the axis ranges of an end of `b`.
bool same_ends(const PlotCurve& a, const PlotCurve& b) {
  const auto near = [](const PlotPoint& p, const PlotPoint& q) {
    return std::abs(p.x - q.x) <= 1.2 && std::abs(p.y - q.y) <= 20.0;  // 0.2 % of 600 C, 10 kbar
  };
  return near(a.points.front(), b.points.front()) && near(a.points.back(), b.points.back());
}

/// The pressure of a P-T curve at `t` degrees C, where it crosses it first.
double pressure_at(const PlotCurve& curve, double t) {
  const std::vector<PlotPoint> at = crossings(curve, [t](double ct, double) { return ct - t; });
  return at.empty() ? std::nan("") : at.front().y;
}

TEST_F(KoyFolder, TestPhasesAndFixedActivitiesChangeWhereTheCurvesAreStable) {
  write("test-phase.res", polymorphs_with("SILLIMANITE", "4 0.10000D+01"));
  write("activity.res", polymorphs_with("ANDALUSITE", "0 0.90000D+00"));
  write("log-activity.res", polymorphs_with("ANDALUSITE", "0-0.45757D-01"));
  ASSERT_EQ(koy(",polymorphs.res,,,\r\n,test-phase.res,,,\r\n,activity.res,,,\r\n"
                ",log-activity.res,,,\r\n"),
            0)
      << file("batch.log");
  const Plot plain = plot_file("polymorphs.plt");
  const PlotCurve* and_ky = plain.find({"And", "Ky"});
  ASSERT_NE(and_ky, nullptr);

  // Sillimanite only tests: And = Ky alone is computed, and it stops at the triple point as in
  // the full diagram.
  const Plot tested = plot_file("test-phase.plt");
  ASSERT_EQ(tested.drawn(), 1);
  ASSERT_NE(tested.find({"And", "Ky"}), nullptr);
  EXPECT_TRUE(same_ends(*tested.find({"And", "Ky"}), *and_ky));
  EXPECT_NE(file("test-phase.lrs").find("4 0.10000D+01     SILLIMANITE"), std::string::npos);

  // a(And) = 0.9 widens the andalusite field: And = Ky moves up by RT ln(0.9) / dV, with
  // dV = V(Ky) - V(And) = -0.739 J/bar (Holland and Powell 2011), about 700 bar at 320 C.
  const Plot diluted = plot_file("activity.plt");
  const PlotCurve* shifted = diluted.find({"And", "Ky"});
  ASSERT_NE(shifted, nullptr);
  for (const double t : {320.0, 400.0}) {
    const double expected = 8.3144 * (t + 273.15) * std::log(0.9) / -0.739;
    EXPECT_NEAR(pressure_at(*shifted, t) - pressure_at(*and_ky, t), expected, 0.05 * expected)
        << "at " << t << " C";
  }
  // A negative activity in the restart file is its logarithm: the same curves, written back
  // as the activity.
  const Plot logged = plot_file("log-activity.plt");
  ASSERT_EQ(logged.drawn(), diluted.drawn());
  for (const PlotCurve& c : diluted.curves) {
    if (c.nlab == 0) continue;
    const PlotCurve* same = logged.find(c.sides());
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same_ends(*same, c));
  }
  EXPECT_NE(file("log-activity.lrs").find("0 0.90000D+00     ANDALUSITE"), std::string::npos);
}

TEST_F(KoyFolder, RunModeFixPlotsMetastableCurvesAndListingSwitchNoKeepsTheCurvesOffTheListing) {
  ASSERT_EQ(koy(",polymorphs.res,,,\r\n"), 0);
  const Plot plain = plot_file("polymorphs.plt");
  const std::string plain_listing = file("polymorphs.sum");
  EXPECT_NE(plain_listing.find(" THIS CURVE IS NUMBER"), std::string::npos);

  std::vector<std::string> config = lines_of(file("KELMCON.FIG"));
  ASSERT_GE(config.size(), 12U);
  config[11] = "NO";
  write("KELMCON.FIG", joined(config));
  ASSERT_EQ(koy(",polymorphs.res,,,\r\n"), 0);
  EXPECT_EQ(file("polymorphs.sum").find(" THIS CURVE IS NUMBER"), std::string::npos);
  const Plot quiet = plot_file("polymorphs.plt");
  EXPECT_EQ(quiet.lines, plain.lines);

  config[10] = "FIX";
  config[11] = "YES";
  write("KELMCON.FIG", joined(config));
  ASSERT_EQ(koy(",polymorphs.res,,,\r\n"), 0);
  EXPECT_NE(file("polymorphs.lrs").find("N          ONLY STABL REACT Y/N"), std::string::npos);
  EXPECT_NE(file("polymorphs.sum").find(" META-STABLE PORTIONS OF CURVES ARE OUTPUT"),
            std::string::npos);
  // The metastable parts run through the triple point to the borders: And = Ky now spans
  // the whole temperature range.
  const Plot metastable = plot_file("polymorphs.plt");
  const PlotCurve* and_ky = metastable.find({"And", "Ky"});
  ASSERT_NE(and_ky, nullptr);
  double lowest = 1e9;
  double highest = -1e9;
  for (const PlotPoint& p : and_ky->points) {
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
  }
  EXPECT_LT(lowest, 301.0);
  EXPECT_GT(highest, 700.0);
}

TEST_F(KoyFolder, BatchPathsStarFieldsAndCompositionListsWithFixedActivities) {
  // Two copies of the rocks under different folders: the list named with "*" reads its rocks
  // from its own folder, where the gneiss fixes another activity of andalusite.
  write("data/polymorphs.res", file("polymorphs.res"));
  write("data/rocks.lst", "gneiss.cmp\r\nschist\r\n");
  write("data/gneiss.cmp",
        "Andalusite in a solid solution\r\nFIXE\r\nANDALUSITE=0.9\r\nENDFIX\r\n");
  write("data/schist", "No fixed activities\r\n");
  write("lists/rocks.lst", "gneiss.cmp\r\nschist\r\n");
  write("lists/gneiss.cmp", "FIXE\r\nANDALUSITE=0.8\r\nENDFIX\r\n");
  write("lists/schist", "No fixed activities\r\n");
  write("activity.res", polymorphs_with("ANDALUSITE", "0 0.90000D+00"));
  ASSERT_EQ(koy("data/,polymorphs.res,*minerals.dat,*aqueous.dat,rocks.lst\r\n"
                "data/,polymorphs.res,*minerals.dat,*aqueous.dat,*lists/rocks.lst\r\n"
                ",polymorphs.res,,,\r\n,activity.res,,,\r\n"),
            0)
      << file("batch.log");
  const std::string log = file("batch.log");
  for (const char* plot :
       {"data/gneiss.p1", "data/schist.p1", "data/gneiss.p2", "data/schist.p2"}) {
    EXPECT_NE(log.find(std::string("Calculation completed. Plot output written to ") + plot),
              std::string::npos)
        << plot;
  }
  EXPECT_NE(file("data/polymorphs.sum").find("**** Path used = data/"), std::string::npos);
  EXPECT_NE(file("data/polymorphs.sum").find("**CMP FILE BEGINS**"), std::string::npos);

  const Plot plain_plot = plot_file("polymorphs.plt");
  const Plot fixed_plot = plot_file("activity.plt");
  const PlotCurve* plain = plain_plot.find({"And", "Ky"});
  const PlotCurve* fixed = fixed_plot.find({"And", "Ky"});
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(fixed, nullptr);
  const auto and_ky = [&](const char* name) {
    const Plot plot = plot_file(name);
    const PlotCurve* c = plot.find({"And", "Ky"});
    return c ? std::optional<PlotCurve>(*c) : std::nullopt;
  };
  // The block of the gneiss fixes a(And) = 0.9 as the restart file does; the schist after it
  // starts again from the activities of the restart file.
  ASSERT_TRUE(and_ky("data/gneiss.p1"));
  EXPECT_TRUE(same_ends(*and_ky("data/gneiss.p1"), *fixed));
  ASSERT_TRUE(and_ky("data/schist.p1"));
  EXPECT_TRUE(same_ends(*and_ky("data/schist.p1"), *plain));
  ASSERT_TRUE(and_ky("data/schist.p2"));
  EXPECT_TRUE(same_ends(*and_ky("data/schist.p2"), *plain));
  // a(And) = 0.8 lies above 0.9 in pressure.
  ASSERT_TRUE(and_ky("data/gneiss.p2"));
  EXPECT_GT(pressure_at(*and_ky("data/gneiss.p2"), 350.0), pressure_at(*fixed, 350.0) + 200.0);
}

TEST_F(KoyFolder, AFixedActivityOfTheRockFileTakesEffectWithOrWithoutACompositionList) {
  // The schist with its rock file named on the restart file, once plain, once with a block
  // that fixes a(Qz) = 0.5, and once with a(Qz) = 0.5 typed on the phase record instead.
  const auto example = [](const char* name) {
    return lines_of(contents(fs::path(KOY_EXAMPLES_DIR) / name));
  };
  const std::vector<std::string> schist = example("schist.res");
  write("schist.res", joined(schist));
  write("gm1.cmp", joined(example("gm1.cmp")));
  write("fixed.cmp", joined(example("gm1.cmp")) + "FIXE\r\nQUARTZ=0.5\r\nENDFIX\r\n");
  write("fixed.lst", "fixed.cmp\r\n");
  std::vector<std::string> single = schist;
  std::vector<std::string> typed = schist;
  for (std::size_t k = 0; k < schist.size(); ++k) {
    if (schist[k].rfind("gm1.cmp ", 0) == 0) single[k].replace(0, 9, "fixed.cmp");
    if (schist[k].size() > 18 && trimmed(schist[k].substr(18)) == "QUARTZ") {
      typed[k].replace(0, 13, "0 0.50000D+00");
    }
  }
  write("single.res", joined(single));
  write("typed.res", joined(typed));
  ASSERT_EQ(koy(",schist.res,,,\r\n,single.res,,,\r\n,single.res,,,fixed.lst\r\n,typed.res,,,\r\n"),
            0)
      << file("batch.log");

  const std::set<std::string> grs_ky_qz_an = {"Grs + 2 Ky + Qz", "3 An"};
  const auto curve = [&](const char* name) {
    const Plot plot = plot_file(name);
    const PlotCurve* c = plot.find(grs_ky_qz_an);
    return c ? std::optional<PlotCurve>(*c) : std::nullopt;
  };
  const auto plain = curve("schist.plt");
  const auto fixed_single = curve("single.plt");
  const auto fixed_list = curve("fixed.p3");
  const auto fixed_typed = curve("typed.plt");
  ASSERT_TRUE(plain && fixed_single && fixed_list && fixed_typed);
  // Quartz at half its activity moves the curve some 1080 bar down at 900 C; the label that
  // says so is on every plot file with the block.
  EXPECT_NEAR(pressure_at(*plain, 900.0), 10300.0, 1.0);
  EXPECT_NEAR(pressure_at(*fixed_list, 900.0), 9219.0, 1.0);
  EXPECT_TRUE(same_ends(*fixed_single, *fixed_list));
  EXPECT_TRUE(same_ends(*fixed_typed, *fixed_list));
  for (const char* name : {"single.plt", "fixed.p3"}) {
    EXPECT_NE(file(name).find("QUARTZ=0.5"), std::string::npos) << name;
  }
}

TEST_F(KoyFolder, SelectionOfEquilibriaTakesItsAnswersFromStandardInput) {
  struct Case {
    const char* answers;
    int listings;  ///< headings written to rxtn.lst
    int curves;
  };
  // "2 3" computes two of the listed equilibria, "r" lists again before "1" computes one, and
  // "e" ends the program without computing.
  const Case cases[] = {{"2 3\n", 1, 2}, {"r\n1\n", 2, 1}, {"e\n", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    fs::remove(dir / "rxtn.lst");
    fs::remove(dir / "polymorphs.plt");
    ASSERT_EQ(koy(",polymorphs.res,,,\r\n", c.answers, "/S /B"), 0) << file("err.txt");
    const std::vector<std::string> list = lines_of(file("rxtn.lst"));
    std::vector<std::set<std::string>> listed;  // by number, from the first listing
    int headings = 0;
    for (const std::string& line : list) {
      if (line.find("Independent Equilibria: Select which ones to compute") != std::string::npos) {
        ++headings;
      } else if (headings == 1 && line.size() > 37 && line[3] == ':') {
        const std::string text = trimmed(line.substr(37));
        const auto eq = text.find(" = ");
        ASSERT_NE(eq, std::string::npos) << line;
        listed.push_back({text.substr(0, eq), text.substr(eq + 3)});
      }
    }
    EXPECT_EQ(headings, c.listings);
    ASSERT_GE(listed.size(), 3U);
    const Plot plot = plot_file("polymorphs.plt");
    EXPECT_EQ(plot.drawn(), c.curves);
    if (c.curves == 2) {
      EXPECT_NE(plot.find(listed[1]), nullptr);
      EXPECT_NE(plot.find(listed[2]), nullptr);
    } else if (c.curves == 1) {
      EXPECT_NE(plot.find(listed[0]), nullptr);
    }
  }
}

TEST_F(KoyFolder, PrintOptionWritesTheActivityTableOfTheSolutionEndMembers) {
  for (const char* name : {"schist.res", "rocks.lst", "gm1.cmp", "gm2.cmp"}) {
    fs::copy_file(fs::path(KOY_EXAMPLES_DIR) / name, dir / name);
  }
  ASSERT_EQ(koy(",schist.res,,,rocks.lst\r\n"), 0) << file("batch.log");
  EXPECT_FALSE(fs::exists(dir / "scr"));

  std::vector<std::string> config = lines_of(file("KELMCON.FIG"));
  ASSERT_GE(config.size(), 13U);
  config[12] = "PRIN";
  write("KELMCON.FIG", joined(config));
  ASSERT_EQ(koy(",schist.res,,,rocks.lst\r\n"), 0) << file("batch.log");
  const std::vector<std::string> table = lines_of(file("scr"));
  ASSERT_GE(table.size(), 2U);
  EXPECT_EQ(table[0], "Phase Component           P(bars)  T(C)    Gamma    Act     X");
  // Each row at a point of the diagram (400-900 C, 2000-12000 bar). Almandine mixes ideally
  // on the garnet's three X sites: a = x(Fe)^3 = 0.745^3 in both rocks.
  int almandine = 0;
  for (std::size_t k = 1; k < table.size(); ++k) {
    const std::string& row = table[k];
    ASSERT_GE(row.size(), 57U) << row;
    const double p = std::stod(row.substr(25, 7));
    const double t = std::stod(row.substr(32, 7));
    const double gamma = std::stod(row.substr(39, 9));
    const double a = std::stod(row.substr(48, 9));
    EXPECT_TRUE(p >= 2000.0 && p <= 12000.0 && t >= 400.0 && t <= 900.0) << row;
    EXPECT_GT(gamma, 0.0) << row;
    EXPECT_TRUE(a > 0.0 && a <= 1.0) << row;
    if (row.substr(0, 25) == "GARN ALMANDINE           ") {
      ++almandine;
      EXPECT_NEAR(a, 0.745 * 0.745 * 0.745, 1e-5) << row;
    }
  }
  EXPECT_GT(almandine, 0);
}

TEST_F(KoyFolder, CarbonDioxideBelowItsCriticalPointIsWarnedOfOnTheScreenOnce) {
  // Cal + Qz = Wo + CO2 on a P-X(CO2) diagram at 40 C from 1 to 1000 bar, CO2 by Mader and
  // Halvik with ideal mixing: the start search meets subcritical CO2 at many points.
  std::vector<std::string> res = wollastonite_phases("marble-px.res");
  res[1] = "    40.000";
  res[2] = "     0.010     0.990     1.000  1000.000    20.000    20.000     0";
  res[5][0] = '1';
  res[6][0] = '2';
  write("cold.res", joined(res));
  ASSERT_EQ(koy(",cold.res,,,\r\n"), 0) << file("err.txt");
  const std::string out = file("out.txt");
  const std::string warning = "subcritical P or T in CO2 routine";
  const std::size_t at = out.find(warning);
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find(warning, at + 1), std::string::npos) << out;
}

}  // namespace
