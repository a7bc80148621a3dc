#pragma once
// The stability test of a point of a curve: the reaction's assemblage is stable when no other
// phase is lower in Gibbs energy than the combination of assemblage phases of its composition.
// The basis of phase compositions is kept between points and inverted only when it changes.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "thermo/records/phases.hpp"

namespace diagram {

enum class Stability { stable, metastable, failure };

struct StabilityResult {
  Stability outcome = Stability::failure;
  /// The signed margin, J: at a stable point the largest non-positive difference (-1e9 when no
  /// phase was compared), at a metastable one the positive difference (0 when no phase could
  /// complete the basis). It tends to zero towards a change of stability.
  double margin = 0.0;
};

/// The phases of the comparison: the first `nt` of the table (those of the system, then the
/// test-only ones), their compositions over `ncomp` components and the phases that take part in
/// every reaction.
struct StabilitySystem {
  std::span<const thermo::Phase> phases;
  int nt = 0;
  int ncomp = 0;
  std::span<const int> ialway;  ///< `IALWAY`, 0-based phase numbers
  /// `CMPFLG`: per compared phase the components it holds, over `cmpflg_ncomp` of them. When
  /// empty, a phase holds the components in which its composition is not zero.
  std::span<const std::array<bool, thermo::max_components>> cmpflg = {};
  int cmpflg_ncomp = 0;
};

/// `TEST`.
class StabilityTest {
 public:
  explicit StabilityTest(const StabilitySystem& system);

  /// The set-up flag cleared: the next test builds the basis afresh from the coefficients.
  void reset() { built_ = false; }
  /// The set-up flag: a basis exists.
  [[nodiscard]] bool built() const { return built_; }

  /// Tests the point whose phase Gibbs energies (J/mol, one per compared phase) are `g`; `coef`
  /// holds the reaction's coefficient of each compared phase.
  StabilityResult test(std::span<const double> coef, std::span<const double> g);

  /// The test in two steps, so that only the energies it reads are computed: `prepare` builds
  /// the basis when there is none and gives the outcome when that already decides it; then
  /// `wanted` flags the phases whose energies `evaluate` reads.
  std::optional<StabilityResult> prepare(std::span<const double> coef);
  [[nodiscard]] std::span<const char> wanted() const { return wanted_; }
  StabilityResult evaluate(std::span<const double> g);

  /// The basis list as phase numbers: the reaction part, then the extra phases.
  [[nodiscard]] std::span<const int> basis() const { return list_; }

  /// The multiplier of the filler columns for `nt` compared phases: the first from `nt` upwards
  /// that shares no factor with 35, so that no two filler columns repeat.
  static int filler_multiplier(int nt);

 private:
  enum class Inversion { done, singular, incomplete };

  bool set_up(std::span<const double> coef);
  Inversion invert(int& inversions, bool limited);
  StabilityResult compare(std::span<const double> g, bool bland, int& candidate);
  int leaving_column(int candidate, bool bland) const;
  void exchange(int column, int candidate);
  /// Lists the phases that `compare` tests: called whenever the basis list or the compared
  /// phases change.
  void list_outside();
  [[nodiscard]] double coordinate(int column, int phase) const {
    return coords_[static_cast<std::size_t>(phase * ncomp_ + column)];
  }
  [[nodiscard]] int column_phase(int column) const {
    return list_[static_cast<std::size_t>(column < nbas_ - 1 ? column : column + 1)];
  }

  StabilitySystem system_;
  int ncomp_ = 0;
  int nt_ = 0;
  bool built_ = false;
  bool oversized_ = false;  ///< the reaction and the always-present phases exceed NCOMP + 1
  int nbas_ = 0;
  int nextra_ = 0;
  std::vector<int> list_;
  std::vector<char> in_list_;
  std::vector<char> compared_;
  std::vector<char> wanted_;    ///< compared or in the basis
  std::vector<int> outside_;    ///< compared and not in the basis, ascending (`list_outside`)
  int inversions_ = 0;          ///< inversions in this call
  std::vector<double> matrix_;  ///< column-major, leading dimension `ncomp_`
  std::vector<double> coords_;  ///< per phase its `ncomp_` coordinates in the basis
};

}  // namespace diagram
