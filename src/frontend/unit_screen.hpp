#pragma once
// The first screen of a run: the title, the table of the seven unit files, and the grid of the
// six diagram types.

#include <array>
#include <string>
#include <string_view>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "frontend/display.hpp"

namespace frontend {

/// Whether the unit set-up's message counts as blank: only its first ten columns decide. A blank
/// message is the first call of a run.
bool is_blank_message(std::string_view message);

/// `UNITAS`, with the working table and the restart flag that it keeps between calls.
class UnitScreen {
 public:
  explicit UnitScreen(Display& display) : display_(display) {}

  /// Shows the names (with `message` on row 12 when it is not blank), lets the user edit them
  /// and, on a call without a message, choose the diagram type. `floppy_reminder` shows the
  /// blinking disc line. ^Q ends the program (ProgramStop, status 0).
  diagram::UnitScreenAnswer run(const diagram::UnitNames& names, std::string_view message,
                                bool floppy_reminder);

  /// Batch mode: the screen with `names` and the diagram grid, drawn without reading a key.
  void show_batch(const diagram::UnitNames& names, bool floppy_reminder);

  [[nodiscard]] bool restart_flag() const { return restart_; }

 private:
  void draw(std::string_view message);
  void show_name(int unit_row, bool current, bool whole);
  void edit_names();
  void clear_unit_area();
  /// The diagram grid; its keys are read unless `read_keys` is false or the restart flag is set.
  std::optional<int> choose_diagram(bool floppy_reminder, bool read_keys = true);

  Display& display_;
  std::array<std::string, diagram::UnitNames::count> table_;  ///< 40 columns each
  bool restart_ = false;
};

}  // namespace frontend
