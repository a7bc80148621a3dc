#pragma once
// The interactive front end of koy: the set-up questions answered on the screens, the screens
// of the running calculation, and the completion screen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagram/main_program.hpp"
#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/setup/answers.hpp"
#include "frontend/display.hpp"
#include "frontend/options_screen.hpp"
#include "frontend/run_screens.hpp"
#include "frontend/unit_screen.hpp"

namespace frontend {

class ScreenFrontEnd final : public diagram::SetupScreens,
                             public diagram::ReactionLoopHost,
                             public diagram::CompletionScreen {
 public:
  using TimeOfDay = std::function<std::string()>;

  ScreenFrontEnd(Display& display, TimeOfDay time_of_day,
                 RunScreens::PaceTime pace_time = platform::video::PaceClock::now);

  // SetupScreens
  diagram::UnitScreenAnswer unit_screen(const diagram::UnitNames& configured,
                                        std::string_view message) override;
  void batch_unit_screen(const diagram::UnitNames& configured,
                         const diagram::UnitNames& assigned) override;
  diagram::OptionAnswers option_screen(int idiag, const diagram::OptionAnswers& last) override;
  diagram::PhaseSelectionAnswer select_phases(const thermo::PhaseTable& phases, int idiag) override;
  bool solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                       platform::TextOutput& restart) override;
  void set_rock_reader(RockReader reader) override { rock_reader_ = std::move(reader); }

  // ReactionLoopHost
  void warn(std::string_view message) override;
  void end_replayed_answers() override {}

  // CompletionScreen
  void show(const diagram::RunSummary& last, bool batch) override;

  /// The screens of the running calculation: the display of the reaction loop and the tracer.
  [[nodiscard]] RunScreens& run_screens() { return run_; }
  /// Where the warnings of the run are kept, to be shown again once the terminal is back.
  void keep_warnings_in(std::vector<std::string>* sink) { warnings_ = sink; }

 private:
  void read_display_lines();

  Display& display_;
  TimeOfDay time_of_day_;
  UnitScreen units_;
  std::optional<OptionsScreen> options_;
  diagram::RunMod runmod_;
  bool floppy_reminder_ = false;
  RockReader rock_reader_;
  RunScreens run_;
  std::vector<std::string>* warnings_ = nullptr;
};

}  // namespace frontend
