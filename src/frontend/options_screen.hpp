#pragma once
// The global options screen: the element list, the limits of the diagram (or the fixed value
// of the variable on no axis), the fluid fractions, the equations of state and the plot and
// label options.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "frontend/display.hpp"

namespace frontend {

/// `OPTION`, with the fractions and flags it keeps between calls.
class OptionsScreen {
 public:
  OptionsScreen(Display& display, diagram::RunMod runmod);

  /// One call: starts in the element field and ends with Escape once every value may leave.
  diagram::OptionAnswers run(int idiag, int iptc);

 private:
  enum class Section { elements, values, fractions, routines, options };
  struct ValueRow {
    std::string_view label;
    int count = 2;  ///< shown values: 1 for a fixed variable, 2 for a range
    std::array<float, 2> value{};
    std::array<float, 2> initial{};
    float lower = 0.0F;
    float upper = 0.0F;
    bool pressure = false;
  };
  struct Cursor {
    Section section = Section::elements;
    int row = 0;
    int column = 0;
  };

  /// What is set anew at every call: the value rows, the routine choices, the coupling.
  void start_call(int idiag);
  void set_rows();
  void draw();
  void show_value(int row, int column, bool highlighted);
  void show_fraction(int k, bool highlighted);
  void show_routine_row(int row);
  void show_choice(int row, int choice, bool highlighted);
  void show_option_row(int row);
  void prompt(std::string_view text, int column);
  void message(std::string_view text);
  void highlight(const Cursor& at, bool on);

  void enter_elements();
  /// A number field: where it is edited, how many of its columns are read, and its texts.
  struct NumberField {
    int row, column, width, read;
    std::string_view prompt;
    std::string_view no_point;  ///< the message for a number typed without its decimal point
    int unreadable_blank;       ///< cells of the message line blanked for an unreadable number
  };
  /// Edits the field from its first key until it holds a number with a decimal point.
  double read_number(const NumberField& field, char first);
  bool enter_value(int row, int column, char first);
  bool enter_fraction(int k, char first);
  void derive_coupling();
  void read_geotherm();
  bool boiling_allowed() const;
  void offer_routines();
  bool routines_skipped() const;
  std::optional<std::string> refusal() const;

  Cursor next_value(Cursor at) const;
  /// Acts on a key in the field at the cursor; returns where the cursor goes.
  Cursor take_key(const Cursor& at, const Key& key);
  /// The direction of a key: forward is Enter, the space bar or the right arrow.
  enum class Step { none, forward, back, up, down };
  [[nodiscard]] static Step step_of(const Key& key);
  Cursor move(const Cursor& at, const Key& key) const;
  Cursor move_in_values(const Cursor& at, Step step) const;
  Cursor move_in_fractions(const Cursor& at, Step step) const;
  Cursor move_in_routines(const Cursor& at, Step step) const;
  Cursor move_in_options(const Cursor& at, Step step) const;
  Cursor section_start(Section section) const;
  Cursor before_routines() const;
  Cursor after_fractions() const;
  diagram::OptionAnswers answers() const;
  bool fractions_shown() const;

  Display& display_;
  diagram::RunMod runmod_;
  // Kept between calls.
  std::array<float, 2> xf_{};
  char plot_flag_ = 'Y';
  char label_flag_ = 'Y';
  int plot_index_ = 0;  ///< the plot option shown selected (0 stable, 1 metastable)
  // Set anew by each call.
  int idiag_ = 0;
  int iptc_ = 0;
  diagram::Geoth geoth_;
  std::vector<ValueRow> rows_;
  std::array<int, 3> choice_{};  ///< mixing, water, CO2; 0 = none
  std::string elements_;
  std::string fixed_text_;  ///< "Geotherm" or "Boiling curve" in place of the fixed value
  std::array<int, 2> fraction_decimals_{4, 4};
  bool boiling_refused_ = false;
  bool message_shown_ = false;
};

}  // namespace frontend
