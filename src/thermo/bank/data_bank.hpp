#pragma once
// The thermodynamic data bank: a header of element symbols and atomic weights, then sections of
// minerals ("*MINERAL"), gases ("*GAS") and aqueous species ("*AQU"), each phase a header
// (name, formula, abbreviation) followed by coded property lines in the layout (5X,5F15.5).
// The mineral file is read first; the aqueous file follows when the system holds the data
// bank's 39th element, whichever its header puts there (in the sample bank "E", the electron
// that carries the charge of aqueous species).
//
// koy reads it in two steps around the choice of the system's elements: `pread1` the header,
// `pread2` the body, keeping only the phases made of the chosen elements. quorvex reads the same
// files with the differences stated in `BankOptions::averaging()`.

#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace thermo::bank {

/// Where the programs' readers differ. The defaults are koy's.
struct BankOptions {
  /// Header record 1 is (I4,1X,A13), with the data-bank label; otherwise (I4).
  bool label_in_header = true;
  /// Only phases made of the system's elements (`ELSEL`) are kept, their compositions are over
  /// the system's components, and the element list is compacted to the components. Otherwise
  /// every phase is kept with `elcomp` over all data-bank elements.
  bool system_elements = true;
  /// Element symbols and gas names are upper-cased before they are matched.
  bool upper_case_names = true;
  /// "*AQU" sections are read on activity diagrams, and the aqueous file follows the mineral
  /// file; otherwise "*AQU" sections are always skipped.
  bool aqueous_species = true;
  /// Mineral and gas headers carry a required fourth field (`HCODE`).
  bool fourth_header_field = false;
  /// The stated limit of the phase table, with its message.
  int max_phases = maxphs;
  /// Volume slots that a V1 line fills.
  int v1_slots = 5;
  /// An A line marks the phase as taking part in a solid solution (`ISOLN` = 1).
  bool tag_sets_isoln = true;
  /// With the water routine of Haar et al., the first "WATER " phase loses its property row.
  bool clear_water_row = true;
  /// Texts written to the screen as free-format records when a section begins (an empty text
  /// is an empty record), and before the body is read.
  std::vector<std::string> mineral_section_text{"     Mineral Data"};
  std::vector<std::string> gas_section_text{"     Gas Data"};
  std::vector<std::string> aqueous_section_text{"     Aqueous Species Data"};
  std::vector<std::string> reading_text{"Reading Thermodynamic Data"};

  /// quorvex's reading: every mineral and gas of the mineral file, as written.
  static BankOptions averaging();
};

/// The run's choices that the body reader needs.
struct BodyChoices {
  int idiag = 0;                   ///< diagram type; aqueous species only on types above 3
  WaterEos kh2o = WaterEos::haar;  ///< water routine of `EOSOPT`
  bool remove_flagged = true;      ///< remove phases whose second ST value exceeds 999999
};

/// `PREAD1`: the data-bank header of the mineral file: `NEL`, `DBTITL`, `ELSYM` and `ELWT`.
/// `elsym` and `elwt` get `NEL` entries; a symbol slot that the records do not fill stays
/// empty (later symbols move up). A count above 120 or below 0 is refused (exit status 2); an
/// unreadable number or a header cut short is a run-time error.
ElementTable pread1(platform::TextInput& minerals, const BankOptions& options = {});

/// `PREAD2`: the body of the mineral file and, when needed, of the aqueous file, into `table`
/// (cleared first; `table.ncomp` is the system's component count from the element list).
/// With `system_elements` the element list is compacted: `elsym` and `elwt` of the components
/// move to the front in data-bank order and `nel` becomes `ncomp`, while `elsel` keeps its
/// data-bank order. `aqueous` may be null for a program that reads no aqueous file.
/// Messages go to `console`; a malformed or oversized data bank is an InputFault.
void pread2(platform::TextInput& minerals, platform::TextInput* aqueous, const BodyChoices& choices,
            platform::Console& console, ElementTable& elements, PhaseTable& table,
            const BankOptions& options = {});

}  // namespace thermo::bank
