#pragma once
// End-member activities and reciprocal corrections, as the Gibbs-energy routines use them.

#include <string_view>

namespace platform {
class TextOutput;
}

namespace thermo {

struct SolutionModels;       // thermo/records/solutions.hpp
struct ReciprocalSolutions;  // thermo/records/solutions.hpp
struct SolutionModel;
struct WLine;

/// `SSCALC` without the table row: R T ln a of end-member `endmember` of model `model` (both
/// 0-based) in the rock's solution, J/mol. p in bar, tk in kelvin.
double sscalc(const SolutionModels& models, double p, double tk, int model, int endmember);

/// `RCCALC`: the reciprocal-solution correction of an end-member, J/mol.
double rccalc(const SolutionModels& models, const ReciprocalSolutions& recip, double p, double tk,
              int model, int endmember, int solution);

/// The activity of an end-member with its parts.
struct EndMemberActivity {
  double rt_ln_a = 0.0;  ///< R T ln a, J/mol, the excess included
  double gamma = 1.0;    ///< activity coefficient
  double a = 1.0;        ///< activity; an activity of zero or less counts as 1e-30
};

/// `SSCALC`: ideal mixing on sites times exp(excess / R T), or the "PLAG" expressions; the
/// "OPX " rule adds a header term to end-member 3.
EndMemberActivity end_member_activity(const SolutionModels& models, double p, double tk, int model,
                                      int endmember);

/// `MARG`: R T ln gamma of an end-member from the W lines of the selected option, J/mol.
double marg(const SolutionModel& model, double p, double tk, int endmember);

/// The factor of one W line's W in R T ln gamma of an end-member, at the rock's site fractions:
/// the sum over the end-member's tokens on the line's site of (q / (x_c CATFAC) - z) times the
/// product of the fractions the label names. `EXABC` and `MARG` both use it.
double margules_factor(const SolutionModel& model, int endmember, const WLine& line);

/// Fills `EXABC` of a model from its W lines at the rock's site fractions, for the models
/// whose excess is not evaluated at each call.
void precompute_excess(SolutionModel& model);

/// The header record of the activity table "scr".
inline constexpr std::string_view activity_table_header =
    "Phase Component           P(bars)  T(C)    Gamma    Act     X";

/// `SSCALC` with the print flag: one row of the activity table "scr", (A4,1X,A20,2F7.1,F9.3,F9.5).
void write_activity_row(platform::TextOutput& scr, const SolutionModels& models, double p,
                        double tk, int model, int endmember);

}  // namespace thermo
