/*
 * Lets the user pick, from a paged grid of names, the phases that enter a calculation, their role
 * and activity, and the species on the activity axes. run() loops: it applies the fixed rules for
 * water and CO2, waits for a key, wipes an old message and passes the key to a cursor or ordinary
 * handler. The handlers work on iopt_ and act_, indexed by 0-based phase, and repaint what they
 * change. The cursor is kept as a screen position in current_; cell_of() and phase_at() convert
 * between positions and phases through ipage_. Escape ends the loop once finish() accepts the
 * axes.
 */
#include "frontend/phase_screen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "diagram/reactions/answer_line.hpp"
#include "frontend/text_screen.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

// A grid column takes 26 screen columns: one for the mark and 25 for the name with its activity.
// Names therefore start at columns 3, 29 and 55, and the mark of the second grid column stands at
// 28, just past the 25 columns blanked for a cell of the first.
constexpr double column_width = 26.0;  // `COLW`
constexpr int first_column = 3;        // `ICOL1`
// The row above the first name, because places in a grid column count from 1: place 1 lands on row
// 10 and place 15 on row 24, the last row inside the lower box.
constexpr int row_zero = 9;            // `IROW0`
constexpr int name_width = 20;
constexpr std::string_view key_line = "^Q (Quit)  <ESC> - proceed with calculation";
constexpr std::string_view select_prompt =
    "Select phase with cursor and type one of these options:";
constexpr std::string_view axis_message = "You must define axis variables: type X or Y";

// Rests on the numbering of the diagram types: the activity diagrams must keep the values from
// `at` upward.
bool is_activity(int idiag) {
  return idiag >= diagram::diagram_type::at;
}

std::size_t ix(int k) {
  return static_cast<std::size_t>(k);
}

}  // namespace

// The display and the phase table are held by reference and must outlive the screen; a table that
// changed size while run() is active would no longer match iopt_ and act_.
PhaseScreen::PhaseScreen(Display& display, const thermo::PhaseTable& phases, int idiag,
                         diagram::RunMod runmod, std::array<double, 2> xfl)
    : display_(display), table_(phases), idiag_(idiag), runmod_(std::move(runmod)), xfl_(xfl) {}

// ---- geometry ----

int PhaseScreen::pages() const {
  // Rounds up: 91 phases give (91 + 44) / 45 = 3 pages, the last one with a single name.
  return (table_.nph() + per_page - 1) / per_page;
}
int PhaseScreen::entries() const {
  return std::min(table_.nph() - per_page * ipage_, per_page);
}
int PhaseScreen::grid_columns() const {
  return (entries() + rows_per_column - 1) / rows_per_column;
}
int PhaseScreen::entries_in_column(int grid_column) const {
  // Grid columns fill from the left, so just the last can be short. With 40 names on the page the
  // third column holds 40 % 15 = 10; with 45 the remainder is 0, which stands for a full column of
  // 15, not an empty one.
  if (grid_column < grid_columns() - 1) return rows_per_column;
  const int rest = entries() % rows_per_column;
  return rest == 0 ? rows_per_column : rest;
}
int PhaseScreen::last_column() const {
  return static_cast<int>((grid_columns() - 1) * column_width + first_column);
}

std::optional<PhaseScreen::Cell> PhaseScreen::cell_of(int phase) const {
  // m is the 1-based place on the page shown. Phase 20 on the first page gives m = 21, grid column
  // 20 / 15 = 1, row 21 - 15 + 9 = 15 and screen column 29. A place outside 1 to 45 belongs to
  // another page and has no cell.
  const int m = phase + 1 - per_page * ipage_;
  if (m < 1 || m > per_page) return std::nullopt;
  const int c = (m - 1) / rows_per_column;
  return Cell{m - rows_per_column * c + row_zero,
              static_cast<int>(c * column_width + first_column)};
}

int PhaseScreen::phase_at(const Cell& cell) const {
  // The inverse of cell_of(): row 15, column 29 gives 6 + 15 * 1 = 21, hence phase 20. Truncating
  // column / 26 finds the grid column because first_column is smaller than the column width.
  const int k = (cell.row - row_zero) +
                rows_per_column * static_cast<int>(cell.column / column_width) + per_page * ipage_;
  // Keeps the index inside the table for a cell beyond the last name. The table must hold at least
  // one phase, since std::clamp needs a lower bound that is not above the upper one.
  return std::clamp(k, 1, table_.nph()) - 1;
}

// ---- drawing ----

void PhaseScreen::draw_key_line() {
  put_string(display_, 7, 20, key_line, 43, colour::white, colour::black);
}

void PhaseScreen::draw_title() {
  // Titles differ in length and start column, so the whole strip is blanked first. The 15
  // characters of "PHASE SELECTION" start at column 33, the longer titles with paging hints at 17.
  blank(display_, 2, 17, 45, colour::white, colour::black);
  const int column = title_.size() > 15 ? 17 : 33;
  put_string(display_, 2, column, title_, colour::white, colour::black);
}

void PhaseScreen::draw_help() {
  const int g = colour::grey;
  const int b = colour::black;
  put_string(display_, 3, 14, select_prompt, 54, colour::black, colour::grey);
  blank(display_, 4, 12, 64, g, b);
  blank(display_, 5, 12, 64, g, b);
  auto key = [this](int row, int column, std::string_view text) {
    put_string(display_, row, column, text, colour::black, colour::grey);
  };
  auto word = [&](int row, int column, std::string_view text) {
    put_string(display_, row, column, text, g, b);
  };
  key(4, 7, "<CR>");
  word(4, 12, "include");
  word(4, 20, "\"");
  // With a fixed choice of reactions the help offers a single letter besides <CR>;
  // take_ordinary_key() still accepts p, t and d.
  if (runmod_.fix()) {
    key(4, 22, "i");
    word(4, 25, "include(all rxns)");
  } else {
    key(4, 22, "p");
    word(4, 25, "project");
    key(4, 36, "t");
    word(4, 39, "test(not in rxn)");
    key(4, 57, "i");
    word(4, 60, "include(allrxns)");
    key(5, 36, "d");
    word(5, 38, "do not project");
  }
  key(5, 9, "-");
  word(5, 12, "remove");
  key(5, 22, "a");
  word(5, 24, "all phases");
  if (is_activity(idiag_)) {
    key(5, 56, "XY");
    word(5, 59, "define XY");
  }
}

void PhaseScreen::draw_frame() {
  using namespace diagram::diagram_type;
  display_.clear_screen();
  display_.set_video(display_class::text80, false, 80, 0);
  // The boxes go down before the texts, as the title and the help lie inside the upper one.
  draw_box(display_, 1, 5, 6, 76, colour::frame, FrameStyle::double_line);
  draw_box(display_, 9, 1, 25, 80, colour::frame, FrameStyle::double_line);
  draw_title();
  draw_help();
  draw_key_line();
  put_string(display_, 8, 33, "Axis Variables", colour::white, colour::black);
  put_string(display_, 8, 2, "X-axis:", colour::black, colour::grey);
  put_string(display_, 8, 49, "Y-axis:", colour::black, colour::grey);
  // Axes that the diagram type settles are labelled here. The others stay empty until
  // define_axis() writes the typed species there.
  if (idiag_ == pt) put_string(display_, 8, 10, "Temperature", colour::black, colour::grey);
  if (idiag_ == tx || idiag_ == px) {
    put_string(display_, 8, 10, "X (CO2-H2O)", colour::black, colour::grey);
  }
  if (idiag_ == tx || idiag_ == at) {
    put_string(display_, 8, 57, "Temperature", colour::black, colour::grey);
  }
  if (idiag_ == pt || idiag_ == px || idiag_ == ap) {
    put_string(display_, 8, 57, "Pressure", colour::black, colour::grey);
  }
}

void PhaseScreen::mark(int phase, std::string_view letter, int foreground, int background) {
  // `H2OCO2`: the name and its mark; a phase on another page draws nothing.
  if (const auto cell = cell_of(phase)) {
    put_string(display_, cell->row, cell->column, table_.phases[ix(phase)].name, name_width,
               colour::white, colour::black);
    put_string(display_, cell->row, cell->column - 1, letter, 1, foreground, background);
  }
  // Puts the cursor back on the user's cell after the drawing, even when the marked phase is not
  // the one under it.
  display_.set_cursor(current_.row, current_.column);
}

void PhaseScreen::selection_letter(int phase) {
  // `JOKMN1`
  const auto cell = cell_of(phase);
  if (!cell) return;
  const int code = iopt_[ix(phase)];
  // Reads the stored code rather than the key that set it, so a page drawn again shows the same
  // letters. Callers pass phases with a code of 2 or more.
  const std::string_view letter = code == 2 ? "i" : code == 4 ? "t" : "p";
  put_string(display_, cell->row, cell->column - 1, letter, 1, colour::black, colour::grey);
}

void PhaseScreen::draw_page(bool preview) {
  for (int p = per_page * ipage_; p < per_page * ipage_ + entries(); ++p) {
    const auto cell = cell_of(p);
    const int code = iopt_[ix(p)];
    // A code of -1 (not chosen yet) or 1 is drawn grey, 0 and codes from 2 up white. The preview
    // instead lights the minerals whose code is not 1, before a single code has changed.
    bool bright = code == 0 || code >= 2;
    if (preview) bright = table_.phases[ix(p)].itype == thermo::phase_type::mineral && code != 1;
    const std::string& name = table_.phases[ix(p)].name;
    // The whole cell, so that no echo of a typed activity is left behind the name.
    blank(display_, cell->row, cell->column, 25, colour::grey, colour::black);
    put_string(display_, cell->row, cell->column, name, name_width,
               bright ? colour::white : colour::grey, colour::black);
    // An activity of 1 is the default and is not printed; 0.01 would appear after the name as
    // 0.0100.
    if (act_[ix(p)] != 1.0) {
      put_string(display_, cell->row, cell->column + thermo::nblank(name),
                 platform::format_fixed(act_[ix(p)], 6, 4), colour::white, colour::black);
    }
    const bool lettered = preview ? (code == 2 || code == 3) : (code >= 2);
    if (lettered) selection_letter(p);
  }
}

void PhaseScreen::show_message(int column, std::string_view text, int foreground) {
  blank(display_, 7, 12, 64, colour::grey, colour::black);
  put_string(display_, 7, column, text, foreground, colour::black);
  // Row 7 is shared with the key line, so the flag tells the next key press to wipe the message
  // and bring the key line back.
  message_shown_ = true;
}

void PhaseScreen::clear_shown_message() {
  if (!message_shown_) return;
  blank(display_, 7, 12, 64, colour::grey, colour::black);
  draw_key_line();
  display_.set_cursor(current_.row, current_.column);
  message_shown_ = false;
}

// ---- the loop ----

void PhaseScreen::apply_fixed_rules() {
  using namespace diagram::diagram_type;
  if (idiag_ == pt && ico2_ && xfl_[1] < 1e-6) xfl_[1] = 1.0;
  if (idiag_ == tx || idiag_ == px) {
    // Both fluids are in every run of these diagrams, as plain phases: projected from both,
    // the enumeration would leave out every reaction in which one of them takes no part. The
    // mark still tells the user that they are taken care of.
    for (const auto& fluid : {iwater_, ico2_}) {
      if (!fluid) continue;
      iopt_[ix(*fluid)] = diagram::selection::include;
      act_[ix(*fluid)] = 1.0;
      mark(*fluid, "p", colour::black, colour::grey);
    }
  }
  // From here on the count is zero or more, which the two branches below and the comparison with
  // the previous count depend on.
  naqsel_ = std::max(naqsel_, 0);
  if (naqsel_ > 0 && iwater_) {
    // While a species of the aqueous kinds is counted, as a phase or on an axis, water is
    // projected with activity 1, whatever the user chose for it.
    iopt_[ix(*iwater_)] = diagram::selection::project;
    act_[ix(*iwater_)] = 1.0;
    xfl_[0] = 1.0;
    mark(*iwater_, "p", colour::black, colour::grey);
  } else if (naqsel_ == 0 && previous_naqsel_ > 0 && iwater_) {
    iopt_[ix(*iwater_)] = diagram::selection::remove;
    act_[ix(*iwater_)] = 1.0;
    xfl_[0] = 1.0;
    mark(*iwater_, " ", colour::grey, colour::black);
  }
  // Remembered so that water is removed once, on the step from a positive count to zero. Testing
  // for zero alone would undo the user's own choice of water before the next key.
  previous_naqsel_ = naqsel_;
}

PhaseScreenResult PhaseScreen::run() {
  open_first_page();
  for (;;) {
    // Applied before each wait, so the effect of the last key is already in iopt_, act_ and xfl_
    // when Escape is pressed.
    apply_fixed_rules();
    display_.set_cursor(current_.row, current_.column);
    const Key key = display_.wait_key();
    // Must come before the key is handled: a message that the handler shows then stays until the
    // following key.
    clear_shown_message();
    if (!key.ordinary()) {
      take_cursor_key(key.code);
      continue;
    }
    // finish() runs just for Escape. When it refuses, control falls through to
    // take_ordinary_key(), which ignores Escape, and the loop goes on with its message on the
    // screen.
    if (key.is(keycode::escape) && finish()) {
      display_.clear_screen();
      return result();
    }
    take_ordinary_key(key.code);
  }
}

void PhaseScreen::open_first_page() {
  const int nph = table_.nph();
  draw_frame();
  ipage_ = 0;
  // -1 means not chosen yet and differs from removed: all_phases() fills in these entries alone,
  // and finish() turns those left over into removals.
  iopt_.assign(ix(nph), -1);
  act_.assign(ix(nph), 1.0);
  for (int k = 0; k < nph; ++k) {
    const std::string& name = table_.phases[ix(k)].name;
    // A prefix test; if several names begin this way, the last one in the table is kept.
    if (name.rfind("WATER", 0) == 0) iwater_ = k;
    if (name.rfind("CARBON DIO", 0) == 0) ico2_ = k;
  }
  draw_page(false);
  if (nph > per_page) {
    title_ = "PHASE SELECTION: Press \"PgDn\" for more phases";
    draw_title();
  }
  display_.set_cursor_shape(0, 7);
  current_ = Cell{10, first_column};
}

void PhaseScreen::take_ordinary_key(int code) {
  switch (code) {
    case keycode::ctrl_q:
      display_.clear_screen();
      // Leaves through an exception, so nothing after run() in the caller is reached on a quit.
      throw platform::ProgramStop{platform::ExitStatus::normal};
    case keycode::enter:
    case 'p':
    case 'P':
    case 'i':
    case 'I':
    case 't':
    case 'T':
    case 'd':
    case 'D':
      include(static_cast<char>(code));
      break;
    case 'x':
    case 'X':
      define_axis(true);
      break;
    case 'y':
    case 'Y':
      define_axis(false);
      break;
    case '-':
      remove();
      break;
    case 'a':
    case 'A':
      all_phases();
      break;
    case keycode::escape:  // the definition is not complete: finish() said why
      break;
    default:
      show_message(26, "Invalid input - try again", colour::grey);
      break;
  }
}

void PhaseScreen::take_cursor_key(int scan) {
  if (scan == scancode::down) move_down();
  if (scan == scancode::up) move_up();
  if (scan == scancode::right) move_sideways(1);
  if (scan == scancode::left) move_sideways(-1);
  if (scan == scancode::page_down) page(1);
  if (scan == scancode::page_up) page(-1);
}

PhaseScreenResult PhaseScreen::result() const {
  PhaseScreenResult result;
  result.answer.iopt = iopt_;
  result.answer.act = act_;
  result.answer.xlab = xlab_;
  result.answer.ylab = ylab_;
  result.answer.axes = axes_;
  result.answer.naqsel = naqsel_ > 0;
  result.naqsel = naqsel_;
  result.iwater = iwater_;
  result.ico2 = ico2_;
  result.xfl = xfl_;
  return result;
}

void PhaseScreen::include(char key) {
  const int k = phase_at(current_);
  const int itype = table_.phases[ix(k)].itype;
  iopt_[ix(k)] = diagram::selection::include;
  // The key is reduced to one effective letter, which sets both the code and the mark. <CR> or t
  // on a species up to aqueous_helgeson becomes p and projects it; d becomes '\r', which keeps the
  // plain include set above and shows no letter.
  char effective = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  if (effective == 'd') {
    effective = '\r';
  } else if (itype <= thermo::phase_type::aqueous_helgeson) {
    effective = 'p';  // these species are projected unless "d" is used
  }
  if (itype <= thermo::phase_type::aqueous_helgeson) ++naqsel_;
  if (effective == 'i') iopt_[ix(k)] = diagram::selection::always;
  if (effective == 'p') iopt_[ix(k)] = diagram::selection::project;
  if (effective == 't') iopt_[ix(k)] = diagram::selection::test;
  blank(display_, current_.row, current_.column, 25, colour::grey, colour::black);
  put_string(display_, current_.row, current_.column, table_.phases[ix(k)].name, name_width,
             colour::white, colour::black);
  if (effective == '\r') {
    put_string(display_, current_.row, current_.column - 1, " ", colour::grey, colour::black);
  } else {
    put_string(display_, current_.row, current_.column - 1, std::string(1, effective),
               colour::black, colour::grey);
  }
  // The typed activity is echoed on the current row, so the cursor may move on only afterwards.
  ask_activity(k);
  move_down();
}

void PhaseScreen::ask_activity(int phase) {
  put_string(display_, 3, 14, "", 54, colour::black, colour::grey);
  put_string(display_, 3, 17, " Input activity of phase (<CR> for activity = 1)", 48, colour::black,
             colour::grey);
  // The help rows and the key line are cleared while a number is typed, because their keys do
  // nothing here; they are drawn again after the loop.
  blank(display_, 4, 6, 70, colour::white, colour::black);
  blank(display_, 5, 6, 70, colour::white, colour::black);
  blank(display_, 7, 12, 64, colour::grey, colour::black);
  // The field starts four columns past the end of the name, so its place differs from phase to
  // phase. The activity typed goes to the index passed in, not to one worked out from the cursor.
  const int column = current_.column + thermo::nblank(table_.phases[ix(phase)].name) + 4;
  for (;;) {
    display_.set_cursor(current_.row, column);
    const std::string typed = display_.kbline(6, colour::white);
    if (thermo::nblank(typed) == 0) {
      act_[ix(phase)] = 1.0;
      break;
    }
    // A number without a point is refused instead of being left to the fixed-field parser below.
    if (typed.find('.') == std::string::npos) {
      show_message(20, "You forgot the decimal point - try again", colour::white);
      blank(display_, current_.row, column, 6, colour::grey, colour::black);
      continue;
    }
    const auto value = platform::parse_real_field(thermo::padded(typed, 6), 5);
    if (!value) {
      show_message(23, "Invalid numeric input - try again", colour::white);
      blank(display_, current_.row, column, 6, colour::grey, colour::black);
      continue;
    }
    // A negative entry is a base-10 logarithm: -2.0 is stored as 0.01, while 0.5 is stored as
    // typed. Zero is not negative and stays zero.
    act_[ix(phase)] = *value < 0.0 ? std::pow(10.0, *value) : *value;
    break;
  }
  if (message_shown_) blank(display_, 7, 12, 64, colour::grey, colour::black);
  message_shown_ = false;
  draw_key_line();
  draw_title();
  draw_help();
}

void PhaseScreen::remove() {
  const int k = phase_at(current_);
  put_string(display_, current_.row, current_.column - 1, " ", colour::grey, colour::black);
  blank(display_, current_.row, current_.column, 25, colour::grey, colour::black);
  put_string(display_, current_.row, current_.column, table_.phases[ix(k)].name, name_width,
             colour::grey, colour::black);
  // Looks at the old code before it is overwritten below, so removing the same species twice
  // lowers the count once.
  if (iopt_[ix(k)] != diagram::selection::remove &&
      table_.phases[ix(k)].itype <= thermo::phase_type::aqueous_helgeson) {
    --naqsel_;
  }
  iopt_[ix(k)] = diagram::selection::remove;
  act_[ix(k)] = 1.0;
  move_down();
}

void PhaseScreen::all_phases() {
  // The choice is previewed on the page shown before the question is asked; an answer other than Y
  // draws the page again from the unchanged codes.
  draw_page(true);
  show_message(27, "All phases, are you sure? (Y/N)", colour::white);
  const Key answer = display_.wait_key();
  // The answer has been read here, so the message is wiped in both branches and the next key must
  // not wipe it again.
  message_shown_ = false;
  if (answer.is('Y') || answer.is('y')) {
    naqsel_ = (axis_flag_[0] ? 1 : 0) + (axis_flag_[1] ? 1 : 0);
    for (int p = 0; p < table_.nph(); ++p) {
      const int itype = table_.phases[ix(p)].itype;
      const bool chosen_kind =
          itype == thermo::phase_type::mineral || itype == thermo::phase_type::aqueous;
      // Phases that already have a code, removed ones included, keep it. The loop covers the whole
      // table, not just the page shown.
      if (chosen_kind && iopt_[ix(p)] == -1) {
        iopt_[ix(p)] = diagram::selection::include;
        act_[ix(p)] = 1.0;
      }
    }
    blank(display_, 7, 12, 64, colour::grey, colour::black);
    draw_key_line();
  } else {
    blank(display_, 7, 12, 64, colour::grey, colour::black);
    draw_key_line();
    draw_page(false);
  }
  display_.set_cursor(current_.row, current_.column);
}

void PhaseScreen::define_axis(bool x_axis) {
  using namespace diagram::diagram_type;
  // The Y axis can be typed only when both axes are activities (aa). This test comes first, so y
  // on a pressure-temperature diagram reports a fixed axis, and x gets the message below.
  if (!x_axis && idiag_ != aa) {
    show_message(26, "Y-axis fixed - try again", colour::grey);
    return;
  }
  if (!is_activity(idiag_)) {
    show_message(26, "XY only for activity diagrams", colour::white);
    return;
  }
  const int column = x_axis ? 10 : 58;
  const std::size_t axis = x_axis ? 0 : 1;
  for (;;) {
    blank(display_, 8, column, 20, colour::white, colour::black);
    put_string(display_, 8, 33, "Type names<CR>", colour::white, colour::black);
    display_.set_cursor(8, column);
    // Padded to 100 characters and capitalised before it is split. The names found are read back
    // out of this same string through text(line), so it must not change until the loop below is
    // done.
    std::string line = thermo::padded(display_.kbline(20, colour::white), 100);
    thermo::cap(line);
    const diagram::SpeciesLine species = diagram::rip(line);
    if (species.bad_exponent) {
      axis_flag_ = {false, false};
      show_message(20, "Try again: cannot recognize ", colour::grey);
      put_string(display_, 7, 48, "an exponent", colour::white, colour::black);
      continue;
    }
    bool all_found = true;
    for (const diagram::SpeciesName& name : species.names) {
      const auto found = std::find_if(
          table_.phases.begin(), table_.phases.end(),
          [&](const thermo::Phase& p) { return diagram::names_phase(name.text(line), p); });
      if (found == table_.phases.end()) {
        show_message(20, "Try again: cannot recognize ", colour::grey);
        put_string(display_, 7, 48, name.text(line), 15, colour::white, colour::black);
        all_found = false;
        break;
      }
      const bool special = found->itype <= thermo::phase_type::aqueous_helgeson;
      // The flag lets one axis add at most 1 to naqsel_: a second special species on the same axis
      // finds it set and adds nothing, and an ordinary one takes the 1 back.
      if (special && !axis_flag_[axis]) {
        axis_flag_[axis] = true;
        ++naqsel_;
      } else if (!special && axis_flag_[axis]) {
        axis_flag_[axis] = false;
        --naqsel_;
      }
    }
    // One unknown name sends the user back to type the whole line again, and the old label stays.
    // A line in which no name is found passes here and is stored; finish() is what refuses it.
    if (!all_found) continue;
    blank(display_, 7, 12, 64, colour::grey, colour::black);
    message_shown_ = false;
    draw_key_line();
    (x_axis ? xlab_ : ylab_) = line;
    put_string(display_, 8, 33, "Axis variables", colour::white, colour::black);
    display_.set_cursor(current_.row, current_.column);
    return;
  }
}

bool PhaseScreen::finish() {
  // Cleared first, so nothing from an earlier refused attempt reaches the result.
  axes_ = {};
  // What was not chosen is removed, but only once the screen may close: refused, the user
  // goes on choosing where they were.
  const auto remove_unchosen = [this] {
    for (int& code : iopt_) {
      if (code == -1) code = diagram::selection::remove;
    }
    return true;
  };
  // Other diagrams have no species to check, so Escape is accepted at once.
  if (!is_activity(idiag_)) return remove_unchosen();
  auto axis = [this](const std::string& line, thermo::AxisSpecies& species) {
    // A label without names is turned down before dem11() is called. After that the number of
    // species found decides, not the error count.
    if (diagram::rip(line).names.empty()) return false;
    int errors = 0;
    const diagram::AxisLine found = diagram::dem11(line, errors, table_.phases);
    species.count = found.count;
    species.phase = found.phase;
    species.factor = found.factor;
    return found.count > 0;
  };
  bool complete = axis(xlab_, axes_.x);
  // Y is examined for aa alone, since in the other activity diagrams it is temperature or
  // pressure; a missing X already settles the matter.
  if (complete && idiag_ == diagram::diagram_type::aa) complete = axis(ylab_, axes_.y);
  if (!complete) {
    show_message(20, axis_message, colour::white);
    return false;
  }
  return remove_unchosen();
}

// ---- moving ----

void PhaseScreen::move_down() {
  ++current_.row;
  const int grid_column = static_cast<int>(current_.column / column_width);
  const int count = entries_in_column(grid_column);
  if (current_.row > row_zero + count) {
    // Taking off the column's own count brings the cursor to row 10: from row 24 of a full column,
    // 25 - 15 = 10 and column 3 becomes 29. Past the last grid column it wraps to the first.
    current_.row -= count;
    current_.column += static_cast<int>(column_width);
    if (current_.column > last_column()) current_.column = first_column;
  }
}

void PhaseScreen::move_up() {
  --current_.row;
  if (current_.row >= 10) return;
  current_.column -= static_cast<int>(column_width);
  if (current_.column < first_column) current_.column = last_column();
  // Going up from row 10 lands on the bottom name of the column to the left, or of the last column
  // when coming from the first. The column must be settled before its length is asked for.
  current_.row = row_zero + entries_in_column(static_cast<int>(current_.column / column_width));
}

void PhaseScreen::move_sideways(int step) {
  current_.column += step * static_cast<int>(column_width);
  if (current_.column > last_column()) current_.column = first_column;
  if (current_.column < first_column) current_.column = last_column();
  const int count = entries_in_column(static_cast<int>(current_.column / column_width));
  // A short last column has fewer rows: with 10 names in it, a cursor coming from row 24 stops at
  // row 19.
  current_.row = std::min(current_.row, row_zero + count);
}

void PhaseScreen::page(int step) {
  // Both refusals return before ipage_ changes, so it stays a valid page number. Past them there
  // are at least two pages, so the last page is not also the first when the title is picked.
  if (step > 0 && ipage_ + 1 >= pages()) {
    show_message(26, "No more pages - try PgUp ", colour::grey);
    return;
  }
  if (step < 0 && ipage_ == 0) {
    show_message(26, "   1st page - try PgDn   ", colour::grey);
    return;
  }
  ipage_ += step;
  if (ipage_ + 1 >= pages()) {
    title_ = "PHASE SELECTION: Press \"PgUp\" for more phases";
  } else if (ipage_ == 0) {
    title_ = "PHASE SELECTION: Press \"PgDn\" for more phases";
  } else {
    title_ = "PHASE SELECTION: \"PgDn/PgUp\" for other phases";
  }
  draw_title();
  // Starts at column 2 because the marks of the first grid column stand there, and draw_page()
  // clears cells but not marks.
  for (int row = 10; row <= 24; ++row) blank(display_, row, 2, 77, colour::grey, colour::black);
  draw_page(false);
  // Returns to the first cell, which exists on a short last page too, where the old position might
  // hold no name.
  current_ = Cell{10, first_column};
}

}  // namespace frontend
