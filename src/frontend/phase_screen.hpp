#pragma once
// The phase-selection screen: every phase of the data bank on a grid of 45 names a page, a
// selection code and an activity for each, and the species of the activity axes.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "frontend/display.hpp"
#include "thermo/records/phases.hpp"

namespace frontend {

/// What the screen leaves: the answer the engine asks for, the water and CO2 slots, and the
/// fluid fractions that the screen's water rule sets.
struct PhaseScreenResult {
  diagram::PhaseSelectionAnswer answer;
  int naqsel = 0;
  std::optional<int> iwater;  ///< 0-based slot of the phase whose name begins "WATER"
  std::optional<int> ico2;    ///< 0-based slot of the phase whose name begins "CARBON DIO"
  std::array<double, 2> xfl{};
};

/// `INPUT`, with the state it keeps between key presses.
class PhaseScreen {
 public:
  static constexpr int per_page = 45;
  static constexpr int rows_per_column = 15;

  PhaseScreen(Display& display, const thermo::PhaseTable& phases, int idiag, diagram::RunMod runmod,
              std::array<double, 2> xfl);

  /// Runs until Escape with a complete axis definition; ^Q ends the program.
  PhaseScreenResult run();

 private:
  struct Cell {
    int row = 10;
    int column = 3;
  };

  // Geometry of the page shown.
  [[nodiscard]] int pages() const;
  [[nodiscard]] int entries() const;
  [[nodiscard]] int grid_columns() const;
  [[nodiscard]] int entries_in_column(int grid_column) const;
  [[nodiscard]] int last_column() const;
  [[nodiscard]] std::optional<Cell> cell_of(int phase) const;
  [[nodiscard]] int phase_at(const Cell& cell) const;

  // Drawing.
  void draw_frame();
  void draw_help();
  void draw_key_line();
  void draw_title();
  void draw_page(bool preview);
  void mark(int phase, std::string_view letter, int foreground, int background);
  void selection_letter(int phase);
  void show_message(int column, std::string_view text, int foreground);
  void clear_shown_message();

  /// Clears the selections, finds water and CO2, draws the first page and puts the cursor on
  /// its first cell.
  void open_first_page();

  // Keys.
  void apply_fixed_rules();
  /// The selection, axis and quit keys; Escape is taken by `run` when `finish` accepts it.
  void take_ordinary_key(int code);
  /// The cursor and page keys (extended keys); others are ignored.
  void take_cursor_key(int scan);
  [[nodiscard]] PhaseScreenResult result() const;
  void include(char key);
  void remove();
  void all_phases();
  void define_axis(bool x_axis);
  bool finish();
  void ask_activity(int phase);
  void move_down();
  void move_up();
  void move_sideways(int step);
  void page(int step);

  Display& display_;
  const thermo::PhaseTable& table_;
  int idiag_;
  diagram::RunMod runmod_;
  std::vector<int> iopt_;
  std::vector<double> act_;
  std::array<double, 2> xfl_;
  std::optional<int> iwater_;
  std::optional<int> ico2_;
  int naqsel_ = 0;
  int previous_naqsel_ = 0;
  std::array<bool, 2> axis_flag_{};  ///< X, Y: the last name typed was a HELGESON/TANGER species
  std::string xlab_;
  std::string ylab_;
  thermo::ActivityAxes axes_;
  std::string title_ = "PHASE SELECTION";
  int ipage_ = 0;
  Cell current_;
  bool message_shown_ = false;
};

}  // namespace frontend
