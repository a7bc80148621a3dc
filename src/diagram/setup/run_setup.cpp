#include "diagram/setup/run_setup.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/reactions/answer_line.hpp"
#include "diagram/reactions/linear.hpp"
#include "diagram/setup/config_file.hpp"
#include "diagram/setup/restart_records.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"
#include "thermo/solutions/model_file.hpp"
#include "thermo/solutions/reciprocal.hpp"
#include "thermo/solutions/rock_file.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using platform::InputFault;
using thermo::max_components;
using thermo::right_trimmed;
using thermo::single;

constexpr std::size_t title_width = 100;
constexpr std::size_t title_record = 80;  // columns of a title kept in the restart file
const double fluid_floor = single(0.0001F);

std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

/// The titles of the axes that are not activity axes.
void fixed_titles(int idiag, AxLab& axlab) {
  switch (idiag) {
    case diagram_type::pt:
      axlab = {"Temperature (C)", "Pressure (bars)"};
      break;
    case diagram_type::tx:
      axlab = {"X (CO2)", "Temperature (C)"};
      break;
    case diagram_type::px:
      axlab = {"X (CO2)", "Pressure (bars)"};
      break;
    case diagram_type::at:
      axlab.ylab = "Temperature (C)";
      break;
    case diagram_type::ap:
      axlab.ylab = "Pressure (bars)";
      break;
    default:
      break;
  }
}

thermo::AxisSpecies axis_of_line(const std::string& line, const thermo::PhaseTable& phases,
                                 const char* which) {
  int errors = 0;
  const AxisLine found = dem11(line, errors, phases.phases);
  if (found.count < 0) {
    throw InputFault("The " + std::string(which) +
                     " axis names a species that is not a phase: " + right_trimmed(line));
  }
  thermo::AxisSpecies axis;
  axis.count = found.count;
  for (int j = 0; j < found.count; ++j) {
    axis.phase[at(j)] = found.phase[at(j)];
    axis.factor[at(j)] = found.factor[at(j)];
  }
  return axis;
}

/// Renumbers every reference to phase `from` as `to`.
void renumber(thermo::ActivityAxes& axes, RxWork& work, int from, int to) {
  for (thermo::AxisSpecies* axis : {&axes.x, &axes.y}) {
    for (int j = 0; j < axis->count; ++j) {
      if (axis->phase[at(j)] == from) axis->phase[at(j)] = to;
    }
  }
  for (int& p : work.ialway) {
    if (p == from) p = to;
  }
  for (int& p : work.iproj) {
    if (p == from) p = to;
  }
}

/// Steps the unit rows of the basis matrix to the next set (positions lo..hi, 0-based, of
/// 1-based row numbers); false when the sets are exhausted.
bool next_unit_rows(std::vector<int>& u, int lo, int hi) {
  int i = lo;
  while (true) {
    if (i > hi) return false;
    if (u[at(i)] - 1 >= 1) {
      --u[at(i)];
      break;
    }
    ++i;
  }
  for (int j = i - 1; j >= lo; --j) u[at(j)] = u[at(j + 1)] - 1;
  return true;
}

}  // namespace

std::string abbreviated_title(std::string_view title, const thermo::PhaseTable& phases) {
  std::string copy(title);
  copy.resize(title_width, ' ');
  const SpeciesLine line = rip(copy);
  // From the last name back, so that a longer abbreviation moves only what lies behind it.
  for (auto name = line.names.rbegin(); name != line.names.rend(); ++name) {
    const auto found =
        std::find_if(phases.phases.begin(), phases.phases.end(),
                     [&](const thermo::Phase& p) { return names_phase(name->text(copy), p); });
    if (found == phases.phases.end()) continue;
    const std::string abbr = right_trimmed(found->abbr);
    // The columns of the name behind a shorter abbreviation are marked, then closed up; an
    // abbreviation longer than the name is kept whole.
    std::string replacement = abbr;
    const auto name_length = at(name->last - name->first + 1);
    if (replacement.size() < name_length) replacement.resize(name_length, '!');
    copy.replace(at(name->first), name_length, replacement);
  }
  copy.erase(std::remove(copy.begin(), copy.end(), '!'), copy.end());
  copy.resize(title_width, ' ');
  return right_trimmed(copy);
}

namespace {

/// The steps of the set-up, in their order, over the records they share.
class RunSetupSteps {
 public:
  RunSetupSteps(const RunSetupContext& ctx, thermo::PhaseTable& table, Diag& diag,
                thermo::State& state, AxLab& axlab, thermo::SolutionModels& models,
                thermo::ReciprocalSolutions& recip)
      : ctx_(ctx),
        table_(table),
        ph_(table.phases),
        diag_(diag),
        state_(state),
        axlab_(axlab),
        models_(models),
        recip_(recip) {}

  RunSetup run() {
    take_axis_titles();
    add_axis_species();
    take_phase_answers();
    move_test_phases_behind();
    check_phases_left();
    set_fluid_fractions();
    combine_axis_species();
    list_always_and_projection_phases();
    find_solution_models();
    drop_empty_components();
    choose_basis();
    project_lone_components();
    place_further_axis_species();
    return std::move(setup_);
  }

 private:
  void take_axis_titles();
  void add_axis_species();
  void take_phase_answers();
  void move_test_phases_behind();
  void check_phases_left() const;
  void set_fluid_fractions();
  void combine_axis_species();
  void list_always_and_projection_phases();
  void find_solution_models();
  void match_end_members();
  void read_rock_composition();
  void drop_empty_components();
  void choose_basis();
  [[nodiscard]] std::optional<int> basis_candidate(int comp, const std::vector<int>& ibasis,
                                                   int nreact) const;
  void invert_basis_matrix(const std::vector<int>& ibasis, std::vector<double>& amat) const;
  void express_on_basis(const std::vector<double>& amat);
  void project_lone_components();
  void place_further_axis_species();

  const RunSetupContext& ctx_;
  thermo::PhaseTable& table_;
  std::vector<thermo::Phase>& ph_;
  Diag& diag_;
  thermo::State& state_;
  AxLab& axlab_;
  thermo::SolutionModels& models_;
  thermo::ReciprocalSolutions& recip_;
  RunSetup setup_;
  PhaseSelectionAnswer selection_;  ///< the titles, axes and answers given all at once
  std::vector<int> iopt_;           ///< the selection code of every slot
  std::vector<double> act_;         ///< the activity answered, not its logarithm
  /// The further species of the activity axes, with the axis and species number of each; they
  /// go behind the test phases at the end.
  std::vector<thermo::Phase> extras_;
  std::vector<std::pair<thermo::AxisSpecies*, int>> extra_slots_;
  int kept_ = 0;  ///< the phases kept in the list
  /// `COMPW`: the compositions on the basis chosen so far.
  std::vector<thermo::Composition> compw_;
};

void RunSetupSteps::take_axis_titles() {
  const int idiag = diag_.idiag;
  selection_ = ctx_.questions->select_phases(table_, idiag);
  axlab_.xlab = selection_.xlab;
  axlab_.ylab = selection_.ylab;
  setup_.phsel.naqsel = selection_.naqsel;
  fixed_titles(idiag, axlab_);
  for (const std::string* title : {&axlab_.xlab, &axlab_.ylab}) {
    ctx_.restart->write(right_trimmed(title->substr(0, std::min(title->size(), title_record))));
  }
  diag_.axes = selection_.axes_from_titles ? thermo::ActivityAxes{} : selection_.axes;
  if (selection_.axes_from_titles) {
    if (idiag >= diagram_type::at) diag_.axes.x = axis_of_line(axlab_.xlab, table_, "X");
    if (idiag == diagram_type::aa) diag_.axes.y = axis_of_line(axlab_.ylab, table_, "Y");
  }
  // The restart file keeps the full names.
  if (ctx_.label_style != 'N') {
    axlab_.xlab = abbreviated_title(axlab_.xlab, table_);
    if (idiag == diagram_type::aa) axlab_.ylab = abbreviated_title(axlab_.ylab, table_);
  }
}

void RunSetupSteps::add_axis_species() {
  // The first species of each axis joins the phase list; the further ones are kept apart. The
  // answers start as the selection gave them, or as code 0 until they are given one by one.
  iopt_.assign(ph_.size(), selection::include);
  act_.assign(ph_.size(), 0.0);
  for (std::size_t p = 0; p < ph_.size() && p < selection_.iopt.size(); ++p) {
    iopt_[p] = selection_.iopt[p];
    act_[p] = p < selection_.act.size() ? selection_.act[p] : 0.0;
  }
  for (thermo::AxisSpecies* axis : {&diag_.axes.x, &diag_.axes.y}) {
    for (int j = 0; j < axis->count; ++j) {
      // A slot of its own with the data-bank entry only, not the answers given for the phase.
      std::vector<thermo::Phase> pair{ph_[at(axis->phase[at(j)])], thermo::Phase{}};
      dem12(pair, 1, 0);
      if (j == 0) {
        ph_.push_back(pair[1]);
        iopt_.push_back(selection::include);
        act_.push_back(0.0);
        axis->phase[0] = static_cast<int>(ph_.size()) - 1;
      } else {
        extras_.push_back(pair[1]);
        extra_slots_.emplace_back(axis, j);
      }
    }
  }
}

void RunSetupSteps::take_phase_answers() {
  // One answer per phase; removed phases leave the list.
  PhSel& sel = setup_.phsel;
  RxWork& work = setup_.work;
  bool name_warned = false;
  int k = 0;
  const int nph = table_.nph();
  for (int p = 0; p < nph; ++p) {
    const std::optional<PhaseAnswer> answer = ctx_.questions->phase_answer();
    if (answer) {
      iopt_[at(p)] = answer->iopt;
      act_[at(p)] = answer->act;
      if (!answer->name.empty() && answer->name != right_trimmed(ph_[at(p)].name) && !name_warned) {
        name_warned = true;
        if (ctx_.warn) {
          ctx_.warn("The replayed answer for phase " + std::to_string(p + 1) + " names " +
                    answer->name + ", not " + right_trimmed(ph_[at(p)].name) +
                    "; the answers are taken by position");
        }
      }
    }
    if (iopt_[at(p)] < selection::include || iopt_[at(p)] > selection::test) {
      throw InputFault("Unknown selection code " + std::to_string(iopt_[at(p)]) + " for phase " +
                       right_trimmed(ph_[at(p)].name) + " (0 to 4)");
    }
    thermo::Phase& phase = ph_[at(p)];
    if (phase.name.rfind("WATER", 0) == 0) sel.iwater = p;
    if (phase.name.rfind("CARBON DIO", 0) == 0) sel.ico2 = p;
    // Answered one by one, every aqueous species of the list counts, whatever its code.
    if (answer && phase.itype <= thermo::phase_type::aqueous_helgeson) sel.naqsel = true;
    write_phase_answer(*ctx_.restart, {iopt_[at(p)], act_[at(p)], {}}, phase.name);
    if ((diag_.axes.x.leads(p) || diag_.axes.y.leads(p)) && phase.itype > 0 &&
        phase.itype <= thermo::max_fluids) {
      state_.xfl[at(phase.itype - 1)] = 1.0;
    }
    phase.act = act_[at(p)] > 0.0 ? std::log10(act_[at(p)]) : act_[at(p)];
    phase.saved_act = phase.act;
    if (iopt_[at(p)] == selection::remove) continue;
    if (k != p) {
      renumber(diag_.axes, work, p, k);
      ph_[at(k)] = phase;
      iopt_[at(k)] = iopt_[at(p)];
    }
    if (iopt_[at(k)] == selection::always) work.ialway.push_back(k);
    if (iopt_[at(k)] == selection::project) work.iproj.push_back(k);
    ++k;
  }
  ph_.resize(at(k));
  iopt_.resize(at(k));
  kept_ = k;
}

void RunSetupSteps::move_test_phases_behind() {
  const int k = kept_;
  for (int p = 0; p < k; ++p) {
    if (iopt_[at(p)] != selection::test) continue;
    int q = p + 1;
    while (q < k && iopt_[at(q)] == selection::test) ++q;
    if (q >= k) continue;
    std::swap(ph_[at(p)], ph_[at(q)]);
    std::swap(iopt_[at(p)], iopt_[at(q)]);
    renumber(diag_.axes, setup_.work, q, p);
  }
  table_.nphx = static_cast<int>(std::count(iopt_.begin(), iopt_.end(), selection::test));
  setup_.phsel.iopt = iopt_;
}

void RunSetupSteps::check_phases_left() const {
  if (kept_ == 0) {
    throw InputFault(std::vector<std::string>{"YOU HAVE ELIMINATED TOO MANY PHASES - THERE ",
                                              "ARE NONE LEFT.  TRY AGAIN."});
  }
  if (kept_ == 1) {
    throw InputFault(std::vector<std::string>{"YOU HAVE ELEMINATED TOO MANY PHASES OR YOUR",
                                              "COMPOSITIONAL SPACE WAS TOO RESTRICTIVE AS ",
                                              "THERE IS ONLY ONE PHASE LEFT.  TRY AGAIN "});
  }
}

void RunSetupSteps::set_fluid_fractions() {
  if (!setup_.phsel.naqsel) {
    for (int f = 0; f < 2; ++f) {
      if (state_.xfl[at(f)] < fluid_floor) state_.xfl[at(f)] = 1.0;
    }
  } else {
    for (int f = 0; f < 5; ++f) state_.xfl[at(f)] = 1.0;
  }
}

void RunSetupSteps::combine_axis_species() {
  // An axis of several species stands in its first species' composition, and its first species
  // is a projection phase.
  std::size_t e = 0;
  for (thermo::AxisSpecies* axis : {&diag_.axes.x, &diag_.axes.y}) {
    if (axis->count <= 0) continue;
    thermo::Phase& first = ph_[at(axis->phase[0])];
    if (axis->count > 1) {
      for (int c = 0; c < table_.ncomp; ++c) {
        double sum =
            axis->factor[0] == 1 ? first.compos[at(c)] : axis->factor[0] * first.compos[at(c)];
        for (int j = 1; j < axis->count; ++j) {
          sum += axis->factor[at(j)] * extras_[e + at(j - 1)].compos[at(c)];
        }
        first.compos[at(c)] = sum;
      }
      e += at(axis->count - 1);
    }
    setup_.work.iproj.push_back(axis->phase[0]);
  }
}

void RunSetupSteps::list_always_and_projection_phases() {
  platform::TextOutput& listing = *ctx_.listing;
  const RxWork& work = setup_.work;
  if (!work.ialway.empty()) {
    std::vector<std::string> names;
    for (int p : work.ialway) names.push_back(thermo::padded(ph_[at(p)].name, 20));
    std::vector<platform::FieldValue> values(names.begin(), names.end());
    listing.write(platform::write_record(
        "(/,' THE FOLLOWING PHASES ARE INCLUDED IN ALL',' REACTIONS:  ',A20,:,20(/,54X,A20,:))",
        values));
  }
  for (std::size_t j = 0; j < work.iproj.size(); ++j) {
    const int p = work.iproj[j];
    std::string label = thermo::padded(ph_[at(p)].name, 20);
    if (diag_.axes.x.leads(p)) label = thermo::padded(axlab_.xlab, 20);
    if (diag_.axes.y.leads(p)) label = thermo::padded(axlab_.ylab, 20);
    if (j == 0) {
      listing.write(platform::write_record(
          "(/,' THE DIAGRAM WILL BE CALCULATED AS A PROJECTION',' FROM THE FOLLOWING PHASES:  ',"
          "A20,:,20(/,76X,A20,:))",
          {std::string_view(label)}));
    } else {
      listing.write(platform::write_record("(5(5X,A20))", {std::string_view(label)}));
    }
  }
}

void RunSetupSteps::find_solution_models() {
  for (thermo::Phase& phase : ph_) {
    phase.iss.reset();
    phase.iend.reset();
    phase.isoln = 0;
    phase.irecip.reset();
  }
  // Without a model file the run goes on without models.
  if (!platform::dos_file_exists(models_.solfil)) return;
  for (thermo::SolutionModel& model : models_.models) model.ioptss.reset();
  thermo::ssread(models_, thermo::koy_model_file, ctx_.files);
  thermo::rcread(recip_, models_, ctx_.files);
  match_end_members();
  if (models_.nuse() < 1) return;
  const std::string prtopt =
      ctx_.config_rest ? read_print_option(*ctx_.config_rest) : std::string("    ");
  if (prtopt == "prin" || prtopt == "PRIN") {
    setup_.activity_table = platform::TextOutput::open("scr", 99, ctx_.files);
    if (setup_.activity_table) {
      setup_.activity_table->write("Phase Component           P(bars)  T(C)    Gamma    Act     X");
    }
  }
  read_rock_composition();
}

void RunSetupSteps::match_end_members() {
  // A phase is an end-member by the part of its name before the first blank. A later model
  // with the same end-member takes it over, until a model already in use has been met.
  models_.in_use.clear();
  for (thermo::Phase& phase : ph_) {
    const std::string key = right_trimmed(phase.name.substr(0, phase.name.find(' ')));
    bool done = false;
    for (int m = 0; m < models_.nss() && !done; ++m) {
      const thermo::SolutionModel& model = models_.models[at(m)];
      for (int j = 0; j < model.ncmp() && !done; ++j) {
        if (!thermo::same_text(key, model.endmembers[at(j)].cmpnam)) continue;
        phase.iss = m;
        phase.iend = j;
        for (int r = 0; r < recip_.nrecip(); ++r) {
          if (thermo::same_text(recip_.solutions[at(r)].rcode, model.modcod)) phase.irecip = r;
        }
        const bool known = std::any_of(
            models_.in_use.begin(), models_.in_use.end(),
            [&](const thermo::ModelInUse& u) { return thermo::same_text(u.usenam, model.modnam); });
        if (known) {
          done = true;
        } else {
          models_.in_use.push_back({m, model.modnam, 'N'});
        }
      }
    }
  }
}

void RunSetupSteps::read_rock_composition() {
  // The source may keep the reader: it refers to the run's records, not to these steps.
  ctx_.questions->set_rock_reader([&ctx = ctx_, &models = models_,
                                   &table = table_](const std::string& name) {
    if (thermo::slndef(name, models, *ctx.labels, ctx.listing, thermo::koy_rock_file, ctx.files) ==
        thermo::RockFileStatus::cannot_open) {
      return false;
    }
    thermo::fixdef(name, table, *ctx.labels, ctx.files);
    return true;
  });
  setup_.isln = ctx_.questions->solution_models(models_, table_, *ctx_.restart);
}

void RunSetupSteps::drop_empty_components() {
  // The compositions over the data bank's components are kept first.
  RxWork& work = setup_.work;
  work.cmpsav.clear();
  for (const thermo::Phase& phase : ph_) work.cmpsav.push_back(phase.compos);
  int kept = 0;
  for (int c = 0; c < table_.ncomp; ++c) {
    const bool held = std::any_of(ph_.begin(), ph_.end(), [c](const thermo::Phase& phase) {
      return std::abs(phase.compos[at(c)]) > 0.0001;
    });
    if (!held) continue;
    for (thermo::Phase& phase : ph_) phase.compos[at(kept)] = phase.compos[at(c)];
    for (thermo::Phase& phase : extras_) phase.compos[at(kept)] = phase.compos[at(c)];
    ++kept;
  }
  for (int c = kept; c < max_components; ++c) {
    for (thermo::Phase& phase : ph_) phase.compos[at(c)] = 0.0;
  }
  table_.ncomp = kept;
  setup_.cmpflg.assign(ph_.size(), {});
  for (std::size_t p = 0; p < ph_.size(); ++p) {
    for (int c = 0; c < kept; ++c)
      setup_.cmpflg[p][at(c)] = std::abs(ph_[p].compos[at(c)]) >= 0.001;
  }
  setup_.cmpflg_ncomp = kept;
}

std::optional<int> RunSetupSteps::basis_candidate(int comp, const std::vector<int>& ibasis,
                                                  int nreact) const {
  const auto in_basis = [&ibasis](int p) {
    return std::find(ibasis.begin(), ibasis.end(), p) != ibasis.end();
  };
  const RxWork& work = setup_.work;
  std::optional<int> candidate;
  if (comp == 0 && diag_.axes.x.count != 0) candidate = diag_.axes.x.phase[0];
  if (comp == 0 && !candidate && diag_.axes.y.count != 0) candidate = diag_.axes.y.phase[0];
  if (comp == 1 && diag_.axes.x.count != 0 && diag_.axes.y.count != 0) {
    candidate = diag_.axes.y.phase[0];
  }
  // Only a reacting phase can be a basis phase: the enumeration balances on those alone.
  if (candidate && (in_basis(*candidate) || *candidate >= nreact)) candidate.reset();
  if (candidate) return candidate;
  for (int p : work.iproj) {
    if (!in_basis(p) && p < nreact) return p;
  }
  // The phase with the least of the component, the lower number on a tie.
  double best = 0.0;
  for (int p = 0; p < nreact; ++p) {
    if (std::find(work.ialway.begin(), work.ialway.end(), p) != work.ialway.end()) continue;
    const double v = std::abs(compw_[at(p)][at(comp)]);
    if (v > 0.001 && v < 1000.0 && (!candidate || v < best)) {
      candidate = p;
      best = v;
    }
  }
  return candidate;
}

void RunSetupSteps::choose_basis() {
  // One phase per component, chosen in turn; every composition is re-expressed on the basis
  // after each choice.
  const int nreact = kept_ - table_.nphx;
  compw_.resize(ph_.size());
  for (std::size_t p = 0; p < ph_.size(); ++p) compw_[p] = ph_[p].compos;
  std::vector<int> ibasis;
  std::vector<double> amat(at(max_components * max_components));
  for (int comp = 0; comp < table_.ncomp; ++comp) {
    const std::optional<int> candidate = basis_candidate(comp, ibasis, nreact);
    if (!candidate) continue;
    ibasis.push_back(*candidate);
    invert_basis_matrix(ibasis, amat);
    express_on_basis(amat);
  }
  // From here on basis phase m has the unit vector m.
  const int nb = static_cast<int>(ibasis.size());
  for (std::size_t p = 0; p < ph_.size(); ++p) {
    for (int c = 0; c < max_components; ++c) {
      const double v = c < nb ? compw_[p][at(c)] : 0.0;
      ph_[p].compos[at(c)] = std::abs(v) < 1e-5 ? 0.0 : v;
    }
  }
  table_.ncomp = nb;
  setup_.work.ibasis = ibasis;
}

void RunSetupSteps::invert_basis_matrix(const std::vector<int>& ibasis,
                                        std::vector<double>& amat) const {
  // The columns beyond the basis phases are unit vectors; their rows are stepped until the
  // matrix is regular.
  const int ncomp = table_.ncomp;
  const int nb = static_cast<int>(ibasis.size());
  std::vector<int> u(at(ncomp));
  for (int m = nb; m < ncomp; ++m) u[at(m)] = m + 1;  // 1-based unit rows
  while (true) {
    const bool usable = std::all_of(u.begin() + nb, u.end(), [](int r) { return r >= 1; });
    if (usable) {
      std::fill(amat.begin(), amat.end(), 0.0);
      for (int m = 0; m < ncomp; ++m) {
        for (int c = 0; c < ncomp; ++c) {
          amat[at(m * max_components + c)] =
              m < nb ? ph_[at(ibasis[at(m)])].compos[at(c)] : (c == u[at(m)] - 1 ? 1.0 : 0.0);
        }
      }
      if (invrt(amat, max_components, ncomp, 1e-8) == InversionOutcome::inverted) return;
    }
    if (!next_unit_rows(u, nb, ncomp - 1)) {
      throw InputFault("IMPOSSIBLE PROJECTION!     SEE USER MANUAL  ");
    }
  }
}

void RunSetupSteps::express_on_basis(const std::vector<double>& amat) {
  const int ncomp = table_.ncomp;
  for (std::size_t p = 0; p < ph_.size(); ++p) {
    thermo::Composition row{};
    for (int c = 0; c < ncomp; ++c) {
      double sum = 0.0;
      for (int j = 0; j < ncomp; ++j)
        sum += amat[at(j * max_components + c)] * ph_[p].compos[at(j)];
      row[at(c)] = std::abs(sum) <= 0.001 ? 0.0 : sum;
    }
    compw_[p] = row;
  }
}

void RunSetupSteps::project_lone_components() {
  // A component that one phase alone holds makes its basis phase a projection phase.
  RxWork& work = setup_.work;
  for (int m = 0; m < table_.ncomp; ++m) {
    const auto holders = std::count_if(ph_.begin(), ph_.end(), [m](const thermo::Phase& phase) {
      return std::abs(phase.compos[at(m)]) > 1e-5;
    });
    const int basis = work.ibasis[at(m)];
    if (holders <= 1 &&
        std::find(work.iproj.begin(), work.iproj.end(), basis) == work.iproj.end()) {
      work.iproj.push_back(basis);
    }
  }
}

void RunSetupSteps::place_further_axis_species() {
  setup_.naxis_extra = static_cast<int>(extras_.size());
  for (std::size_t e = 0; e < extras_.size(); ++e) {
    ph_.push_back(extras_[e]);
    extra_slots_[e].first->phase[at(extra_slots_[e].second)] = static_cast<int>(ph_.size()) - 1;
  }
}

}  // namespace

RunSetup dmod1(const RunSetupContext& ctx, thermo::PhaseTable& table, Diag& diag,
               thermo::State& state, AxLab& axlab, thermo::SolutionModels& models,
               thermo::ReciprocalSolutions& recip) {
  return RunSetupSteps(ctx, table, diag, state, axlab, models, recip).run();
}

}  // namespace diagram
