#pragma once
// The records of the restart file that more than one routine writes or reads: the phase
// answers of the set-up and the reaction records behind the answers.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/output/plot_file.hpp"
#include "diagram/setup/answers.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// (I1,D12.5,5X,A20): selection code, activity and the phase's name.
void write_phase_answer(platform::TextOutput& restart, const PhaseAnswer& answer,
                        std::string_view name);
/// Reads a phase answer; a negative activity read back is a base-10 logarithm and is returned
/// as the activity it stands for. The end of the file is a run-time error.
PhaseAnswer read_phase_answer(ReplayInput& replay);

/// (16F8.1): the coefficients of one reaction over the phases of the run, 16 per line.
void write_reaction_record(platform::TextOutput& restart, std::span<const double> coef);
/// The reaction records that follow the answers, copied so that every composition of the run
/// replays them from the start: a file of their lines, named as the replayed file.
platform::TextInput copy_reaction_records(ReplayInput& replay, int nph);

}  // namespace diagram
