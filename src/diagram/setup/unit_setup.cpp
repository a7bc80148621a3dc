/*
 * Chooses the names of a run's seven unit files and opens them, going round a loop until one set
 * of names opens completely. Each pass takes the names from the batch line or the unit screen,
 * decides whether answers are replayed, and hands both to the opening step, which fills a fresh
 * set of files and reports the first unit that failed. A failed batch pass ends in an exception,
 * while an interactive one returns to the screen with a message. The listing receives the
 * assignment only after the loop, when its file is known to be open.
 */
#include "diagram/setup/unit_setup.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "diagram/setup/batch_names.hpp"
#include "diagram/setup/replayed_answers.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/solutions/reciprocal.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::right_trimmed;
namespace {

/// Opens the seven units after claiming the inputs read later in the run, among them the rock
/// file that replayed answers name; returns the unit number that failed, if any.
std::optional<int> open_units(const UnitNames& names, const std::vector<std::string>& later_inputs,
                              bool replay, RunFiles& files) {
  for (const std::string& input : later_inputs) files.claims.hold_input(input);
  const auto name = [&names](UnitNames::Index i) { return right_trimmed(names[i]); };
  if (replay) {
    // This first opening only scans the answers for rock names and takes no claim. A failure is
    // passed over here because the file is opened again below, from its start, where unit 5 is
    // reported.
    if (auto answers = platform::TextInput::open(name(UnitNames::answers), 5)) {
      for (const std::string& rock : replayed_rock_names(std::move(*answers))) {
        files.claims.hold_input(rock);
      }
    }
  }
  // Opening stops at the first failure, so the units after it in this order stay empty.
  files.mineral_bank = platform::TextInput::open(name(UnitNames::mineral_bank), 3, &files.claims);
  if (!files.mineral_bank) return 3;
  files.aqueous_bank = platform::TextInput::open(name(UnitNames::aqueous_bank), 4, &files.claims);
  if (!files.aqueous_bank) return 4;
  files.listing = platform::TextOutput::open(name(UnitNames::listing), 7, &files.claims);
  if (!files.listing) return 7;
  files.plot = platform::TextOutput::open(name(UnitNames::plot), 8, &files.claims);
  if (!files.plot) return 8;
  files.restart = platform::TextOutput::open(name(UnitNames::restart), 10, &files.claims);
  if (!files.restart) return 10;
  // A console name leaves the optional empty, which counts as success; the same holds for the
  // screen below.
  if (!platform::is_console_name(name(UnitNames::answers))) {
    auto answers = platform::TextInput::open(name(UnitNames::answers), 5, &files.claims);
    if (!answers) return 5;
    files.answers.emplace(std::move(*answers));
  }
  if (!platform::is_console_name(name(UnitNames::screen))) {
    files.screen = platform::TextOutput::open(name(UnitNames::screen), 6, &files.claims);
    if (!files.screen) return 6;
  }
  return std::nullopt;
}

/// The assignment at the head of the listing; each name shows its first 20 characters.
void write_assignment(const UnitNames& n, platform::TextOutput& listing) {
  std::array<std::string, UnitNames::count> shown;
  std::vector<platform::FieldValue> values;
  // The field values are views into `shown`, whose fixed size keeps the strings in place until the
  // record is written.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i] = thermo::padded(n.names[i], 20);
    values.emplace_back(std::string_view(shown[i]));
  }
  listing.write(platform::write_record(
      R"((" UNIT  3 (THERMO DATA)   IS ASSIGNED TO: ",A20,/," UNIT  4 (AQUEOUS DATA)  IS ASSIGNED TO: ",A20,/," UNIT  5 (INTER. INPUT)  IS ASSIGNED TO: ",A20,/," UNIT  6 (INTER. OUTPUT) IS ASSIGNED TO: ",A20,/," UNIT  7 (MASTER OUTPUT) IS ASSIGNED TO: ",A20,/," UNIT  8 (PLOT DATA)     IS ASSIGNED TO: ",A20,/," UNIT 10 (RESTART FILE)  IS ASSIGNED TO: ",A20,/," "))",
      values));
}

}  // namespace

std::string unit_error_message(int unit) {
  std::string message = "Error opening unit #   : reassign all units";
  const std::string digits = std::to_string(unit);
  // Position 21 is the second of the three blanks after "#", so one or two digits fit without
  // changing the length: unit 7 gives "# 7 :" and unit 10 gives "# 10:".
  message.replace(21, digits.size(), digits);
  return message;
}

UnitSetup unitss(bool replay, const Batch& batch, SetupScreens* questions,
                 const RunInputs& inputs) {
  UnitSetup setup;
  setup.replay = replay;
  setup.config = load_koy_config();
  const KoyConfig& config = setup.config.config;
  std::vector<std::string> later_inputs{config_file_name, config.solfil, thermo::reciprocal_file};
  later_inputs.insert(later_inputs.end(), inputs.compositions.begin(), inputs.compositions.end());
  setup.brstrt = batch.brstrt;
  std::string message(43, ' ');
  // The first screen offers the configured names; after a failure it offers the names just tried,
  // so that one entry can be corrected.
  UnitNames shown = config.unitnm;
  for (;;) {
    if (batch.bflag) {
      BatchNames names = batch_unit_names(batch, config.cfgnam, config.unitnm);
      setup.unitnm = names.unitnm;
      setup.brstrt = names.brstrt;
      if (questions) questions->batch_unit_screen(config.unitnm, setup.unitnm);
    } else {
      // `questions` may be null in a batch run but must be set here.
      UnitScreenAnswer answer = questions->unit_screen(shown, message);
      setup.unitnm = answer.unitnm;
      // A pass without a diagram type keeps the one chosen on an earlier pass.
      if (answer.idiag) setup.idiag = answer.idiag;
    }
    // Decided anew on every pass: a restart file that did not open may be given back to the
    // console on the screen, and that run is answered by keys.
    const std::string answers = right_trimmed(setup.unitnm[UnitNames::answers]);
    setup.replay = replay || (answers != "CON:" && answers != "con:");

    // New files on every pass drop the claims and open units of the failed attempt, which could
    // otherwise block the same names on the retry.
    setup.files = std::make_unique<RunFiles>(inputs.program);
    const std::optional<int> failed =
        open_units(setup.unitnm, later_inputs, setup.replay, *setup.files);
    if (!failed) break;
    // Unit numbers are not positions, since 9 is skipped: unit 10 has the seventh name, index 6.
    const std::size_t index = static_cast<std::size_t>(
        std::find(UnitNames::units.begin(), UnitNames::units.end(), *failed) -
        UnitNames::units.begin());
    if (batch.bflag) {
      std::string name = setup.unitnm.names[index];
      std::vector<std::string> why =
          platform::write_record(R"(("UNIT ",I2,": CANNOT OPEN FILE ",A))",
                                 {static_cast<long long>(*failed), std::string_view(name)});
      // When the claims refused the file, their reason follows as a further line.
      if (!setup.files->claims.refusal().empty()) why.push_back(setup.files->claims.refusal());
      throw platform::InputFault(why);
    }
    message = unit_error_message(*failed);
    shown = setup.unitnm;
  }
  write_assignment(setup.unitnm, *setup.files->listing);
  return setup;
}

}  // namespace diagram
