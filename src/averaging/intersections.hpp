#pragma once
// The crossings of every pair of curves of one plot file, each recorded inside the diagram with
// its weight: how sharply the two equilibria fix the point.

#include <optional>
#include <vector>

#include "averaging/plot_data.hpp"
#include "averaging/report.hpp"
#include "thermo/records/phases.hpp"

namespace averaging {

/// `INTPTS`: one recorded intersection, in single precision as kept.
struct Intersection {
  float y = 0.0F;
  float x = 0.0F;
  float w = 0.0F;  ///< weight
  int a = 0;       ///< first equilibrium, 0-based
  int b = 0;       ///< second equilibrium
};

struct IntersectionSet {
  std::vector<Intersection> points;  ///< NINT = points.size()
  std::vector<int> nuseq;            ///< per equilibrium: intersections recorded with it
  int outside = 0;                   ///< pairs whose crossing lies outside the diagram
  int parallel = 0;                  ///< crossings discarded as parallel
};

/// The X or Y value that the user or the batch line gives; given when above -100.
struct GivenValues {
  double x = -1000.0;
  double y = -1000.0;
  [[nodiscard]] bool x_given() const { return x > -100.0; }
  [[nodiscard]] bool y_given() const { return y > -100.0; }
  [[nodiscard]] bool any() const { return x_given() || y_given(); }
};

/// The evaluation point of a place on the diagram: the fixed pressure or temperature where one
/// is in force, otherwise the diagram's Y and X.
struct EvaluationPoint {
  double bar = 0.0;
  double celsius = 0.0;
};
EvaluationPoint evaluation_point(const PlotContents& plot, double y, double x);

/// The straight line of a given X (vertical) or Y (horizontal) value across the diagram, as an
/// extra equilibrium that only its crossings with the real curves are taken from.
Equilibrium artificial_equilibrium(const Box& box, const GivenValues& given);

/// Intersects the pairs of curves: every pair of the NEQ real equilibria, or, when `plot`
/// holds an artificial equilibrium after them (`artificial`), every pair that contains it.
/// Evaluates ΔS and ΔV of each equilibrium at each crossing into `plot`.
IntersectionSet intersect_all(PlotContents& plot, std::optional<int> artificial,
                              const thermo::PhaseTable& bank, double slope_limit, Report& report);

}  // namespace averaging
