#pragma once
// The output of one traced curve: the reaction, its property sums and its points piece by piece
// on the listing; the header, the points and two labels per drawn piece on the plot file, each
// label on the side of the curve where its assemblage is stable; after the first curve of a P-T
// diagram, the boiling curve of water.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/output/plot_file.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// What the curve output needs computed at points of the diagram.
class CurvePhysics {
 public:
  virtual ~CurvePhysics() = default;
  /// The traced reaction's Gibbs energy change, J, at a diagram point.
  virtual double delg(double x, double y) = 0;
  /// The variable on no axis at ordinate y (activity diagrams coupled to the boiling curve or
  /// the geotherm): bar on log a-T diagrams, degrees C on log a-P diagrams.
  virtual double coupled_value(double y) = 0;
  /// Saturation pressure of water, bar, at degrees C.
  virtual double psat(double celsius) = 0;
};

/// The reaction as the curve output shows it.
struct ReactionDescription {
  std::string rxtext;  ///< the reaction text, "left = right" (120 columns)
  thermo::ReactionSums sums;
};

/// The activity table "scr": one row per solid-solution end-member of each traced reaction.
struct ActivityTable {
  platform::TextOutput* scr = nullptr;
  const thermo::SolutionModels* models = nullptr;
  std::span<const thermo::Phase> phases;
};

/// The two sides of a reaction text with their lengths as written: each ends with one blank.
struct ReactionSides {
  std::string left;
  std::string right;
};
ReactionSides reaction_sides(std::string_view rxtext);

/// A run of points from a pen-up to the point before the next one.
struct Piece {
  int first = 0;  ///< 0-based index of its first point
  int last = 0;   ///< 0-based index of its last point
};
/// The pieces of two or more points, in order.
std::vector<Piece> drawn_pieces(const Curve& curve);

/// Places the two labels of a piece. The first carries the side that is stable at a probe point
/// beside the piece, judged by the sign of the traced ΔG there (negative: the products, the right
/// side); the second the other side.
std::array<CurveLabel, 2> place_labels(const Curve& curve, const Piece& piece,
                                       const ReactionSides& sides, const Limits& limits,
                                       CurvePhysics& physics);

/// The boiling curve of water inside the frame of a P-T diagram, by 2-degree steps with a
/// pen-up gap of 10 degrees after each multiple of 10 C.
Curve boiling_curve(const Limits& limits, CurvePhysics& physics);

/// `OUTPUT`: writes one curve. `listing` is null when the listing switch suppresses it.
class CurveOutput {
 public:
  CurveOutput(PlotFileWriter& plot, platform::TextOutput* listing, const DiagramSettings& settings,
              const AxLab& axlab)
      : plot_(plot), listing_(listing), settings_(settings), axlab_(axlab) {}

  /// Writes the curve and returns the number of curves written so far (`NCURVE`). A value that
  /// cannot be written (NaN, infinity) is a run-time error naming the curve's first point.
  /// `coef` (the reacting phases' coefficients) serves the activity table only.
  long output(const Curve& curve, const ReactionDescription& reaction, ReactionMode mode,
              CurvePhysics& physics, Limits& limits, std::span<const double> coef = {});

  /// Asks for the activity table (print option "PRIN").
  void set_activity_table(const ActivityTable& table) { activity_table_ = table; }
  /// The activity table's rows of a traced reaction, written for every traced curve, also one
  /// of a point or none that `output` leaves out of the listing and the plot file: at the
  /// curve's last point, or at the current state when it has none.
  void write_activities(const Curve& curve, std::span<const double> coef);

 private:
  long write_curve(const Curve& curve, const ReactionDescription& reaction, ReactionMode mode,
                   CurvePhysics& physics, Limits& limits);
  void listing_head(const ReactionDescription& reaction);
  void listing_piece(const Curve& curve, const Piece& piece, bool first_piece,
                     CurvePhysics& physics);
  void listing_tail(ReactionMode mode, long ncurve);

  PlotFileWriter& plot_;
  platform::TextOutput* listing_;
  const DiagramSettings& settings_;
  const AxLab& axlab_;
  ActivityTable activity_table_;
};

}  // namespace diagram
