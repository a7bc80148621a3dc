/*
 * Writes and reads back the answers and reaction coefficients from which a run can be replayed,
 * and copies kept label lines into the plot file. Each reader uses the column layout of its
 * writer, so the two formats must change together.
 */
#include "diagram/output/restart_records.hpp"

#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace diagram {
namespace {

constexpr int per_line = 16;         // coefficients per reaction record line
constexpr int label_lines_max = 20;  // records of "sm.tmp" copied

}  // namespace

void write_phase_answer(platform::TextOutput& restart, const PhaseAnswer& answer,
                        std::string_view name) {
  // The name is cut or padded to 20 columns. It is there for people only: the reader stops after
  // the activity.
  std::string field(name.substr(0, std::min<std::size_t>(name.size(), 20)));
  field.resize(20, ' ');
  restart.write(platform::write_record("(I1,D12.5,5X,A20)", {static_cast<long long>(answer.iopt),
                                                             answer.act, std::string_view(field)}));
}

PhaseAnswer read_phase_answer(ReplayInput& replay) {
  const platform::Fields f = replay.require("(I1,D12.5)", "read_phase_answer");
  PhaseAnswer answer{static_cast<int>(f.integer(0)), f.real(1)};
  // A negative value is taken as a base-10 logarithm: -2 becomes 0.01. Zero and positive values
  // stand as they are.
  if (answer.act < 0.0) answer.act = std::pow(10.0, answer.act);
  return answer;
}

void write_reaction_record(platform::TextOutput& restart, std::span<const double> coef) {
  std::vector<platform::FieldValue> values(coef.begin(), coef.end());
  restart.write(platform::write_record("(16F8.1)", values));
}

// Reads as many lines as nph needs: 20 coefficients take one line of 16 and one of 4. If the file
// ends between them, the part already read is dropped.
std::optional<std::vector<double>> read_reaction_record(ReplayInput& replay, int nph) {
  std::vector<double> coef;
  coef.reserve(static_cast<std::size_t>(nph));
  while (static_cast<int>(coef.size()) < nph) {
    auto record = replay.next();
    if (!record) return std::nullopt;  // the end of the file ends the replay of reactions
    const auto count =
        static_cast<std::size_t>(std::min(per_line, nph - static_cast<int>(coef.size())));
    const platform::Fields f =
        platform::read_record(record->text, "(16F8.1)", record->place, count);
    for (std::size_t k = 0; k < count; ++k) coef.push_back(f.real(k));
  }
  return coef;
}

// nph must be at least 1: a record of no coefficients reads no line, and only the end of the file
// stops this loop.
std::vector<std::vector<double>> read_reaction_records(ReplayInput& replay, int nph) {
  std::vector<std::vector<double>> records;
  while (auto coef = read_reaction_record(replay, nph)) records.push_back(std::move(*coef));
  return records;
}

void copy_label_lines(std::string_view scratch_name, PlotFileWriter& plot) {
  auto scratch = platform::TextInput::open(scratch_name, 25);
  // A label file that cannot be opened means there are no labels to copy.
  if (!scratch) return;
  for (int k = 0; k < label_lines_max; ++k) {
    auto record = scratch->next();
    if (!record) break;
    std::string text = record->text.substr(0, std::min<std::size_t>(record->text.size(), 80));
    plot.copy(text);
  }
}

}  // namespace diagram
