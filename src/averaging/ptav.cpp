/*
 * Takes one plot file through to its averaged result: reads the curves and limits, joins the named
 * solution models to the rock's composition, intersects the curves and hands the crossings to the
 * refinement. The map from bank phases to end-members links the parts: it is built once the models
 * and the rock are read, then serves both R ln K and the mole fractions. R ln K is set for the
 * equilibria before the refinement divides by it. The given values outlive a single plot file,
 * while the settings and the data bank are only read.
 */
#include "averaging/ptav.hpp"

#include <cmath>
#include <optional>

#include "averaging/geometry.hpp"
#include "averaging/plot_file.hpp"
#include "averaging/refinement.hpp"
#include "averaging/texts.hpp"
#include "diagram/output/plot_file.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"
#include "thermo/solutions/model_file.hpp"
#include "thermo/solutions/rock_file.hpp"

namespace averaging {
namespace {

using thermo::single;

constexpr double zero_activity = 1e-30;  ///< an activity of zero counts as this, as in koy

/// The models named at the top of the plot file, with their selected options.
void models_in_use(const PlotContents& plot, thermo::SolutionModels& models) {
  for (const ModelLine& line : plot.model_lines) {
    for (int m = 0; m < models.nss(); ++m) {
      thermo::SolutionModel& model = models.models[static_cast<std::size_t>(m)];
      if (padded(model.modcod, 4) != line.code) continue;
      models.in_use.push_back({m, model.modnam, 'Y'});
      // Option 0 holds unless a name matches; with several matches the last one stays.
      model.ioptss = 0;
      for (int o = 0; o < static_cast<int>(model.options.size()); ++o) {
        if (padded(model.options[static_cast<std::size_t>(o)].optnam, 8) == line.option)
          model.ioptss = o;
      }
    }
  }
}

/// `SSMAP` of the distinct phases: the last end-member of a model in use that bears its name.
EndMemberMap map_endmembers(const PlotContents& plot, const thermo::PhaseTable& bank,
                            const thermo::SolutionModels& models) {
  // One entry per bank phase, so phase numbers index it directly. Phases that the plot file does
  // not use, or that no model in use contains, stay empty.
  EndMemberMap map(bank.phases.size());
  for (const int phase : plot.distinct) {
    const std::string name = padded(bank.phases[static_cast<std::size_t>(phase)].name, 20);
    for (const thermo::ModelInUse& use : models.in_use) {
      const thermo::SolutionModel& model = models.models[static_cast<std::size_t>(use.model)];
      for (int e = 0; e < model.ncmp(); ++e) {
        if (padded(model.endmembers[static_cast<std::size_t>(e)].cmpnam, 20) == name)
          map[static_cast<std::size_t>(phase)] = EndMemberRef{use.model, e};
      }
    }
  }
  return map;
}

// The question is put only when the name is blank at a width of three. Of the reply the first word
// counts, ended by a blank or a comma: " rock.cmp, old" gives "rock.cmp". A blank reply gives an
// empty name.
std::string composition_file_name(std::string_view cmpfile, platform::Console& console) {
  if (padded(cmpfile, 3) != "   ") return std::string(cmpfile);
  console.write_record(
      platform::free_format({"Input name of file containing mineral compositions?"}));
  const std::string reply = platform::read_answer(console, "PTAV");
  const auto start = reply.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  const auto end = reply.find_first_of(" ,", start);
  return reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns no value when the reply is empty or begins with a blank, even if a number follows.
// Otherwise the first 12 characters are read as a number: "5000." gives 5000, "5000" gives 5. Text
// that is no number raises an InputFault; the question is not repeated.
std::optional<double> typed_value(platform::Console& console, std::string_view question) {
  console.write_record(platform::free_format({question}));
  console.write_record(platform::free_format({" or BLANK_LINE for averages of both: "}));
  const std::string typed = platform::read_answer(console, "PTAV");
  const std::string reply = padded(typed, 20);
  if (reply[0] == ' ') return std::nullopt;
  // F12.3: a value typed without a decimal point is taken in thousandths.
  const std::optional<double> value = platform::parse_real_field(reply.substr(0, 12), 3);
  if (!value) {
    throw platform::InputFault("The answer \"" + typed + "\" to \"" + right_trimmed(question) +
                               "\" is not a number");
  }
  return value;
}

// Values already above 1.0 on either axis count as given and suppress the questions. Otherwise
// both are cleared and asked for, and blank replies settle the matter too. The flag is set last,
// so an input fault on the way leaves it unset.
void settle_given_values(const PlotContents& plot, GivenAnswers& given,
                         platform::Console& console) {
  if (given.values.x > 1.0 || given.values.y > 1.0) given.answered = true;
  if (given.answered) return;
  given.values = {};
  console.write_record(platform::free_format({" "}));
  for (const auto& r : platform::write_record("(' X-axis: ',A40)", {std::string_view{plot.title1}}))
    console.write_record(r);
  for (const auto& r : platform::write_record("(' Y-axis: ',A40)", {std::string_view{plot.title2}}))
    console.write_record(r);
  console.write_record(platform::free_format({" "}));
  if (auto x = typed_value(
          console, "Input X-axis value to calculate average Y-axis variable or BLANK_LINE "))
    given.values.x = *x;
  if (auto y = typed_value(
          console, "Input Y-axis value to calculate average X-axis variable or BLANK_LINE "))
    given.values.y = *y;
  given.answered = true;
}

// The slopes are computed with the aspect ratio, so it has to be finite. The test comes before the
// rock is read, so a refused plot file puts no question to the user.
bool limits_usable(const Box& box) {
  return box.xrng() != 0.0 && box.yrng() != 0.0 && std::isfinite(box.aspect());
}

constexpr std::string_view no_intersections =
    "(' !! No intersections within diagram limits !!',/,"
    "' Relax slope limit in KELMCON.FIG and try again')";

/// The solution models that the plot file names, with the rock's site fractions from its
/// composition file. A plot file without models needs neither the model file nor a rock.
thermo::SolutionModels read_rock(const PlotContents& plot, const std::string& model_file,
                                 std::string_view cmpfile, platform::Console& console,
                                 Report& report, platform::OpenFiles* files) {
  thermo::SolutionModels models;
  models.solfil = model_file.empty() ? "solid.sln" : model_file;
  if (!plot.model_lines.empty()) {
    if (thermo::ssread(models, thermo::averaging_model_file, files) ==
        thermo::ModelFileRead::cut_at_limit) {
      report.screen(std::vector<std::string>{platform::free_format(
          {"Maximum # of solution phases exceeded ",
           static_cast<long long>(thermo::averaging_model_file.max_models)})});
    }
    models_in_use(plot, models);
  }
  // Reached both without model lines and when no line matches a model that was read. The
  // end-member entries then all stay empty and rlnk gives 1 for each equilibrium, which takes R ln
  // K out of the weighting. The composition file is not asked for.
  if (models.in_use.empty()) {
    report.both(
        "(' No solution models defined at top of plot file',/,"
        "' Averages weighted by S*V, not S*V/RlnK ')");
    return models;
  }
  const std::string name = composition_file_name(cmpfile, console);
  // The composition's labels are kept as koy keeps them; the averaging never reads them back.
  const diagram::Limits limits{plot.box.xmin, plot.box.xmax, plot.box.ymin, plot.box.ymax};
  diagram::PlotLabelWriter labels(limits, nullptr);
  const auto status =
      thermo::slndef(name, models, labels, nullptr, thermo::averaging_rock_file, files);
  labels.close_scratch();
  if (status == thermo::RockFileStatus::cannot_open) {
    throw platform::InputFault(
        platform::free_format({" Error opening composition file; run again"}),
        platform::RecordPlace{name, 0, 15, {}});
  }
  return models;
}

/// The list of equilibria in the result file; each curve's straightness and R ln K.
void list_equilibria(PlotContents& plot, const EndMemberMap& endmember_of,
                     const thermo::SolutionModels& models, Report& report) {
  report.result("(/,' #   Equilibrium',/)");
  for (std::size_t n = 0; n < plot.equilibria.size(); ++n) {
    Equilibrium& eq = plot.equilibria[n];
    report.result("(I3,': ',A,' = ',A)", {static_cast<long long>(n + 1), std::string_view{eq.left},
                                          std::string_view{eq.right}});
    // Both results are stored in the equilibrium for later stages, so this must run before the
    // refinement, whose reliabilities divide by rlnk. The curve of a given value is added
    // afterwards and is not handled here.
    eq.straight = slopes(eq.curve, plot.box.aspect());
    eq.rlnk = rlnk(eq, endmember_of, models);
  }
}

/// Per data-bank phase its mole fraction in the rock; 1 for a phase without a model.
std::vector<double> mole_fractions(const thermo::PhaseTable& bank, const EndMemberMap& endmember_of,
                                   const thermo::SolutionModels& models) {
  std::vector<double> x(bank.phases.size(), 1.0);
  for (std::size_t i = 0; i < endmember_of.size(); ++i) {
    if (const auto& ref = endmember_of[i])
      x[i] = mole_fraction(models.models[static_cast<std::size_t>(ref->model)], ref->endmember);
  }
  return x;
}

/// The stages of `PTAV`.
PtavOutcome average_plot_file(const AveragingSettings& settings, GivenAnswers& given,
                              std::string_view cmpfile, platform::TextInput& plot_file,
                              const thermo::PhaseTable& bank, platform::Console& console,
                              Report& report, platform::OpenFiles* files) {
  // Stage 1: the plot file, its models and the rock.
  auto read = read_plot_file(plot_file, bank, settings.slope_limit, report);
  if (!read) return PtavOutcome::not_averaged;
  PlotContents& plot = *read;
  if (!limits_usable(plot.box)) {
    report.refusal("(' Plot file ',A,' has limits of no extent: not averaged')",
                   {std::string_view{plot_file.name()}});
    return PtavOutcome::not_averaged;
  }
  const thermo::SolutionModels models =
      read_rock(plot, settings.model_file, cmpfile, console, report, files);
  const EndMemberMap endmember_of = map_endmembers(plot, bank, models);
  list_equilibria(plot, endmember_of, models, report);

  // Stage 2: the intersections, with a given value as an extra straight curve.
  settle_given_values(plot, given, console);
  std::optional<int> artificial;
  if (given.values.any()) {
    // The size before the push is the index of the new curve: with six equilibria it is 6. The
    // curve has to stay the last entry, since the refinement takes the real equilibria to be all
    // but the last when a value is given.
    artificial = static_cast<int>(plot.equilibria.size());
    plot.equilibria.push_back(artificial_equilibrium(plot.box, given.values));
  }
  IntersectionSet set = intersect_all(plot, artificial, bank, settings.slope_limit, report);
  if (set.points.empty()) {
    report.screen(no_intersections);
    report.result(no_intersections);
    return PtavOutcome::no_intersections;
  }

  // Stages 3 to 5: average, refine, tabulate and exclude.
  const AveragingInputs inputs{bank, given.values, mole_fractions(bank, endmember_of, models)};
  // The refinement returns nothing when the weights of the first average have no positive sum; it
  // has reported that itself.
  return average_and_refine(plot, set, inputs, report) ? PtavOutcome::averaged
                                                       : PtavOutcome::not_averaged;
}

}  // namespace

// Multiplies one site fraction per cation token: 0.8 on one site and 0.5 on another give 0.4.
// Tokens without a positive cation number are skipped, and the number of atoms plays no part,
// unlike in the activity that rlnk forms.
double mole_fraction(const thermo::SolutionModel& model, int endmember) {
  const thermo::EndMember& em = model.endmembers[static_cast<std::size_t>(endmember)];
  double x = 1.0;
  for (int s = 0; s < model.nsite; ++s) {
    const thermo::EndMemberSite& site = em.sites[static_cast<std::size_t>(s)];
    for (int t = 0; t < site.ntoken; ++t) {
      const int icat = site.tokens[static_cast<std::size_t>(t)].icat;
      if (icat > 0) x *= model.xsite[static_cast<std::size_t>(s)][static_cast<std::size_t>(icat)];
    }
  }
  return x;
}

// Phases without a model or with a zero coefficient add nothing, as if their activity were 1. For
// the others the site terms multiply to one activity, whose logarithm enters the sum.
double rlnk(const Equilibrium& eq, const EndMemberMap& endmember_of,
            const thermo::SolutionModels& models) {
  double sum = 0.0;
  for (const RxPhase& p : eq.phases) {
    const auto& ref = endmember_of[static_cast<std::size_t>(p.phase)];
    if (p.coef == 0.0 || !ref) continue;
    const thermo::SolutionModel& model = models.models[static_cast<std::size_t>(ref->model)];
    const thermo::EndMember& em = model.endmembers[static_cast<std::size_t>(ref->endmember)];
    double activity = 1.0;
    for (int s = 0; s < model.nsite; ++s) {
      const thermo::EndMemberSite& site = em.sites[static_cast<std::size_t>(s)];
      const double mult = model.sitmul[static_cast<std::size_t>(s)];
      for (int t = 0; t < site.ntoken; ++t) {
        const thermo::SiteToken& tok = site.tokens[static_cast<std::size_t>(t)];
        // natom is a divisor and the exponent below, so a token without atoms must not get there.
        if (tok.icat <= 0 || tok.natom <= 0) continue;
        const double x =
            model.xsite[static_cast<std::size_t>(s)][static_cast<std::size_t>(tok.icat)];
        // Ideal mixing on sites. The factor mult / natom brings a pure end-member to 1 where
        // cations share a site: with a multiplicity of 2, one atom and x = 0.5 the term is (2 / 1
        // * 0.5)^1 = 1.
        activity *= std::pow(mult / tok.natom * x, tok.natom);
      }
    }
    // The negated test also catches NaN. The logarithm of 1e-30 is about -69, large but finite,
    // where that of zero would be minus infinity.
    if (!(activity > 0.0)) activity = zero_activity;
    sum += thermo::gas_constant * std::abs(p.coef) * std::log(activity);
  }
  // The result serves as a divisor. Putting 1 for a sum near zero keeps the quotient finite and
  // leaves S*V alone as the measure.
  return std::abs(sum) < single(1e-4F) ? 1.0 : sum;
}

PtavOutcome ptav(const AveragingSettings& settings, GivenAnswers& given, std::string_view cmpfile,
                 platform::TextInput& plot_file, const thermo::PhaseTable& bank,
                 platform::Console& console, Report& report, platform::OpenFiles* files) {
  try {
    return average_plot_file(settings, given, cmpfile, plot_file, bank, console, report, files);
  } catch (platform::RunTimeError& error) {
    // Catching by reference and rethrowing with a bare throw keeps the added caller on the
    // exception that travels on.
    error.add_caller("PTAV");
    throw;
  }
}

}  // namespace averaging
