/*
 * Runs a full-screen form for the elements, limits, fluid fractions, routines and plot and label
 * options of one diagram, and turns what was entered into an OptionAnswers. run() resets the
 * per-call state, draws the page and then loops: a key is read, and take_key() either edits the
 * field under the cursor or moves the cursor. Entering the fixed variable of an activity diagram
 * also decides the coupling, and entering a fraction decides which routines have a choice.
 * message_shown_ ties these steps together, since the entry methods report a refused or corrected
 * value through the message they leave up. Escape ends the loop only when refusal() finds nothing
 * to object to, and the answers are built after that.
 */
#include "frontend/options_screen.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/text_screen.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/water.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

using diagram::diagram_type::aa;
using diagram::diagram_type::ap;
using diagram::diagram_type::pt;
using diagram::diagram_type::px;
using diagram::diagram_type::tx;

constexpr std::string_view pressure_label = "Pressure (bars) of Diagram";
constexpr std::string_view temperature_label = "Temperature (C) of Diagram";
constexpr std::string_view xco2_label = "Mole Fraction CO2";
constexpr std::string_view activity_x_label = "Activity X-axis";
constexpr std::string_view activity_y_label = "Activity Y-axis";

// Value fields are edited 13 cells wide, so the first one (45 to 57) ends right before the second
// one starts at 58.
constexpr std::array<int, 2> value_columns = {45, 58};
constexpr std::array<int, 2> fraction_columns = {38, 46};
constexpr std::array<int, 3> choice_columns = {27, 50, 62};
constexpr std::array<int, 3> choice_widths = {22, 7, 7};
constexpr std::array<int, 2> option_columns = {37, 52};

constexpr std::array<std::string_view, 3> routine_labels = {
    " CO2 Mixing: ", "H2O Routine: ", "CO2 Routine: "};
constexpr std::array<std::array<std::string_view, 3>, 3> routine_names = {{
    {"Nonideal (KJ, 1981)", "Ideal", "H&P(90)"},
    {"Haar et al. (1984)", "K&J(81)", "H&P(90)"},
    {"Mader & Halvik (1991)", "K&J(81)", "H&P(90)"},
}};

constexpr std::string_view boiling_message_t = "For boiling curve pressure, 100 < TC <375";
constexpr std::string_view boiling_message_p = "For boiling curve temperature,  P < 220  ";

// Stands in the unshown second value of a fixed pressure row. It has to exceed any pressure that
// may be accepted, because enter_value() and refusal() demand value[0] < value[1] for fixed rows
// too.
constexpr float fixed_pressure_hidden = 999999.0F;
// The codes -1 and 0 are compared as floats within this distance, so 0.00005 still counts as 0
// while 0.001 is an ordinary value.
constexpr float code_tolerance = 0.0001F;

// Decides whether a key opens a number field or is treated as a movement key. Fractions pass false
// for the minus sign, so a negative fraction cannot be started.
bool starts_number(int code, bool minus_allowed) {
  return (code >= '0' && code <= '9') || code == '.' || (minus_allowed && code == '-');
}

// On these diagrams the variable in row 0 may be typed as a code, -1 for a geotherm or 0 for the
// boiling curve, which derive_coupling() interprets.
bool is_activity(int idiag) {
  return idiag == diagram::diagram_type::at || idiag == ap || idiag == aa;
}

}  // namespace

// The display is kept by reference and must outlive this object.
OptionsScreen::OptionsScreen(Display& display, diagram::RunMod runmod)
    : display_(display), runmod_(std::move(runmod)) {}

// Builds the value rows for idiag_, which must be set before. Fixed variables come first, so row 0
// is the one that can carry a coupling code. On the activity diagrams its lower bound is -1 to let
// the codes through; on the tx diagram it is 1, so a typed 0 is raised to 1 instead.
void OptionsScreen::set_rows() {
  const ValueRow pressure_range{pressure_label, 2, {500, 10000}, {500, 10000}, 1, 999999, true};
  const ValueRow temperature_range{temperature_label, 2, {100, 1300}, {100, 1300}, 25, 9999, false};
  const ValueRow xco2{xco2_label, 2, {0, 1}, {0, 1}, 0, 1, false};
  const ValueRow activity_x{activity_x_label, 2, {-20, 20}, {-20, 20}, -9999, 9999, false};
  // A fixed row shows one value, but its hidden second value still takes part in the
  // minimum-below-maximum check and is therefore large.
  auto fixed = [](std::string_view label, float value, float hidden, float lower, float upper,
                  bool pressure) {
    return ValueRow{label, 1, {value, hidden}, {value, hidden}, lower, upper, pressure};
  };
  // Works on a copy of the row, so the label, upper bound and pressure flag of the template are
  // kept. Setting initial along with value matters: a refused entry falls back to initial.
  auto range = [](ValueRow row, float low, float high, float lower) {
    row.value = row.initial = {low, high};
    row.lower = lower;
    return row;
  };
  switch (idiag_) {
    case tx:
      rows_ = {fixed(pressure_label, 1000, fixed_pressure_hidden, 1, 999999, true),
               range(temperature_range, 400, 1000, 25), xco2};
      break;
    case px:
      rows_ = {fixed(temperature_label, 500, 999999, 25, 9999, false),
               range(pressure_range, 1000, 10000, 1), xco2};
      break;
    case diagram::diagram_type::at:
      rows_ = {fixed(pressure_label, 300, fixed_pressure_hidden, -1, 999999, true),
               range(temperature_range, 25, 400, 25), activity_x};
      break;
    case ap:
      rows_ = {fixed(temperature_label, 25, 9999, -1, 9999, false),
               range(pressure_range, 1, 1000, -1), activity_x};
      break;
    case aa: {
      ValueRow activity_y = activity_x;
      activity_y.label = activity_y_label;
      rows_ = {fixed(pressure_label, 1, fixed_pressure_hidden, -1, 999999, true),
               fixed(temperature_label, 25, 9999, 25, 9999, false), activity_x, activity_y};
      break;
    }
    default:
      rows_ = {pressure_range, temperature_range};
      break;
  }
}

// The tx and px diagrams have the CO2 fraction as an axis row of their own, so the separate H2O
// and CO2 fields are left out there.
bool OptionsScreen::fractions_shown() const {
  return idiag_ != tx && idiag_ != px;
}

// With both fractions at zero there is no fluid and no routine to choose, so the cursor passes
// from the fractions straight to the options and back.
bool OptionsScreen::routines_skipped() const {
  return fractions_shown() && xf_[0] < 0.001F && xf_[1] < 0.001F;
}

// ---- drawing ----

void OptionsScreen::draw() {
  display_.clear_screen();
  draw_box(display_, 1, 1, 25, 80, colour::frame, FrameStyle::single);
  put_string(display_, 3, 33, "GLOBAL OPTIONS", colour::white, colour::black);
  put_string(display_, 7, 10, "Elements: ", colour::grey, colour::black);
  for (std::size_t j = 0; j < rows_.size(); ++j) {
    put_string(display_, 9 + static_cast<int>(j), 14, rows_[j].label, colour::grey, colour::black);
    for (int c = 0; c < rows_[j].count; ++c) show_value(static_cast<int>(j), c, false);
  }
  if (fractions_shown()) {
    put_string(display_, 14, 15, "Mole Fraction H2O-CO2:", colour::grey, colour::black);
    put_string(display_, 14, 38, "  H2O      CO2", 40, colour::grey, colour::black);
    show_fraction(0, false);
    show_fraction(1, false);
  }
  for (int r = 0; r < 3; ++r) {
    put_string(display_, 17 + r, 13, routine_labels[static_cast<std::size_t>(r)], colour::grey,
               colour::black);
    show_routine_row(r);
  }
  put_string(display_, 21, 21, "  Plot Output: ", colour::grey, colour::black);
  put_string(display_, 22, 21, "Label Options: ", colour::grey, colour::black);
  show_option_row(0);
  show_option_row(1);
}

void OptionsScreen::show_value(int row, int column, bool highlighted) {
  const int fg = highlighted ? colour::black : colour::grey;
  const int bg = highlighted ? colour::grey : colour::black;
  const int screen_row = 9 + row;
  const int screen_column = value_columns[static_cast<std::size_t>(column)];
  // For a geotherm or the boiling curve, row 0 shows the name of the coupling instead of the code
  // held in its value.
  if (row == 0 && !fixed_text_.empty()) {
    put_string(display_, screen_row, screen_column, fixed_text_, 13, fg, bg);
  } else {
    const float v = rows_[static_cast<std::size_t>(row)].value[static_cast<std::size_t>(column)];
    put_string(display_, screen_row, screen_column,
               platform::format_fixed(static_cast<double>(v), 12, 3), fg, bg);
  }
  display_.set_cursor(screen_row, screen_column);
}

void OptionsScreen::show_fraction(int k, bool highlighted) {
  const auto i = static_cast<std::size_t>(k);
  put_string(display_, 15, fraction_columns[i],
             platform::format_fixed(static_cast<double>(xf_[i]), 6, fraction_decimals_[i]),
             highlighted ? colour::black : colour::grey,
             highlighted ? colour::grey : colour::black);
  display_.set_cursor(15, fraction_columns[i]);
}

void OptionsScreen::show_choice(int row, int choice, bool highlighted) {
  const auto c = static_cast<std::size_t>(choice);
  put_string(display_, 17 + row, choice_columns[c], routine_names[static_cast<std::size_t>(row)][c],
             choice_widths[c], highlighted ? colour::black : colour::grey,
             highlighted ? colour::grey : colour::black);
}

// A choice of 0 is drawn as "none"; choices 1 to 3 stand for columns 0 to 2, hence the comparison
// with c + 1.
void OptionsScreen::show_routine_row(int row) {
  const int selected = choice_[static_cast<std::size_t>(row)];
  if (selected == 0) {
    blank(display_, 17 + row, 27, 35, colour::grey, colour::black);
    put_string(display_, 17 + row, 27, "none", colour::grey, colour::black);
    return;
  }
  for (int c = 0; c < 3; ++c) show_choice(row, c, c + 1 == selected);
}

void OptionsScreen::show_option_row(int row) {
  const bool fix = runmod_.fix();
  const std::array<std::string_view, 2> texts =
      row == 0 ? (fix ? std::array<std::string_view, 2>{"META + STABLE", "META + STABLE CURVES"}
                      : std::array<std::string_view, 2>{"STABLE CURVES", "METASTABLE REACTIONS"})
               : std::array<std::string_view, 2>{"ABBREVIATIONS", "FULL NAMES"};
  // The plot row is marked from plot_index_ and not from plot_flag_: when fix() holds, both
  // columns give the flag 'N', so the flag could not tell which one was picked.
  const int selected = row == 0 ? plot_index_ : (label_flag_ == 'Y' ? 0 : 1);
  // The left option has to be drawn first: 21 cells from column 37 reach column 57, beyond column
  // 52 where the right option starts.
  for (int c = 0; c < 2; ++c) {
    const bool on = c == selected;
    put_string(display_, 21 + row, option_columns[static_cast<std::size_t>(c)],
               texts[static_cast<std::size_t>(c)], 21, on ? colour::black : colour::grey,
               on ? colour::grey : colour::black);
  }
}

void OptionsScreen::prompt(std::string_view text, int column) {
  blank(display_, 5, 10, 61, colour::grey, colour::black);
  put_string(display_, 5, column, text, colour::black, colour::grey);
}

// Besides showing the text, this sets the flag that enter_value() and enter_fraction() return
// inverted, so a message put up during an entry keeps the cursor on the field.
void OptionsScreen::message(std::string_view text) {
  put_string(display_, 8, 20, text, 40, colour::white, colour::black);
  message_shown_ = true;
}

// Only values and fractions are redrawn in reverse video for the cursor. In the routine and option
// rows reverse video marks the selected choice, so the cursor's place is shown by the hardware
// cursor alone and leaving needs no redraw.
void OptionsScreen::highlight(const Cursor& at, bool on) {
  switch (at.section) {
    case Section::elements:
      if (on) {
        prompt("Press CR to enter new elements", 25);
        display_.set_cursor(7, 20);
      }
      break;
    case Section::values:
      if (on) {
        prompt("Enter new values or use arrow keys", 23);
        put_string(display_, 24, 29, "Type <ESC> to continue", colour::black, colour::grey);
      }
      show_value(at.row, at.column, on);
      break;
    case Section::fractions:
      if (on) prompt("Enter new values or use arrow keys", 23);
      show_fraction(at.column, on);
      break;
    case Section::routines:
      if (on) {
        prompt("Position cursor and press CR", 26);
        display_.set_cursor(17 + at.row, choice_columns[static_cast<std::size_t>(at.column)]);
      }
      break;
    case Section::options:
      if (on) {
        prompt("Position cursor and press CR", 26);
        display_.set_cursor(21 + at.row, option_columns[static_cast<std::size_t>(at.column)]);
      }
      break;
  }
}

// ---- entries ----

void OptionsScreen::enter_elements() {
  std::string typed;
  do {
    blank(display_, 5, 10, 61, colour::grey, colour::black);
    typed = get_elements(display_, colour::grey);
  } while (typed.size() < 2);
  elements_ = show_elements(display_, typed, static_cast<int>(typed.size()));
}

// Loops until the text holds a decimal point and parses, so callers can rely on a number but must
// do their own range checks. A complaint about a missing point may leave message_shown_ set, which
// callers clear before those checks.
double OptionsScreen::read_number(const NumberField& field, char first) {
  // Three implied decimals, but a decimal point must be typed.
  for (;;) {
    prompt(field.prompt, 17);
    const std::string typed =
        edit_line(display_, field.row, field.column, field.width, first, EscapeInField::ignored)
            .text.substr(0, field.read);
    if (typed.find('.') == std::string::npos) {
      message(field.no_point);
      continue;
    }
    if (const auto value = platform::parse_real_field(typed, 3)) return *value;
    blank(display_, 8, 20, field.unreadable_blank, colour::grey, colour::black);
    put_string(display_, 6, 28, "INVALID ENTRY - TRY AGAIN", colour::white, colour::black);
  }
}

// Reads one limit, checks it against its partner and the bounds of the row, and returns true if it
// was taken without a message.
bool OptionsScreen::enter_value(int row, int column, char first) {
  ValueRow& r = rows_[static_cast<std::size_t>(row)];
  const auto c = static_cast<std::size_t>(column);
  const int screen_row = 9 + row;
  const int screen_column = value_columns[c];
  const double entered = read_number(NumberField{screen_row, screen_column, 13, 12,
                                                 "Enter number with decimal point - CR to finish",
                                                 "You forgot the decimal point - try again", 42},
                                     first);
  blank(display_, 8, 20, 42, colour::grey, colour::black);
  // The flag must be dropped before the range checks, or a complaint from read_number() that has
  // since been dealt with would make a good value count as refused.
  message_shown_ = false;
  blank(display_, 6, 15, 61, colour::grey, colour::black);

  r.value[c] = static_cast<float>(entered);
  // Equal limits are refused as well. The entry goes back to its initial value, not to the one it
  // replaced: on the tx diagram a low temperature of 1200 against a high one of 1000 becomes 400.
  if (!(r.value[0] < r.value[1])) {
    r.value[c] = r.initial[c];
    message("Minimum must be less than maximum  value");
  } else {
    // Only the first value needs the lower check, because the second one is already known to be
    // greater.
    if (r.value[0] < r.lower) {
      r.value[0] = r.lower;
      message("Minimum value exceeded - defaul  t used");
    }
    // A fixed variable's second value is never shown nor typed: its own value is the one to
    // keep within the bound.
    float& top = r.value[r.count == 1 ? 0 : 1];
    if (top > r.upper) {
      top = r.upper;
      message("Maximum value exceeded - defaul  t used");
    }
  }
  // The fixed variable of an activity diagram may be a code, so derive_coupling() redraws the
  // field itself, as text or as a number.
  if (row == 0 && is_activity(idiag_)) {
    derive_coupling();
  } else {
    show_value(row, column, false);
  }
  return !message_shown_;
}

// Tells whether the variable in row 1 can meet the boiling curve. For the at diagram the
// temperature range must overlap 100 to 375: 25 to 400 passes, 400 to 600 does not. For the ap
// diagram the lowest pressure may be at most 220; for the aa diagram the single temperature must
// lie within 100 to 375.
bool OptionsScreen::boiling_allowed() const {
  const ValueRow& second = rows_[1];
  if (idiag_ == diagram::diagram_type::at)
    return second.value[0] <= 375.0F && second.value[1] >= 100.0F;
  if (idiag_ == ap) return second.value[0] <= 220.0F;
  return second.value[0] >= 100.0F && second.value[0] <= 375.0F;
}

// Turns the value in row 0 into the coupling: -1 asks for the two geotherm coefficients, 0 selects
// the boiling curve if row 1 allows it, and others, such as 300, are a fixed value.
void OptionsScreen::derive_coupling() {
  const float v = rows_[0].value[0];
  // Text and refusal of an earlier code are dropped first, or a plain number typed later would
  // still be hidden behind "Geotherm".
  fixed_text_.clear();
  boiling_refused_ = false;
  if (std::fabs(v + 1.0F) < code_tolerance) {
    iptc_ = diagram::coupling::geotherm;
    fixed_text_ = "Geotherm     ";
    show_value(0, 0, false);
    read_geotherm();
  } else if (std::fabs(v) < code_tolerance) {
    iptc_ = diagram::coupling::boiling_curve;
    if (boiling_allowed()) {
      fixed_text_ = "Boiling curve";
      show_value(0, 0, false);
      return;
    }
    // Stays set until the fixed value is entered again, and refusal() blocks Escape for that long.
    // Changing row 1 alone does not lift it.
    boiling_refused_ = true;
    blank(display_, 9, value_columns[0], 14, colour::grey, colour::black);
    message(idiag_ == ap ? boiling_message_p : boiling_message_t);
    if (idiag_ == aa) {
      rows_[0].value[0] = rows_[0].initial[0];
      show_value(0, 0, false);
    } else {
      rows_[1].value[0] = rows_[1].initial[0];
      show_value(1, 0, false);
    }
  } else {
    iptc_ = diagram::coupling::fixed;
    show_value(0, 0, false);
  }
}

// Asks for the two coefficients on the message line. The text takes columns 4 to 60, so the input
// starts at 61. The formula gives temperature from pressure on the ap diagram and pressure from
// temperature otherwise.
void OptionsScreen::read_geotherm() {
  const std::string_view text = idiag_ == ap
                                    ? "Geotherm: input d1 and d2: TC = 25 + d1(P-1)+ d2(P-1)^2"
                                    : "Geotherm: input d1 and d2: P = 1 + d1(T-25) +d2(T-25)^2";
  blank(display_, 8, 4, 75, colour::white, colour::black);
  put_string(display_, 8, 4, text, 57, colour::white, colour::black);
  // Two fields of ten columns, typed right after the prompt.
  for (;;) {
    blank(display_, 8, 61, 19, colour::white, colour::black);
    display_.set_cursor(8, 61);
    // The line is padded to 20 characters because substr() throws when its start lies beyond the
    // end, which a short entry would cause for the second field.
    const std::string typed = thermo::padded(display_.kbline(118, colour::white), 20);
    const auto a = platform::parse_real_field(std::string_view(typed).substr(0, 10), 6);
    const auto b = platform::parse_real_field(std::string_view(typed).substr(10, 10), 6);
    if (a && b) {
      // Both coefficients are stored together, so a line with one unreadable field changes
      // neither.
      geoth_ = {*a, *b};
      break;
    }
  }
  blank(display_, 8, 4, 75, colour::white, colour::black);
}

// Reads a fraction, snaps it to the range and fits it to the other one. Returns true if it was
// taken as typed.
bool OptionsScreen::enter_fraction(int k, char first) {
  const auto i = static_cast<std::size_t>(k);
  const double entered = read_number(
      NumberField{15, fraction_columns[i], 6, 6, "Enter number with decimal point - CR t  o finish",
                  "You forgot the decimal point - try   again", 43},
      first);
  clear_message(display_, message_shown_, 8);
  float f = static_cast<float>(entered);
  // Traces count as nothing and near-pure as pure: 0.0004 becomes 0, and 0.9995 or 5.0 becomes 1.
  // Exact 0 and 1 pass without a message.
  if (f < 0.001F && f != 0.0F) {
    f = 0.0F;
    message("Limit of value exceeded - select   used ");
  } else if (f > 0.999F && f != 1.0F) {
    f = 1.0F;
    message("Limit of value exceeded - select   used ");
  }
  xf_[i] = f;
  const float other = xf_[1 - i];
  // The new fraction gives way, not the one already there: 0.5 typed beside 0.3 becomes 0.7. When
  // the other one is still zero the sum is not checked, so the first of two fractions can be
  // entered at all.
  if (xf_[i] >= 0.001F && other >= 0.001F && std::fabs(xf_[i] + other - 1.0F) > 1.0e-6F) {
    xf_[i] = 1.0F - other;
    message("    X(H2O) + X(CO2) must equal   1.000  ");
  }
  fraction_decimals_[i] = 3;
  show_fraction(k, false);
  offer_routines();
  return !message_shown_;
}

// Matches the routine choices to the fractions: mixing needs both fluids, the others their own
// one. With H2O 0.7 and CO2 0.3 all three are offered; with H2O 1 and CO2 0 only the water routine
// is. A choice already made is kept while it is still offered; a newly offered routine starts with
// its first name.
void OptionsScreen::offer_routines() {
  const bool water = xf_[0] > 0.0001F;
  const bool co2 = xf_[1] > 0.0001F;
  const std::array<bool, 3> offered = {water && co2, water, co2};
  for (std::size_t r = 0; r < 3; ++r) {
    if (offered[r] && choice_[r] == 0) choice_[r] = 1;
    if (!offered[r]) choice_[r] = 0;
    show_routine_row(static_cast<int>(r));
  }
}

// ---- moving ----

OptionsScreen::Cursor OptionsScreen::section_start(Section section) const {
  return Cursor{section, 0, 0};
}

OptionsScreen::Cursor OptionsScreen::after_fractions() const {
  return section_start(routines_skipped() ? Section::options : Section::routines);
}

OptionsScreen::Cursor OptionsScreen::before_routines() const {
  return section_start(fractions_shown() ? Section::fractions : Section::values);
}

// Goes through the values of a row, then to the next row, and after the last one on to the next
// section that this diagram shows.
OptionsScreen::Cursor OptionsScreen::next_value(Cursor at) const {
  const int rows = static_cast<int>(rows_.size());
  if (at.column + 1 < rows_[static_cast<std::size_t>(at.row)].count)
    return {at.section, at.row, at.column + 1};
  if (at.row + 1 < rows) return {Section::values, at.row + 1, 0};
  return section_start(fractions_shown() ? Section::fractions : Section::routines);
}

OptionsScreen::Step OptionsScreen::step_of(const Key& key) {
  // Enter moves on only in the value and fraction fields; take_key() handles it before this in the
  // other sections, where the space bar and right arrow do the moving.
  if (key.is(keycode::enter) || key.is(keycode::space) || key.scan(scancode::right)) {
    return Step::forward;
  }
  if (key.scan(scancode::left)) return Step::back;
  if (key.scan(scancode::up)) return Step::up;
  if (key.scan(scancode::down)) return Step::down;
  return Step::none;
}

OptionsScreen::Cursor OptionsScreen::move(const Cursor& at, const Key& key) const {
  const Step step = step_of(key);
  switch (at.section) {
    case Section::elements:
      return step == Step::forward || step == Step::down ? section_start(Section::values) : at;
    case Section::values:
      return move_in_values(at, step);
    case Section::fractions:
      return move_in_fractions(at, step);
    case Section::routines:
      return move_in_routines(at, step);
    case Section::options:
      return move_in_options(at, step);
  }
  return at;
}

OptionsScreen::Cursor OptionsScreen::move_in_values(const Cursor& at, Step step) const {
  const int rows = static_cast<int>(rows_.size());
  const auto count = [this](int row) { return rows_[static_cast<std::size_t>(row)].count; };
  switch (step) {
    case Step::forward:
      return next_value(at);
    case Step::back:
      if (at.column > 0) return {Section::values, at.row, at.column - 1};
      if (at.row > 0) return {Section::values, at.row - 1, count(at.row - 1) - 1};
      return section_start(Section::elements);
    case Step::down:
      if (at.row + 1 < rows && count(at.row + 1) > at.column) {
        return {Section::values, at.row + 1, at.column};
      }
      if (at.row + 2 < rows) return {Section::values, at.row + 2, 0};
      return section_start(fractions_shown() ? Section::fractions : Section::routines);
    case Step::up:
      if (at.row == 0) return section_start(Section::elements);
      // The row above may hold fewer values, so the column is limited: from the upper temperature
      // limit on the tx diagram the cursor goes to column 0 of the fixed pressure.
      return {Section::values, at.row - 1, std::min(at.column, count(at.row - 1) - 1)};
    case Step::none:
      break;
  }
  return at;
}

OptionsScreen::Cursor OptionsScreen::move_in_fractions(const Cursor& at, Step step) const {
  switch (step) {
    case Step::forward:
      return at.column == 0 ? Cursor{Section::fractions, 0, 1} : after_fractions();
    case Step::back:
      return at.column == 1 ? Cursor{Section::fractions, 0, 0} : section_start(Section::values);
    case Step::up:
      return section_start(Section::values);
    case Step::down:
      return after_fractions();
    case Step::none:
      break;
  }
  return at;
}

// The choices form a grid of three by three. Forward and back run through it row by row, so back
// from the first name of row 1 lands on the last name of row 0, while up and down keep the column.
OptionsScreen::Cursor OptionsScreen::move_in_routines(const Cursor& at, Step step) const {
  switch (step) {
    case Step::forward:
      if (at.column < 2) return {Section::routines, at.row, at.column + 1};
      if (at.row < 2) return {Section::routines, at.row + 1, 0};
      return section_start(Section::options);
    case Step::back:
      if (at.column > 0) return {Section::routines, at.row, at.column - 1};
      if (at.row > 0) return {Section::routines, at.row - 1, 2};
      return before_routines();
    case Step::up:
      return at.row > 0 ? Cursor{Section::routines, at.row - 1, at.column} : before_routines();
    case Step::down:
      return at.row < 2 ? Cursor{Section::routines, at.row + 1, at.column}
                        : section_start(Section::options);
    case Step::none:
      break;
  }
  return at;
}

OptionsScreen::Cursor OptionsScreen::move_in_options(const Cursor& at, Step step) const {
  // Mirrors after_fractions(), so that going back from the options passes over the routines
  // exactly when going forward did.
  const Cursor before_options =
      routines_skipped() ? section_start(Section::fractions) : section_start(Section::routines);
  switch (step) {
    case Step::forward:
      if (at.column < 1) return {Section::options, at.row, 1};
      if (at.row < 1) return {Section::options, 1, 0};
      // The last option is the end of the page: forward stays there, since the screen is left by
      // Escape alone.
      return at;
    case Step::back:
      if (at.column > 0) return {Section::options, at.row, 0};
      if (at.row > 0) return {Section::options, 0, 1};
      return before_options;
    case Step::up:
      return at.row > 0 ? Cursor{Section::options, 0, at.column} : before_options;
    case Step::down:
      return Cursor{Section::options, 1, at.column};
    case Step::none:
      break;
  }
  return at;
}

// ---- leaving ----

std::optional<std::string> OptionsScreen::refusal() const {
  if (thermo::nblank(elements_) == 0) {
    return "No elements - press CR to enter them";
  }
  for (std::size_t j = 0; j < rows_.size(); ++j) {
    const ValueRow& r = rows_[j];
    // Checked again because a refused entry falls back to its initial value without a second
    // comparison. On the tx diagram, limits of 1500 and 2000 followed by a high value of 1200
    // leave 1500 and 1000.
    if (!(r.value[0] < r.value[1])) return "Minimum must be less than maximum  value";
    if (!r.pressure) continue;
    for (int c = 0; c < r.count; ++c) {
      const float v = r.value[static_cast<std::size_t>(c)];
      // A negative pressure is accepted only as the geotherm code in row 0. Something like -0.5
      // gets past the lower bound of -1 in enter_value() and is stopped here.
      const bool geotherm_code = j == 0 && iptc_ == diagram::coupling::geotherm;
      if (v < 0.0F && !geotherm_code) return "Pressure may not be negative";
    }
  }
  // The range is tested anew because row 1 can be changed after the boiling curve was accepted,
  // and enter_value() does not look at the coupling then.
  if (iptc_ == diagram::coupling::boiling_curve && (boiling_refused_ || !boiling_allowed())) {
    return std::string(idiag_ == ap ? boiling_message_p : boiling_message_t);
  }
  return std::nullopt;
}

// Builds the result from the form without changing it.
diagram::OptionAnswers OptionsScreen::answers() const {
  diagram::OptionAnswers a;
  for (std::size_t j = 0; j < rows_.size(); ++j) a.pt[j] = rows_[j].value;
  // These two diagrams list temperature first. After the swap pt[0] is pressure and pt[1]
  // temperature for every type, so px yields {1000, 10000} and {500, 999999} with its initial
  // values.
  if (idiag_ == px || idiag_ == ap) std::swap(a.pt[0], a.pt[1]);
  a.xf = {xf_[0], xf_[1], 0.0F, 0.0F, 0.0F};
  a.kmix = choice_[0];
  a.kh2o = choice_[1];
  a.kco2 = choice_[2];
  a.iptc = iptc_;
  a.geoth = geoth_;
  // Both pressure and temperature are single values here, so the coupling is worked out on the
  // spot and handed on as a fixed pressure. With d1 = 10, d2 = 0 and 125 degrees, the geotherm
  // gives 1 + 10 * 100 = 1001.
  if (idiag_ == aa) {
    const double t = static_cast<double>(a.pt[1][0]);
    if (iptc_ == diagram::coupling::geotherm) {
      a.pt[0][0] =
          static_cast<float>(1.0 + geoth_.a * (t - 25.0) + geoth_.b * (t - 25.0) * (t - 25.0));
    } else if (iptc_ == diagram::coupling::boiling_curve) {
      a.pt[0][0] = static_cast<float>(thermo::psat2(thermo::kelvin_single(t)));
    }
    a.iptc = diagram::coupling::fixed;
  }
  a.stable_only = plot_flag_;
  a.label_style = label_flag_;
  a.element_list = elements_;
  return a;
}

void OptionsScreen::start_call(int idiag) {
  idiag_ = idiag;
  // The values start afresh at every call, so no coupling is in force until the fixed value
  // is entered as one of its codes.
  iptc_ = diagram::coupling::fixed;
  geoth_ = {};
  fixed_text_.clear();
  boiling_refused_ = false;
  message_shown_ = false;
  fraction_decimals_ = {4, 4};
  // On tx and px diagrams each routine starts with its first name. On the others it starts as
  // "none", until offer_routines() raises it after a fraction is entered.
  const int start_choice = (idiag == tx || idiag == px) ? 1 : 0;
  choice_ = {start_choice, start_choice, start_choice};
  // plot_flag_ is kept between calls, so an 'N' forced here also holds for later calls until the
  // user picks the stable curves. plot_index_ must be derived after this.
  if (runmod_.metastable_first()) plot_flag_ = 'N';
  if (runmod_.fix()) plot_flag_ = 'N';
  plot_index_ = plot_flag_ == 'Y' ? 0 : 1;
  set_rows();
}

// Number keys edit a value or fraction at once, with the key as first character; Enter selects in
// the routine and option rows without moving the cursor. Keys with no such use go to move().
OptionsScreen::Cursor OptionsScreen::take_key(const Cursor& at, const Key& key) {
  switch (at.section) {
    case Section::elements:
      if (!key.is(keycode::enter)) return move(at, key);
      blank(display_, 7, 20, 46, colour::grey, colour::black);
      enter_elements();
      return section_start(Section::values);
    case Section::values:
      if (!key.ordinary() || !starts_number(key.code, true)) return move(at, key);
      // After a refused value the cursor stays on the field.
      return enter_value(at.row, at.column, static_cast<char>(key.code)) ? next_value(at) : at;
    case Section::fractions:
      if (!key.ordinary() || !starts_number(key.code, false)) return move(at, key);
      if (!enter_fraction(at.column, static_cast<char>(key.code))) return at;
      return at.column == 0 ? Cursor{Section::fractions, 0, 1} : after_fractions();
    case Section::routines: {
      if (!key.is(keycode::enter)) return move(at, key);
      auto& selected = choice_[static_cast<std::size_t>(at.row)];
      // A routine that the fractions do not need stays "none".
      if (selected != 0 || !fractions_shown()) {
        selected = at.column + 1;
        show_routine_row(at.row);
      }
      return at;
    }
    case Section::options:
      if (!key.is(keycode::enter)) return move(at, key);
      if (at.row == 0) {
        plot_index_ = at.column;
        // When fix() holds, either column yields 'N'; otherwise only the left one gives 'Y'.
        plot_flag_ = runmod_.fix() || at.column == 1 ? 'N' : 'Y';
      } else {
        label_flag_ = at.column == 0 ? 'Y' : 'N';
      }
      show_option_row(at.row);
      return at;
  }
  return at;
}

diagram::OptionAnswers OptionsScreen::run(int idiag, int /*iptc*/) {
  start_call(idiag);
  draw();
  enter_elements();

  Cursor at = section_start(Section::values);
  for (;;) {
    // Repeated on every pass, even if the cursor stayed, because an entry redraws its field
    // unhighlighted and puts up its own prompt.
    highlight(at, true);
    const Key key = display_.wait_key();
    // The old message goes before the key is acted on, so that one raised by this key stays up
    // until the next.
    clear_message(display_, message_shown_, 8);
    if (key.is(keycode::escape)) {
      if (const auto refused = refusal()) {
        message(*refused);
        continue;
      }
      break;
    }
    const Cursor next = take_key(at, key);
    if (next.section != at.section || next.row != at.row || next.column != at.column) {
      highlight(at, false);
      at = next;
    }
  }
  return answers();
}

}  // namespace frontend
