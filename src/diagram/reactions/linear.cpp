#include "diagram/reactions/linear.hpp"

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/constants.hpp"

#include <array>
#include <cmath>
#include <string>

namespace diagram {

using thermo::single;

namespace {
constexpr int max_order = 200;  // the pivot list holds 200 steps
}

InversionOutcome invrt(std::span<double> a, int ld, int n, double tol) {
  if (ld > max_order) {
    const std::string dimension = platform::write_record("(I4)", {static_cast<long long>(ld)})[0];
    throw platform::RunTimeError(
        "MATRIX PASSED TO INVRT MUST HAVE A DIMENSION LESS THAN OR EQUAL TO 200   THE MATRIX "
        "PASSED TO INVRT HAS A DIMENSION OF " +
            dimension + " .",
        "INVRT");
  }
  if (n < 1 || n > ld || a.size() < static_cast<std::size_t>(ld) * n) {
    throw platform::RunTimeError("a matrix of order " + std::to_string(n) +
                                     " does not fit a leading dimension of " + std::to_string(ld),
                                 "INVRT");
  }
  const auto at = [&](int row, int col) -> double& {
    return a[static_cast<std::size_t>(col) * ld + row];
  };
  if (n == 1) {
    if (std::abs(at(0, 0)) > tol) {
      at(0, 0) = 1.0 / at(0, 0);
      return InversionOutcome::inverted;
    }
    return InversionOutcome::singular;
  }
  std::array<int, max_order> piv{};
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::abs(at(i, k)) > std::abs(at(p, k))) p = i;
    }
    if (std::abs(at(p, k)) < tol) return InversionOutcome::singular;
    piv[k] = p;
    const double r = 1.0 / at(p, k);
    at(p, k) = at(k, k);
    at(k, k) = -1.0;
    for (int i = 0; i < n; ++i) at(i, k) = -at(i, k) * r;
    for (int j = 0; j < n; ++j) {
      if (j == k) continue;
      const double t = at(p, j);
      if (p != k) at(p, j) = at(k, j);
      at(k, j) = t * r;
      for (int i = 0; i < n; ++i) {
        if (i != k) at(i, j) += t * at(i, k);
      }
    }
  }
  for (int k = n - 2; k >= 0; --k) {
    if (piv[k] == k) continue;
    for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, piv[k]));
  }
  return InversionOutcome::inverted;
}

namespace {

/// The denominator of the first convergent of x's continued fraction that lies within a
/// relative `limit` of x: the factor that makes x a whole number.
double whole_number_factor(double x, double limit) {
  double a = std::trunc(x);
  double b = 1.0;
  double r = x - a;
  double h1 = 1.0, h2 = 0.0, k1 = 0.0, k2 = 1.0;
  double k = 1.0;
  // The expansion reaches x itself within some 40 terms in double precision; the bound only
  // guards against a value that is not finite.
  for (int term = 0; term < 100; ++term) {
    const double h = a * h1 + h2;
    k = a * k1 + k2;
    if (std::abs((x - h / k) / x) < limit) break;
    h2 = h1;
    h1 = h;
    k2 = k1;
    k1 = k;
    a = std::trunc(b / r);
    const double next_r = b - a * r;
    b = r;
    r = next_r;
  }
  return k;
}

}  // namespace

void airc(std::span<double> c, std::span<const int> where, double tol) {
  // The stopping test's 1.1 is a single-precision constant.
  const double limit = single(1.1F) * tol;
  bool reversed = false;
  for (const int i : where) {
    const double x = c[static_cast<std::size_t>(i)];
    if (std::abs(x) < tol) continue;
    const double k = whole_number_factor(x, limit);
    if (std::abs(k - 1.0) >= tol) {
      for (const int j : where) c[static_cast<std::size_t>(j)] *= k;
      if (k < 0.0) reversed = !reversed;
    }
  }
  // Scaled with the rest, the zeros outside `where` would take the sign of the factors' product,
  // and the restart file writes it: the whole vector is negated, then `where` back.
  if (reversed) {
    for (double& v : c) v = -v;
    for (const int j : where) c[static_cast<std::size_t>(j)] = -c[static_cast<std::size_t>(j)];
  }
}

}  // namespace diagram
