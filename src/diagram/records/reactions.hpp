#pragma once
// The records of the reactions of a run: the basis that the set-up chose, the counters of the
// reaction loop and the reactions collected for the selection dialogue.

#include <cstdint>
#include <vector>

#include "thermo/records/phases.hpp"

namespace diagram {

/// Whether only the stable parts of the curves are wanted (the usual mode) or whole curves.
enum class ReactionMode {
  stable_only,     ///< every point is tested; computed assemblages are excluded
  metastable_too,  ///< curves are traced whole and nothing is excluded
};

/// `RXWORK` as the reactions need it. Phase numbers are 0-based slots of the phase table.
struct RxWork {
  /// `IBASIS`: ibasis[m] is the basis phase of component m (m < `NCOMP`). Every phase
  /// composition is expressed on these phases: basis phase m has the unit vector m.
  std::vector<int> ibasis;
  std::vector<int> ialway;  ///< `IALWAY`: phases that take part in every reaction
  std::vector<int> iproj;   ///< `IPROJ`: projection phases
  /// `CMPSAV`: each phase's composition over the data bank's components (after the axis species
  /// are combined, before components are dropped and the basis is applied). A reaction must
  /// balance on these too: a component that got no basis phase is invisible on the basis.
  std::vector<thermo::Composition> cmpsav;

  [[nodiscard]] int nalway() const { return static_cast<int>(ialway.size()); }
  [[nodiscard]] int nproj() const { return static_cast<int>(iproj.size()); }
};

/// The counters of one composition's reaction loop, as the status screen and the quit show them.
struct ReactionCounters {
  std::int64_t nexam = 0;  ///< `NEXAM`: reactions examined
  std::int64_t ncalc = 0;  ///< `NCALC`: reactions whose curve was traced (kept by the driver)
  std::int64_t npass = 0;  ///< `NPASS`: reactions handed to the per-reaction driver
  /// Curves written (`NCURVE`, kept by the driver); on the replay road the screen shows `NPASS`.
  std::int64_t nplot = 0;
  /// `IPCREM`: the remaining percentage, an estimate of the enumeration that may leave 0..100.
  std::int64_t ipcrem = 100;
};

/// `RXSEL`: under "/S" the enumeration collects its reactions here instead of computing them.
struct RxSel {
  bool iseleq = false;  ///< `ISELEQ`: the command line held "/S"
  int nir = 0;          ///< `NIR`: number of independent reactions, `NPH` - `NCOMP`
  /// `RXLIST`: the coefficients of each collected reaction, one per phase; `NRXL` = its size.
  std::vector<std::vector<double>> rxlist;
};

}  // namespace diagram
