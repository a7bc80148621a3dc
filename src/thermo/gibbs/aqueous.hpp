#pragma once
// Aqueous species: a Helgeson-type equation of state with a Born solvation term. The dielectric
// constant of water is taken at the density of pure water at the same pressure and temperature.

#include "thermo/records/phases.hpp"

namespace thermo::gibbs {

/// `DIELEC`: the dielectric constant of water at tc (degrees C) and rho (g/cm3), a polynomial
/// in T (K) and rho.
double dielec(double tc, double rho);

/// Molar mass of water over its molar volume (cm3/mol): the density, g/cm3.
double water_density(double vwat);

/// `GCALC2`: a species of the "HELGESON" form at p (bar) and tc (degrees C) in water of
/// dielectric constant eps, its log10 activity term included, J/mol.
double gcalc2(const Phase& species, double p, double tc, double eps);

/// `GCALC3`: a species of the "TANGER" form, without an activity term, J/mol.
double gcalc3(const Phase& species, double p, double tc, double eps);

}  // namespace thermo::gibbs
