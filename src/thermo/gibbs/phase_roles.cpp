/*
 * Turns phase names and solution labels into flags and enum values. A phase name is first brought
 * to a fixed width, then looked up in an exact-match table for its special term and tested
 * separately for the other roles, so one name can set several. Solution labels take another path,
 * matched by leading characters without padding. All comparisons are case-sensitive.
 */
#include "thermo/gibbs/phase_roles.hpp"

#include <array>
#include <string>

namespace thermo::gibbs {
namespace {

constexpr std::size_t name_width = 20;

// Longer names are cut, so two names that agree in their first 20 characters compare equal.
std::string pad(std::string_view name) {
  std::string padded(name.substr(0, name_width));
  padded.resize(name_width, ' ');
  return padded;
}

bool is(const std::string& padded, std::string_view candidate) {
  return padded == pad(candidate);
}

bool begins(const std::string& padded, std::string_view prefix) {
  return padded.compare(0, prefix.size(), prefix) == 0;
}

struct SpecialName {
  std::string_view name;
  SpecialLabel label;
};

// The table of special phases, in the order in which it is consulted.
constexpr std::array<SpecialName, 12> special_names{{
    {"CALCITESS", SpecialLabel::calcite},
    {"Ccss", SpecialLabel::calcite},
    {"ALENSTATITE", SpecialLabel::alenstatite},
    {"aEn", SpecialLabel::alenstatite},
    {"CORDIERITE", SpecialLabel::cordierite},
    {"Cd", SpecialLabel::cordierite},
    {"FE_CORDIERITE", SpecialLabel::cordierite},
    {"fCd", SpecialLabel::cordierite},
    {"HYD-CORDIERITE", SpecialLabel::hydrous_cordierite},
    {"hCd", SpecialLabel::hydrous_cordierite},
    {"PYRRHOTITE3", SpecialLabel::pyrrhotite},
    {"Po", SpecialLabel::pyrrhotite},
}};

}  // namespace

PhaseRoles phase_roles(std::string_view name) {
  const std::string padded = pad(name);
  PhaseRoles roles;
  for (const auto& entry : special_names) {
    if (is(padded, entry.name)) {
      roles.special = entry.label;
      break;
    }
  }
  roles.quartz = is(padded, "QUARTZ") || is(padded, "Qz");
  roles.electron = is(padded, "E-") || is(padded, "e-");
  // The blank ending the prefix demands a whole word: "Py" matches through its padding, and "Py 2"
  // matches, but "Pyx" does not.
  roles.pyrope = begins(padded, "Py ") || begins(padded, "PYROPE ");
  roles.spinel = begins(padded, "Sp ") || begins(padded, "SPINEL ");
  roles.forsterite = begins(padded, "Fo ") || begins(padded, "FORSTERITE ");
  roles.sulfur_gas = is(padded, "SULFUR GAS") || begins(padded, "S2");
  // Without a closing blank, any continuation matches. "PYRRHOTITE" therefore sets this flag while
  // its special label stays `none`, since the table lists "PYRRHOTITE3" and "Po".
  roles.pyrrhotite_name = begins(padded, "Po") || begins(padded, "PYRR");
  return roles;
}

// Entry i belongs to phase i, so the result must be rebuilt if phases are added, reordered or
// renamed.
std::vector<PhaseRoles> phase_roles(const PhaseTable& table) {
  std::vector<PhaseRoles> roles;
  roles.reserve(table.phases.size());
  for (const auto& phase : table.phases) roles.push_back(phase_roles(phase.name));
  return roles;
}

SpecialLabel special_label(std::string_view label) {
  const auto starts = [&](std::string_view prefix) {
    // A label shorter than the prefix yields a shorter piece and simply fails to match.
    return label.substr(0, prefix.size()) == prefix;
  };
  if (starts("CORDIERITE")) return SpecialLabel::cordierite;
  if (starts("HYD-CORD")) return SpecialLabel::hydrous_cordierite;
  if (starts("CALCITE")) return SpecialLabel::calcite;
  if (starts("ALENSTATITE")) return SpecialLabel::alenstatite;
  if (starts("PYRRHOTITE")) return SpecialLabel::pyrrhotite;
  if (starts("VACANCYS")) return SpecialLabel::vacancy;
  return SpecialLabel::none;
}

}  // namespace thermo::gibbs
