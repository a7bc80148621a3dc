/*
 * Answers the set-up questions from the records of a restart file. The methods share one input,
 * and each takes its records from where the last stopped, so they must be called in the file's
 * order: options, fluid routines, the stable-only record, the element list, the axis titles, the
 * phase answers, then the rock file with the solution models. The reaction records are copied once
 * the answers are used up. A separate scan replays the start of such a file to collect possible
 * composition-file names before the run proper.
 */
#include "diagram/setup/replayed_answers.hpp"

#include <cctype>

#include "diagram/reactions/answer_line.hpp"
#include "diagram/setup/element_list.hpp"
#include "diagram/setup/questionnaire.hpp"
#include "diagram/setup/restart_records.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/solutions/model_answers.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using platform::InputFault;
using thermo::right_trimmed;

constexpr const char* end_of_file_message = "***END OF FILE IN INPUT DATA,EXECUTION TERMINATED";

/// Reads one option record; a missing or unreadable one ends the run. Only the limits and the
/// routine records tell the end of the file from an unreadable record.
platform::Fields option_record(ReplayInput& input, std::string_view layout,
                               const char* end_message = bad_input_message) {
  ReplayRecord record = input.read(layout);
  if (record.status == ReplayStatus::end_of_file) throw InputFault(end_message, record.place);
  if (record.status == ReplayStatus::unreadable) throw InputFault(bad_input_message, record.place);
  return std::move(record.fields);
}

/// The diagram type of the first record: file codes 1 to 6.
int diagram_type_of(ReplayInput& input) {
  const platform::Fields type = option_record(input, "(I1)");
  const auto idiag = diagram_from_file_code(static_cast<int>(type.integer(0)));
  if (!idiag) {
    throw InputFault({bad_input_message,
                      "Unknown diagram type code " + std::to_string(type.integer(0)) + " (1 to 6)"},
                     input.place());
  }
  return *idiag;
}

}  // namespace

RunOptions ReplayedAnswers::options(int /*idiag*/) {
  RunOptions o;
  o.idiag = diagram_type_of(input_);
  // The type just read, not the caller's, decides which records follow; a wrong branch here would
  // shift every later read.
  const int idiag = o.idiag;
  // The fixed values follow the type: the pressure, then the temperature.
  if (idiag == diagram_type::tx || idiag == diagram_type::at || idiag == diagram_type::aa) {
    o.p = option_record(input_, "(F10.3)").real(0);
  }
  if (idiag == diagram_type::px || idiag == diagram_type::ap || idiag == diagram_type::aa) {
    o.t = option_record(input_, "(F10.3)").real(0);
  }
  // Relies on the activity types being numbered from `at` upward.
  if (idiag >= diagram_type::at) {
    const platform::Fields c = option_record(input_, "(I1,1X,2F10.5)");
    o.iptc = static_cast<int>(c.integer(0));
    o.geoth = {c.real(1), c.real(2)};
  }
  const platform::Fields lim = option_record(input_, "(6F10.3,I6)", end_of_file_message);
  o.xmin = lim.real(0);
  o.xmax = lim.real(1);
  o.ymin = lim.real(2);
  o.ymax = lim.real(3);
  o.xlen = lim.real(4);
  o.ylen = lim.real(5);
  o.irxrpl = static_cast<int>(lim.integer(6));
  // The record has room for ten fractions, but only the first two are taken.
  const platform::Fields fractions = option_record(input_, "(10F12.3)");
  o.xfl[0] = fractions.real(0);
  o.xfl[1] = fractions.real(1);
  return o;
}

RoutineAnswer ReplayedAnswers::fluid_routine(FluidRoutine /*which*/) {
  // Only the code's digit counts.
  ReplayRecord record = input_.read("(I1,10X,A39)");
  if (record.status == ReplayStatus::end_of_file) {
    throw InputFault(end_of_file_message, record.place);
  }
  // The place goes back with the missing code so that the caller can still say which record it
  // was.
  if (record.status == ReplayStatus::unreadable) return {std::nullopt, record.place};
  return {static_cast<int>(record.fields.integer(0)), record.place};
}

char ReplayedAnswers::stable_only() {
  const platform::Fields answer = option_record(input_, "(A1,10X,A39)");
  const char stable = answer.text(0).empty() ? ' ' : answer.text(0)[0];
  // Tested only after the record has been read: returning earlier would leave it in the input for
  // the next question.
  if (runmod_.fix()) return 'N';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(stable)));
}

std::string ReplayedAnswers::element_list(std::size_t width) {
  std::string line;
  do {  // blank records are skipped
    const std::string text = input_.require("(A)", "elread").text(0);
    // Cut before trimming, so a record with text only beyond `width` counts as blank. With a width
    // of 5, five spaces followed by "SI" is skipped.
    line = right_trimmed(std::string_view(text).substr(0, std::min(width, text.size())));
  } while (line.empty());
  return line;
}

// Both title records are read whatever the type, to keep the input in step, but a title is
// searched for phases only where its axis is an activity axis. The flag `axes_from_titles` makes
// dmod1 work out the axis species from these titles.
PhaseSelectionAnswer ReplayedAnswers::select_phases(const thermo::PhaseTable& phases, int idiag) {
  PhaseSelectionAnswer answer;
  answer.xlab = right_trimmed(input_.require("(A80)", "dmod1").text(0));
  if (idiag >= diagram_type::at && compar(answer.xlab, phases.phases)) answer.naqsel = true;
  answer.ylab = right_trimmed(input_.require("(A80)", "dmod1").text(0));
  if (idiag == diagram_type::aa && compar(answer.ylab, phases.phases)) answer.naqsel = true;
  answer.axes_from_titles = true;
  return answer;
}

std::optional<PhaseAnswer> ReplayedAnswers::phase_answer() {
  return read_phase_answer(input_);
}

// The name is echoed before slnchz reads the model answers from the same input, which keeps the
// new restart file in the same order. The rock reader must have been set by then. It is called
// only when a model is switched on, and its failure is ignored when there is a composition list.
bool ReplayedAnswers::solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                                      platform::TextOutput& restart) {
  const platform::Fields f = input_.require("(A40,5X,A25)", "dmod1");
  const std::string name = right_trimmed(f.text(0));
  restart.write(platform::write_record("(A40,5X,A25)", {thermo::padded(name, 40), f.text(1)}));
  const bool isln = thermo::slnchz(input_.input(), restart, models, phases);
  if (isln && !rock_reader_(name) && !composition_list_) {
    throw InputFault("error opening rock composition file: " + name);
  }
  return isln;
}

char ReplayedAnswers::label_style() {
  const std::string text = input_.require("(A1)", "dmod2").text(0);
  return text.empty() ? ' ' : text[0];
}

// Ask for this after the last answer, because copying starts at the input's current position and
// uses up the records.
platform::TextInput ReplayedAnswers::reaction_records(int nph) {
  return copy_reaction_records(input_, nph);
}

std::vector<std::string> replayed_rock_names(platform::TextInput answers) {
  std::vector<std::string> names;
  ReplayInput input(std::move(answers));
  ReplayedAnswers replay(input, RunMod{}, true);
  try {
    const RunOptions options = replay.options(0);
    const int routines = fluid_routine_records(options);
    // The routine records, the stable-only record, then the element list and the two titles.
    for (int i = 0; i < routines + 1; ++i) {
      if (!input.next()) return names;
    }
    replay.element_list(element_list_width(options.idiag));
    for (int i = 0; i < 2; ++i) {
      if (!input.next()) return names;
    }
  } catch (const InputFault&) {
    // No name has been collected at this point, so the caller gets an empty list.
    return names;
  }
  while (std::optional<platform::Record> record = input.next()) {
    const std::string_view text(record->text);
    // The name is copied out before the record is moved back into the input, since `text` only
    // views the record.
    names.push_back(right_trimmed(text.substr(0, std::min<std::size_t>(40, text.size()))));
    input.input().push_back(std::move(*record));
    // The record is read again as a phase answer to decide whether to go on. Its name is already
    // in the list, so three phase records and then a file record that does not fit the layout give
    // four names.
    if (input.read("(I1,D12.5,5X,A20)").status != ReplayStatus::read) break;
  }
  return names;
}

}  // namespace diagram
