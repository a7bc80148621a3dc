#pragma once
// What the averaging keeps of one plot file: the axes, the curves with the reactions they
// belong to, and the solution models named at the top.

#include <optional>
#include <string>
#include <vector>

namespace averaging {

/// Pen codes of curve points.
inline constexpr int pen_draw = 2;
inline constexpr int pen_move = 3;

/// The points of one curve, in single precision as the plot file carries them (`AVCURV`).
struct AvCurve {
  std::vector<float> x;  ///< `XPT`
  std::vector<float> y;  ///< `YPT`
  std::vector<int> pen;  ///< `IPEN`: 3 begins a drawn piece, 2 draws to the point

  [[nodiscard]] int npt() const { return static_cast<int>(x.size()); }
  /// True when a pen-up after the first point splits the curve into several drawn pieces.
  [[nodiscard]] bool has_gaps() const {
    for (std::size_t k = 1; k < pen.size(); ++k)
      if (pen[k] == pen_move) return true;
    return false;
  }
  /// True when the segment from point k to k + 1 (0-based) is drawn.
  [[nodiscard]] bool drawn(int k) const {
    return pen.empty() || pen[static_cast<std::size_t>(k) + 1] != pen_move;
  }
};

/// One phase of an equilibrium: its place in the data bank and its coefficient (`RXCF`, `IRXP`),
/// positive on the left side.
struct RxPhase {
  int phase = 0;  ///< 0-based data-bank phase
  double coef = 0.0;
};

/// One equilibrium (`EQMDAT` column) with its curve.
struct Equilibrium {
  std::string left;   ///< left side text, up to its first double blank
  std::string right;  ///< right side text, likewise
  std::vector<RxPhase> phases;
  AvCurve curve;
  bool straight = false;  ///< the three test angles of `slopes` agree within 30 degrees
  double rlnk = 1.0;      ///< R ln K, J/K; never 0
  double dsr = 0.0;       ///< ΔS, J/K, where last evaluated
  double dvr = 0.0;       ///< ΔV, J/bar, where last evaluated
};

/// A model line at the top of the plot file: code in columns 1-4, "=", option name.
struct ModelLine {
  std::string code;    ///< 4 characters
  std::string option;  ///< 8 characters
};

/// `PLTBOX`: the diagram limits, with the quantities derived from them.
struct Box {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  [[nodiscard]] double xrng() const { return xmax - xmin; }
  [[nodiscard]] double yrng() const { return ymax - ymin; }
  [[nodiscard]] double aspect() const { return yrng() / xrng(); }
  [[nodiscard]] double xres() const { return xrng() / 1000.0; }  ///< resolution of X
  [[nodiscard]] double yres() const { return yrng() / 1000.0; }
  [[nodiscard]] double x200() const { return xrng() / 200.0; }
  [[nodiscard]] double y200() const { return yrng() / 200.0; }
};

/// One plot file as read.
struct PlotContents {
  std::string title1;  ///< X axis, 40 characters
  std::string title2;  ///< Y axis, 40 characters
  Box box;
  double fixed_p = 0.0;    ///< bar; 0 = none
  double fixed_t = 0.0;    ///< degrees C; 0 = none
  double xspread = 0.1;    ///< the minimum spread of X
  double yspread = 25.0;   ///< the minimum spread of Y
  std::optional<int> nir;  ///< the number of independent reactions, from an "IR" line
  std::vector<ModelLine> model_lines;
  std::vector<Equilibrium> equilibria;  ///< NEQ = equilibria.size()
  /// The distinct phases of all equilibria in order of first appearance (0-based bank numbers).
  std::vector<int> distinct;
};

}  // namespace averaging
