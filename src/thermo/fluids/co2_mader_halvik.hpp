#pragma once
// Pure CO2 by the equation of state of Mader and Halvik (1991):
//   P = R T / (V - B + A / (V^3 + A/B)) - D / (T V^2) + C / V^4,  B = 28.06474 + 0.00017287123 T,
// integrated analytically from the 1 bar state. P in bar, T in K, V in cm3/mol.

namespace thermo {

/// `MAHA90` result.
struct Co2State {
  double v = 0.0;    ///< molar volume, cm3/mol
  double phi = 1.0;  ///< fugacity coefficient
  /// Below 88.745 bar and 332.74 K together: "subcritical P or T in CO2 routine".
  bool subcritical = false;
  /// The bisection met its limit of 50 steps: "MAXIT (CO2BIS) EXEEDED".
  bool bisection_limit = false;
};

/// `MAHA90`: volume and fugacity coefficient of pure CO2. The two warnings come back as flags
/// for the caller to show.
Co2State maha90(double bar, double kelvin);

/// `CO2ROO` result: the real roots of x^3 + a x^2 + c = 0.
struct Co2Roots {
  double x1 = 0.0, x2 = 0.0, x3 = 0.0;
  int count = 1;  ///< 1 or 3
};

Co2Roots co2roo(double a, double c);

}  // namespace thermo
