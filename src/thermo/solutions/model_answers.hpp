#pragma once
// The answers about the solution models in a restart file: per model in use, whether its
// activities are used, the option chosen and the model's name, (A1,1X,A8,1X,A20).

#include <string>
#include <string_view>

#include "thermo/records/solutions.hpp"

namespace platform {
class TextInput;
class TextOutput;
}  // namespace platform

namespace thermo {

struct PhaseTable;

/// One model answer of a restart file.
struct ModelAnswer {
  char ssuse = 'N';    ///< 'Y' when the model's activities are used
  std::string option;  ///< the option's name, 8 characters
  std::string usenam;  ///< the model's name, 20 characters
};

ModelAnswer read_model_answer(std::string_view record);
std::string model_answer_record(const ModelAnswer& answer);

/// Selects the option named `name` (the last of that name), option 1 when there is none.
void select_option(SolutionModel& model, std::string_view name);

/// Gives each phase of a model in use its `ISOLN`: 1 when the model is used, else 0.
void apply_use_flags(const SolutionModels& models, PhaseTable& phases);

/// `SLNCHZ`: replays one answer per model in use from `in`, echoes each to `out`, selects the
/// options and sets the phases' `ISOLN`. True when at least one model is used. The end of the
/// replayed answers is a run-time error.
bool slnchz(platform::TextInput& in, platform::TextOutput& out, SolutionModels& models,
            PhaseTable& phases);

}  // namespace thermo
