#pragma once
// End-member activities and reciprocal corrections, as the Gibbs-energy routines use them.

namespace thermo {

struct SolutionModels;       // thermo/records/solutions.hpp
struct ReciprocalSolutions;  // thermo/records/solutions.hpp

/// `SSCALC` without the table row: R T ln a of end-member `endmember` of model `model` (both
/// 0-based) in the rock's solution, J/mol. p in bar, tk in kelvin.
double sscalc(const SolutionModels& models, double p, double tk, int model, int endmember);

/// `RCCALC`: the reciprocal-solution correction of an end-member, J/mol.
double rccalc(const SolutionModels& models, const ReciprocalSolutions& recip, double p, double tk,
              int model, int endmember, int solution);

}  // namespace thermo
