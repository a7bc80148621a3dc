#include "diagram/setup/run_setup.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/output/restart_records.hpp"
#include "diagram/reactions/answer_line.hpp"
#include "diagram/reactions/linear.hpp"
#include "diagram/setup/config_file.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/solutions/model_answers.hpp"
#include "thermo/solutions/model_file.hpp"
#include "thermo/solutions/reciprocal.hpp"
#include "thermo/solutions/rock_file.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using platform::InputFault;
using thermo::max_components;

constexpr std::size_t title_width = 100;
constexpr std::size_t title_record = 80;  // columns of a title kept in the restart file
const double fluid_floor = static_cast<double>(0.0001F);

std::string right_trimmed(std::string text) {
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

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
void renumber(thermo::ActivityAxes& axes, RxWork& work, int from, int to, bool axes_too) {
  if (axes_too) {
    for (thermo::AxisSpecies* axis : {&axes.x, &axes.y}) {
      for (int j = 0; j < axis->count; ++j) {
        if (axis->phase[at(j)] == from) axis->phase[at(j)] = to;
      }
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
  for (const SpeciesName& name : line.names) {
    const auto found =
        std::find_if(phases.phases.begin(), phases.phases.end(),
                     [&](const thermo::Phase& p) { return names_phase(name.text(copy), p); });
    if (found == phases.phases.end()) continue;
    const std::string abbr = right_trimmed(found->abbr);
    for (int col = name.first; col <= name.last && col < static_cast<int>(title_width); ++col) {
      const int k = col - name.first;
      copy[at(col)] = k < static_cast<int>(abbr.size()) ? abbr[at(k)] : '!';
    }
  }
  copy.erase(std::remove(copy.begin(), copy.end(), '!'), copy.end());
  copy.resize(title_width, ' ');
  return right_trimmed(copy);
}

RunSetup dmod1(const RunSetupContext& ctx, thermo::PhaseTable& table, Diag& diag,
               thermo::State& state, AxLab& axlab, thermo::SolutionModels& models,
               thermo::ReciprocalSolutions& recip) {
  RunSetup setup;
  PhSel& sel = setup.phsel;
  RxWork& work = setup.work;
  std::vector<thermo::Phase>& ph = table.phases;
  const int idiag = diag.idiag;
  ReplayInput* replay = ctx.replay;
  platform::TextOutput& restart = *ctx.restart;

  // Axis titles and species.
  std::optional<PhaseSelectionAnswer> screen;
  if (replay) {
    axlab.xlab = right_trimmed(replay->require("(A80)", "dmod1").text(0));
    if (idiag >= diagram_type::at && compar(axlab.xlab, ph)) sel.naqsel = true;
    axlab.ylab = right_trimmed(replay->require("(A80)", "dmod1").text(0));
    if (idiag == diagram_type::aa && compar(axlab.ylab, ph)) sel.naqsel = true;
  } else {
    screen = ctx.questions->select_phases(table, idiag);
    axlab.xlab = screen->xlab;
    axlab.ylab = screen->ylab;
    diag.axes = screen->axes;
    sel.naqsel = screen->naqsel;
  }
  fixed_titles(idiag, axlab);
  for (const std::string* title : {&axlab.xlab, &axlab.ylab}) {
    restart.write(right_trimmed(title->substr(0, std::min(title->size(), title_record))));
  }
  if (replay) {
    diag.axes = {};
    if (idiag >= diagram_type::at) diag.axes.x = axis_of_line(axlab.xlab, table, "X");
    if (idiag == diagram_type::aa) diag.axes.y = axis_of_line(axlab.ylab, table, "Y");
  }
  if (ctx.label_style != 'N') {
    axlab.xlab = abbreviated_title(axlab.xlab, table);
    if (idiag == diagram_type::aa) axlab.ylab = abbreviated_title(axlab.ylab, table);
  }

  // The first species of each axis joins the phase list; the further ones are kept apart and
  // go behind the test phases at the end.
  std::vector<thermo::Phase> extras;
  std::vector<std::pair<thermo::AxisSpecies*, int>> extra_slots;  // axis and species number
  std::vector<int> iopt(ph.size(), selection::include);
  std::vector<double> act(ph.size(), 0.0);
  if (screen) {
    for (std::size_t p = 0; p < ph.size() && p < screen->iopt.size(); ++p) {
      iopt[p] = screen->iopt[p];
      act[p] = p < screen->act.size() ? screen->act[p] : 0.0;
    }
  }
  for (thermo::AxisSpecies* axis : {&diag.axes.x, &diag.axes.y}) {
    for (int j = 0; j < axis->count; ++j) {
      thermo::Phase copy;
      std::vector<thermo::Phase> pair{ph[at(axis->phase[at(j)])], copy};
      dem12(pair, 1, 0);
      if (j == 0) {
        ph.push_back(pair[1]);
        iopt.push_back(selection::include);
        act.push_back(0.0);
        axis->phase[0] = static_cast<int>(ph.size()) - 1;
      } else {
        extras.push_back(pair[1]);
        extra_slots.emplace_back(axis, j);
      }
    }
  }

  // One answer per phase; removed phases leave the list.
  bool name_warned = false;
  int k = 0;
  const int nph = table.nph();
  for (int p = 0; p < nph; ++p) {
    if (replay) {
      const PhaseAnswer answer = read_phase_answer(*replay);
      iopt[at(p)] = answer.iopt;
      act[at(p)] = answer.act;
      if (!answer.name.empty() && answer.name != right_trimmed(ph[at(p)].name) && !name_warned) {
        name_warned = true;
        if (ctx.warn) {
          ctx.warn("The replayed answer for phase " + std::to_string(p + 1) + " names " +
                   answer.name + ", not " + right_trimmed(ph[at(p)].name) +
                   "; the answers are taken by position");
        }
      }
    }
    if (iopt[at(p)] < selection::include || iopt[at(p)] > selection::test) {
      throw InputFault("Unknown selection code " + std::to_string(iopt[at(p)]) + " for phase " +
                       right_trimmed(ph[at(p)].name) + " (0 to 4)");
    }
    thermo::Phase& phase = ph[at(p)];
    if (phase.name.rfind("WATER", 0) == 0) sel.iwater = p;
    if (phase.name.rfind("CARBON DIO", 0) == 0) sel.ico2 = p;
    if (replay && phase.itype <= thermo::phase_type::aqueous_helgeson) sel.naqsel = true;
    write_phase_answer(restart, {iopt[at(p)], act[at(p)], {}}, phase.name);
    if ((diag.axes.x.leads(p) || diag.axes.y.leads(p)) && phase.itype > 0 &&
        phase.itype <= thermo::max_fluids) {
      state.xfl[at(phase.itype - 1)] = 1.0;
    }
    phase.act = act[at(p)] > 0.0 ? std::log10(act[at(p)]) : act[at(p)];
    phase.saved_act = phase.act;
    if (iopt[at(p)] == selection::remove) continue;
    if (k != p) {
      renumber(diag.axes, work, p, k, true);
      ph[at(k)] = phase;
      iopt[at(k)] = iopt[at(p)];
    }
    if (iopt[at(k)] == selection::always) work.ialway.push_back(k);
    if (iopt[at(k)] == selection::project) work.iproj.push_back(k);
    ++k;
  }
  ph.resize(at(k));
  iopt.resize(at(k));

  // Test phases go behind the others.
  for (int p = 0; p < k; ++p) {
    if (iopt[at(p)] != selection::test) continue;
    int q = p + 1;
    while (q < k && iopt[at(q)] == selection::test) ++q;
    if (q >= k) continue;
    std::swap(ph[at(p)], ph[at(q)]);
    std::swap(iopt[at(p)], iopt[at(q)]);
    renumber(diag.axes, work, q, p, true);
  }
  table.nphx = static_cast<int>(std::count(iopt.begin(), iopt.end(), selection::test));
  sel.iopt = iopt;

  if (k == 0) {
    throw InputFault(std::vector<std::string>{"YOU HAVE ELIMINATED TOO MANY PHASES - THERE ",
                                              "ARE NONE LEFT.  TRY AGAIN."});
  }
  if (k == 1) {
    throw InputFault(std::vector<std::string>{"YOU HAVE ELEMINATED TOO MANY PHASES OR YOUR",
                                              "COMPOSITIONAL SPACE WAS TOO RESTRICTIVE AS ",
                                              "THERE IS ONLY ONE PHASE LEFT.  TRY AGAIN "});
  }

  // Fluid fractions.
  if (!sel.naqsel) {
    for (int f = 0; f < 2; ++f) {
      if (state.xfl[at(f)] < fluid_floor) state.xfl[at(f)] = 1.0;
    }
  } else {
    for (int f = 0; f < 5; ++f) state.xfl[at(f)] = 1.0;
  }

  // An axis of several species stands in its first species' composition.
  {
    std::size_t e = 0;
    for (thermo::AxisSpecies* axis : {&diag.axes.x, &diag.axes.y}) {
      if (axis->count <= 0) continue;
      thermo::Phase& first = ph[at(axis->phase[0])];
      if (axis->count > 1) {
        for (int c = 0; c < table.ncomp; ++c) {
          double sum =
              axis->factor[0] == 1 ? first.compos[at(c)] : axis->factor[0] * first.compos[at(c)];
          for (int j = 1; j < axis->count; ++j) {
            sum += axis->factor[at(j)] * extras[e + at(j - 1)].compos[at(c)];
          }
          first.compos[at(c)] = sum;
        }
        e += at(axis->count - 1);
      }
      work.iproj.push_back(axis->phase[0]);
    }
  }

  // The always-present and projection phases on the listing.
  platform::TextOutput& listing = *ctx.listing;
  if (!work.ialway.empty()) {
    std::vector<std::string> names;
    for (int p : work.ialway) names.push_back(thermo::padded(ph[at(p)].name, 20));
    std::vector<platform::FieldValue> values(names.begin(), names.end());
    listing.write(platform::write_record(
        "(/,' THE FOLLOWING PHASES ARE INCLUDED IN ALL',' REACTIONS:  ',A20,:,20(/,54X,A20,:))",
        values));
  }
  for (std::size_t j = 0; j < work.iproj.size(); ++j) {
    const int p = work.iproj[j];
    std::string label = thermo::padded(ph[at(p)].name, 20);
    if (diag.axes.x.leads(p)) label = thermo::padded(axlab.xlab, 20);
    if (diag.axes.y.leads(p)) label = thermo::padded(axlab.ylab, 20);
    if (j == 0) {
      listing.write(platform::write_record(
          "(/,' THE DIAGRAM WILL BE CALCULATED AS A PROJECTION',' FROM THE FOLLOWING PHASES:  ',"
          "A20,:,20(/,76X,A20,:))",
          {std::string_view(label)}));
    } else {
      listing.write(platform::write_record("(5(5X,A20))", {std::string_view(label)}));
    }
  }

  // Solid-solution models that own phases of the run.
  for (thermo::Phase& phase : ph) {
    phase.iss.reset();
    phase.iend.reset();
    phase.isoln = 0;
    phase.irecip.reset();
  }
  if (platform::dos_file_exists(models.solfil)) {
    for (thermo::SolutionModel& model : models.models) model.ioptss.reset();
    thermo::ssread(models, thermo::koy_model_file, ctx.files);
    thermo::rcread(recip, models, ctx.files);
    models.in_use.clear();
    for (thermo::Phase& phase : ph) {
      const std::string key = right_trimmed(phase.name.substr(0, phase.name.find(' ')));
      bool done = false;
      for (int m = 0; m < models.nss() && !done; ++m) {
        const thermo::SolutionModel& model = models.models[at(m)];
        for (int j = 0; j < model.ncmp() && !done; ++j) {
          if (!thermo::same_text(key, model.endmembers[at(j)].cmpnam)) continue;
          phase.iss = m;
          phase.iend = j;
          for (int r = 0; r < recip.nrecip(); ++r) {
            if (thermo::same_text(recip.solutions[at(r)].rcode, model.modcod)) phase.irecip = r;
          }
          const bool known = std::any_of(models.in_use.begin(), models.in_use.end(),
                                         [&](const thermo::ModelInUse& u) {
                                           return thermo::same_text(u.usenam, model.modnam);
                                         });
          if (known) {
            done = true;
          } else {
            models.in_use.push_back({m, model.modnam, 'N'});
          }
        }
      }
    }
    if (models.nuse() >= 1) {
      const std::string prtopt =
          ctx.config_rest ? read_print_option(*ctx.config_rest) : std::string("    ");
      if (prtopt == "prin" || prtopt == "PRIN") {
        setup.activity_table = platform::TextOutput::open("scr", 99, ctx.files);
        if (setup.activity_table) {
          setup.activity_table->write(
              "Phase Component           P(bars)  T(C)    Gamma    Act     X");
        }
      }
      if (replay) {
        const platform::Fields f = replay->require("(A40,5X,A25)", "dmod1");
        const std::string name = right_trimmed(f.text(0));
        restart.write(
            platform::write_record("(A40,5X,A25)", {thermo::padded(name, 40), f.text(1)}));
        setup.isln = thermo::slnchz(replay->input(), restart, models, table);
        if (setup.isln) {
          const auto status = thermo::slndef(name, models, *ctx.labels, ctx.listing,
                                             thermo::koy_rock_file, ctx.files);
          if (status == thermo::RockFileStatus::cannot_open && !ctx.composition_list) {
            throw InputFault("error opening rock composition file: " + name);
          }
          thermo::fixdef(name, table, *ctx.labels, ctx.files);
        }
      } else {
        ctx.questions->set_rock_reader([&](const std::string& name) {
          if (thermo::slndef(name, models, *ctx.labels, ctx.listing, thermo::koy_rock_file,
                             ctx.files) == thermo::RockFileStatus::cannot_open) {
            return false;
          }
          thermo::fixdef(name, table, *ctx.labels, ctx.files);
          return true;
        });
        setup.isln = ctx.questions->solution_models(models, table, restart);
      }
    }
  }

  // The compositions over the data bank's components, then only the components some phase
  // holds.
  work.cmpsav.clear();
  for (const thermo::Phase& phase : ph) work.cmpsav.push_back(phase.compos);
  {
    int kept = 0;
    for (int c = 0; c < table.ncomp; ++c) {
      const bool held = std::any_of(ph.begin(), ph.end(), [c](const thermo::Phase& phase) {
        return std::abs(phase.compos[at(c)]) > 0.0001;
      });
      if (!held) continue;
      for (thermo::Phase& phase : ph) phase.compos[at(kept)] = phase.compos[at(c)];
      for (thermo::Phase& phase : extras) phase.compos[at(kept)] = phase.compos[at(c)];
      ++kept;
    }
    for (int c = kept; c < max_components; ++c) {
      for (thermo::Phase& phase : ph) phase.compos[at(c)] = 0.0;
    }
    table.ncomp = kept;
  }
  const int ncomp = table.ncomp;
  setup.cmpflg.assign(ph.size(), {});
  for (std::size_t p = 0; p < ph.size(); ++p) {
    for (int c = 0; c < ncomp; ++c) setup.cmpflg[p][at(c)] = std::abs(ph[p].compos[at(c)]) >= 0.001;
  }
  setup.cmpflg_ncomp = ncomp;

  // The basis: one phase per component, chosen in turn, every composition re-expressed on it.
  const int nreact = k - table.nphx;
  std::vector<thermo::Composition> compw(ph.size());
  for (std::size_t p = 0; p < ph.size(); ++p) compw[p] = ph[p].compos;
  std::vector<int> ibasis;
  std::vector<double> amat(at(max_components * max_components));
  const auto in_basis = [&ibasis](int p) {
    return std::find(ibasis.begin(), ibasis.end(), p) != ibasis.end();
  };
  for (int comp = 0; comp < ncomp; ++comp) {
    std::optional<int> candidate;
    if (comp == 0 && diag.axes.x.count != 0) candidate = diag.axes.x.phase[0];
    if (comp == 0 && !candidate && diag.axes.y.count != 0) candidate = diag.axes.y.phase[0];
    if (comp == 1 && diag.axes.x.count != 0 && diag.axes.y.count != 0) {
      candidate = diag.axes.y.phase[0];
    }
    // Only a reacting phase can be a basis phase: the enumeration balances on those alone.
    if (candidate && (in_basis(*candidate) || *candidate >= nreact)) candidate.reset();
    if (!candidate) {
      for (int p : work.iproj) {
        if (!in_basis(p) && p < nreact) {
          candidate = p;
          break;
        }
      }
    }
    if (!candidate) {
      double best = 0.0;
      for (int p = 0; p < nreact; ++p) {
        if (std::find(work.ialway.begin(), work.ialway.end(), p) != work.ialway.end()) continue;
        const double v = std::abs(compw[at(p)][at(comp)]);
        if (v > 0.001 && v < 1000.0 && (!candidate || v < best)) {
          candidate = p;
          best = v;
        }
      }
    }
    if (!candidate) continue;
    ibasis.push_back(*candidate);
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
                m < nb ? ph[at(ibasis[at(m)])].compos[at(c)] : (c == u[at(m)] - 1 ? 1.0 : 0.0);
          }
        }
        if (invrt(amat, max_components, ncomp, 1e-8) == InversionOutcome::inverted) break;
      }
      if (!next_unit_rows(u, nb, ncomp - 1)) {
        throw InputFault("IMPOSSIBLE PROJECTION!     SEE USER MANUAL  ");
      }
    }
    for (std::size_t p = 0; p < ph.size(); ++p) {
      thermo::Composition row{};
      for (int c = 0; c < ncomp; ++c) {
        double sum = 0.0;
        for (int j = 0; j < ncomp; ++j) {
          sum += amat[at(j * max_components + c)] * ph[p].compos[at(j)];
        }
        row[at(c)] = std::abs(sum) <= 0.001 ? 0.0 : sum;
      }
      compw[p] = row;
    }
  }
  const int nb = static_cast<int>(ibasis.size());
  for (std::size_t p = 0; p < ph.size(); ++p) {
    for (int c = 0; c < max_components; ++c) {
      const double v = c < nb ? compw[p][at(c)] : 0.0;
      ph[p].compos[at(c)] = std::abs(v) < 1e-5 ? 0.0 : v;
    }
  }
  table.ncomp = nb;
  work.ibasis = ibasis;

  // A component that one phase alone holds makes its basis phase a projection phase.
  for (int m = 0; m < nb; ++m) {
    const auto holders = std::count_if(ph.begin(), ph.end(), [m](const thermo::Phase& phase) {
      return std::abs(phase.compos[at(m)]) > 1e-5;
    });
    if (holders <= 1 &&
        std::find(work.iproj.begin(), work.iproj.end(), ibasis[at(m)]) == work.iproj.end()) {
      work.iproj.push_back(ibasis[at(m)]);
    }
  }

  // The further axis species behind the test phases.
  setup.naxis_extra = static_cast<int>(extras.size());
  for (std::size_t e = 0; e < extras.size(); ++e) {
    ph.push_back(extras[e]);
    extra_slots[e].first->phase[at(extra_slots[e].second)] = static_cast<int>(ph.size()) - 1;
  }
  return setup;
}

}  // namespace diagram
