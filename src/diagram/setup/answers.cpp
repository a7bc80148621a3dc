/*
 * Reads the answers of an earlier run one record at a time and splits each by the caller's layout.
 * A failure comes back as a status from one method and as an exception from the other; an
 * unreadable record is used up either way.
 */
#include "diagram/setup/answers.hpp"

namespace diagram {

ReplayRecord ReplayInput::read(std::string_view layout) {
  auto record = input_.next();
  if (!record) {
    platform::RecordPlace place = input_.place();
    // No record exists to supply a place, so the line after the last one read is reported.
    place.line = input_.line() + 1;
    return {ReplayStatus::end_of_file, {}, place};
  }
  // The questionnaire asks for the status of these reads; the caller reports it.
  auto fields = platform::try_read_record(record->text, layout);
  if (!fields) return {ReplayStatus::unreadable, {}, record->place};
  return {ReplayStatus::read, *std::move(fields), record->place};
}

platform::Fields ReplayInput::require(std::string_view layout, std::string_view routine) {
  auto record = input_.next();
  if (!record) {
    platform::RecordPlace place = input_.place();
    place.line = input_.line() + 1;
    throw platform::RunTimeError("end of file in the replayed answers", std::string(routine),
                                 place);
  }
  return platform::read_record_for(routine, record->text, platform::Layout(layout), record->place);
}

}  // namespace diagram
