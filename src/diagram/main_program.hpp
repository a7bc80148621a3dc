#pragma once
// The main program of koy: one interactive run, or one run per line of batch.dat.

#include <string>
#include <string_view>

#include "diagram/records/run.hpp"
#include "diagram/setup/batch.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// batch.log: the messages of every batch line, and whether any line ended early.
class BatchLog {
 public:
  /// Opens batch.log and empties an old one. It is refused, as an input fault, when it is the
  /// same file as batch.dat (claimed in `files`, which must outlive the log) or as any file
  /// that a line of `batch_file` reads, and when it is no file that can be written without a
  /// reader.
  explicit BatchLog(platform::OpenFiles* files = nullptr,
                    const platform::TextInput* batch_file = nullptr);
  void write(std::string_view record);
  /// A part of a line that was skipped (a composition): the record says why.
  void skipped(std::string_view record) {
    ++failures_;
    write(record);
  }
  /// A line that ended early: its number and why.
  void failure(int irun, const std::vector<std::string>& why);
  [[nodiscard]] bool has_failures() const { return failures_ > 0; }
  void flush() { out_->flush(); }

 private:
  std::optional<platform::TextOutput> out_;
  int failures_ = 0;
};

/// Where a fault lies, as batch.log gives it: "in FILE at line N", each part only where it is
/// known; empty when neither is.
std::string place_text(const platform::RecordPlace& place);

/// What one run is asked to do.
struct RunRequest {
  int irun = 0;         ///< batch line number; 0 interactively
  bool replay = false;  ///< `IRESTR`: batch runs always replay
  Batch batch;
  std::string cmplst;  ///< composition-list file name; empty for one calculation
  platform::TextInput* composition_list = nullptr;  ///< unit 12, when the line names one
  /// The files the program holds around the run (batch.dat, batch.log, the list); null
  /// interactively.
  const platform::OpenFiles* program_files = nullptr;
  bool iseleq = false;  ///< "/S"
  BatchLog* log = nullptr;
};

/// What the completion screen shows of the last run.
struct RunSummary {
  UnitNames unitnm;
  long long nexam = 0;
  long ncalc = 0;
  long ncurve = 0;
  std::string runttl;
};

/// One calculation run (`MAIN1`).
class Run {
 public:
  virtual ~Run() = default;
  /// Makes the run; a run that ends early throws InputFault or RunTimeError.
  virtual RunSummary run(const RunRequest& request) = 0;
};

/// The completion screen (`FINAL`).
class CompletionScreen {
 public:
  virtual ~CompletionScreen() = default;
  virtual void show(const RunSummary& last, bool batch) = 0;
};

/// The completion report as plain lines, for runs without the screens.
class PlainCompletion final : public CompletionScreen {
 public:
  explicit PlainCompletion(platform::Console& console) : console_(console) {}
  void show(const RunSummary& last, bool batch) override;

 private:
  platform::Console& console_;
};

/// `KELMSYSTEM`: reads the command tail and makes the runs. In batch mode every line runs even
/// when one before it ended early; each such line says why in batch.log, and then the program
/// reports on standard error that batch.log has failures and ends with status 2 (InputFault).
void kelmsystem(std::string_view command_tail, Run& run, CompletionScreen& completion,
                platform::Console& console);

}  // namespace diagram
