#include "diagram/setup/answers.hpp"

namespace diagram {

ReplayRecord ReplayInput::read(std::string_view layout) {
  auto record = input_.next();
  if (!record) {
    platform::RecordPlace place = input_.place();
    place.line = input_.line() + 1;
    return {ReplayStatus::end_of_file, {}, place};
  }
  try {
    return {ReplayStatus::read, platform::read_record(record->text, layout, record->place),
            record->place};
  } catch (const platform::RunTimeError&) {
    // The questionnaire asks for the status of these reads; the caller reports it.
    return {ReplayStatus::unreadable, {}, record->place};
  }
}

platform::Fields ReplayInput::require(std::string_view layout, std::string_view routine) {
  auto record = input_.next();
  if (!record) {
    platform::RecordPlace place = input_.place();
    place.line = input_.line() + 1;
    throw platform::RunTimeError("end of file in the replayed answers", std::string(routine),
                                 place);
  }
  try {
    return platform::read_record(record->text, layout, record->place);
  } catch (platform::RunTimeError& error) {
    error.add_caller(std::string(routine));
    throw;
  }
}

}  // namespace diagram
