/*
 * Computes the entropy and volume of one phase at a pressure and temperature, and sums them into
 * the ΔS and ΔV of a reaction. The phase calculation adds up separate contributions: tabulated
 * value, heat-capacity integral, lambda transition, disorder, fluid and expansion. A contribution
 * that does not apply to a phase stays zero, so the final sums need no case distinction. No state
 * is kept between calls.
 */
#include "averaging/properties.hpp"

#include <cmath>
#include <string>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"
#include "thermo/fluids/kerrick_jacobs.hpp"
#include "thermo/fluids/redlich_kwong.hpp"
#include "thermo/gibbs/disorder.hpp"
#include "thermo/gibbs/heat_capacity.hpp"
#include "thermo/gibbs/lambda.hpp"
#include "thermo/gibbs/volume.hpp"

namespace averaging {
namespace {

using thermo::single;

/// The reference temperature held in single precision, 298.1499938964844 K.
thermo::gibbs::ReferenceTemperature reference() {
  return thermo::gibbs::reference_temperature(thermo::tr_single);
}

struct FluidPart {
  double s = 0.0;  ///< J/(mol K)
  double v = 0.0;  ///< J/bar
};

FluidPart fluid(int itype, double bar, double tk) {
  double phi = 1.0;
  double v_cm3 = 0.0;
  if (itype == thermo::phase_type::water) {
    const thermo::RkGas gas = thermo::wjlt(tk, bar, 1);
    phi = gas.phi;
    v_cm3 = gas.v.value_or(0.0);  // no volume with three real roots
  } else {
    const thermo::PureFluid gas =
        thermo::wckj(tk, bar, thermo::Species::co2, thermo::LnPhiLimit::unlimited);
    phi = gas.phi;
    v_cm3 = gas.v;
  }
  FluidPart part;
  // Ten cm3 bar make one joule, so 25 cm3 become 2.5 J/bar.
  part.v = v_cm3 / 10.0;
  // The term is -R ln(phi P), zero for an ideal gas at 1 bar. At 0.01 bar or less it stays 0,
  // which keeps a pressure of zero out of the logarithm.
  if (bar > single(0.01F)) part.s = -thermo::gas_constant * std::log(phi * bar);
  return part;
}

/// The lambda entropy as the numerical temperature derivative of the transition Gibbs energy.
double lambda_entropy(const thermo::PhaseTable& table, const thermo::Phase& phase, double bar,
                      double tk) {
  constexpr thermo::gibbs::LambdaOptions options{.nothing_below_reference = true};
  // The entropy is -dG/dT, taken as a forward difference over 0.001 K. The factor of 1000 below
  // stands for the division by this step, so the two must change together.
  const double delta = single(0.001F);
  const double g2 = thermo::gibbs::lambda_gibbs(phase, table.lamtab, bar, tk + delta, options);
  const double g3 = thermo::gibbs::lambda_gibbs(phase, table.lamtab, bar, tk, options);
  return -1000.0 * (g2 - g3);
}

}  // namespace

EntropyVolume gcalc(const thermo::PhaseTable& table, int index, double bar, double celsius) {
  const thermo::Phase& phase = table.phases.at(static_cast<std::size_t>(index));
  const double tk = thermo::kelvin_single(celsius);
  FluidPart fl;
  if (thermo::is_fluid(phase.itype)) fl = fluid(phase.itype, bar, tk);
  double sd = 0.0;
  if (phase.idis)
    sd = thermo::gibbs::disorder_entropy(table.distab.at(static_cast<std::size_t>(*phase.idis)),
                                         bar, tk);
  double slam = 0.0;
  if (thermo::gibbs::has_lambda(phase)) slam = lambda_entropy(table, phase, bar, tk);
  thermo::gibbs::VolumeDerivatives vol{0.0, 0.0};
  if (phase.itype < 1) {
    vol = thermo::gibbs::volume_derivatives(bar, tk, phase.vol[0], phase.vol[1], phase.vol[2],
                                            phase.vol[3]);
  }
  const double sc = thermo::gibbs::dot(thermo::gibbs::cp_coefficients(phase.data),
                                       thermo::gibbs::cp_entropy_basis(tk, reference()));
  EntropyVolume out;
  // The last term carries the entropy from 1 bar to the working pressure by dS/dP = -dV/dT, with
  // one dV/dT for the whole interval: at 5001 bar and 0.0001 J/(bar K) it takes off 0.5 J/(mol K).
  out.s = phase.data[thermo::slot::entropy] + sc + slam + sd + fl.s - (bar - 1.0) * vol.dvdt;
  out.v = phase.data[thermo::slot::volume] + vol.voltrm + fl.v;
  if (!std::isfinite(out.s) || !std::isfinite(out.v)) {
    platform::RunTimeError error("entropy or volume of " + phase.name + " cannot be computed",
                                 "GCALC");
    error.add_detail("P = " + platform::free_format({bar}) +
                     " bar, T = " + platform::free_format({celsius}) + " C");
    throw error;
  }
  return out;
}

// Coefficients keep their sign: -1 and 2 with entropies of 100 and 60 give a ds of 20. An empty
// phase list gives zeros, and a phase that cannot be computed ends the whole sum with its error.
ReactionChange sreact(const thermo::PhaseTable& table, std::span<const RxPhase> phases, double bar,
                      double celsius) {
  ReactionChange change;
  for (const RxPhase& p : phases) {
    const EntropyVolume sv = gcalc(table, p.phase, bar, celsius);
    change.ds += sv.s * p.coef;
    change.dv += sv.v * p.coef;
  }
  return change;
}

}  // namespace averaging
