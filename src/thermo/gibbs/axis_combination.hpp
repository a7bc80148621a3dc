#pragma once
// The Gibbs energy that the first species of an activity axis stands for: the species of the
// axis, each by its integer factor, with the activity terms that the axis value carries.

#include <cstddef>
#include <span>

#include "thermo/constants.hpp"
#include "thermo/records/axes.hpp"
#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// What differs between the routines that combine an axis: the ΔG routines (`DEHYD1`,
/// `GCALC6`) and the stability test.
struct AxisForm {
  /// The first species adds R T ln 10 log a: its Gibbs energy (the formation value of the
  /// log a-log a diagrams) does not hold its activity. The others always subtract theirs.
  bool lead_activity = false;
  /// R T ln 10 log a written as log a · ln 10 · R · T, as the ΔG routines have it, or as
  /// (ln 10 · R) · T · log a, as the stability test has it: one value to the last bit or so,
  /// each kept so that neither routine's results move.
  bool activity_first = true;
};

/// The sum over the species s_j of `axis` of `NUAX`(j) times g_j, g_j = gibbs(j, s_j) less
/// (j >= 1) or plus (j = 0 with `lead_activity`) its R T ln 10 log a, J/mol. `gibbs(j, s)` gives
/// the Gibbs energy of phase s (0-based) as the caller takes it; tk is in K.
template <class SpeciesGibbs>
double axis_combination(const AxisSpecies& axis, std::span<const Phase> phases, double tk,
                        AxisForm form, SpeciesGibbs&& gibbs) {
  double sum = 0.0;
  for (int j = 0; j < axis.count; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const int s = axis.phase[uj];
    const double act = phases[static_cast<std::size_t>(s)].act;
    double g = gibbs(j, s);
    if (j >= 1 || form.lead_activity) {
      const double term =
          form.activity_first ? act * ln10_digits * gas_constant * tk : ln10_r * tk * act;
      g = j == 0 ? g + term : g - term;
    }
    sum += axis.factor[uj] * g;
  }
  return sum;
}

}  // namespace thermo::gibbs
