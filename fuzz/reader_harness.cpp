// One entry point for every reader of the package's input files. The first byte of an input
// chooses the reader (and, by its case, the program whose dialect is read); the rest is the
// file's contents. An InputFault or a RunTimeError is the expected end of a bad file; anything
// else (another exception, a crash, a sanitizer report, a hang, a value that is not finite in
// what a reader keeps or a drawing writes) is a fault.
//
//   b  data bank, koy's reading          B  data bank, quorvex's reading
//   q  aqueous file after the sample mineral file, on an activity diagram
//   m  model file, koy's dialect         M  model file, quorvex's dialect
//   r  reciprocal-solution file, against the sample models
//   c  rock composition with its fixed activities, koy's dialect
//   C  rock composition, quorvex's dialect
//   p  plotdxf's plot file, read and drawn into four files
//   P  plotdxf's plot file, drawn into one file with shifted markers
//   D  the whole of plotdxf: a first line with the command tail, four lines with the answers
//      after the plot file's name, then the plot file; the plot file must come out unchanged
//      and every drawing file written must hold finite values only
//   f  the configuration file as koy reads it, with its line 13, and as quorvex reads it
//   x  koy's batch file, each line split and its unit names derived
//   Q  quorvex's plot file, against the sample data bank
//   y  quorvex's batch file, each line split
//   R  a restart file, run as a whole batch line of koy in a scratch folder beside the sample
//      data bank, models and configuration; a system of more than a dozen phases, or more than
//      a few dozen traced reactions, is cut short so that one input stays well under a second.
//      Every file the run writes must hold no NaN or infinity
//   k  the terminal's bytes into keys: each control byte gives, in its low four bits, how many
//      bytes follow that arrive together and, in its high four bits, the pause after them in
//      steps of 4 ms (so that a pause may outlast the wait after an Escape or not)
//
// With KOY_FUZZ_READER set to one of these letters, every input goes to that reader whatever its
// first byte, so that a run spends all its time on one reader.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "averaging/plot_file.hpp"
#include "averaging/program.hpp"
#include "averaging/report.hpp"
#include "diagram/main_program.hpp"
#include "diagram/reactions/progress_display.hpp"
#include "diagram/run_driver.hpp"
#include "diagram/setup/batch.hpp"
#include "diagram/setup/batch_names.hpp"
#include "diagram/setup/config_file.hpp"
#include "diagram/tracing/run_calculator.hpp"
#include "dxf/converter.hpp"
#include "dxf/dxf_writer.hpp"
#include "dxf/plot_file.hpp"
#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "platform/video/keys.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/labels.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/model_file.hpp"
#include "thermo/solutions/reciprocal.hpp"
#include "thermo/solutions/rock_file.hpp"

namespace {

[[noreturn]] void fault(std::string_view what) {
  std::fprintf(stderr, "reader fault: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

class SilentConsole final : public platform::Console {
 public:
  void write_record(std::string_view /*record*/) override {}
  std::optional<std::string> read_line() override { return std::nullopt; }
};

class SilentLabels final : public thermo::LabelWriter {
 public:
  void open_scratch() override {}
  void pwrite(std::string_view /*text*/) override {}
  void close_scratch() override {}
};

void require_finite(std::span<const double> values, std::string_view what) {
  for (const double v : values) {
    if (!std::isfinite(v)) fault(what);
  }
}

void require_finite(const thermo::PhaseTable& table) {
  for (const thermo::Phase& phase : table.phases) {
    require_finite(phase.data, "a property that is not finite");
    require_finite(phase.vol, "a volume term that is not finite");
    require_finite(phase.compos, "a composition that is not finite");
    require_finite(phase.elcomp, "an element amount that is not finite");
  }
  for (const auto& row : table.lamtab) require_finite(row, "a lambda term that is not finite");
  for (const auto& row : table.distab) require_finite(row, "a disorder term that is not finite");
}

void require_finite(const thermo::SolutionModels& models) {
  for (const thermo::SolutionModel& model : models.models) {
    require_finite(model.hdrw, "a header value that is not finite");
    for (const auto& site : model.xsite) require_finite(site, "a site fraction that is not finite");
    for (const thermo::WLine& w : model.wlines) {
      require_finite(std::array{w.wa, w.wb, w.wc}, "a W value that is not finite");
    }
  }
}

/// What every run reads but none may change: the sample data bank and models, and a folder of
/// its own for the files that a reader must find by name (their names are given whole, so the
/// working folder, where the fuzzer writes what it finds, is not changed).
struct Fixture {
  std::filesystem::path folder;
  thermo::ElementTable elements;
  thermo::PhaseTable phases;
  thermo::SolutionModels models;
  thermo::PhaseTable averaging_phases;  ///< every phase of the sample bank, as quorvex reads it

  static std::string example(std::string_view name) {
    return std::string(KOY_EXAMPLES_DIR) + "/" + std::string(name);
  }

  Fixture()
      : folder(std::filesystem::temp_directory_path() /
               ("koy-readers-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);

    auto minerals = platform::TextInput::open(example("minerals.dat"), 11);
    if (!minerals) fault("the sample data bank is missing");
    elements = thermo::bank::pread1(*minerals);
    select_first_elements(elements, phases);
    SilentConsole console;
    thermo::bank::pread2(*minerals, nullptr, {}, console, elements, phases);

    minerals->rewind();
    const auto averaging = thermo::bank::BankOptions::averaging();
    thermo::ElementTable all_elements = thermo::bank::pread1(*minerals, averaging);
    thermo::bank::pread2(*minerals, nullptr, {0, thermo::WaterEos::haar, false}, console,
                         all_elements, averaging_phases, averaging);

    models.solfil = example("solid.sln");
    thermo::ssread(models);
    models.in_use.clear();
    for (int i = 0; i < models.nss(); ++i) {
      auto& model = models.models[static_cast<std::size_t>(i)];
      models.in_use.push_back({i, model.modnam, i % 3 == 2 ? 'N' : 'Y'});
      if (!model.options.empty()) model.ioptss = static_cast<int>(model.options.size()) - 1;
    }
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  /// As many of the data bank's elements as a system may have, the electron left out.
  static void select_first_elements(thermo::ElementTable& elements, thermo::PhaseTable& table) {
    elements.elsel.assign(elements.elsym.size(), 0.0);
    table.ncomp = 0;
    for (std::size_t j = 0; j < elements.elsym.size() && table.ncomp < thermo::max_components;
         ++j) {
      if (elements.elsym[j] == "E" || elements.elsym[j].empty()) continue;
      elements.elsel[j] = 1.0;
      ++table.ncomp;
    }
  }

  /// Writes a file of the working folder and returns its name.
  std::string write(std::string_view name, std::string_view text) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return (folder / name).string();
  }
};

const Fixture& fixture() {
  static const Fixture shared;  // libFuzzer's entry point carries no state of its own
  return shared;
}

// --- the readers -----------------------------------------------------------------------------

void data_bank(std::string text, bool averaging) {
  const auto options =
      averaging ? thermo::bank::BankOptions::averaging() : thermo::bank::BankOptions{};
  auto minerals = platform::TextInput::from_text(std::move(text), "fuzz.dat", 11);
  thermo::ElementTable elements = thermo::bank::pread1(minerals, options);
  thermo::PhaseTable table;
  Fixture::select_first_elements(elements, table);
  SilentConsole console;
  thermo::bank::pread2(minerals, nullptr, {0, thermo::WaterEos::haar, !averaging}, console,
                       elements, table, options);
  require_finite(table);
  require_finite(elements.elwt, "an atomic weight that is not finite");
}

void aqueous_file(std::string text) {
  auto minerals = platform::TextInput::open(Fixture::example("minerals.dat"), 11);
  if (!minerals) fault("the sample data bank is missing");
  thermo::ElementTable elements = thermo::bank::pread1(*minerals);
  thermo::PhaseTable table;
  elements.elsel.assign(elements.elsym.size(), 0.0);
  for (std::size_t j = 0; j < elements.elsym.size(); ++j) {
    const std::string& symbol = elements.elsym[j];
    if (symbol == "O" || symbol == "SI" || symbol == "AL" || symbol == "NA" || symbol == "K" ||
        symbol == "H" || symbol == "CL" || symbol == "E") {
      elements.elsel[j] = 1.0;
      ++table.ncomp;
    }
  }
  auto aqueous = platform::TextInput::from_text(std::move(text), "fuzz.aqu", 12);
  SilentConsole console;
  thermo::bank::pread2(*minerals, &aqueous, {5, thermo::WaterEos::haar, true}, console, elements,
                       table);
  require_finite(table);
}

/// Reads the models, selects each one's last option, reads them again so that the option keeps
/// its W lines, and evaluates every end-member's activity at the unit site fractions.
void model_file(std::string text, bool averaging) {
  const thermo::ModelFileDialect& dialect =
      averaging ? thermo::averaging_model_file : thermo::koy_model_file;
  thermo::SolutionModels models;
  models.solfil = "fuzz.sln";
  auto file = platform::TextInput::from_text(std::move(text), "fuzz.sln", 15);
  thermo::ssread(file, models, dialect);
  for (auto& model : models.models) {
    if (!model.options.empty()) model.ioptss = static_cast<int>(model.options.size()) - 1;
  }
  file.rewind();
  thermo::ssread(file, models, dialect);
  require_finite(models);
  for (int i = 0; i < models.nss(); ++i) {
    for (int j = 0; j < models.models[static_cast<std::size_t>(i)].ncmp(); ++j) {
      (void)thermo::end_member_activity(models, 5000.0, 873.15, i, j);
    }
  }
}

void reciprocal_file(std::string text) {
  const Fixture& shared = fixture();
  thermo::ReciprocalSolutions recip;
  auto file = platform::TextInput::from_text(std::move(text), "RECIP.sln", 16);
  thermo::rcread(file, recip, shared.models);
  for (const auto& solution : recip.solutions) {
    for (const auto& r : solution.reactions) {
      require_finite(std::array{r.ra, r.rb, r.rc}, "a reaction term that is not finite");
    }
  }
}

void rock_file(std::string_view text, bool averaging) {
  const Fixture& shared = fixture();
  const std::string cmpfile = shared.write("fuzz.cmp", text);
  thermo::SolutionModels models = shared.models;
  SilentLabels labels;
  auto listing = platform::TextOutput::open((shared.folder / "listing.dat").string(), 7);
  if (!listing) fault("the listing cannot be opened");
  const auto& dialect = averaging ? thermo::averaging_rock_file : thermo::koy_rock_file;
  if (thermo::slndef(cmpfile, models, labels, &*listing, dialect) != thermo::RockFileStatus::read) {
    fault("a composition file that exists could not be opened");
  }
  listing->close();
  require_finite(models);
  if (averaging) return;
  thermo::PhaseTable phases = shared.phases;
  (void)thermo::fixdef(cmpfile, phases, labels);
  require_finite(phases);
  for (const auto& phase : phases.phases) {
    if (!std::isfinite(phase.act)) fault("an activity that is not finite");
  }
}

/// A drawing file's lines, checked as they come: each group is a code line and a value line,
/// and the value of a coordinate, height, angle or other real group (codes 10 to 59) must be a
/// finite number. Texts may hold any letters.
class CheckedSink final : public dxf::LineSink {
 public:
  void put(std::string_view line) override {
    if (code_next_) {
      const auto code = platform::parse_integer_field(line);
      if (!code) fault("a drawing group code that is not a number");
      real_value_ = *code >= 10 && *code <= 59;
    } else if (real_value_) {
      const auto value = platform::parse_real_field(line, 0);
      if (!value || !std::isfinite(*value)) fault("a drawing value that is not a finite number");
    }
    code_next_ = !code_next_;
  }

 private:
  bool code_next_ = true;
  bool real_value_ = false;
};

void plot_file(std::string text, bool one_file) {
  auto input = platform::TextInput::from_text(std::move(text), "fuzz.plt", 3);
  const dxf::PlotFile plot = dxf::read_plot_file(input);
  dxf::RunSettings settings;
  if (one_file) {
    settings.iplt = 1;
    settings.ialt = 2;
    settings.isl = 1;
  }
  dxf::check_limits(plot.limits, settings.xmult);
  CheckedSink frame;
  CheckedSink values;
  CheckedSink curves;
  CheckedSink labels;
  const dxf::DrawingSinks sinks = one_file ? dxf::DrawingSinks{&frame, nullptr, nullptr, nullptr}
                                           : dxf::DrawingSinks{&frame, &values, &curves, &labels};
  SilentConsole console;
  dxf::convert(plot, settings, sinks, console);
}

/// The records of a file, one line each.
std::vector<platform::Record> records_of(std::string text, std::string name) {
  auto input = platform::TextInput::from_text(std::move(text), std::move(name), 5);
  std::vector<platform::Record> records;
  while (auto record = input.next()) records.push_back(*std::move(record));
  return records;
}

void koy_configuration(const std::string& text) {
  auto koy = diagram::read_koy_config(platform::TextInput::from_text(text, "KELMCON.FIG", 2));
  if (koy.rest) (void)diagram::read_print_option(*koy.rest);
  (void)koy.config.graph_colour();
  (void)diagram::read_quorvex_config(platform::TextInput::from_text(text, "KELMCON.FIG", 2));
}

void koy_batch(std::string text) {
  const diagram::KoyConfig config = diagram::default_koy_config();
  for (const platform::Record& record : records_of(std::move(text), "batch.dat")) {
    const diagram::BatchLine line = diagram::parse_batch_line(record.text);
    (void)diagram::batch_unit_names(line.batch, config.cfgnam, config.unitnm);
    (void)diagram::composition_list_name(line.batch, line.cmplst);
  }
}

void quorvex_plot_file(std::string text) {
  const Fixture& shared = fixture();
  auto input = platform::TextInput::from_text(std::move(text), "fuzz.plt", 3);
  SilentConsole console;
  averaging::Report report(console, nullptr, nullptr);
  (void)averaging::read_plot_file(input, shared.averaging_phases, 20.0, report);
}

void quorvex_batch(std::string text) {
  for (const platform::Record& record : records_of(std::move(text), "BATCH.DAT")) {
    (void)averaging::parse_batch_line(record.text, record.place);
  }
}

void key_parser(std::string_view bytes) {
  using platform::video::KeyParser;
  KeyParser parser;
  KeyParser::Elapsed now{std::chrono::seconds(1)};
  std::size_t fed = 0;
  std::size_t keys = 0;
  const auto drain = [&] {
    while (parser.next()) ++keys;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    const auto control = static_cast<unsigned char>(bytes[at++]);
    const std::size_t length = std::min<std::size_t>(control & 0x0FU, bytes.size() - at);
    parser.feed(bytes.substr(at, length), now);
    at += length;
    fed += length;
    now += std::chrono::milliseconds(4 * (control >> 4U));
    if (const auto due = parser.deadline(); due && *due <= now) parser.advance(now);
    drain();
  }
  // Once every wait has run out, nothing may be left pending.
  parser.advance(now + std::chrono::seconds(10));
  drain();
  if (parser.deadline()) fault("a key sequence still pending after every wait ran out");
  if (keys > fed) fault("more keys than bytes");
}

/// A console that answers from a list.
class AnsweringConsole final : public platform::Console {
 public:
  explicit AnsweringConsole(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  void write_record(std::string_view /*record*/) override {}
  std::optional<std::string> read_line() override {
    if (next_ == answers_.size()) return std::nullopt;
    return answers_[next_++];
  }

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

std::string whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_drawing(const std::filesystem::path& path) {
  CheckedSink check;
  const std::string text = whole_file(path);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    check.put(line);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
}

void whole_plotdxf(std::string_view text) {
  const Fixture& shared = fixture();
  std::vector<std::string> lines;
  while (lines.size() < 5) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  const std::filesystem::path drawings = shared.folder / "drawings";
  std::filesystem::remove_all(drawings);
  std::filesystem::create_directories(drawings);
  const std::filesystem::path plot = drawings / "fuzz.plt";
  std::ofstream(plot, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));

  AnsweringConsole console({plot.string(), lines[1], lines[2], lines[3], lines[4]});
  const auto check_outputs = [&] {
    if (whole_file(plot) != text) fault("the plot file was changed");
    for (const auto& entry : std::filesystem::directory_iterator(drawings)) {
      if (entry.path() != plot) check_drawing(entry.path());
    }
  };
  try {
    dxf::plotdxf(console, lines[0]);
  } catch (const platform::InputFault&) {
    check_outputs();
    throw;
  } catch (const platform::RunTimeError&) {
    check_outputs();
    throw;
  }
  check_outputs();
}

/// The end of a run that the harness cut short: a normal end for the fuzzer.
struct WorkBound {};

constexpr int max_restart_phases = 12;
constexpr int max_traced_reactions = 40;

/// Refuses a system above the bound before its reaction loop; otherwise quiet.
class BoundedDisplay final : public diagram::ProgressDisplay {
 public:
  void start(const diagram::LoopStart& start) override {
    if (start.nph > max_restart_phases) throw WorkBound{};
  }
};

/// Takes the warnings and says nothing.
class QuietHost final : public diagram::ReactionLoopHost {
 public:
  void warn(std::string_view /*message*/) override {}
  void end_replayed_answers() override {}
};

/// The run's own per-reaction driver, stopped after a bounded number of reactions.
class BoundedCalculator final : public diagram::ReactionCalculator {
 public:
  BoundedCalculator(std::unique_ptr<diagram::ReactionCalculator> inner, int& traced)
      : inner_(std::move(inner)), traced_(traced) {}
  void ptcalc(std::span<const double> coef, diagram::ReactionMode mode,
              diagram::ReactionCounters& counters) override {
    if (++traced_ > max_traced_reactions) throw WorkBound{};
    inner_->ptcalc(coef, mode, counters);
  }

 private:
  std::unique_ptr<diagram::ReactionCalculator> inner_;
  int& traced_;
};

/// Makes the working folder current for a scope, and puts the one before it back.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

/// Whether a text holds "nan" or "inf" as a word of its own, in any case.
bool holds_non_finite(std::string_view text) {
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && !letter(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && letter(text[end])) ++end;
    std::string word(text.substr(at, end - at));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "nan" || word == "inf" || word == "infinity") return true;
    at = end;
  }
  return false;
}

void restart_file(std::string_view text) {
  const Fixture& shared = fixture();
  const std::filesystem::path run = shared.folder / "restart";
  std::filesystem::remove_all(run);
  std::filesystem::create_directories(run);
  const std::array<std::string_view, 9> inputs = {"minerals.dat", "aqueous.dat", "solid.sln",
                                                  "KELMCON.FIG",  "gm1.cmp",     "gm2.cmp",
                                                  "rocks.lst",    "fuzz.res",    "batch.dat"};
  for (const std::string_view name : std::span(inputs).first(7)) {
    std::filesystem::copy_file(Fixture::example(name), run / name);
  }
  std::ofstream(run / "fuzz.res", std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  std::ofstream(run / "batch.dat", std::ios::binary) << ",fuzz.res,,,\r\n";

  BoundedDisplay display;
  QuietHost host;
  int traced = 0;
  diagram::KoyRunHooks hooks;
  SilentConsole console;
  hooks.console = &console;
  hooks.host = &host;
  hooks.display = &display;
  hooks.calculator =
      [&, inner = diagram::tracing_calculator(display)](
          diagram::CompositionContext& context) -> std::unique_ptr<diagram::ReactionCalculator> {
    return std::make_unique<BoundedCalculator>(inner(context), traced);
  };
  diagram::KoyRun koy(hooks);
  diagram::PlainCompletion completion(console);
  // The files the run wrote; the inputs may hold any text.
  const auto check_outputs = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(run)) {
      const std::string name = entry.path().filename().string();
      if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
      if (!entry.is_regular_file()) continue;
      const std::string written = whole_file(entry.path());
      // The outputs quote the restart file (refused records, names), so a word or a message
      // that the input holds itself is no finding.
      const auto new_in = [&](std::string_view phrase) {
        return written.find(phrase) != std::string::npos && text.find(phrase) == std::string::npos;
      };
      const bool non_finite =
          name == "batch.log"
              ? new_in("a NaN cannot be written") || new_in("an infinity cannot be written")
              : holds_non_finite(written) && !holds_non_finite(text);
      if (non_finite) fault("a NaN or an infinity in " + name);
    }
  };
  try {
    const InFolder in_run(run);
    diagram::kelmsystem("/B", koy, completion, console);
  } catch (const WorkBound&) {
    // Cut short by the harness: what was written so far is not whole.
    if (std::getenv("KOY_FUZZ_VERBOSE") != nullptr) std::fprintf(stderr, "R: cut short\n");
    return;
  } catch (const platform::InputFault&) {
    check_outputs();
    throw;
  } catch (const platform::RunTimeError&) {
    check_outputs();
    throw;
  }
  check_outputs();
  if (std::getenv("KOY_FUZZ_VERBOSE") != nullptr) {
    std::fprintf(stderr, "R: %d reactions traced\n", traced);
  }
}

void run_reader(char reader, std::string text) {
  switch (reader) {
    case 'b':
      data_bank(std::move(text), false);
      break;
    case 'B':
      data_bank(std::move(text), true);
      break;
    case 'q':
      aqueous_file(std::move(text));
      break;
    case 'm':
      model_file(std::move(text), false);
      break;
    case 'M':
      model_file(std::move(text), true);
      break;
    case 'r':
      reciprocal_file(std::move(text));
      break;
    case 'c':
      rock_file(text, false);
      break;
    case 'C':
      rock_file(text, true);
      break;
    case 'p':
      plot_file(std::move(text), false);
      break;
    case 'P':
      plot_file(std::move(text), true);
      break;
    case 'D':
      whole_plotdxf(text);
      break;
    case 'f':
      koy_configuration(text);
      break;
    case 'x':
      koy_batch(std::move(text));
      break;
    case 'Q':
      quorvex_plot_file(std::move(text));
      break;
    case 'y':
      quorvex_batch(std::move(text));
      break;
    case 'R':
      restart_file(text);
      break;
    case 'k':
      key_parser(text);
      break;
    default:
      break;  // not a reader: nothing to do
  }
}

/// With KOY_FUZZ_VERBOSE set, how each input ended, so that a seed can be seen to be read
/// through rather than refused at its first record.
void tell(char reader, std::string_view outcome) {
  if (std::getenv("KOY_FUZZ_VERBOSE") == nullptr) return;
  std::fprintf(stderr, "%c: %.*s\n", reader, static_cast<int>(outcome.size()), outcome.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  (void)fixture();
  const char* pinned = std::getenv("KOY_FUZZ_READER");
  const char reader = pinned != nullptr && *pinned != '\0' ? *pinned : static_cast<char>(data[0]);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    run_reader(reader, std::move(text));
    tell(reader, "read");
  } catch (const platform::InputFault& e) {
    tell(reader, e.what());  // a bad file, told to the user with exit status 2
  } catch (const platform::RunTimeError& e) {
    tell(reader, e.what());  // an unreadable record, told with exit status 4
  } catch (const std::exception& e) {
    fault(std::string("an unexpected exception: ") + e.what());
  } catch (...) {
    fault("an unexpected exception of no known type");
  }
  return 0;
}
