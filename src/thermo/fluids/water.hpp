#pragma once
// Pure water: the Helmholtz function of Haar, Gallagher and Kell (1984) up to 10 kbar, the
// polynomial increment of Delany and Helgeson (1978) above it, and two saturation curves.

#include <array>

namespace thermo {

/// `WHAAR` result.
struct WaterState {
  double g = 0.0;  ///< J/mol, Haar scale (without the two reference constants)
  double v = 0.0;  ///< cm3/mol
};

/// What `WHAAR` needs of the temperature alone: computed once per isotherm and shared by every
/// pressure at that temperature.
struct HaarIsotherm {
  double kelvin = 0.0;
  double rt = 0.0;      ///< 4.6152 T, bar cm3/g
  double bvol = 0.0;    ///< b(T), cm3/g
  double bsec = 0.0;    ///< B(T), cm3/g
  bool term40 = false;  ///< the additional term enters below 449.35 K
  double tau40 = 0.0;   ///< T / 270 - 1
  /// Sum of g_i tau^(-l_i) over the residual terms with k_i = k, at index k (k = 1..9), bar cm3/g:
  /// the 36 terms depend on the density only through (1 - e^-rho)^k.
  std::array<double, 10> gk{};
  double ideal = 0.0;  ///< ideal-gas Helmholtz part, bar cm3/g
};

/// The temperature functions of `WHAAR` at `kelvin`.
HaarIsotherm haar_isotherm(double kelvin);

/// bar: the saturation pressure that decides between the liquid-like and vapour-like start of
/// `WHAAR` on the isotherm. Asked for only where the start is in doubt.
double haar_psat(const HaarIsotherm& isotherm);

/// `WHAAR`: pure water at `bar` (at most 10000) on the isotherm, after Haar, Gallagher and Kell
/// (1984). The density is found by a damped Newton iteration of at most 100 passes that stops
/// when both the pressure and the density change by less than 5 %.
WaterState whaar(const HaarIsotherm& isotherm, double bar);

/// `WHAAR` at `bar` and `kelvin`.
WaterState whaar(double bar, double kelvin);

/// `KUBIK` result: the real roots of x^3 + a2 x^2 + a1 x + a0 = 0.
struct CubicRoots {
  double x1 = 0.0, x2 = 0.0, x3 = 0.0;
  bool one_root = false;  ///< only x1 is a root; otherwise x1, x2, x3 (`NR` = 0)
};

/// `KUBIK`: the real roots of a monic cubic in closed form.
CubicRoots kubik(double a2, double a1, double a0);

/// `PSAT2`: saturation pressure of water (bar) at `kelvin`; no upper limit of its own.
double psat2(double kelvin);

/// `PSAT1`: saturation pressure of water (bar) at `celsius` for the drawn boiling curve; 0
/// outside 0 to 374.136 C.
double psat1(double celsius);

/// `WDH78` result.
struct WaterIncrement {
  double dg = 0.0;  ///< J/mol, G(P) - G(10000 bar)
  double v = 0.0;   ///< always 0: the polynomial gives no volume
};

/// `WDH78`: Gibbs energy increment of water from 10000 bar to `bar` at `kelvin`, after Delany
/// and Helgeson (1978).
WaterIncrement wdh78(double kelvin, double bar);

/// Water as the fluid routines use it: `WHAAR` at min(P, 10000 bar) with the two reference
/// constants, plus the `WDH78` increment above 10000 bar.
struct WaterGibbs {
  double g = 0.0;         ///< J/mol
  double v = 0.0;         ///< cm3/mol; 0 above 10000 bar, where the increment has no volume
  double v_capped = 0.0;  ///< cm3/mol at min(P, 10000 bar): the density that solutes see
};

WaterGibbs water_gibbs(double bar, double kelvin);

/// The same on an isotherm computed before (`isotherm.kelvin` is the temperature).
WaterGibbs water_gibbs(const HaarIsotherm& isotherm, double bar);

}  // namespace thermo
