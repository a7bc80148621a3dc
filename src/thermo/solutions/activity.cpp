#include "thermo/solutions/activity.hpp"

#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/constants.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {

constexpr double fraction_floor = single(1e-6F);  ///< a cation scarcer adds no excess
constexpr double opx_floor = single(1e-4F);
constexpr double least_activity = 1e-30;  ///< stands for an activity of zero, which has no log

/// x^n for a whole n >= 0, by repeated multiplication.
double integer_power(double x, int n) {
  double result = 1.0;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

/// W = a - b T + c (P - 1), J; T in kelvin, P in bar.
double interaction(double a, double b, double c, double p, double tk) {
  return a - b * tk + c * (p - 1.0);
}

/// Excess of the selected option: evaluated now, or from the precomputed coefficients.
double option_excess(const SolutionModel& m, double p, double tk, int j) {
  const SolutionOption* option = m.selected_option();
  if (option != nullptr && option->ideal) return 0.0;
  if (m.margfl != 0) return marg(m, p, tk, j);
  if (j >= static_cast<int>(m.exabc.size())) return 0.0;
  const auto& e = m.exabc[static_cast<std::size_t>(j)];
  return interaction(e[0], e[1], e[2], p, tk);
}

/// The "OPX " header term of end-member 3: the two triples weighted by Mg / (Mg + Fe) of site 1.
double opx_term(const SolutionModel& m, double p, double tk) {
  const SiteFractions& x = m.xsite[0];
  if (!(x[3] > opx_floor && x[1] + x[2] > opx_floor)) return 0.0;
  const double r = x[1] / (x[1] + x[2]);
  const auto& h = m.hdrw;
  return r * interaction(h[0], h[1], h[2], p, tk) +
         (1.0 - r) * interaction(h[3], h[4], h[5], p, tk);
}

/// Ideal mixing on sites: the product over sites and tokens of (x m / n)^n.
double site_mixing_activity(const SolutionModel& m, int j) {
  const EndMember& member = m.endmembers[static_cast<std::size_t>(j)];
  double a = 1.0;
  for (int k = 0; k < m.nsite; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    const EndMemberSite& site = member.sites[ks];
    const double multiplicity = m.sitmul[ks];
    for (int t = 0; t < site.ntoken; ++t) {
      const SiteToken& token = site.tokens[static_cast<std::size_t>(t)];
      const double x = m.xsite[ks][static_cast<std::size_t>(token.icat)];
      a *= integer_power(x * multiplicity / token.natom, token.natom);
    }
  }
  return a;
}

}  // namespace

double margules_factor(const SolutionModel& model, int endmember, const WLine& line) {
  const auto s = static_cast<std::size_t>(line.site);
  const SiteFractions& x = model.xsite[s];  // slot 0 holds 1.0, for the unused label places
  const auto& i = line.cations;
  const double product = x[static_cast<std::size_t>(i[0])] * x[static_cast<std::size_t>(i[1])] *
                         x[static_cast<std::size_t>(i[2])] * x[static_cast<std::size_t>(i[3])];
  // Number of cations of the label less one, for labels of 2, 3 or 4 cations.
  const int z = 3 - (i[3] == 0 ? 1 : 0) - (i[2] == 0 ? 1 : 0);
  const EndMemberSite& site = model.endmembers[static_cast<std::size_t>(endmember)].sites[s];
  double factor = 0.0;
  for (int t = 0; t < site.ntoken; ++t) {
    const int c = site.tokens[static_cast<std::size_t>(t)].icat;
    const double xc = x[static_cast<std::size_t>(c)];
    if (xc < fraction_floor) continue;
    int q = 0;
    for (const int label_cation : i) q += label_cation == c ? 1 : 0;
    factor += (q / (xc * site.catfac[static_cast<std::size_t>(c)]) - z) * product;
  }
  return factor;
}

double marg(const SolutionModel& model, double p, double tk, int endmember) {
  double rt_ln_gamma = 0.0;
  for (const WLine& line : model.wlines) {
    rt_ln_gamma +=
        interaction(line.wa, line.wb, line.wc, p, tk) * margules_factor(model, endmember, line);
  }
  return rt_ln_gamma;
}

void precompute_excess(SolutionModel& model) {
  model.exabc.assign(model.endmembers.size(), {0.0, 0.0, 0.0});
  for (int j = 0; j < model.ncmp(); ++j) {
    auto& e = model.exabc[static_cast<std::size_t>(j)];
    for (const WLine& line : model.wlines) {
      const double v = margules_factor(model, j, line);
      e[0] += v * line.wa;
      e[1] += v * line.wb;
      e[2] += v * line.wc;
    }
  }
}

namespace {

/// The excess of an end-member, J: the selected option's, and the "OPX " header term.
double total_excess(const SolutionModel& m, double p, double tk, int endmember) {
  double ex = option_excess(m, p, tk, endmember);
  if (m.rule == ActivityRule::opx && endmember == 2) ex += opx_term(m, p, tk);
  return ex;
}

double floored(double a) {
  return a > 0.0 ? a : least_activity;
}

}  // namespace

EndMemberActivity end_member_activity(const SolutionModels& models, double p, double tk, int model,
                                      int endmember) {
  const SolutionModel& m = models.models[static_cast<std::size_t>(model)];
  const double ex = total_excess(m, p, tk, endmember);

  EndMemberActivity result;
  result.gamma = std::exp(ex * gas_constant_inverse / tk);
  if (m.rule == ActivityRule::plag) {
    // Plagioclase with aluminium avoidance: the excess is inside gamma.
    const SiteFractions& x = m.xsite[0];
    const double x1 = x[1];
    result.a = endmember == 0
                   ? 0.25 * result.gamma * x1 * (1.0 + x1) * (1.0 + x1)
                   : result.gamma * x[static_cast<std::size_t>(endmember) + 1] * (1.0 - x1 * x1);
    result.a = floored(result.a);
    result.rt_ln_a = gas_constant * tk * std::log(result.a);
    return result;
  }
  result.a = floored(site_mixing_activity(m, endmember));
  result.rt_ln_a = gas_constant * tk * std::log(result.a) + ex;
  return result;
}

double sscalc(const SolutionModels& models, double p, double tk, int model, int endmember) {
  const SolutionModel& m = models.models[static_cast<std::size_t>(model)];
  if (m.rule == ActivityRule::plag)
    return end_member_activity(models, p, tk, model, endmember).rt_ln_a;
  // The same sum as end_member_activity, without the activity coefficient nobody asks for here.
  return gas_constant * tk * std::log(floored(site_mixing_activity(m, endmember))) +
         total_excess(m, p, tk, endmember);
}

void write_activity_row(platform::TextOutput& scr, const SolutionModels& models, double p,
                        double tk, int model, int endmember) {
  const EndMemberActivity act = end_member_activity(models, p, tk, model, endmember);
  const SolutionModel& m = models.models[static_cast<std::size_t>(model)];
  const std::string code = padded(m.modcod, 4);
  const std::string name = padded(m.endmembers[static_cast<std::size_t>(endmember)].cmpnam, 20);
  try {
    scr.write_record("(A4,1X,A20,2F7.1,F9.3,F9.5)", {std::string_view{code}, std::string_view{name},
                                                     p, tk - kelvin_offset, act.gamma, act.a});
  } catch (platform::RunTimeError& error) {
    error.add_caller("SSCALC");
    error.add_detail("P = " + std::to_string(p) +
                     " bar, T = " + std::to_string(tk - kelvin_offset) + " C");
    throw;
  }
}

}  // namespace thermo
