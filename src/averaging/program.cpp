#include "averaging/program.hpp"

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "averaging/ptav.hpp"
#include "averaging/report.hpp"
#include "averaging/texts.hpp"
#include "diagram/run_names.hpp"
#include "diagram/setup/config_file.hpp"
#include "platform/dos_path.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/bank/data_bank.hpp"

namespace averaging {
namespace {

constexpr std::size_t max_base_length = 36;

/// Whether two names are one file: the same existing file, or the same path as DOS finds it.
bool same_file(const std::string& a, const std::string& b) {
  const std::filesystem::path pa = platform::find_dos_path(a);
  const std::filesystem::path pb = platform::find_dos_path(b);
  std::error_code error;
  if (std::filesystem::equivalent(pa, pb, error)) return true;
  return std::filesystem::absolute(pa, error).lexically_normal() ==
         std::filesystem::absolute(pb, error).lexically_normal();
}

/// `VULREAD`: every mineral and gas of the data bank.
thermo::PhaseTable vulread(const std::string& name, platform::Console& console,
                           platform::OpenFiles& files) {
  auto bank = platform::TextInput::open(name, 3, &files);
  if (!bank && !files.refusal().empty()) {
    throw platform::InputFault("Cannot read the data bank: " + files.refusal());
  }
  if (!bank) {
    throw platform::RunTimeError("cannot open the data bank " + name, "VULREAD",
                                 platform::RecordPlace{name, 0, 3, {}});
  }
  const auto options = thermo::bank::BankOptions::averaging();
  thermo::ElementTable elements = thermo::bank::pread1(*bank, options);
  thermo::PhaseTable table;
  thermo::bank::BodyChoices choices;
  choices.remove_flagged = false;
  thermo::bank::pread2(*bank, nullptr, choices, console, elements, table, options);
  return table;
}

class Quorvex {
 public:
  Quorvex(platform::Console& console, std::ostream& batch_messages)
      : console_(console), messages_(batch_messages) {}

  platform::ExitStatus run(std::string_view command_tail) {
    // The inputs known at the start are claimed before the results log, so that the log can
    // never be one of them.
    const diagram::QuorvexConfig config = diagram::read_quorvex_config(
        platform::TextInput::open(diagram::config_file_name, diagram::config_unit, &files_));
    settings_.slope_limit = config.slope_limit;
    settings_.model_file = config.model_file.value_or("");
    files_.hold_input(settings_.model_file);
    const bool batch_run = batch_requested(command_tail);
    if (batch_run) hold_batch_files();
    flog_ = platform::TextOutput::open("flog.dat", 37, &files_);
    if (!flog_ && !files_.refusal().empty()) {
      throw platform::InputFault("Cannot write flog.dat: " + files_.refusal());
    }
    if (!flog_) {
      throw platform::RunTimeError("cannot open flog.dat", "QUORVEX",
                                   platform::RecordPlace{"flog.dat", 0, 37, {}});
    }
    screen(
        "('         QUORVEX (version 2.01)       ',/,/,' Default thermodynamic data file = ',A50)",
        {std::string_view{padded(config.data_bank, 50)}});
    console_.write_record(
        platform::free_format({"Input name of thermodynamic data file (return for default"}));
    const std::string reply = padded(platform::read_answer(console_, "QUORVEX"), 50);
    const std::string bank_name =
        blank(reply.substr(0, 5)) ? config.data_bank : right_trimmed(reply);
    bank_ = vulread(bank_name, console_, files_);
    if (batch_run) {
      batch();
    } else {
      interactive();
    }
    flog_->close();
    for (ResultFile& r : results_) r.file.close();
    return skipped_ ? platform::ExitStatus::bad_input : platform::ExitStatus::normal;
  }

 private:
  void screen(std::string_view layout, const std::vector<platform::FieldValue>& values) {
    for (const auto& r : platform::write_record(layout, values)) console_.write_record(r);
  }

  void interactive() {
    console_.write_record(
        platform::free_format({"Name of phase diagram FILE to be averaged (plot.dat)? "}));
    std::string name = right_trimmed(padded(platform::read_answer(console_, "QUORVEX"), 40));
    if (blank(padded(name, 2))) name = "plot.dat";
    auto plot = platform::TextInput::open(name, 3, &files_);
    if (!plot) {
      throw platform::RunTimeError("cannot open the plot file " + name, "QUORVEX",
                                   platform::RecordPlace{name, 0, 3, {}});
    }
    const std::string base = base_of(name);
    if (base.size() > max_base_length || !open_result(base + ".AVG")) {
      throw platform::InputFault(
          platform::free_format({"Error opening output file ", std::string_view{name}}));
    }
    const std::string line = padded(name, 40);
    flog_->write(platform::write_record("(A40)", {std::string_view{line}}));
    result_->write(platform::write_record("(A40)", {std::string_view{line}}));
    Report report(console_, result_, &*flog_, &messages_);
    note(ptav(settings_, given_, "", *plot, bank_, console_, report, &files_));
  }

  /// A refused plot file makes the ending status 2; one without intersections is a result.
  void note(PtavOutcome outcome) {
    if (outcome == PtavOutcome::not_averaged) skipped_ = true;
  }

  /// Makes `name` the result file. Each is opened once in a run and stays open to its end, so
  /// that a list named again, on any later line, adds to its results instead of emptying them.
  bool open_result(const std::string& name) {
    for (ResultFile& r : results_) {
      if (same_file(r.name, name)) {
        result_ = &r.file;
        return true;
      }
    }
    auto file = platform::TextOutput::open(name, 7, &files_);
    if (!file) return false;
    results_.push_back({name, std::move(*file)});
    result_ = &results_.back().file;
    return true;
  }

  /// Claims every file that the lines of BATCH.DAT will read, their lists and the rock and
  /// plot files of the lists, so that no result file can be opened on one of them.
  void hold_batch_files() {
    files_.hold_input("BATCH.DAT");
    auto file = platform::TextInput::open("BATCH.DAT", 21);
    if (!file) return;
    for_each_batch_line(*file, [this](const BatchLine& line, int run) {
      const std::string list_file = list_name(line);
      files_.hold_input(list_file);
      if (auto list = platform::TextInput::open(list_file, 12)) {
        hold_listed_files(line, std::move(*list), run);
      }
    });
  }

  void batch() {
    auto file = platform::TextInput::open("BATCH.DAT", 21, &files_);
    if (!file) {
      throw platform::InputFault(" Cannot open file BATCH.DAT - must be in correct path");
    }
    for_each_batch_line(*file, [this](const BatchLine& line, int run) { batch_line(line, run); });
  }

  /// Calls `each` with every line of BATCH.DAT that names a list, and its number. Every line has
  /// its number, as in koy, so that the plot files koy wrote are found: a blank line, or one
  /// without a composition list, is a run of koy alone.
  template <class EachLine>
  static void for_each_batch_line(platform::TextInput& file, EachLine&& each) {
    int run = 0;
    while (auto record = file.next()) {
      ++run;
      if (blank(padded(record->text, 10))) continue;
      const auto line = parse_batch_line(record->text, record->place);
      if (line) each(*line, run);
    }
  }

  /// One batch line: every composition of its list, averaged into one result file.
  void batch_line(const BatchLine& line, int run) {
    const std::string list_file = list_name(line);
    auto list = platform::TextInput::open(list_file, 12, &files_);
    if (!list) {
      batch_message(
          platform::write_record("(' Cannot open file with names of composition files ',A40)",
                                 {std::string_view{padded(line.field5, 40)}}));
      return;
    }
    // The files the list names are claimed before its result file is opened.
    hold_listed_files(line, *list, run);
    // The line's values; what the keyboard gives in their place lasts for the rest of the list.
    given_.values = {line.given_x, line.given_y};
    while (auto entry = list->next()) {
      if (diagram::blank_entry(*entry)) {
        note_blank_entry(*list);
        continue;
      }
      const CompositionFiles names =
          composition_files(line, right_trimmed(padded(entry->text, 40)), run);
      auto plot = platform::TextInput::open(names.plot, 3, &files_);
      if (!plot) {
        batch_message(platform::write_record("('Error ',I3,' opening plotfile ',A40)",
                                             {2LL, std::string_view{padded(names.plot, 40)}}));
        continue;
      }
      if (!open_list_result(list_file)) return;
      average_composition(names, *plot);
    }
  }

  void hold_listed_files(const BatchLine& line, platform::TextInput list, int run) {
    while (auto entry = list.next()) {
      if (diagram::blank_entry(*entry)) continue;
      const CompositionFiles names =
          composition_files(line, right_trimmed(padded(entry->text, 40)), run);
      files_.hold_input(names.composition);
      files_.hold_input(names.plot);
    }
  }

  /// A blank entry names no rock: it is passed over, as koy passes it over, and said so.
  void note_blank_entry(const platform::TextInput& list) {
    messages_ << right_trimmed(diagram::blank_entry_message(list)) << '\n';
  }

  /// A message of the batch, which then goes on; the program ends with status 2.
  void batch_message(const std::vector<std::string>& records) {
    messages_ << right_trimmed(records[0]) << '\n';
    skipped_ = true;
  }

  /// The result file of a list, named after it; false, with a message on the screen and on
  /// standard error, when it cannot be had.
  bool open_list_result(const std::string& list_file) {
    const std::string base = base_of(list_file);
    const std::string name = base + ".AVG";
    if (base.size() <= max_base_length && open_result(name)) return true;
    const std::string message =
        platform::free_format({"Error opening output file ", std::string_view{name}});
    console_.write_record(message);
    messages_ << platform::screen_text(message) << '\n';
    if (base.size() <= max_base_length && !files_.refusal().empty()) {
      messages_ << files_.refusal() << '\n';
    }
    skipped_ = true;
    return false;
  }

  void average_composition(const CompositionFiles& names, platform::TextInput& plot) {
    const std::string title = padded(right_trimmed(names.plot), 40);
    const auto head = platform::write_record("(/,A40,/)", {std::string_view{title}});
    flog_->write(head);
    result_->write(head);
    for (const auto& r : head) console_.write_record(r);
    Report report(console_, result_, &*flog_, &messages_);
    note(ptav(settings_, given_, names.composition, plot, bank_, console_, report, &files_));
  }

  platform::Console& console_;
  std::ostream& messages_;
  platform::OpenFiles files_{platform::OpenFiles::Keep::inputs};
  std::optional<platform::TextOutput> flog_;
  struct ResultFile {
    std::string name;
    platform::TextOutput file;
  };
  std::list<ResultFile> results_;           ///< every result file of the run, open to its end
  platform::TextOutput* result_ = nullptr;  ///< the one being written
  thermo::PhaseTable bank_;
  AveragingSettings settings_;
  GivenAnswers given_;
  bool skipped_ = false;
};

}  // namespace

bool batch_requested(std::string_view tail) {
  const std::string t = padded(tail, 20);
  if (blank(t.substr(0, 10))) return false;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] == '/' && (t[i + 1] == 'B' || t[i + 1] == 'b')) return true;
  }
  return false;
}

std::string base_of(std::string_view name) {
  const auto sep = name.find_last_of("\\/");
  const auto from = sep == std::string_view::npos ? 0 : sep + 1;
  auto end = name.find('.', from);
  end = std::min(end, name.find(' '));
  return std::string(name.substr(0, std::min(end, name.size())));
}

std::string list_name(const BatchLine& line) {
  if (line.list_is_complete || line.path.empty()) return line.list;
  return line.path + line.list;
}

CompositionFiles composition_files(const BatchLine& line, std::string_view cmp, int run) {
  CompositionFiles files;
  files.composition = line.path + std::string(cmp);
  if (line.list_is_complete) {
    // The compositions lie in the folder of the list.
    const std::string list = list_name(line);
    const auto sep = list.find_last_of("\\/");
    files.composition =
        sep == std::string::npos ? std::string(cmp) : list.substr(0, sep + 1) + std::string(cmp);
  }
  std::string run_text = std::to_string(run);
  if (run_text.size() < 2) run_text += ' ';
  files.plot = line.path + base_of(cmp) + ".P" + run_text;
  return files;
}

std::optional<BatchLine> parse_batch_line(const std::string& record,
                                          const platform::RecordPlace& place) {
  const auto f = platform::read_record(record, "(A60,2F10.2)", place);
  const std::string text = padded(f.text(0), 60);
  std::vector<std::size_t> commas;
  for (std::size_t i = 0; i < text.size() && commas.size() < 4; ++i)
    if (text[i] == ',') commas.push_back(i);
  if (commas.size() < 4) return std::nullopt;
  BatchLine line;
  line.path = right_trimmed(text.substr(0, std::min<std::size_t>(commas[0], 20)));
  std::string field5 = right_trimmed(text.substr(commas[3] + 1, 40));
  if (blank(padded(field5, 10))) return std::nullopt;
  line.field5 = field5;
  if (field5[0] == '*') {
    line.list_is_complete = true;
    field5 = right_trimmed(field5.substr(1));
  }
  line.list = field5;
  const double first = f.real(1);
  const double second = f.real(2);
  line.given_x = second < 0.01 ? -1000.0 : second;
  line.given_y = first < 0.01 ? -1000.0 : first * 1000.0;
  return line;
}

platform::ExitStatus run_quorvex(std::string_view command_tail, platform::Console& console,
                                 std::ostream& batch_messages) {
  return Quorvex(console, batch_messages).run(command_tail);
}

}  // namespace averaging
