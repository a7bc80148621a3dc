#pragma once
// The run's solid-solution models as the Gibbs-energy routines see them.

#include "thermo/gibbs/sources.hpp"

namespace thermo {
struct SolutionModels;
struct ReciprocalSolutions;
}  // namespace thermo

namespace thermo::gibbs {

class RockSolutions final : public SolutionSource {
 public:
  RockSolutions(const SolutionModels& models, const ReciprocalSolutions& recip)
      : models_(models), recip_(recip) {}

  double sscalc(double p, double tk, int model, int endmember) override;
  double rccalc(double p, double tk, int model, int endmember, int solution) override;

 private:
  const SolutionModels& models_;
  const ReciprocalSolutions& recip_;
};

}  // namespace thermo::gibbs
