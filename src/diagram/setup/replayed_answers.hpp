#pragma once
// The answers of the set-up read back from the restart file of an earlier run (unit 5): each
// question reads its records when it is asked, so that the records written, the warnings and
// the faults come where the screens' answers would have put them.

#include <string>
#include <utility>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "platform/text_file.hpp"

namespace diagram {

class ReplayedAnswers final : public SetupQuestions {
 public:
  /// `runmod` "FIX" asks for the metastable reactions whatever the file says. With a
  /// composition list the run reads the compositions later, so a rock file that does not open
  /// is no fault here.
  ReplayedAnswers(ReplayInput& input, RunMod runmod, bool composition_list)
      : input_(input), runmod_(std::move(runmod)), composition_list_(composition_list) {}

  /// Reads the diagram type (the one asked for is not used), its fixed values, the coupling of
  /// an activity diagram, the limits with the reaction-replay flag and the fluid fractions.
  RunOptions options(int idiag) override;
  /// The end of the file is a fault; an unreadable record gives no code.
  RoutineAnswer fluid_routine(FluidRoutine which) override;
  char stable_only() override;
  /// The first record that is not blank in the first `width` columns, cut to them.
  std::string element_list(std::size_t width) override;
  /// The two axis titles; the axes are the species they name.
  PhaseSelectionAnswer select_phases(const thermo::PhaseTable& phases, int idiag) override;
  std::optional<PhaseAnswer> phase_answer() override;
  /// The rock-file record, echoed, then one answer per model in use; the rock file is read
  /// when a model is switched on.
  bool solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                       platform::TextOutput& restart) override;
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  void set_rock_reader(RockReader reader) override { rock_reader_ = std::move(reader); }
  char label_style() override;

  /// The reaction records behind the answers, copied so that every composition of the run
  /// replays them from the start.
  platform::TextInput reaction_records(int nph);

 private:
  ReplayInput& input_;
  RunMod runmod_;
  bool composition_list_ = false;
  RockReader rock_reader_;
};

/// The names that the composition-file record of a restart file may hold, found before the run
/// opens its outputs so that none of them can be opened on that file. The records ahead of it
/// are passed over as a replay reads them; the number of phase records needs the data bank, so
/// every record from the first phase record to the first that cannot be one gives its first 40
/// columns. Stops quietly at the end of the file or at a record a replay would refuse.
std::vector<std::string> replayed_rock_names(platform::TextInput answers);

}  // namespace diagram
