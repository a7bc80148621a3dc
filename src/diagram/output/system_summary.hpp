#pragma once
// The summary of the chemical system at the head of the listing: the elements with their
// weights, the compositions of all phases, and the data of every mineral, gas and aqueous
// species of the run, grouped by kind.

#include <span>

#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// `ECHO`. `phase_count` phases of the table are listed (the reacting and the test phases);
/// `cmpsav` holds their compositions over the system's components.
void echo_system(const thermo::PhaseTable& table, int phase_count,
                 const thermo::ElementTable& elements, std::span<const thermo::Composition> cmpsav,
                 const thermo::EosOpt& eos, platform::TextOutput& listing);

}  // namespace diagram
