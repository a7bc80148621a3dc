#include "frontend/front_end.hpp"

#include "diagram/setup/config_file.hpp"
#include "frontend/phase_screen.hpp"
#include "frontend/solution_screen.hpp"
#include "platform/errors.hpp"

namespace frontend {

ScreenFrontEnd::ScreenFrontEnd(Display& display, TimeOfDay time_of_day)
    : display_(display), time_of_day_(std::move(time_of_day)), units_(display) {}

void ScreenFrontEnd::read_display_lines() {
  // The display lines and the run mode of the configuration file; a missing file gives the
  // built-in defaults.
  const diagram::KoyConfig config = diagram::load_koy_config().config;
  disply_.adplin = config.adplin;
  disply_.collin = config.collin;
  disply_.sprlin = config.sprlin;
  disply_.flplin = config.flplin;
  disply_.scrmod = config.scrmod;
  runmod_ = config.runmod;
  floppy_reminder_ = config.floppy_reminder();
}

diagram::UnitScreenAnswer ScreenFrontEnd::unit_screen(const diagram::UnitNames& configured,
                                                      std::string_view message) {
  if (is_blank_message(message)) read_display_lines();
  diagram::UnitScreenAnswer answer = units_.run(configured, message, floppy_reminder_);
  titles_.pltfil = answer.unitnm[diagram::UnitNames::plot];
  return answer;
}

void ScreenFrontEnd::batch_unit_screen(const diagram::UnitNames& configured,
                                       const diagram::UnitNames& assigned) {
  read_display_lines();
  units_.show_batch(configured, floppy_reminder_);
  titles_.pltfil = assigned[diagram::UnitNames::plot];
}

diagram::OptionAnswers ScreenFrontEnd::option_screen(int idiag,
                                                     const diagram::OptionAnswers& last) {
  if (!options_) options_.emplace(display_, runmod_);
  diagram::OptionAnswers answer = options_->run(idiag, last.iptc);
  answer.xlen = last.xlen;
  answer.ylen = last.ylen;
  return answer;
}

diagram::PhaseSelectionAnswer ScreenFrontEnd::select_phases(const thermo::PhaseTable& phases,
                                                            int idiag) {
  PhaseScreen screen(display_, phases, idiag, runmod_, {0.0, 0.0});
  PhaseScreenResult result = screen.run();
  return std::move(result.answer);
}

bool ScreenFrontEnd::solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                                     platform::TextOutput& restart) {
  if (!rock_reader_) {
    throw platform::RunTimeError("the solution-model screen has no reader of rock files",
                                 "slninput");
  }
  SolutionScreen screen(display_, models, phases, rock_reader_);
  return screen.run(restart);
}

void ScreenFrontEnd::set_axis_titles(int idiag, const diagram::AxLab& axlab) {
  titles_.idiag = idiag;
  titles_.xlab = axlab.xlab;
  titles_.ylab = axlab.ylab;
}

void ScreenFrontEnd::start(const diagram::LoopStart& start) {
  if (run_ && run_->grbuf().igshow == 1 && disply_.hercules()) display_.hercules_off();
  run_ = std::make_unique<RunScreens>(display_, disply_, titles_, time_of_day_);
  // The tracer asks at every step; a hundred polls a second answer a key at once.
  run_->set_key_pace(std::chrono::milliseconds(10));
  // Counters change faster than anyone reads them; the screen is shown some 30 times a second.
  run_->set_draw_pace(std::chrono::milliseconds(30));
  diagram::Progrs progress;
  progress.nrxpos = start.nrxpos;
  progress.nph = start.nph;
  progress.ncomp = start.ncomp;
  progress.runttl = start.runttl;
  progress.ipcrem = 100;
  run_->set_progress(progress);
  run_->draw_status();
  // Seen at least once, however fast the run (a batch run waits for no key).
  display_.show();
}

void ScreenFrontEnd::clear_step_mode() {
  if (run_) run_->clear_step_mode();
}

void ScreenFrontEnd::update(std::int64_t ipcrem, const diagram::ReactionCounters& counters,
                            std::optional<std::int64_t> npass) {
  if (!run_) return;
  // The loop hands over the fourth counter only on the replay road; elsewhere the plotted count
  // is left as it stands rather than shown wrong.
  run_->update(ipcrem, Counters{counters.nexam, counters.ncalc, npass.value_or(-1)});
}

void ScreenFrontEnd::poll_keys(const diagram::ReactionCounters& counters) {
  if (run_) run_->key(Counters{counters.nexam, counters.ncalc, -1});
}

void ScreenFrontEnd::warn(std::string_view message) {
  if (warnings_) warnings_->emplace_back(message);
}

void ScreenFrontEnd::show(const diagram::RunSummary& last, bool batch) {
  completion_screen(display_, disply_, last.unitnm, Counters{last.nexam, last.ncalc, last.ncurve},
                    last.runttl, batch, time_of_day_());
}

}  // namespace frontend
