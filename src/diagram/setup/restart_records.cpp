/*
 * Writes and reads back the restart records for phase answers and reaction coefficients. Each pair
 * shares one layout, so a change to one side must be made to the other.
 */
#include "diagram/setup/restart_records.hpp"

#include <cmath>
#include <string>

#include "diagram/reactions/reaction_loop.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
void write_phase_answer(platform::TextOutput& restart, const PhaseAnswer& answer,
                        std::string_view name) {
  // Cut or padded to exactly 20 columns; a name of 25 characters loses its last 5.
  std::string field(name.substr(0, std::min<std::size_t>(name.size(), 20)));
  field.resize(20, ' ');
  restart.write_record("(I1,D12.5,5X,A20)",
                       {static_cast<long long>(answer.iopt), answer.act, std::string_view(field)});
}

PhaseAnswer read_phase_answer(ReplayInput& replay) {
  const platform::Fields f = replay.require("(I1,D12.5,5X,A20)", "read_phase_answer");
  PhaseAnswer answer{static_cast<int>(f.integer(0)), f.real(1), thermo::right_trimmed(f.text(2))};
  // An answer of -2 becomes 0.01, while zero and positive values pass unchanged.
  if (answer.act < 0.0) answer.act = std::pow(10.0, answer.act);
  return answer;
}

void write_reaction_record(platform::TextOutput& restart, std::span<const double> coef) {
  std::vector<platform::FieldValue> values(coef.begin(), coef.end());
  // With 20 coefficients the layout is used twice, giving lines of 16 and 4.
  restart.write_record("(16F8.1)", values);
}

platform::TextInput copy_reaction_records(ReplayInput& replay, int nph) {
  const platform::Layout layout("(16F8.1)");
  std::string text;
  // Runs until no further reaction is read, which moves the replay input past these records; the
  // copy has its own position.
  while (auto coef = read_reaction_record(replay.input(), nph)) {
    std::vector<platform::FieldValue> values(coef->begin(), coef->end());
    for (const std::string& line : platform::write_record(layout, values)) text += line + "\r\n";
  }
  return platform::TextInput::from_text(std::move(text), replay.name() + " (reaction records)", 55);
}

}  // namespace diagram
