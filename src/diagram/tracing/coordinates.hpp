#pragma once
// Diagram coordinates: the physical state that a point (X, Y) of a diagram stands for, and the
// point physics through which the root finder, the tracer and the stability test reach it.

#include <span>

#include "diagram/records/run.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace diagram {

/// `MAP`: sets the pressure, temperature, CO2 and water fractions and the log10 activity of the
/// first species of each activity axis from the point (x, y). Nothing else changes; a type
/// outside 0 to 6 changes nothing.
void map_point(const Diag& diag, const Geoth& geoth, double x, double y, thermo::State& state,
               std::span<thermo::Phase> phases);

/// The water boiling temperature, degrees C, that a log a-P diagram couples to a pressure (bar):
/// 374.136 at or above 220.9 bar, otherwise 0.995 times the saturation temperature.
double boiling_temperature(double p);
/// The pressure, bar, that a log a-T diagram couples to a temperature (degrees C): 1.005 times
/// the saturation pressure, 220.9 x 1.005 from the critical temperature on.
double boiling_pressure(double t);

/// The pressure, bar, of a point at temperature t (degrees C) of a log a-T diagram with the
/// coupling `iptc`: on the boiling curve, on the geotherm, or the fixed pressure `fixed_p`.
double coupled_pressure(int iptc, const Geoth& geoth, double t, double fixed_p);
/// The temperature, degrees C, of a point at pressure p (bar) of a log a-P diagram with the
/// coupling `iptc`, or the fixed temperature `fixed_t`.
double coupled_temperature(int iptc, const Geoth& geoth, double p, double fixed_t);

/// What the engine evaluates at a diagram point for the current reaction.
class PointPhysics {
 public:
  virtual ~PointPhysics() = default;
  /// The phase table now holds the coefficients of the next reaction.
  virtual void begin_reaction() {}
  /// `MAP` then `CALCU1`: the reaction's Gibbs energy change at (x, y), J.
  virtual double delg(double x, double y) = 0;
  /// The Gibbs energy of every compared phase at (x, y), J/mol, into g (one per phase), with the
  /// first species of an activity axis standing for the axis combination. A phase for which the
  /// data give no value keeps the value g holds; so does a phase whose flag in `wanted` is 0.
  virtual void phase_energies(double x, double y, std::span<double> g,
                              std::span<const char> wanted) = 0;
};

}  // namespace diagram
