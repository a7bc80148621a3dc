#include "diagram/main_program.hpp"

#include <filesystem>

#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace diagram {
namespace {

constexpr const char* batch_file_name = "batch.dat";
constexpr const char* batch_log_name = "batch.log";

}  // namespace

BatchLog::BatchLog() {
  // The log is that of this program run: an old one is emptied even when no line writes to it,
  // so that its messages are never taken for this run's.
  const std::filesystem::path old = platform::find_dos_path(batch_log_name);
  std::error_code ignored;
  if (std::filesystem::is_regular_file(old, ignored)) std::filesystem::resize_file(old, 0, ignored);
  out_ = platform::TextOutput::open(batch_log_name, 11);
  if (!out_) throw platform::RunTimeError("cannot open batch.log", "kelmsystem");
}

void BatchLog::write(std::string_view record) {
  out_->write(record);
}

void BatchLog::failure(int irun, const std::vector<std::string>& why) {
  ++failures_;
  out_->write("Batch line " + std::to_string(irun) + " ended early:");
  for (const std::string& line : why) out_->write("  " + line);
}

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

  auto batch_file = platform::TextInput::open(batch_file_name, 21);
  if (!batch_file) {
    console.write_record(" Cannot open file BATCH.DAT - must be in correct path");
    completion.show(last, true);
    throw platform::InputFault("Cannot open file BATCH.DAT - must be in correct path");
  }
  BatchLog log;
  int irun = 0;
  while (auto record = batch_file->next()) {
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
    std::optional<platform::TextInput> list;
    if (!fields.cmplst.empty()) {
      const std::string name = composition_list_name(fields.batch, fields.cmplst);
      list = platform::TextInput::open(name, 12);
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
        why.push_back("in " + fault.place()->file + " at line " +
                      std::to_string(fault.place()->line));
      }
      log.failure(irun, why);
    } catch (const platform::RunTimeError& error) {
      log.failure(irun, error.diagnostic());
    }
    log.flush();
  }
  completion.show(last, true);
  if (log.has_failures()) throw platform::InputFault("batch.log has failures");
}

}  // namespace diagram
