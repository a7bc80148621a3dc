#pragma once
// The run set-up after the data bank: the axis titles and species, a selection code and an
// activity for every phase, the phase list of the run with its always-present, projection and
// test phases, the solid-solution models in use, and the basis on which every reaction is
// built.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/output/plot_file.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// What the set-up works on and with.
struct RunSetupContext {
  SetupQuestions* questions = nullptr;  ///< the answers of the set-up
  char label_style = 'Y';               ///< "N" = full names
  platform::TextOutput* restart = nullptr;
  platform::TextOutput* listing = nullptr;
  platform::TextInput* config_rest = nullptr;  ///< the configuration file after its line 12
  PlotLabelWriter* labels = nullptr;           ///< receives the composition's labels
  platform::OpenFiles* files = nullptr;
  /// A warning for the screen, the listing and batch.log.
  std::function<void(const std::string&)> warn;
};

/// What the set-up leaves for the rest of the run.
struct RunSetup {
  PhSel phsel;
  RxWork work;  ///< basis, always-present and projection phases, `CMPSAV`
  /// `CMPFLG`: per phase (reacting and test phases) which of the system's components it holds,
  /// with the component count of the flags.
  std::vector<std::array<bool, thermo::max_components>> cmpflg;
  int cmpflg_ncomp = 0;
  bool isln = false;  ///< a solution model is switched on
  /// Further species of the activity axes, kept behind the test phases: the last `naxis_extra`
  /// slots of the phase table. They never take part in a reaction.
  int naxis_extra = 0;
  /// The activity table "scr", when the configuration asks for it.
  std::optional<platform::TextOutput> activity_table;

  /// The phases that react: the first ones of the table.
  [[nodiscard]] int reacting(const thermo::PhaseTable& table) const {
    return table.nph() - table.nphx - naxis_extra;
  }
};

/// `DMOD1`. Changes the phase table in place (removed phases dropped, test phases behind the
/// others, axis species added, compositions on the basis, `NCOMP` the number of basis phases)
/// and the axis titles and species. Throws InputFault for answers that make no system.
RunSetup dmod1(const RunSetupContext& context, thermo::PhaseTable& phases, Diag& diag,
               thermo::State& state, AxLab& axlab, thermo::SolutionModels& models,
               thermo::ReciprocalSolutions& recip);

/// The axis title with the abbreviations of the phases it names in place of their names.
std::string abbreviated_title(std::string_view title, const thermo::PhaseTable& phases);

}  // namespace diagram
