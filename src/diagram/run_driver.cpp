#include "diagram/run_driver.hpp"

#include <cmath>
#include <iostream>
#include <span>

#include "diagram/output/system_summary.hpp"
#include "diagram/reactions/enumeration.hpp"
#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/reactions/selection.hpp"
#include "diagram/records/reactions.hpp"
#include "diagram/records/run.hpp"
#include "diagram/run_names.hpp"
#include "diagram/setup/batch.hpp"
#include "diagram/setup/element_list.hpp"
#include "diagram/setup/replayed_answers.hpp"
#include "diagram/setup/run_setup.hpp"
#include "diagram/setup/unit_setup.hpp"
#include "platform/clock.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/stop_request.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/bank/formula.hpp"
#include "thermo/solutions/rock_file.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::right_trimmed;
namespace {

/// The reaction loop's host when no front end is shown: warnings as plain lines on the screen,
/// in the listing and in batch.log.
class PlainHost final : public ReactionLoopHost {
 public:
  PlainHost(platform::Console* console, platform::TextOutput* listing, BatchLog* log)
      : console_(console), listing_(listing), log_(log) {}
  void warn(std::string_view message) override {
    std::string text(1, ' ');
    text += message;
    if (console_) console_->write_record(text);
    if (listing_) listing_->write(text);
    if (log_) log_->write(text);
  }
  void end_replayed_answers() override {}

 private:
  platform::Console* console_;
  platform::TextOutput* listing_;
  BatchLog* log_;
};

/// A batch run shown on the screens: every warning also goes where a batch run without them
/// writes it (the listing, batch.log).
class ScreenedBatchHost final : public ReactionLoopHost {
 public:
  ScreenedBatchHost(ReactionLoopHost& screens, ReactionLoopHost& records)
      : screens_(screens), records_(records) {}
  void warn(std::string_view message) override {
    screens_.warn(message);
    records_.warn(message);
  }
  void end_replayed_answers() override { screens_.end_replayed_answers(); }

 private:
  ReactionLoopHost& screens_;
  ReactionLoopHost& records_;
};

/// Unit 6 named as a file on the unit screen: the run's screen records go to that file as
/// written, vertical-spacing character and all, while the answers are still typed.
class ScreenFile final : public platform::Console {
 public:
  ScreenFile(platform::TextOutput& file, platform::Console& typed) : file_(file), typed_(typed) {}
  void write_record(std::string_view record) override { file_.write(record); }
  std::optional<std::string> read_line() override { return typed_.read_line(); }

 private:
  platform::TextOutput& file_;
  platform::Console& typed_;
};

/// The solid-solution parameters of the reacting phases on the listing; the test phases and
/// the further axis species behind them take part in no reaction.
void write_solution_table(std::span<const thermo::Phase> reacting,
                          const thermo::SolutionModels& models, platform::TextOutput& listing) {
  listing.write(platform::write_record(
      R"x((/,"       SOLID SOLUTION PARAMETERS (Joules): a+bT+c(P-1)",/,/,30X,"   a                    b                        c              log10(fixed act)"))x",
      {}));
  for (const thermo::Phase& phase : reacting) {
    if (phase.iss && phase.iend && *phase.iss < models.nss()) {
      const thermo::SolutionModel& model = models.models[static_cast<std::size_t>(*phase.iss)];
      const auto end = static_cast<std::size_t>(*phase.iend);
      const std::string name =
          thermo::padded(end < model.endmembers.size() ? model.endmembers[end].cmpnam : "", 20);
      const std::array<double, 3> abc =
          end < model.exabc.size() ? model.exabc[end] : std::array<double, 3>{};
      listing.write(platform::write_record(
          "(1X,A20,1X,4G23.15)", {std::string_view(name), abc[0], abc[1], abc[2], phase.act}));
    } else {
      const std::string name = thermo::padded(phase.name, 20);
      listing.write(
          platform::write_record("(1X,A20,70X,G23.15)", {std::string_view(name), phase.act}));
    }
  }
}

/// In batch mode the listing names the restart file and the path of the line.
void write_batch_head(const std::string& brstrt, const std::string& bpath,
                      platform::TextOutput& listing) {
  if (!blank_columns(brstrt, 6)) {
    listing.write(platform::write_record(R"((/,"**** Restart file = ",A20,/))",
                                         {thermo::padded(brstrt, 20)}));
  }
  if (!blank_columns(bpath, 6)) {
    listing.write(
        platform::write_record(R"((/,"**** Path used = ",A20,/))", {thermo::padded(bpath, 20)}));
  }
}

/// What the head of every plot file of a run is made from.
struct PlotHead {
  const DiagramSettings& settings;
  const AxLab& axlab;
  const std::string& dbtitl;
  const std::string& mineral_bank;  ///< the file name of unit 3
  const std::string& solfil;
  int nir = 0;  ///< `NIR`: independent reactions, reacting phases less components
};

/// The two titles and the limits of a plot file, the two head labels behind them, and the
/// listing line that goes with the titles.
void write_plot_head(const PlotHead& head, PlotFileWriter& plot, PlotLabelWriter& labels,
                     platform::TextOutput& listing) {
  const PlotTitles titles = plot_titles(head.settings, head.axlab);
  plot.titles(titles.x_title, titles.y_title);
  for (const std::string& line : titles.listing) listing.write(line);
  plot.limits(head.settings.limits);
  labels.pwrite(reactions_label(head.nir, head.dbtitl));
  labels.pwrite(files_label(thermo::padded(head.mineral_bank, 20).substr(0, 20),
                            thermo::padded(head.solfil, 19).substr(0, 19)));
}

/// The models' compositions and the fixed activities of a composition of the list; false, with
/// a record in batch.log, when its file does not open. Each composition starts again from the
/// activities of the set-up, so that none keeps a fixed activity of the one before.
bool read_composition(const std::string& composition_file, thermo::SolutionModels& models,
                      thermo::PhaseTable& table, PlotLabelWriter& labels,
                      platform::TextOutput& listing, platform::OpenFiles& claims, BatchLog* log) {
  for (thermo::Phase& phase : table.phases) phase.act = phase.saved_act;
  if (thermo::slndef(composition_file, models, labels, &listing, thermo::koy_rock_file, &claims) ==
      thermo::RockFileStatus::cannot_open) {
    if (log) log->skipped(" Error opening composition file " + composition_file);
    return false;
  }
  thermo::fixdef(composition_file, table, labels, &claims);
  return true;
}

/// The system of the reacting phases, built on the set-up's basis.
ReactionSystem reacting_system(const thermo::PhaseTable& table, const RunSetup& setup) {
  ReactionSystem system;
  system.ncomp = table.ncomp;
  for (int p = 0; p < setup.reacting(table); ++p) {
    system.compos.push_back(table.phases[static_cast<std::size_t>(p)].compos);
  }
  system.work = setup.work;
  return system;
}

/// The elements of the data bank and the phases made of those the run chose.
struct SystemData {
  thermo::ElementTable elements;
  thermo::PhaseTable table;
};

/// The data bank's header, the element list of the run, then the phases.
SystemData read_system(RunFiles& files, SetupQuestions& questions, const DiagramSettings& settings,
                       platform::Console& console) {
  SystemData out;
  thermo::ElementTable& elements = out.elements;
  elements = thermo::bank::pread1(*files.mineral_bank);
  const FormulaDecoder decoder = [&](const std::string& formula) {
    return thermo::bank::decode(thermo::padded(formula, 120), elements.elsym,
                                thermo::bank::HeaderFields::name_formula, console)
        .elcmp;
  };
  elread(questions, settings.diag.idiag, *files.restart, decoder, elements, out.table.ncomp);
  thermo::bank::pread2(*files.mineral_bank, &*files.aqueous_bank,
                       {settings.diag.idiag, settings.eos.kh2o, true}, console, elements,
                       out.table);
  return out;
}

/// Calls calculate(plot file, its name, composition file) once on the run's plot file, or once
/// for each composition of the list, each with a plot file of its own. A composition whose plot
/// file cannot be opened (one that another composition of the run wrote among them) is
/// skipped, and the batch log says so; so is a blank entry, which names no rock.
void for_each_composition(const RunRequest& request, RunFiles& files, const std::string& plot_name,
                          const auto& calculate) {
  if (request.cmplst.empty() || !request.composition_list) {
    calculate(*files.plot, plot_name, std::string());
    return;
  }
  platform::TextInput& list = *request.composition_list;
  while (auto record = list.next()) {
    if (blank_entry(*record)) {
      if (request.log) request.log->write(blank_entry_message(list));
      continue;
    }
    const std::string name =
        right_trimmed(platform::read_record(record->text, "(A40)", record->place).text(0));
    const CompositionFiles names =
        composition_files(request.batch, request.cmplst, name, request.irun);
    std::optional<platform::TextOutput> plot =
        platform::TextOutput::open(names.plot_file, 8, &files.claims);
    if (!plot) {
      if (request.log) request.log->skipped("Error   1 opening plotfile " + names.plot_file);
      continue;
    }
    calculate(*plot, names.plot_file, names.composition_file);
    plot->close();
  }
}

void close_outputs(RunFiles& files) {
  files.listing->close();
  files.plot->close();
  files.restart->close();
  if (files.screen) files.screen->close();
}

/// "rxtn.lst" of "/S", opened at its first use.
platform::TextOutput& selection_list(std::optional<platform::TextOutput>& rxtn_list) {
  if (!rxtn_list) rxtn_list = platform::TextOutput::open("rxtn.lst", 66);
  if (!rxtn_list) throw platform::RunTimeError("cannot write rxtn.lst", "SELRX");
  return *rxtn_list;
}

/// The steps of one run, in their order, over the records they share.
class RunSteps {
 public:
  RunSteps(const KoyRunHooks& hooks, const RunRequest& request,
           std::optional<platform::TextOutput>& rxtn_list)
      : hooks_(hooks),
        request_(request),
        batch_(request.batch.bflag),
        rxtn_list_(rxtn_list),
        display_(hooks.display ? *hooks.display : plain_display_) {}

  RunSummary run() {
    open_units();
    ask_options();
    send_screen_records();
    read_data_bank();
    choose_loop_host();
    set_up_system();
    write_listing_head();
    choose_label_style();
    keep_reaction_records();
    prepare_compositions();
    for_each_composition(
        request_, files(), units_.unitnm[UnitNames::plot],
        [this](platform::TextOutput& plot, const std::string& pltfil,
               const std::string& composition_file) { calculate(plot, pltfil, composition_file); });
    close_outputs(files());
    return summary_;
  }

 private:
  void open_units();
  void ask_options();
  void send_screen_records();
  void read_data_bank();
  void choose_loop_host();
  void set_up_system();
  void write_listing_head();
  void choose_label_style();
  void keep_reaction_records();
  void prepare_compositions();
  void calculate(platform::TextOutput& plot_out, const std::string& pltfil,
                 const std::string& composition_file);
  [[nodiscard]] CompositionContext composition_context(PlotFileWriter& plot);
  std::string calculate_reactions(CompositionContext& context, ReactionCounters& counters);

  RunFiles& files() { return *units_.files; }
  platform::TextOutput& listing() { return *files().listing; }
  platform::TextOutput& restart() { return *files().restart; }
  [[nodiscard]] const KoyConfig& config() const { return units_.config.config; }

  const KoyRunHooks& hooks_;
  const RunRequest& request_;
  const bool batch_;
  std::optional<platform::TextOutput>& rxtn_list_;
  PlainProgressDisplay plain_display_;
  ProgressDisplay& display_;
  RunSummary summary_;

  UnitSetup units_;
  std::optional<ReplayedAnswers> replayed_;  ///< the answers of unit 5 when they are replayed
  SetupQuestions* questions_ = nullptr;      ///< the replay or the screens
  DiagramSettings settings_;
  QuestResult options_;
  /// Unit 6: the terminal, or the file that the unit screen named.
  platform::StreamConsole plain_console_{std::cin, std::cout};
  std::optional<ScreenFile> screen_file_;
  platform::Console* console_ = nullptr;
  thermo::ElementTable elements_;
  thermo::PhaseTable table_;
  thermo::SolutionModels models_;
  thermo::ReciprocalSolutions recip_;
  AxLab axlab_;
  std::optional<PlotLabelWriter> labels_;
  std::optional<PlainHost> plain_host_;
  std::optional<PlainHost> batch_records_;
  std::optional<ScreenedBatchHost> screened_host_;
  ReactionLoopHost* host_ = nullptr;
  RunSetup setup_;
  /// The reaction records of a replay, read again from the start by every composition.
  std::optional<platform::TextInput> reaction_records_;
  Trace trace_;
  ReactionSystem system_;
  std::optional<ExclusionList> exclusions_;
  RxSel selection_;
  std::optional<PlotHead> plot_head_;
};

/// `UNITSS`: the names of the units, the files opened on them and the configuration.
void RunSteps::open_units() {
  RunInputs inputs;
  inputs.program = request_.program_files;
  if (request_.composition_list) {
    inputs.compositions =
        listed_composition_files(*request_.composition_list, request_.batch, request_.cmplst);
  }
  units_ = unitss(request_.replay, request_.batch, hooks_.questions, inputs);
  summary_.unitnm = units_.unitnm;
  // The answers: the restart file of unit 5, or the screens.
  if (units_.replay) {
    if (!files().answers) {
      throw platform::InputFault("The answers are to be replayed, but unit 5 is the console");
    }
    replayed_.emplace(*files().answers, config().runmod, !request_.cmplst.empty());
  }
  questions_ = replayed_ ? static_cast<SetupQuestions*>(&*replayed_) : hooks_.questions;
}

/// `QUEST`: the options, on the diagram type that the unit screen chose.
void RunSteps::ask_options() {
  settings_.diag.idiag = units_.idiag.value_or(diagram_type::pt);
  options_ = quest(settings_, *questions_, restart(), listing());
}

/// Screen records go to unit 6: the terminal, or the file that the unit screen named.
void RunSteps::send_screen_records() {
  platform::Console& terminal = hooks_.console ? *hooks_.console : plain_console_;
  if (files().screen) screen_file_.emplace(*files().screen, terminal);
  console_ = screen_file_ ? static_cast<platform::Console*>(&*screen_file_) : &terminal;
}

/// `PREAD1`, `ELREAD`, `PREAD2`.
void RunSteps::read_data_bank() {
  SystemData data = read_system(files(), *questions_, settings_, *console_);
  elements_ = std::move(data.elements);
  table_ = std::move(data.table);
}

/// Warnings of the set-up and the reaction loop: on the screens when they are shown, in batch
/// also in the listing and batch.log; plain lines otherwise.
void RunSteps::choose_loop_host() {
  plain_host_.emplace(console_, &listing(), request_.log);
  batch_records_.emplace(nullptr, &listing(), request_.log);
  if (hooks_.host && batch_) screened_host_.emplace(*hooks_.host, *batch_records_);
  host_ = screened_host_ ? static_cast<ReactionLoopHost*>(&*screened_host_)
          : hooks_.host  ? hooks_.host
                         : &*plain_host_;
}

/// `DMOD1`, after which the configuration file is closed.
void RunSteps::set_up_system() {
  models_.solfil = config().solfil;
  labels_.emplace(settings_.limits, &*files().plot);
  RunSetupContext context;
  context.questions = questions_;
  context.label_style = options_.label_style;
  context.restart = &restart();
  context.listing = &listing();
  context.config_rest = units_.config.rest ? &*units_.config.rest : nullptr;
  context.labels = &*labels_;
  context.files = &files().claims;
  context.warn = [this](const std::string& w) { host_->warn(w); };
  setup_ = dmod1(context, table_, settings_.diag, settings_.state, axlab_, models_, recip_);
  units_.config.rest.reset();
}

/// The batch head, `ECHO` and the table of solid-solution parameters.
void RunSteps::write_listing_head() {
  if (batch_) write_batch_head(units_.brstrt, request_.batch.bpath, listing());
  echo_system(table_, table_.nph() - setup_.naxis_extra, elements_, setup_.work.cmpsav,
              settings_.eos, listing());
  write_solution_table(
      std::span(table_.phases).first(static_cast<std::size_t>(setup_.reacting(table_))), models_,
      listing());
}

/// `DMOD2`.
void RunSteps::choose_label_style() {
  dmod2(*questions_, restart(), table_, settings_.diag, axlab_);
}

/// The reaction records of a replay, copied for every composition to read again.
void RunSteps::keep_reaction_records() {
  if (replayed_ && options_.irxrpl != 0) {
    reaction_records_ = replayed_->reaction_records(setup_.reacting(table_));
  }
}

/// What every composition shares: the tolerances, the reacting system, the exclusion list and
/// the plot head.
void RunSteps::prepare_compositions() {
  trace_ = trace_for(settings_.limits);
  system_ = reacting_system(table_, setup_);
  exclusions_.emplace(setup_.work, table_.ncomp);
  selection_.iseleq = request_.iseleq;
  plot_head_.emplace(PlotHead{settings_, axlab_, elements_.dbtitl,
                              units_.unitnm[UnitNames::mineral_bank], models_.solfil,
                              setup_.reacting(table_) - table_.ncomp});
}

/// One composition: the head of its plot file, its rock file when it is one of a list, its
/// labels and the reaction loop.
void RunSteps::calculate(platform::TextOutput& plot_out, const std::string& pltfil,
                         const std::string& composition_file) {
  const bool listed = !composition_file.empty();
  PlotFileWriter plot(plot_out);
  labels_->set_plot(&plot_out);
  selection_.nir = plot_head_->nir;
  write_plot_head(*plot_head_, plot, *labels_, listing());
  // A composition of the list brings its own rock file; a single calculation keeps the one
  // the set-up read, with its fixed activities.
  if (listed && !read_composition(composition_file, models_, table_, *labels_, listing(),
                                  files().claims, request_.log)) {
    return;
  }
  if (setup_.isln) labels_->copy_scratch(plot);
  exclusions_->clear();
  settings_.limits.ncurve = 0;
  if (listed) {
    listing().write(platform::write_record(R"((/,"**** Current plotfile = ",A,/))", {pltfil}));
  }
  CompositionContext context = composition_context(plot);
  ReactionCounters counters;
  summary_.runttl = calculate_reactions(context, counters);
  summary_.nexam = counters.nexam;
  summary_.ncalc = static_cast<long>(counters.ncalc);
  summary_.ncurve = settings_.limits.ncurve;
  if (listed && request_.log) {
    request_.log->write("Calculation completed. Plot output written to " + pltfil);
  }
}

CompositionContext RunSteps::composition_context(PlotFileWriter& plot) {
  return CompositionContext{table_,    setup_,
                            settings_, axlab_,
                            trace_,    models_,
                            recip_,    *exclusions_,
                            plot,      config().lstopt.suppressed() ? nullptr : &listing(),
                            restart(), setup_.activity_table ? &*setup_.activity_table : nullptr,
                            console_};
}

/// The fixed-point energies of a log a-log a diagram, the per-reaction driver, the dialog of
/// "/S" when it is asked for, and `INREAC`. Returns the run title, the time the loop started.
std::string RunSteps::calculate_reactions(CompositionContext& context, ReactionCounters& counters) {
  if (settings_.diag.idiag == diagram_type::aa) store_fixed_gibbs(table_, phase_gibbs(context));
  display_.frame_diagram(settings_.diag.idiag, axlab_);
  const std::unique_ptr<ReactionCalculator> calculator =
      hooks_.calculator ? hooks_.calculator(context) : tracing_calculator(display_)(context);
  // "/S": the collected equilibria are listed on the console and in "rxtn.lst", and the
  // answers come from the console (standard input in batch mode).
  std::optional<SelectionDialog> dialog;
  const ReactionContext dialog_reactions{table_.phases, setup_.reacting(table_), table_.ncomp,
                                         setup_.work.iproj, settings_.diag.axes};
  if (selection_.iseleq) {
    dialog.emplace(selection_, dialog_reactions, *calculator, *console_,
                   selection_list(rxtn_list_));
  }
  ReactionLoopRequest request;
  request.irestr = replayed_.has_value();
  request.irxrpl = options_.irxrpl != 0;
  request.mode = options_.mode;
  if (reaction_records_) {
    reaction_records_->rewind();
    request.records = &*reaction_records_;
  }
  const ReactionLoopContext loop{system_,
                                 *exclusions_,
                                 *calculator,
                                 *host_,
                                 display_,
                                 selection_,
                                 dialog ? &*dialog : nullptr,
                                 [] { return platform::time_of_day(); }};
  return inreac(loop, request, counters);
}

}  // namespace

RunSummary KoyRun::run(const RunRequest& request) {
  return RunSteps(hooks_, request, rxtn_list_).run();
}

}  // namespace diagram
