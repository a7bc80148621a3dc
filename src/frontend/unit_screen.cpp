/*
 * Runs the first screen in two steps on the same rows: a table of file names to edit, then a grid
 * from which the diagram type is picked. The names are copied into table_, edited there and
 * returned trimmed; batch mode draws both steps without waiting for keys. ^R sets restart_, which
 * outlives the call and makes the grid return no choice until run clears it. The full drawing must
 * come first, since the later steps overwrite only their own cells.
 */
#include "frontend/unit_screen.hpp"

#include <algorithm>

#include "frontend/text_screen.hpp"
#include "platform/errors.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

constexpr int name_width = 40;
constexpr int name_column = 32;
constexpr int first_unit_row = 16;
constexpr int max_keys = 9999;
constexpr std::size_t answers = diagram::UnitNames::answers;
constexpr std::size_t restart = diagram::UnitNames::restart;

constexpr std::array<std::string_view, diagram::UnitNames::count> unit_labels = {
    "3 (Mineral data)  --> ", "4 (Aqueous data)  --> ", "5 (Inter. input)  --> ",
    "6 (Inter. Output) --> ", "7 (Master Output) --> ", "8 (Plot output)   --> ",
    "10 (Restart file) --> ",
};

// What the program does, centred in the frame under the title (rows 5 and 7 to 11).
constexpr std::array<std::pair<int, std::string_view>, 6> credit_lines = {{
    {5, "Phase diagrams for metamorphic petrology"},
    {7, "Finds every reaction among the chosen minerals and fluids,"},
    {8, "traces each univariant curve across the diagram"},
    {9, "and keeps the stable portions."},
    {10, "Writes a listing, a plot file and a restart file"},
    {11, "for quorvex (P-T averages) and plotdxf (DXF drawings)."},
}};

// The position of a cell decides the number that choose_diagram returns, so moving a label changes
// what the user selects.
constexpr std::array<std::array<std::string_view, 3>, 2> diagram_cells = {{
    {"  P-T   ", "  T-xCO2", "  P-xCO2"},
    {"Act-Temp", "Act-Pres", "Act-Act "},
}};

// Space (32) and the braces (from 123) do not open a field. These limits hold for the first
// character only; the rest of the name follows the rule of edit_line.
bool opens_editor(const Key& key) {
  return key.ordinary() && key.code >= 33 && key.code <= 122 && key.code != '_' && key.code != '`';
}

}  // namespace

bool is_blank_message(std::string_view message) {
  return thermo::nblank(message.substr(0, std::min<std::size_t>(10, message.size()))) == 0;
}

diagram::UnitScreenAnswer UnitScreen::run(const diagram::UnitNames& names, std::string_view message,
                                          bool floppy_reminder) {
  for (std::size_t k = 0; k < table_.size(); ++k)
    table_[k] = thermo::padded(names.names[k], name_width);
  draw(message);
  edit_names();

  diagram::UnitScreenAnswer answer;
  for (std::size_t k = 0; k < table_.size(); ++k)
    answer.unitnm.names[k] = thermo::right_trimmed(table_[k]);
  clear_unit_area();
  // A restart file that did not open, and the answers given back to the console: the run goes
  // on by keys, and its diagram type has yet to be chosen.
  bool back_to_keys = false;
  if (restart_ && answer.unitnm[diagram::UnitNames::answers] == "CON:") {
    restart_ = false;
    back_to_keys = true;
  }
  // With a message only the names are asked for, and idiag is returned unset.
  if (!is_blank_message(message) && !back_to_keys) return answer;
  answer.idiag = choose_diagram(floppy_reminder);
  return answer;
}

void UnitScreen::show_batch(const diagram::UnitNames& names, bool floppy_reminder) {
  for (std::size_t k = 0; k < table_.size(); ++k)
    table_[k] = thermo::padded(names.names[k], name_width);
  draw("");
  // The names are shown before the grid takes over their rows.
  display_.show();
  clear_unit_area();
  choose_diagram(floppy_reminder, false);
  display_.show();
}

void UnitScreen::draw(std::string_view message) {
  display_.clear_screen();
  display_.set_video(display_class::text80, false, 80, 0);
  draw_box(display_, 1, 1, 25, 80, colour::frame, FrameStyle::single);
  put_string(display_, 4, 31, "KOY (version 2.01)", colour::white, colour::black);
  for (const auto& [row, line] : credit_lines) {
    // Centres the line in 80 columns: the 40 characters of the first line start at 1 + 40 / 2 = 21
    // and end at column 60.
    put_string(display_, row, 1 + (80 - static_cast<int>(line.size())) / 2, line, colour::grey,
               colour::black);
  }
  draw_box(display_, 13, 5, 23, 75, colour::frame, FrameStyle::single);
  put_string(display_, 12, 18, message, 43, colour::white, colour::black);
  put_string(display_, 14, 32, "UNIT ASSIGNMENT", colour::white, colour::black);
  put_string(display_, 15, 9, "Move cursor and type new name <CR> | ^R = restart | ^Q = quit", 61,
             colour::black, colour::grey);
  for (std::size_t k = 0; k < unit_labels.size(); ++k) {
    put_string(display_, first_unit_row + static_cast<int>(k), 9, unit_labels[k], 22, colour::grey,
               colour::black);
    show_name(static_cast<int>(k), false, false);
  }
  put_string(display_, 24, 25, "<ESC> - continue to next screen", 31, colour::black, colour::grey);
}

void UnitScreen::show_name(int unit_row, bool current, bool whole) {
  const std::string& name = table_[static_cast<std::size_t>(unit_row)];
  // The first drawing gives 20 characters of each name; a name appears whole once the cursor
  // reaches its row, and stays whole when the cursor leaves.
  const std::string shown = whole ? name : name.substr(0, 20) + std::string(20, ' ');
  put_string(display_, first_unit_row + unit_row, name_column, shown, name_width,
             current ? colour::white : colour::grey, colour::black);
  if (current) display_.set_cursor(first_unit_row + unit_row, name_column);
}

void UnitScreen::edit_names() {
  int current = 0;
  show_name(current, true, true);
  for (int keys = 0; keys < max_keys; ++keys) {
    const Key key = display_.wait_key();
    if (key.is(keycode::escape)) return;
    if (key.is(keycode::ctrl_q)) {
      display_.clear_screen();
      throw platform::ProgramStop{platform::ExitStatus::normal};
    }
    if (key.is(keycode::ctrl_r)) {
      // Both names are replaced whatever was typed for them, and editing ends at once. The rows
      // are not drawn again because run clears them next.
      restart_ = true;
      table_[answers] = thermo::padded("RESTART.RES", name_width);
      table_[restart] = thermo::padded("RESTART.LRS", name_width);
      return;
    }
    if (opens_editor(key)) {
      const int row = first_unit_row + current;
      blank(display_, row, name_column, name_width, colour::grey, colour::black);
      const EditedField edited = edit_line(display_, row, name_column, name_width,
                                           static_cast<char>(key.code), EscapeInField::ends_field);
      // The editor stores at most name_width characters, so this cut drops only padding.
      std::string name = edited.text.substr(0, name_width);
      // Upper-casing comes before the comparison, so restart.lrs and RESTART.LRS count as the same
      // file.
      thermo::cap(name);
      table_[static_cast<std::size_t>(current)] = name;
      // The two files may not share a name, and it is the restart name that gives way, even if it
      // was the one just typed. Typing RESTART.LRS for the answers moves the restart file to
      // RESTART.2RS; any other shared name, two blank ones included, moves it to RESTART.LRS.
      if (table_[answers] == table_[restart]) {
        const bool was_default = thermo::right_trimmed(table_[restart]) == "RESTART.LRS";
        table_[restart] = thermo::padded(was_default ? "RESTART.2RS" : "RESTART.LRS", name_width);
        show_name(static_cast<int>(answers), false, true);
        show_name(static_cast<int>(restart), false, true);
      }
      // Comes after the two calls above, which may have turned this row grey, and puts the cursor
      // back on it.
      show_name(current, true, true);
      if (edited.escaped) return;  // Escape in a name: that name, and on to the next screen
    } else if (key.scan(scancode::down) || key.scan(scancode::up)) {
      show_name(current, false, true);
      const int count = diagram::UnitNames::count;
      // Adding count - 1 steps up without a negative remainder: up from row 0 gives 6, and down
      // from row 6 gives 0.
      current = (current + (key.scan(scancode::down) ? 1 : count - 1)) % count;
      show_name(current, true, true);
    }
  }
}

void UnitScreen::clear_unit_area() {
  blank(display_, 12, 18, 43, colour::white, colour::black);
  blank(display_, 14, 32, 15, colour::white, colour::black);
  // Blanked in grey, so that the bar remains for the grid's prompt, which fills the same 62 cells.
  blank(display_, 15, 9, 62, colour::black, colour::grey);
  for (int row = 16; row <= 22; ++row) blank(display_, row, 9, 62, colour::grey, colour::black);
  blank(display_, 24, 25, 31, colour::grey, colour::black);
}

std::optional<int> UnitScreen::choose_diagram(bool floppy_reminder, bool read_keys) {
  put_string(display_, 14, 25, "SELECTION OF DIAGRAM VARIABLES", colour::white, colour::black);
  put_string(display_, 15, 9, "Select type of diagram with space bar or cursor and type <ESC> ", 62,
             colour::black, colour::grey);
  // Both indices count from 1: cell (2, 3) is drawn at row 19, column 55.
  auto show_cell = [this](int i, int j, bool current) {
    const int row = 2 * i + 15;
    const int column = 15 * j + 10;
    put_string(display_, row, column,
               diagram_cells[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], 8,
               current ? colour::white : colour::grey, colour::black);
    if (current) display_.set_cursor(row, column);
  };
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) show_cell(i, j, false);
  }
  if (floppy_reminder) {
    display_.set_cursor(21, 18);
    display_.put_text("If you wish to change floppy discs, do so now", colour::grey, colour::black,
                      true);
  }
  int i = 1;
  int j = 1;
  show_cell(i, j, true);
  // The grid is already drawn here; an empty result tells the caller that no type was chosen.
  if (restart_ || !read_keys) return std::nullopt;
  for (;;) {
    const Key key = display_.wait_key();
    // The first row gives 0 to 2 and the second 4 to 6, so 3 is never returned: P-xCO2 is 2 and
    // Act-Temp is 4.
    if (key.is(keycode::escape)) return i == 1 ? j - 1 : j + 3;
    const int old_i = i;
    const int old_j = j;
    if (key.is(keycode::space) || key.scan(scancode::right)) {
      ++j;
    } else if (key.scan(scancode::left)) {
      --j;
    } else if (key.scan(scancode::down)) {
      ++i;
    } else if (key.scan(scancode::up)) {
      --i;
    } else {
      continue;
    }
    // Columns wrap before rows because they can change the row: right from (2, 3) gives (3, 1),
    // then (1, 1); left from (1, 1) gives (0, 3), then (2, 3).
    if (j > 3) {
      j = 1;
      ++i;
    }
    if (j < 1) {
      j = 3;
      --i;
    }
    if (i > 2) i = 1;
    if (i < 1) i = 2;
    show_cell(old_i, old_j, false);
    // Drawn after the old cell, so that the cursor comes to rest on the current one.
    show_cell(i, j, true);
  }
}

}  // namespace frontend
