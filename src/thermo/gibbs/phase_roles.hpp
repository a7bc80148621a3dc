#pragma once
// What a phase's name makes of it in the Gibbs-energy routines. Names are looked at once, when
// the table is set up, so that no name is compared while a diagram is computed.

#include <string_view>
#include <vector>

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// The composition-dependent term a phase receives (`SOLN`'s label).
enum class SpecialLabel {
  none,
  calcite,             ///< "CALCITE": magnesian calcite
  alenstatite,         ///< "ALENSTATITE": aluminous enstatite
  cordierite,          ///< "CORDIERITE": anhydrous cordierite
  hydrous_cordierite,  ///< "HYD-CORD"
  pyrrhotite,          ///< "PYRRHOTITE": pyrrhotite with vacancies
  vacancy,             ///< "VACANCYS": the vacancy end-member
};

/// The parts a name plays.
struct PhaseRoles {
  SpecialLabel special = SpecialLabel::none;  ///< by the table of special phases
  bool quartz = false;           ///< "QUARTZ" or "Qz": the high-quartz rule of the reaction sums
  bool electron = false;         ///< "E-" or "e-"
  bool pyrope = false;           ///< name begins "Py " or "PYROPE "
  bool spinel = false;           ///< name begins "Sp " or "SPINEL "
  bool forsterite = false;       ///< name begins "Fo " or "FORSTERITE "
  bool sulfur_gas = false;       ///< "SULFUR GAS", or a name beginning "S2"
  bool pyrrhotite_name = false;  ///< name begins "Po" or "PYRR" (log a - log a diagrams)
};

/// The roles of one phase name (at most 20 characters, compared as blank padded to 20).
PhaseRoles phase_roles(std::string_view name);

/// The roles of every phase of the table, in table order.
std::vector<PhaseRoles> phase_roles(const PhaseTable& table);

/// `SOLN`'s label as a text: its leading characters decide, anything else is `none`.
SpecialLabel special_label(std::string_view label);

}  // namespace thermo::gibbs
