/*
 * Joins the set-up questions, the running calculation and the completion report to one display.
 * The unit screen comes first: it loads the configuration, whose run mode the option and phase
 * screens then use and whose display lines go to the run screens. The plot file name chosen there
 * becomes part of the graph titles. The option screen persists between calls, while phase and
 * solution screens are built afresh for each call.
 */
#include "frontend/front_end.hpp"

#include "diagram/setup/config_file.hpp"
#include "frontend/phase_screen.hpp"
#include "frontend/solution_screen.hpp"
#include "platform/errors.hpp"

namespace frontend {

// The run screens get the member time_of_day_, since the parameter has already been moved from;
// this relies on the member being declared before run_.
ScreenFrontEnd::ScreenFrontEnd(Display& display, TimeOfDay time_of_day,
                               RunScreens::PaceTime pace_time)
    : display_(display),
      time_of_day_(std::move(time_of_day)),
      units_(display),
      run_(display, Disply{}, GraphTitles{}, time_of_day_, std::move(pace_time)) {
  // The tracer asks at every step; a hundred polls a second answer a key at once.
  run_.set_key_pace(std::chrono::milliseconds(10));
  // Counters change faster than anyone reads them; the screen is shown some 30 times a second.
  run_.set_draw_pace(std::chrono::milliseconds(30));
}

void ScreenFrontEnd::read_display_lines() {
  // The display lines and the run mode of the configuration file; a missing file gives the
  // built-in defaults.
  const diagram::KoyConfig config = diagram::load_koy_config().config;
  // Only the texts are filled in; the request flags and step mode keep their zero defaults.
  Disply disply;
  disply.adplin = config.adplin;
  disply.collin = config.collin;
  disply.sprlin = config.sprlin;
  disply.flplin = config.flplin;
  disply.scrmod = config.scrmod;
  run_.configure(disply);
  runmod_ = config.runmod;
  floppy_reminder_ = config.floppy_reminder();
}

diagram::UnitScreenAnswer ScreenFrontEnd::unit_screen(const diagram::UnitNames& configured,
                                                      std::string_view message) {
  // A blank message marks a fresh start; when the screen returns with a message, the settings read
  // earlier stay in force.
  if (is_blank_message(message)) read_display_lines();
  diagram::UnitScreenAnswer answer = units_.run(configured, message, floppy_reminder_);
  run_.titles().pltfil = answer.unitnm[diagram::UnitNames::plot];
  return answer;
}

void ScreenFrontEnd::batch_unit_screen(const diagram::UnitNames& configured,
                                       const diagram::UnitNames& assigned) {
  read_display_lines();
  units_.show_batch(configured, floppy_reminder_);
  run_.titles().pltfil = assigned[diagram::UnitNames::plot];
}

diagram::OptionAnswers ScreenFrontEnd::option_screen(int idiag,
                                                     const diagram::OptionAnswers& last) {
  // Built on first use, so that runmod_ already holds the configured mode.
  if (!options_) options_.emplace(display_, runmod_);
  diagram::OptionAnswers answer = options_->run(idiag, last.iptc);
  // The screen is given only iptc of the last answers, so the axis lengths are carried over here.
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
  // Checked before the screen exists: set_rock_reader must have supplied a reader by now.
  if (!rock_reader_) {
    throw platform::RunTimeError("the solution-model screen has no reader of rock files",
                                 "slninput");
  }
  SolutionScreen screen(display_, models, phases, rock_reader_);
  return screen.run(restart);
}

void ScreenFrontEnd::warn(std::string_view message) {
  // Without a sink the warning is dropped; the sink is not owned and must outlive its use here.
  if (warnings_) warnings_->emplace_back(message);
}

void ScreenFrontEnd::show(const diagram::RunSummary& last, bool batch) {
  diagram::ReactionCounters counters;
  counters.nexam = last.nexam;
  counters.ncalc = last.ncalc;
  counters.nplot = last.ncurve;
  completion_screen(display_, run_.configured(), last.unitnm, counters, last.runttl, batch,
                    time_of_day_());
}

}  // namespace frontend
