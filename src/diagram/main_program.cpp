/*
 * Runs the program once interactively, or once per line of batch.dat. In batch mode one register
 * of open files is shared by batch.dat, the log, the composition lists and the runs. The log is
 * opened before the first line runs, after a pass over the whole of batch.dat has gathered the
 * input names it must not overwrite. A line that fails with an input fault or run-time error is
 * recorded in the log and the next one still runs; the failure is raised only after the completion
 * screen.
 */
#include "diagram/main_program.hpp"

#include <filesystem>

#include "diagram/run_names.hpp"
#include "diagram/setup/batch_names.hpp"
#include "diagram/setup/config_file.hpp"
#include "diagram/setup/replayed_answers.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/solutions/reciprocal.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

constexpr const char* batch_file_name = "batch.dat";
constexpr const char* batch_log_name = "batch.log";

/// Every file that the lines of batch.dat read, as far as their fields, their lists and the
/// answers they replay name them: batch.log is opened before the first line runs and must be
/// none of them.
void hold_batch_inputs(platform::TextInput batch_file, platform::OpenFiles& inputs) {
  // These two names do not depend on the batch lines, so they are held even when batch.dat is
  // empty.
  inputs.hold_input(config_file_name);
  inputs.hold_input(thermo::reciprocal_file);
  std::optional<KoyConfig> config;
  try {
    config = load_koy_config().config;
  } catch (const platform::RunTimeError&) {
    // A configuration file too short to read: every line reports it in batch.log; only the
    // names that the lines give remain to be held.
  }
  // Without a configuration the unit names of a line cannot be worked out, so the loop below then
  // holds only the composition lists and the rock files they name.
  if (config) inputs.hold_input(config->solfil);
  batch_file.rewind();
  while (auto record = batch_file.next()) {
    const BatchLine fields = parse_batch_line(record->text);
    if (config) {
      const UnitNames names = batch_unit_names(fields.batch, config->cfgnam, config->unitnm).unitnm;
      for (const auto unit :
           {UnitNames::mineral_bank, UnitNames::aqueous_bank, UnitNames::answers}) {
        inputs.hold_input(names[unit]);
      }
      // The rock file of a line without a list is named by its replayed answers.
      const std::string answers = thermo::right_trimmed(names[UnitNames::answers]);
      // An answers file that cannot be opened is passed over here; its own name is already held.
      if (auto replayed = platform::TextInput::open(answers)) {
        for (const std::string& rock : replayed_rock_names(std::move(*replayed))) {
          inputs.hold_input(rock);
        }
      }
    }
    if (fields.cmplst.empty()) continue;
    const std::string list_name = composition_list_name(fields.batch, fields.cmplst);
    // Held before the attempt to open it, so the name is protected even when the list cannot be
    // read. That failure is logged when the line's turn comes in kelmsystem.
    inputs.hold_input(list_name);
    if (auto list = platform::TextInput::open(list_name)) {
      for (const std::string& rock : listed_composition_files(*list, fields.batch, fields.cmplst)) {
        inputs.hold_input(rock);
      }
    }
  }
}

}  // namespace

BatchLog::BatchLog(platform::OpenFiles* files, const platform::TextInput* batch_file) {
  // A register for this check only, built on the program's own files. The input names go in here
  // and not into `files`, which the runs use later.
  platform::OpenFiles inputs(platform::OpenFiles::Keep::all, files);
  if (batch_file) hold_batch_inputs(*batch_file, inputs);
  // A trial opening whose result is dropped at once. Only a refusal by the register is reported
  // here; a failure for another reason leaves the refusal text empty and is left to the opening
  // below.
  if (!platform::TextOutput::open(batch_log_name, 11, &inputs) && !inputs.refusal().empty()) {
    throw platform::InputFault("batch.log cannot be written: " + inputs.refusal());
  }
  // The lasting opening, entered in the program's register so that later openings there are
  // checked against the log.
  out_ = platform::TextOutput::open(batch_log_name, 11, files);
  if (!out_) throw platform::RunTimeError("cannot open batch.log", "kelmsystem");
  const std::filesystem::path path = platform::find_dos_path(batch_log_name);
  // The log is that of this program run: an old one is emptied even when no line writes to it,
  // so that its messages are never taken for this run's.
  std::error_code ignored;
  // Only a regular file is cut to zero length, and the error_code forms keep a failure from
  // throwing: the log is already open and the run can go on.
  if (std::filesystem::is_regular_file(path, ignored))
    std::filesystem::resize_file(path, 0, ignored);
}

std::string place_text(const platform::RecordPlace& place) {
  std::string where;
  if (!place.file.empty()) where = "in " + place.file;
  if (place.line > 0)
    where += (where.empty() ? "at line " : " at line ") + std::to_string(place.line);
  return where;
}

void BatchLog::write(std::string_view record) {
  out_->write(record);
}

// Each call counts as one failed line, however many reasons it lists; kelmsystem asks for failures
// at the end.
void BatchLog::failure(int irun, const std::vector<std::string>& why) {
  ++failures_;
  out_->write("Batch line " + std::to_string(irun) + " ended early:");
  for (const std::string& line : why) out_->write("  " + line);
}

// The file names come from the summary handed in, and a blank-free empty name leaves its line out.
void PlainCompletion::show(const RunSummary& last, bool batch) {
  if (batch) console_.write_record(" Batch runs completed; their messages are in batch.log");
  console_.write_record(" Reactions examined: " + std::to_string(last.nexam) +
                        "   calculated: " + std::to_string(last.ncalc) +
                        "   curves written: " + std::to_string(last.ncurve));
  const auto& n = last.unitnm;
  if (!n[UnitNames::listing].empty())
    console_.write_record(" Listing:      " + n[UnitNames::listing]);
  if (!n[UnitNames::plot].empty()) console_.write_record(" Plot file:    " + n[UnitNames::plot]);
  if (!n[UnitNames::restart].empty())
    console_.write_record(" Restart file: " + n[UnitNames::restart]);
}

void kelmsystem(std::string_view command_tail, Run& run, CompletionScreen& completion,
                platform::Console& console) {
  const CommandSwitches switches = parse_command_tail(command_tail);
  RunSummary last;
  if (!switches.batch) {
    RunRequest request;
    request.iseleq = switches.iseleq;
    last = run.run(request);
    completion.show(last, false);
    return;
  }

  platform::OpenFiles program_files;
  auto batch_file = platform::TextInput::open(batch_file_name, 21, &program_files);
  if (!batch_file) {
    console.write_record(" Cannot open file BATCH.DAT - must be in correct path");
    completion.show(last, true);
    throw platform::InputFault("Cannot open file BATCH.DAT - must be in correct path");
  }
  // Must come before the loop: the constructor reads batch.dat through for input names, and each
  // request below points to this log.
  BatchLog log(&program_files, &*batch_file);
  int irun = 0;
  while (auto record = batch_file->next()) {
    // Counted before anything can fail, so the numbers in the log match the records of batch.dat
    // even after a skipped line.
    ++irun;
    const std::string line = platform::read_record(record->text, "(A80)", record->place).text(0);
    BatchLine fields = parse_batch_line(line);
    RunRequest request;
    request.irun = irun;
    request.replay = true;
    request.batch = fields.batch;
    request.cmplst = fields.cmplst;
    request.iseleq = switches.iseleq;
    request.log = &log;
    request.program_files = &program_files;
    // Declared outside the block below because the request keeps a pointer to it, which must stay
    // valid until the run ends.
    std::optional<platform::TextInput> list;
    if (!fields.cmplst.empty()) {
      const std::string name = composition_list_name(fields.batch, fields.cmplst);
      list = platform::TextInput::open(name, 12, &program_files);
      if (!list) {
        log.write(" Cannot open file with names of composition files " + fields.cmplst);
        log.failure(irun, {"the composition list " + name + " cannot be opened"});
        continue;
      }
      request.composition_list = &*list;
    }
    try {
      last = run.run(request);
    } catch (const platform::InputFault& fault) {
      std::vector<std::string> why = fault.lines();
      if (fault.place()) {
        // The place is added as a last reason only when it names a file or a line.
        if (const std::string where = place_text(*fault.place()); !where.empty()) {
          why.push_back(where);
        }
      }
      log.failure(irun, why);
    } catch (const platform::RunTimeError& error) {
      log.failure(irun, error.diagnostic());
    }
    log.flush();
  }
  completion.show(last, true);
  // Raised after every line has had its turn and the summary is shown, so that a batch with a
  // failed line does not end as a success.
  if (log.has_failures()) throw platform::InputFault("batch.log has failures");
}

}  // namespace diagram
