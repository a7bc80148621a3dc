/*
 * Passes solid-solution queries to the free functions of `thermo`, adding the models and
 * reciprocal records held by reference, which must outlive this object.
 */
#include "thermo/gibbs/rock_solutions.hpp"

#include "thermo/solutions/activity.hpp"

namespace thermo::gibbs {

double RockSolutions::sscalc(double p, double tk, int model, int endmember) {
  // Without `thermo::` the name would resolve to this member.
  return thermo::sscalc(models_, p, tk, model, endmember);
}

double RockSolutions::rccalc(double p, double tk, int model, int endmember, int solution) {
  return thermo::rccalc(models_, recip_, p, tk, model, endmember, solution);
}

}  // namespace thermo::gibbs
