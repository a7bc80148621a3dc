/*
 * Lets the user switch solution models on and off, choose an option for each, and writes the
 * result to the restart output. `run` draws the list and handles keys until Escape, passing them
 * to `switch_all` or `choose_option`; both change the shared model and phase tables and redraw
 * through `show_entry`. If a model is on, `ask_file` must then get a readable composition file
 * before `write_records` runs. Two flags remember whether an error message is still on the screen.
 */
#include "frontend/solution_screen.hpp"

#include <algorithm>

#include "frontend/text_screen.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace frontend {

namespace {

std::size_t ix(int k) {
  return static_cast<std::size_t>(k);
}

}  // namespace

SolutionScreen::SolutionScreen(Display& display, thermo::SolutionModels& models,
                               thermo::PhaseTable& phases, CompositionReader read_composition)
    : display_(display),
      models_(models),
      phases_(phases),
      read_composition_(std::move(read_composition)) {}

void SolutionScreen::draw() {
  display_.clear_screen();
  draw_box(display_, 1, 1, 25, 80, colour::frame, FrameStyle::double_line);
  put_string(display_, 2, 26, "SELECTION OF SOLUTION MODELS", colour::white, colour::black);
  for (int k = 0; k < models_.nuse(); ++k) {
    // Models are picked with a single digit, so entries from the tenth on show a star and can be
    // switched only together with the rest.
    const std::string number = k + 1 <= 9 ? std::to_string(k + 1) : "*";
    put_string(display_, k + 6, 3, number + ":", colour::grey, colour::black);
    // Each visit starts with the listed models off; this must come before `show_entry`, which
    // reads the flag.
    models_.in_use[ix(k)].ssuse = 'N';
    show_entry(k);
  }
}

// Called before each key because `choose_option` writes its own prompt over rows 3 and 4.
void SolutionScreen::help_lines() {
  // `WRIT1` with a blank text on row 23.
  blank(display_, 23, 10, 64, colour::grey, colour::black);
  blank(display_, 23, 10, 48, colour::white, colour::black);
  put_string(display_, 3, 8, "Type \"a\" for all, \"n\" for none, or number of model wanted", 63,
             colour::black, colour::grey);
  put_string(display_, 4, 22, "Type <ESC> when selection is complete", 37, colour::black,
             colour::grey);
  blank(display_, 5, 40, 1, colour::grey, colour::black);
  display_.set_cursor(5, 40);
}

void SolutionScreen::show_entry(int k) {
  const thermo::ModelInUse& entry = models_.in_use[ix(k)];
  const bool on = entry.ssuse == 'Y';
  const int row = k + 6;
  put_string(display_, row, 6, entry.usenam, 20, on ? colour::white : colour::grey, colour::black);
  // The white "No" marks a model that is off; it turns grey when the model is on and its option
  // name appears beside it.
  put_string(display_, row, 29, "No  ", on ? colour::grey : colour::white, colour::black);
  // Blanks columns 34 to 78, so an earlier option name goes and the frame at column 80 stays.
  blank(display_, row, 34, 45, colour::white, colour::black);
  if (!on) return;
  const thermo::SolutionModel& model = models_.models[ix(entry.model)];
  if (const thermo::SolutionOption* option = model.selected_option()) {
    put_string(display_, row, 34, option->optnam, 8, colour::white, colour::black);
  }
}

void SolutionScreen::switch_all(bool on) {
  for (int k = 0; k < models_.nuse(); ++k) {
    thermo::ModelInUse& entry = models_.in_use[ix(k)];
    entry.ssuse = on ? 'Y' : 'N';
    // Switching on returns each model to its first option; switching off leaves the earlier choice
    // in place.
    if (on) models_.models[ix(entry.model)].ioptss = 0;
    show_entry(k);
  }
  for (thermo::Phase& phase : phases_.phases) {
    // Phases that belong to no solution model have no `iss` and keep their `isoln`.
    if (phase.iss) phase.isoln = on ? 1 : 0;
  }
}

void SolutionScreen::choose_option(int k) {
  thermo::ModelInUse& entry = models_.in_use[ix(k)];
  thermo::SolutionModel& model = models_.models[ix(entry.model)];
  const int nopt = static_cast<int>(model.options.size());
  entry.ssuse = 'Y';
  // Leaves one empty row under the list: with 4 models the entries fill rows 6 to 9 and the
  // options start at row 11.
  const int first_row = models_.nuse() + 7;
  for (int j = 0; j < nopt; ++j) {
    put_string(display_, first_row + j, 3, std::to_string((j + 1) % 10) + ":", colour::grey,
               colour::black);
    put_string(display_, first_row + j, 6, model.options[ix(j)].optnam, 8, colour::grey,
               colour::black);
    put_string(display_, first_row + j, 16, model.options[ix(j)].optdsc, 30, colour::grey,
               colour::black);
  }
  int chosen = 0;
  for (;;) {
    put_string(display_, 3, 8, "Input number of solution model, followed by <CR>:", 63,
               colour::black, colour::grey);
    put_string(display_, 3, 58, entry.usenam, 13, colour::black, colour::grey);
    // After a refused answer the row holds the error message, which stays until a number is typed.
    if (!option_message_shown_) blank(display_, 4, 22, 37, colour::grey, colour::black);
    display_.set_cursor(5, 40);
    const std::string typed = display_.kbline(1, colour::white);
    const auto value = platform::parse_integer_field(thermo::padded(typed, 1));
    if (value && option_message_shown_) {
      blank(display_, 4, 22, 37, colour::grey, colour::black);
      option_message_shown_ = false;
    }
    if (!value || *value > nopt || *value < 0) {
      put_string(display_, 4, 22,
                 "Invalid input. Type integer >0 and <" + platform::format_integer(nopt + 1, 1), 37,
                 colour::grey, colour::black);
      option_message_shown_ = true;
      continue;
    }
    // A 0 passes the check above and counts as 1.
    chosen = static_cast<int>(std::max<long long>(*value, 1));
    break;
  }
  // Stored from 0, so a typed 3 becomes 2.
  model.ioptss = chosen - 1;
  for (int j = 0; j < nopt; ++j) blank(display_, first_row + j, 2, 60, colour::grey, colour::black);
  show_entry(k);
  for (thermo::Phase& phase : phases_.phases) {
    // `iss` holds the index of a model, so only the phases of this one are switched on.
    if (phase.iss && *phase.iss == entry.model) phase.isoln = 1;
  }
}

std::string SolutionScreen::ask_file() {
  std::string name = "rock.cmp";
  put_string(display_, 3, 8, "Input name of file containing mineral compositions?", 63,
             colour::black, colour::grey);
  put_string(display_, 4, 22, "Default = rock.cmp", 37, colour::grey, colour::black);
  for (;;) {
    blank(display_, 5, 22, 40, colour::grey, colour::black);
    display_.set_cursor(5, 22);
    const std::string typed = display_.kbline(40, colour::white);
    // A typed control character is refused as a name that does not open.
    const bool named = thermo::nblank(typed) != 0 && !holds_control_character(typed);
    if (named) name = typed;
    if ((named || thermo::nblank(typed) == 0) && read_composition_(name)) return name;
    // Looked at only after the name failed to open, so a readable file whose name begins with QUIT
    // can still be used. The test is on the first four letters, all capitals or all small.
    if (typed.rfind("QUIT", 0) == 0 || typed.rfind("quit", 0) == 0) {
      display_.clear_screen();
      throw platform::ProgramStop{platform::ExitStatus::normal};
    }
    put_string(display_, 24, 28, "Cannot open cmp file; retry or type QUIT", colour::white,
               colour::black);
  }
}

void SolutionScreen::write_records(platform::TextOutput& restart, const std::string& file,
                                   bool any_on) const {
  restart.write(platform::write_record(
      "(A40,5X,A25)", {thermo::padded(file, 40), std::string_view("FILE OF MINERAL COMPS    ")}));
  for (const thermo::ModelInUse& entry : models_.in_use) {
    const thermo::SolutionModel& model = models_.models[ix(entry.model)];
    std::string optnam;
    if (!model.options.empty()) {
      // With no model on, the first option is named. Otherwise a missing or negative choice counts
      // as 0 and one past the end is cut to the last: 5 among 3 options gives index 2.
      const int chosen = any_on ? std::max(model.ioptss.value_or(0), 0) : 0;
      optnam =
          model.options[ix(std::min(chosen, static_cast<int>(model.options.size()) - 1))].optnam;
    }
    // Written for models that are off too, each as 31 characters; a model without options gets a
    // blank name.
    restart.write(platform::write_record("(A1,1X,A8,1X,A20)",
                                         {std::string(1, entry.ssuse), thermo::padded(optnam, 8),
                                          thermo::padded(entry.usenam, 20)}));
  }
}

bool SolutionScreen::run(platform::TextOutput& restart) {
  draw();
  for (;;) {
    help_lines();
    Key key = display_.wait_key();
    while (!key.ordinary()) key = display_.wait_key();
    // The message stays up until the next ordinary key, whatever that key is.
    if (invalid_shown_) {
      blank(display_, 24, 28, 25, colour::white, colour::black);
      invalid_shown_ = false;
    }
    if (key.is('A') || key.is('a')) {
      switch_all(true);
    } else if (key.is('N') || key.is('n')) {
      switch_all(false);
    } else if (key.is(keycode::escape)) {
      break;
    } else {
      const int k = key.code - '0';
      // The limit of 9 matters with ten or more models: ':' follows '9' in the character set and
      // would otherwise pick the tenth.
      if (k < 1 || k > 9 || k > models_.nuse()) {
        put_string(display_, 24, 28, "Invalid input - try again", colour::white, colour::black);
        invalid_shown_ = true;
      } else {
        choose_option(k - 1);
      }
    }
  }
  const bool any_on = std::any_of(models_.in_use.begin(), models_.in_use.end(),
                                  [](const thermo::ModelInUse& e) { return e.ssuse == 'Y'; });
  if (!any_on) {
    // Without a model no file is needed, so none is asked for; the file record is still written,
    // with a blank name.
    write_records(restart, "", false);
    return false;
  }
  // Asked before anything is written, so leaving with QUIT adds no records to the restart output.
  const std::string file = ask_file();
  write_records(restart, file, true);
  return true;
}

}  // namespace frontend
