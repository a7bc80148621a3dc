// Every model that gives an entropy or a volume agrees with the derivative of its own Gibbs
// energy: S = −∂G/∂T, V = ∂G/∂P.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gibbs_fixtures.hpp"
#include "thermo/constants.hpp"
#include "thermo/gibbs/albite.hpp"
#include "thermo/gibbs/aqueous.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/disorder.hpp"
#include "thermo/gibbs/heat_capacity.hpp"
#include "thermo/gibbs/volume.hpp"

namespace {

using namespace thermo::gibbs;
using thermo::single;
using thermo::tr;

enum class Variable { temperature, pressure };

struct Identity {
  std::string model;
  Variable variable;
  double bar, kelvin;
  std::function<double(double bar, double kelvin)> gibbs;
  /// The model's own entropy (for temperature) or volume (for pressure).
  std::function<double(double bar, double kelvin)> derivative;
  double relative_tolerance = 1e-6;
};

// An order-disorder row: Cp = 20 + 0.01 T − 1e5 T^-2 + 300 T^-1/2 ... between 600 and 1200 K.
thermo::DisorderRow disorder_row(double volume_divisor) {
  return {20.0, 300.0, -1e5, 0.0, 2000.0, 0.01, 1e-6, 600.0, 1200.0, volume_divisor};
}

const thermo::VolumeRow vol{2.2e-5, 4.1e-9, -6.5e-7, 1.5e-12};

double mineral_entropy(const thermo::Phase& phase, double bar, double kelvin) {
  const CpBasis s = cp_entropy_basis(kelvin, reference_temperature(tr));
  const auto d =
      volume_derivatives(bar, kelvin, phase.vol[0], phase.vol[1], phase.vol[2], phase.vol[3]);
  return phase.data[1] + dot(cp_coefficients(phase.data), s) - (bar - 1.0) * d.dvdt;
}

double mineral_volume(const thermo::Phase& phase, double bar, double kelvin) {
  return phase.data[5] +
         volume_derivatives(bar, kelvin, phase.vol[0], phase.vol[1], phase.vol[2], phase.vol[3])
             .voltrm;
}

std::vector<Identity> identities() {
  const CpCoefficients k{95.2, -0.004, -868301.6, -677.4, 1e-6, 50.0, 3e7};
  const auto cp_gibbs = [k](double, double t) {
    return dot(k, cp_gibbs_basis(t, reference_temperature(tr)));
  };
  const auto cp_entropy = [k](double, double t) {
    return dot(k, cp_entropy_basis(t, reference_temperature(tr)));
  };
  const auto volume_gibbs = [](double p, double t) {
    return volmin(p, t, vol[0], vol[1], vol[2], vol[3]);
  };
  const auto volume_t = [](double p, double t) {
    return -(p - 1.0) * volume_derivatives(p, t, vol[0], vol[1], vol[2], vol[3]).dvdt;
  };
  const auto volume_p = [](double p, double t) {
    return volume_derivatives(p, t, vol[0], vol[1], vol[2], vol[3]).voltrm;
  };
  const auto disorder_g = [](double divisor) {
    return [divisor](double p, double t) { return disord(disorder_row(divisor), p, t); };
  };
  const auto disorder_s = [](double p, double t) {
    return disorder_entropy(disorder_row(0.0), p, t);
  };
  const auto disorder_v = [](double, double t) {
    return disorder_integrals(disorder_row(4000.0), t).h / 4000.0;
  };
  const auto albite_g = [](double p, double t) { return albite(p, t).g; };
  const auto albite_s = [](double p, double t) { return albite(p, t).s; };
  const auto albite_v = [](double p, double t) { return albite(p, t).v; };

  // Aqueous species in water of a fixed dielectric constant: the volume of the standard-state
  // terms, a1 + a2 P + (a3 + a4 P) T/(T − θ) in the "HELGESON" form and that of Tanger and
  // Helgeson (1988), a1 + a2/(Ψ + P) + (a3 + a4/(Ψ + P))/(T − θ), in the "TANGER" form.
  thermo::Phase solute;
  solute.data = {-250000.0, 60.0, 228.0, 90.0, -2.5e5, 0.0, 1.2e5, 2600.0, 0.0, 0.0, 0.0};
  const auto celsius = [](double kelvin) { return kelvin - single(273.15F); };
  const auto helgeson = [solute](double a1, double a2, double a3, double a4) {
    thermo::Phase species = solute;
    species.vol = {a1, a2, a3, a4, 0.0, 0.0, 0.0};
    return species;
  };
  const thermo::Phase h_form = helgeson(1.6, -2.1e-5, 35.0, -1.3e-3);
  const thermo::Phase t_form = helgeson(1.3, 420.0, 3.4, -2.9e4);
  const auto h_form_g = [h_form, celsius](double p, double t) {
    return gcalc2(h_form, p, celsius(t), 30.0);
  };
  const auto h_form_v = [h_form](double p, double t) {
    const auto& a = h_form.vol;
    return a[0] + a[1] * p + (a[2] + a[3] * p) * t / (t - h_form.data[2]);
  };
  const auto t_form_g = [t_form, celsius](double p, double t) {
    return gcalc3(t_form, p, celsius(t), 30.0);
  };
  const auto t_form_v = [t_form](double p, double t) {
    const auto& a = t_form.vol;
    const double psi_p = t_form.data[7] + p;
    return a[0] + a[1] / psi_p + (a[2] + a[3] / psi_p) / (t - t_form.data[2]);
  };

  // A whole mineral through the calculator against the entropy and volume that the averaging
  // program builds from the same row.
  const auto kyanite_g = [](double p, double t) {
    thermo::PhaseTable table;
    table.phases = {gibbs_test::kyanite()};
    thermo::ActivityAxes axes;
    gibbs_test::FakeFluids fluids;
    gibbs_test::FakeSolutions solutions;
    GibbsCalculator calc(table, axes, fluids, solutions);
    thermo::State s;
    s.p = p;
    s.t = t - single(273.15F);
    return calc.gcalc(0, s);
  };
  const auto kyanite_s = [](double p, double t) {
    return mineral_entropy(gibbs_test::kyanite(), p, t);
  };
  const auto kyanite_v = [](double p, double t) {
    return mineral_volume(gibbs_test::kyanite(), p, t);
  };

  return {
      {"heat capacity", Variable::temperature, 1, 900, cp_gibbs, cp_entropy},
      {"heat capacity near Tr", Variable::temperature, 1, 310, cp_gibbs, cp_entropy},
      {"volume row", Variable::temperature, 8000, 900, volume_gibbs, volume_t},
      {"volume row", Variable::pressure, 8000, 900, volume_gibbs, volume_p},
      {"disorder", Variable::temperature, 1, 900, disorder_g(0.0), disorder_s},
      {"disorder", Variable::pressure, 5000, 900, disorder_g(4000.0), disorder_v},
      // The order parameter is found to 1e-4 only, so G is not quite stationary in it: 0.2 %
      // (checked against a fine scan of G(Q), whose minimum the search finds to 1e-4).
      {"albite, low", Variable::temperature, 1, 700, albite_g, albite_s, 5e-3},
      {"albite, high", Variable::temperature, 1, 1150, albite_g, albite_s, 5e-3},
      {"albite", Variable::pressure, 3000, 900, albite_g, albite_v},
      {"kyanite", Variable::temperature, 6000, 950, kyanite_g, kyanite_s},
      {"kyanite", Variable::pressure, 6000, 950, kyanite_g, kyanite_v},
      {"aqueous, HELGESON form", Variable::pressure, 2000, 600, h_form_g, h_form_v},
      {"aqueous, TANGER form", Variable::pressure, 2000, 600, t_form_g, t_form_v},
  };
}

TEST(GibbsDerivatives, EntropyAndVolumeAreDerivativesOfTheGibbsEnergy) {
  for (const auto& id : identities()) {
    SCOPED_TRACE(id.model + (id.variable == Variable::temperature ? " S" : " V"));
    double numeric = 0.0;
    if (id.variable == Variable::temperature) {
      const double h = 1e-3;  // K
      numeric = -(id.gibbs(id.bar, id.kelvin + h) - id.gibbs(id.bar, id.kelvin - h)) / (2 * h);
    } else {
      const double h = 1e-2;  // bar
      numeric = (id.gibbs(id.bar + h, id.kelvin) - id.gibbs(id.bar - h, id.kelvin)) / (2 * h);
    }
    const double analytic = id.derivative(id.bar, id.kelvin);
    EXPECT_NEAR(numeric, analytic, id.relative_tolerance * std::abs(analytic) + 1e-7);
  }
}

}  // namespace
