#pragma once
// The other gases (oxygen, hydrogen, sulfur; also water and CO2 for the averaging program) by a
// Redlich-Kwong equation with temperature-dependent a and b, solved in closed form.

#include <optional>

namespace thermo {

/// `WJLT` result.
struct RkGas {
  double phi = 1.0;         ///< fugacity coefficient; 1e12 where the root lies inside the co-volume
  std::optional<double> v;  ///< cm3/mol, only when the cubic has one real root
};

/// `WJLT`: gas of type code `k` (1 water, 2 CO2, 3 oxygen, 4 hydrogen, 5 sulfur) at `kelvin`
/// and `bar`. Of three real roots the one with the smallest coefficient is kept. A code without
/// parameters is an ideal gas.
RkGas wjlt(double kelvin, double bar, int k);

}  // namespace thermo
