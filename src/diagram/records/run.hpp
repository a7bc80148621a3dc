#pragma once
// The records of one run of koy that the driver, the set-up and the writers share: the diagram
// and its limits, the axis titles, the tracing settings, the curve being written, the unit file
// names, the batch line and the switches of the configuration file.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "thermo/constants.hpp"
#include "thermo/records/axes.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// Diagram types `IDIAG`. The restart file codes them 1 to 6 (see file_code()).
namespace diagram_type {
inline constexpr int pt = 0;  ///< pressure against temperature
inline constexpr int tx = 1;  ///< temperature against X(CO2), fixed pressure
inline constexpr int px = 2;  ///< pressure against X(CO2), fixed temperature
inline constexpr int at = 4;  ///< temperature against log a, fixed (or coupled) pressure
inline constexpr int ap = 5;  ///< pressure against log a, fixed (or coupled) temperature
inline constexpr int aa = 6;  ///< log a against log a, fixed pressure and temperature
}  // namespace diagram_type

/// The restart-file code of a diagram type: 1 P-T, 2 T-X, 3 P-X, 4 a-T, 5 a-P, 6 a-a.
constexpr int file_code(int idiag) {
  return idiag <= 2 ? idiag + 1 : idiag;
}
/// The diagram type of a restart-file code; nullopt for a code that names none.
constexpr std::optional<int> diagram_from_file_code(int code) {
  if (code >= 1 && code <= 3) return code - 1;
  if (code >= 4 && code <= 6) return code;
  return std::nullopt;
}

/// Coupling `IPTC` of the variable on no axis of an activity diagram.
namespace coupling {
inline constexpr int fixed = 0;
inline constexpr int boiling_curve = 1;
inline constexpr int geotherm = 2;
}  // namespace coupling

/// `DIAG`: the current diagram point, the diagram type and the species of the activity axes.
struct Diag {
  double x = 0.0;  ///< abscissa in diagram units
  double y = 0.0;  ///< ordinate in diagram units
  double z = 0.0;  ///< the variable on no axis
  int idiag = diagram_type::pt;
  int iptc = coupling::fixed;
  thermo::ActivityAxes axes;  ///< `NAXX`, `IAXX`, `NAXY`, `IAXY`, `NUAX`
};

/// `LIMITS`: the frame of the diagram, its plot lengths and the number of curves written.
struct Limits {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  double xlen = 20.0, ylen = 20.0;  ///< plot units
  long ncurve = 0;                  ///< `NCURVE`
};

/// `AXLAB`: the axis titles (100 columns each in the records).
struct AxLab {
  std::string xlab;
  std::string ylab;
};

/// `GEOTH`: the geotherm of the couplings (bar, degrees C): on a log a-T diagram
/// P = 1 + a (T - 25) + b (T - 25)^2, on a log a-P diagram T = 25 + a (P - 1) + b (P - 1)^2.
struct Geoth {
  double a = 0.0;  ///< bar per degree (log a-T) or degrees per bar (log a-P)
  double b = 0.0;  ///< the same per degree or per bar once more
};

/// `TRACE`: the settings of the root finder, the start-point search and the curve tracer, set
/// once for a run and unchanged afterwards. Distances "in frame units" are measured with each
/// axis scaled to its whole range, so that closeness means the same along both axes.
struct Trace {
  /// A root: |ΔG| below this, J; with both bracket spans below `tolx` and `toly`, below ten
  /// times this.
  double tolg = thermo::single(0.1F);
  /// Span tolerances in X and Y, diagram units. They end the root finder (a bracket narrower
  /// than a hundredth of them is a root whatever its ΔG), the start-point search (both steps
  /// below them) and a branch (two failed steps below them); a tenth of them ends the bisection
  /// for a change of stability, whose brackets are a hundred of them wide on each side, and ten
  /// of them around a recorded border crossing are not looked at for another.
  double tolx = 1.0;
  double toly = 1.0;
  int nitmax = 50;  ///< iterations of the root finder on one bracket
  int nhalf = 20;   ///< bisections for the point where stability changes
  /// Improving moves of the start-point search that land in a corner: one more ends the search.
  int max_corner_moves = 5;
  /// Guards of loops that end on their own: moves of the search, steps of one trace call.
  int max_search_moves = 100000;
  int max_trace_steps = 200000;
  /// Traces of one reaction: the first and the border entries. Each entry found adds a crossing
  /// on its edge and an edge is looked at with at most one, so no curve needs more.
  int max_traces = 64;
  /// A closed curve: the branch has been farther from its start than `min_loop_reach` (frame
  /// units) before its last chord, and that chord passes the start within `loop_gap`, heading as
  /// the branch left it (cosine above `loop_alignment`). On an open curve that does not turn
  /// back, each chord begins at the farthest point yet and heads away, so it never passes the
  /// start so closely.
  double loop_gap = 0.02;
  double min_loop_reach = 1.5 * 0.02;
  double loop_alignment = 0.7;
  /// A branch joins a stretch already stored where its newest point comes within `join_gap`
  /// (frame units) of a stored chord, beside it rather than beyond its ends, heading along it to
  /// within 18 degrees (cosine above `join_alignment`); it stays on the stretch while it is within
  /// `stay_gap` of it. A long chord lies off its curve by up to an eighth of its length: that much
  /// is allowed too, up to `join_gap` and `stay_reach` (one bracket half-width).
  double join_gap = 0.001;
  double stay_gap = 0.002;
  double stay_reach = 0.005;
  double join_alignment = 0.95;
};

/// The tolerances of a frame: a thousandth of each range, at most 1.
Trace trace_for(const Limits& limits);

/// Pen codes of curve points.
namespace pen {
inline constexpr int draw = 2;
inline constexpr int move = 3;
}  // namespace pen

/// One point of a traced curve with its pen code.
struct CurvePoint {
  double x = 0.0;
  double y = 0.0;
  int icode = pen::draw;
};

/// `CURVE`: the points of the curve being written; it grows as needed.
struct Curve {
  std::vector<CurvePoint> points;
  [[nodiscard]] int npts() const { return static_cast<int>(points.size()); }
};

/// `UNITNM`: the file names of units 3, 4, 5, 6, 7, 8 and 10, in this order.
struct UnitNames {
  static constexpr int count = 7;
  static constexpr std::array<int, count> units = {3, 4, 5, 6, 7, 8, 10};
  enum Index { mineral_bank = 0, aqueous_bank, answers, screen, listing, plot, restart };
  std::array<std::string, count> names;

  std::string& operator[](Index i) { return names[static_cast<std::size_t>(i)]; }
  const std::string& operator[](Index i) const { return names[static_cast<std::size_t>(i)]; }
};

/// `CFGNAM`: the configured names of the two banks, the listing and the plot file, from which
/// the batch names start.
struct CfgNames {
  std::string mineral_bank;
  std::string aqueous_bank;
  std::string listing;
  std::string plot;
};

/// `BATCH`: the fields of the current line of batch.dat, without trailing blanks.
struct Batch {
  std::string bpath;   ///< field 1: the path put in front of file names
  std::string brstrt;  ///< field 2: the restart file to replay
  std::string bdbank;  ///< field 3: the mineral and gas data bank
  std::string baqbnk;  ///< field 4: the aqueous data bank
  bool bflag = false;  ///< batch mode
};

/// `RUNMOD`: the run-mode word of the configuration file, three characters as written.
struct RunMod {
  std::string word;
  [[nodiscard]] bool fix() const { return word == "FIX"; }
  [[nodiscard]] bool metastable_first() const { return word == "MET" || word == "met"; }
};

/// `LSTOPT`: the listing switch; "NO" (upper case only) suppresses the curve listing.
struct LstOpt {
  std::string word;
  [[nodiscard]] bool suppressed() const { return word == "NO"; }
};

/// Selection codes of the phase-selection screen (`IOPT`).
namespace selection {
inline constexpr int include = 0;
inline constexpr int remove = 1;
inline constexpr int always = 2;   ///< in all reactions
inline constexpr int project = 3;  ///< projection phase
inline constexpr int test = 4;     ///< test only
}  // namespace selection

/// `PHSEL`: the selection code of every phase and the slots of water and CO2.
struct PhSel {
  std::vector<int> iopt;
  bool naqsel = false;        ///< an aqueous species of the HELGESON or TANGER form is selected
  std::optional<int> iwater;  ///< slot of WATER
  std::optional<int> ico2;    ///< slot of CARBON DIOXIDE
};

/// `PROGRS`: what the status screen shows of a run.
struct Progrs {
  long long ipcrem = 100;  ///< remaining percentage
  long long nrxpos = 0;    ///< possible reactions
  int nph = 0;
  int ncomp = 0;
  std::string runttl;  ///< 27 characters
};

/// The diagram and its physical setting, as the questionnaire fixes them.
struct DiagramSettings {
  Diag diag;
  Limits limits;
  Geoth geoth;
  thermo::State state;
  thermo::EosOpt eos;
};

}  // namespace diagram
