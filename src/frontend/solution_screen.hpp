#pragma once
// The solution-model screen: each model in use switched on with one of its options, or off;
// the rock-composition file when a model is on; and the answer records of the restart file.

#include <functional>
#include <string>

#include "frontend/display.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"

namespace frontend {

/// Reads the rock-composition file (the models' compositions, then the fixed activities);
/// false when the file does not open.
using CompositionReader = std::function<bool(const std::string& name)>;

/// `SLNINPUT`.
class SolutionScreen {
 public:
  SolutionScreen(Display& display, thermo::SolutionModels& models, thermo::PhaseTable& phases,
                 CompositionReader read_composition);

  /// Runs until Escape (and, with a model on, until a composition file was read); writes the
  /// composition-file record and one model record per model in use to `restart`. True when a
  /// model is on. Typing QUIT for the file name ends the program.
  bool run(platform::TextOutput& restart);

 private:
  void draw();
  void help_lines();
  void show_entry(int k);
  void switch_all(bool on);
  void choose_option(int k);
  std::string ask_file();
  void write_records(platform::TextOutput& restart, const std::string& file, bool any_on) const;

  Display& display_;
  thermo::SolutionModels& models_;
  thermo::PhaseTable& phases_;
  CompositionReader read_composition_;
  bool invalid_shown_ = false;
  bool option_message_shown_ = false;
};

}  // namespace frontend
