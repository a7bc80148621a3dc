#include "diagram/run_driver.hpp"

#include <cmath>
#include <iostream>
#include <span>

#include "diagram/batch.hpp"
#include "diagram/output/restart_records.hpp"
#include "diagram/output/system_summary.hpp"
#include "diagram/reactions/enumeration.hpp"
#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/reactions/selection.hpp"
#include "diagram/run_names.hpp"
#include "diagram/setup/element_list.hpp"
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

/// The data bank's header, the element list of the run (answered or replayed), then the phases.
SystemData read_system(RunFiles& files, const QuestResult& options, ReplayInput* replay,
                       const DiagramSettings& settings, platform::Console& console) {
  SystemData out;
  thermo::ElementTable& elements = out.elements;
  elements = thermo::bank::pread1(*files.mineral_bank);
  const FormulaDecoder decoder = [&](const std::string& formula) {
    return thermo::bank::decode(thermo::padded(formula, 120), elements.elsym,
                                thermo::bank::HeaderFields::name_formula, console)
        .elcmp;
  };
  elread(options.element_list, replay, settings.diag.idiag, *files.restart, decoder, elements,
         out.table.ncomp);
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

}  // namespace

void store_fixed_gibbs(thermo::PhaseTable& table, const PhaseGibbs& gcalcs) {
  for (int i = 0; i < table.nph(); ++i) {
    table.phases[static_cast<std::size_t>(i)].data[thermo::slot::gibbs] = gcalcs(i).value_or(0.0);
  }
}

RunSummary KoyRun::run(const RunRequest& request) {
  RunSummary summary;
  const bool batch = request.batch.bflag;
  if (!batch && !hooks_.questions) {
    throw platform::InputFault("This build has no screens: run koy /B with batch.dat");
  }
  RunInputs inputs;
  inputs.program = request.program_files;
  if (request.composition_list) {
    inputs.compositions =
        listed_composition_files(*request.composition_list, request.batch, request.cmplst);
  }
  UnitSetup units = unitss(request.replay, request.batch, hooks_.questions, inputs);
  summary.unitnm = units.unitnm;
  RunFiles& files = *units.files;
  const KoyConfig& config = units.config.config;
  platform::TextOutput& listing = *files.listing;
  platform::TextOutput& restart = *files.restart;
  ReplayInput* replay = units.replay && files.answers ? &*files.answers : nullptr;
  if (units.replay && !replay) {
    throw platform::InputFault("The answers are to be replayed, but unit 5 is the console");
  }

  DiagramSettings settings;
  settings.diag.idiag = units.idiag.value_or(diagram_type::pt);
  const AnswerChannel channel{replay, hooks_.questions, &screen_values_, &restart};
  const QuestResult options = quest(settings, channel, config.runmod, listing);

  // Screen records go to unit 6: the terminal, or the file that the unit screen named.
  platform::StreamConsole plain_console(std::cin, std::cout);
  platform::Console& terminal = hooks_.console ? *hooks_.console : plain_console;
  std::optional<ScreenFile> screen_file;
  if (files.screen) screen_file.emplace(*files.screen, terminal);
  platform::Console& console =
      screen_file ? static_cast<platform::Console&>(*screen_file) : terminal;

  SystemData data = read_system(files, options, replay, settings, console);
  thermo::ElementTable& elements = data.elements;
  thermo::PhaseTable& table = data.table;

  // The set-up, the head of the listing and the label style.
  thermo::SolutionModels models;
  models.solfil = config.solfil;
  thermo::ReciprocalSolutions recip;
  AxLab axlab;
  PlotLabelWriter labels(settings.limits, &*files.plot);
  RunSetupContext setup_context;
  setup_context.replay = replay;
  setup_context.questions = hooks_.questions;
  setup_context.label_style = options.label_style;
  setup_context.composition_list = !request.cmplst.empty();
  setup_context.restart = &restart;
  setup_context.listing = &listing;
  setup_context.config_rest = units.config.rest ? &*units.config.rest : nullptr;
  setup_context.labels = &labels;
  setup_context.files = &files.claims;
  PlainHost plain(&console, &listing, request.log);
  PlainHost batch_records(nullptr, &listing, request.log);
  std::optional<ScreenedBatchHost> screened;
  if (hooks_.host && batch) screened.emplace(*hooks_.host, batch_records);
  ReactionLoopHost& host = screened      ? static_cast<ReactionLoopHost&>(*screened)
                           : hooks_.host ? *hooks_.host
                                         : plain;
  setup_context.warn = [&host](const std::string& w) { host.warn(w); };
  RunSetup setup = dmod1(setup_context, table, settings.diag, settings.state, axlab, models, recip);
  units.config.rest.reset();  // the configuration file is closed after the set-up

  if (batch) write_batch_head(units.brstrt, request.batch.bpath, listing);
  echo_system(table, table.nph() - setup.naxis_extra, elements, setup.work.cmpsav, settings.eos,
              listing);
  write_solution_table(
      std::span(table.phases).first(static_cast<std::size_t>(setup.reacting(table))), models,
      listing);
  dmod2(replay, options.label_style, restart, table, settings.diag, axlab);

  // The reaction records of a replay, read again from the start by every composition.
  std::optional<platform::TextInput> reaction_records;
  const bool replay_reactions = options.irxrpl != 0;
  if (replay && replay_reactions) {
    reaction_records = copy_reaction_records(*replay, setup.reacting(table));
  }
  const Trace trace = trace_for(settings.limits);

  // One calculation, or one per composition of the list.
  const ReactionSystem system = reacting_system(table, setup);
  ExclusionList exclusions(setup.work, table.ncomp);
  RxSel selection;
  selection.iseleq = request.iseleq;
  const PlotHead head{settings,        axlab,
                      elements.dbtitl, units.unitnm[UnitNames::mineral_bank],
                      models.solfil,   setup.reacting(table) - table.ncomp};
  const auto calculate = [&](platform::TextOutput& plot_out, const std::string& pltfil,
                             const std::string& composition_file) {
    PlotFileWriter plot(plot_out);
    labels.set_plot(&plot_out);
    selection.nir = head.nir;
    write_plot_head(head, plot, labels, listing);
    // A composition of the list brings its own rock file; a single calculation keeps the one
    // the set-up read, with its fixed activities.
    if (!composition_file.empty() && !read_composition(composition_file, models, table, labels,
                                                       listing, files.claims, request.log)) {
      return;
    }
    if (setup.isln) labels.copy_scratch(plot);
    exclusions.clear();
    settings.limits.ncurve = 0;
    if (!composition_file.empty()) {
      listing.write(platform::write_record(R"((/,"**** Current plotfile = ",A,/))", {pltfil}));
    }
    CompositionContext context{table,
                               setup,
                               settings,
                               axlab,
                               trace,
                               models,
                               recip,
                               exclusions,
                               plot,
                               config.lstopt.suppressed() ? nullptr : &listing,
                               restart,
                               options.mode,
                               setup.activity_table ? &*setup.activity_table : nullptr,
                               &console};
    ReactionLoopRequest loop_request;
    loop_request.irestr = replay != nullptr;
    loop_request.irxrpl = replay_reactions;
    loop_request.mode = options.mode;
    if (reaction_records) {
      reaction_records->rewind();
      loop_request.records = &*reaction_records;
    }
    ReactionCounters counters;
    summary.runttl =
        calculate_reactions(context, system, host, selection, console, loop_request, counters);
    summary.nexam = counters.nexam;
    summary.ncalc = static_cast<long>(counters.ncalc);
    summary.ncurve = settings.limits.ncurve;
    if (!composition_file.empty() && request.log) {
      request.log->write("Calculation completed. Plot output written to " + pltfil);
    }
  };

  for_each_composition(request, files, units.unitnm[UnitNames::plot], calculate);
  close_outputs(files);
  return summary;
}

std::string KoyRun::calculate_reactions(CompositionContext& context, const ReactionSystem& system,
                                        ReactionLoopHost& host, RxSel& selection,
                                        platform::Console& console, ReactionLoopRequest& request,
                                        ReactionCounters& counters) {
  if (!hooks_.calculator) {
    throw platform::RunTimeError("the curve tracer is not part of this build", "main1");
  }
  thermo::PhaseTable& table = context.table;
  if (context.settings.diag.idiag == diagram_type::aa && hooks_.gibbs) {
    store_fixed_gibbs(table, hooks_.gibbs(context));
  }
  const std::unique_ptr<ReactionCalculator> calculator = hooks_.calculator(context);
  // "/S": the collected equilibria are listed on the console and in "rxtn.lst", and the
  // answers come from the console (standard input in batch mode).
  std::optional<SelectionDialog> dialog;
  const ReactionContext dialog_reactions{table.phases, context.setup.reacting(table), table.ncomp,
                                         context.setup.work.iproj, context.settings.diag.axes};
  if (selection.iseleq) {
    dialog.emplace(selection, dialog_reactions, *calculator, console, selection_list());
  }
  PlainProgressDisplay plain_display;
  ProgressDisplay& display = hooks_.display ? *hooks_.display : plain_display;
  ReactionLoopContext loop{system,
                           context.exclusions,
                           *calculator,
                           host,
                           display,
                           selection,
                           dialog ? &*dialog : nullptr,
                           [] { return platform::time_of_day(); }};
  return inreac(loop, request, counters);
}

platform::TextOutput& KoyRun::selection_list() {
  if (!rxtn_list_) rxtn_list_ = platform::TextOutput::open("rxtn.lst", 66);
  if (!rxtn_list_) throw platform::RunTimeError("cannot write rxtn.lst", "SELRX");
  return *rxtn_list_;
}

}  // namespace diagram
