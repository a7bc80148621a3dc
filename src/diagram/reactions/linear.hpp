#pragma once
// The two numerical routines under the reactions: a small Gauss-Jordan inversion and the
// reduction of reaction coefficients to whole-number ratios.

#include <span>

namespace diagram {

enum class InversionOutcome { inverted, singular };

/// `INVRT`: inverts the leading n x n part of the column-major matrix `a` (leading dimension
/// `ld`, at most 200) in place, by Gauss-Jordan elimination with row pivoting. A pivot below
/// `tol` in magnitude (for n = 1: not above it) makes the matrix singular, and `a` is then left
/// partly transformed.
InversionOutcome invrt(std::span<double> a, int ld, int n, double tol);

/// `AIRC`: scales the coefficients so that each one of at least `tol` in magnitude becomes a
/// whole number within a relative 1.1 `tol`, by the continued fraction of each in turn. A factor
/// may be negative, which writes the same reaction in reverse. Only the entries at `where`
/// (ascending indices) may differ from 0: the others are neither looked at nor scaled, only given
/// the sign that the factors give a scaled zero, so the result is bit for bit that of scaling the
/// whole vector.
void airc(std::span<double> c, std::span<const int> where, double tol);

}  // namespace diagram
