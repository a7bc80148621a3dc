/*
 * Turns the replayed answers about solution models into state: the use flag and name on each model
 * in use, the selected option on the model itself, and the flag on its phases. slnchz drives the
 * other functions and takes one answer per entry of in_use, in that order, so answers are matched
 * by position and the name is stored without being compared.
 */
#include "thermo/solutions/model_answers.hpp"

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {
constexpr std::string_view answer_layout = "(A1,1X,A8,1X,A20)";
}  // namespace

ModelAnswer read_model_answer(std::string_view record) {
  const auto f = platform::read_record(record, answer_layout);
  // An empty flag field becomes a blank, which counts as not used.
  return {f.text(0).empty() ? ' ' : f.text(0)[0], f.text(1), f.text(2)};
}

std::string model_answer_record(const ModelAnswer& answer) {
  const std::string use(1, answer.ssuse);
  const std::string option = padded(answer.option, 8);
  const std::string name = padded(answer.usenam, 20);
  return platform::write_record(answer_layout, {std::string_view{use}, std::string_view{option},
                                                std::string_view{name}})
      .front();
}

void select_option(SolutionModel& model, std::string_view name) {
  // Only the index changes here; wlines stay those that ssread kept for the option selected at
  // that time.
  model.ioptss = 0;
  for (int m = 0; m < static_cast<int>(model.options.size()); ++m) {
    if (same_text(model.options[static_cast<std::size_t>(m)].optnam, name)) model.ioptss = m;
  }
}

void apply_use_flags(const SolutionModels& models, PhaseTable& phases) {
  for (Phase& phase : phases.phases) {
    // Phases without a solution model keep the isoln they had.
    if (!phase.iss) continue;
    for (const ModelInUse& use : models.in_use) {
      if (use.model == *phase.iss) phase.isoln = use.ssuse == 'Y' ? 1 : 0;
    }
  }
}

bool slnchz(platform::TextInput& in, platform::TextOutput& out, SolutionModels& models,
            PhaseTable& phases) {
  bool used = false;
  for (ModelInUse& use : models.in_use) {
    auto record = in.next();
    if (!record) {
      throw platform::RunTimeError("end of the replayed answers", "SLNCHZ", in.place());
    }
    const ModelAnswer answer = read_model_answer(record->text);
    out.write(model_answer_record(answer));
    use.ssuse = answer.ssuse;
    use.usenam = right_trimmed(answer.usenam);
    if (use.ssuse == 'Y') used = true;
    select_option(models.models[static_cast<std::size_t>(use.model)], answer.option);
  }
  // Runs after the loop because it needs the flags of the whole replay.
  apply_use_flags(models, phases);
  return used;
}

}  // namespace thermo
