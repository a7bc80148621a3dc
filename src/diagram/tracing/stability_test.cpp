/*
 * Decides whether a reaction's assemblage is stable by writing each compared phase as a
 * combination of basis phases and comparing energies. `set_up` lists the reaction's phases,
 * `invert` adds extra phases until the basis spans all components, and `compare` looks for a phase
 * below its combination. A lower phase that needs the extras is swapped in by `exchange` and the
 * comparison repeats, much like simplex pivoting. The basis, swaps included, carries over to the
 * next point, so `reset` must precede a test with other coefficients.
 */
#include "diagram/tracing/stability_test.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "diagram/reactions/linear.hpp"
#include "thermo/constants.hpp"

namespace diagram {
namespace {

using thermo::single;

/// Pseudo-random entries of the columns that no phase fills yet, in single precision.
constexpr std::array<float, 35> filler_table = {
    0.58011365F, 0.9505127F,  0.7863714F,  0.29762027F, 0.4536999F,  0.00626194F, 0.27573642F,
    0.30565095F, 0.6891007F,  0.38266224F, 0.13290271F, 0.8318579F,  0.5829798F,  0.09862534F,
    0.27654845F, 0.620446F,   0.08350297F, 0.9903771F,  0.97934693F, 0.69388443F, 0.93447703F,
    0.21209297F, 0.13065276F, 0.862597F,   0.8189093F,  0.54071873F, 0.01879941F, 0.31411603F,
    0.7651821F,  0.9415271F,  0.28930715F, 0.58499753F, 0.9030258F,  0.8866798F,  0.496667F};

constexpr double reaction_threshold = 0.01;  ///< a phase with |coefficient| below is not in it
constexpr double significant = 0.001;        ///< a coordinate that counts
constexpr double pivot_tolerance = 0.0001;
constexpr double no_comparison = -1e9;
constexpr double no_candidate = 1e12;
/// Bland's rule ends; this bound is only a guard against a basis that the data make cycle.
constexpr int bland_guard = 10000;

}  // namespace

// For example, `nt` = 14 gives 16, since 14 shares the factor 7 with 35 and 15 shares 5.
int StabilityTest::filler_multiplier(int nt) {
  int m = nt;
  while (std::gcd(m, 35) != 1) ++m;
  return m;
}

// The system is copied but its spans still view the caller's arrays, which must outlive this
// object.
StabilityTest::StabilityTest(const StabilitySystem& system)
    : system_(system),
      ncomp_(system.ncomp),
      nt_(system.nt),
      in_list_(static_cast<std::size_t>(system.nt), 0),
      compared_(static_cast<std::size_t>(system.nt), 0),
      wanted_(static_cast<std::size_t>(system.nt), 0),
      matrix_(static_cast<std::size_t>(system.ncomp * system.ncomp), 0.0),
      coords_(static_cast<std::size_t>(system.ncomp * system.nt), 0.0) {
  list_.reserve(static_cast<std::size_t>(system.nt + system.ncomp + 2));
  outside_.reserve(static_cast<std::size_t>(system.nt));
}

bool StabilityTest::set_up(std::span<const double> coef) {
  list_.clear();
  std::fill(in_list_.begin(), in_list_.end(), 0);
  for (int i = 0; i < nt_; ++i) {
    if (std::abs(coef[static_cast<std::size_t>(i)]) >= reaction_threshold) list_.push_back(i);
  }
  const int nreact = static_cast<int>(list_.size());
  nbas_ = nreact;
  nextra_ = 0;
  // An always-present phase outside the reaction goes before the reaction's last phase, which
  // stays last because the others express it.
  for (const int p : system_.ialway) {
    if (std::abs(coef[static_cast<std::size_t>(p)]) >= reaction_threshold) continue;
    // With reaction phases 2, 5, 7 and phase 4 always present, the list becomes 2, 5, 4, 7 and
    // `nbas_` becomes 4.
    list_.insert(list_.begin() + std::max(nbas_ - 1, 0), p);
    ++nbas_;
  }
  for (const int p : list_) in_list_[static_cast<std::size_t>(p)] = 1;
  // The last of the `nbas_` phases gets no matrix column, so only `nbas_` - 1 have to fit into
  // `ncomp_` columns.
  if (nbas_ > ncomp_ + 1) return false;

  // A phase is compared only when the reaction's phases hold every component it holds.
  const bool flags = !system_.cmpflg.empty();
  const int nflag = flags ? system_.cmpflg_ncomp : ncomp_;
  const auto holds = [&](int phase, int k) {
    if (flags) {
      // A phase numbered past the flag table counts as holding nothing, so it passes the check
      // below and is compared.
      return static_cast<std::size_t>(phase) < system_.cmpflg.size() &&
             system_.cmpflg[static_cast<std::size_t>(phase)][static_cast<std::size_t>(k)];
    }
    return system_.phases[static_cast<std::size_t>(phase)].compos[static_cast<std::size_t>(k)] !=
           0.0;
  };
  std::array<int, thermo::max_components> held{};
  for (const int p : list_) {
    for (int k = 0; k < nflag; ++k) {
      if (holds(p, k)) ++held[static_cast<std::size_t>(k)];
    }
  }
  for (int i = 0; i < nt_; ++i) {
    bool all = true;
    for (int k = 0; k < nflag && all; ++k) {
      all = !holds(i, k) || held[static_cast<std::size_t>(k)] > 0;
    }
    compared_[static_cast<std::size_t>(i)] = all ? 1 : 0;
  }
  list_outside();
  return true;
}

void StabilityTest::list_outside() {
  outside_.clear();
  for (int i = 0; i < nt_; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    if (compared_[ui] != 0 && in_list_[ui] == 0) outside_.push_back(i);
  }
}

// Each pass rebuilds the whole matrix, since `invrt` leaves the inverse in its place. Columns
// without a phase get filler numbers so that the matrix can be inverted at all; one phase then
// replaces the first filler column and the loop repeats until no filler is left.
StabilityTest::Inversion StabilityTest::invert(int& inversions, bool limited) {
  const int m = filler_multiplier(nt_);
  const auto n = static_cast<std::size_t>(ncomp_);
  for (;;) {
    built_ = true;
    ++inversions;
    if (limited && inversions > ncomp_ + nt_) return Inversion::singular;
    const int filled = nbas_ - 1 + nextra_;
    for (int j = 0; j < ncomp_; ++j) {
      double* column = &matrix_[static_cast<std::size_t>(j) * n];
      if (j < filled) {
        const auto& c = system_.phases[static_cast<std::size_t>(column_phase(j))].compos;
        std::copy_n(c.begin(), n, column);
      } else {
        for (int r = 0; r < ncomp_; ++r) {
          // With `m` = 16, column 2 starts at entry (48 + 0 + 1) % 35 = 14 and its next row takes
          // entry 15.
          column[r] = single(filler_table[static_cast<std::size_t>((m * (j + 1) + r + 1) % 35)]);
        }
      }
    }
    if (invrt(matrix_, ncomp_, ncomp_, pivot_tolerance) == InversionOutcome::singular) {
      built_ = false;
      return Inversion::singular;
    }
    for (int i = 0; i < nt_; ++i) {
      const auto& c = system_.phases[static_cast<std::size_t>(i)].compos;
      double* x = &coords_[static_cast<std::size_t>(i) * n];
      for (std::size_t r = 0; r < n; ++r) {
        double sum = 0.0;
        // Inverse times composition gives the coordinates; a phase that is itself a column gets
        // about 1 there and 0 elsewhere.
        for (std::size_t k = 0; k < n; ++k) sum += matrix_[k * n + r] * c[k];
        x[r] = sum;
      }
    }
    if (filled >= ncomp_) {
      // The extras are picked from all `nt_` phases, including ones not compared, and `compare`
      // reads their energies too, so basis membership alone must flag a phase.
      for (std::size_t i = 0; i < wanted_.size(); ++i) {
        wanted_[i] = static_cast<char>(compared_[i] != 0 || in_list_[i] != 0);
      }
      return Inversion::done;
    }
    // The first phase that reaches into the first filler column takes its place.
    int extra = -1;
    for (int i = 0; i < nt_ && extra < 0; ++i) {
      // A nonzero coordinate here means the real columns alone cannot express the phase, so
      // putting it in this column keeps the matrix invertible.
      if (std::abs(coordinate(filled, i)) > significant) extra = i;
    }
    if (extra < 0) {
      built_ = false;
      return Inversion::incomplete;
    }
    list_.push_back(extra);
    in_list_[static_cast<std::size_t>(extra)] = 1;
    list_outside();
    ++nextra_;
  }
}

StabilityResult StabilityTest::compare(std::span<const double> g, bool bland, int& candidate) {
  double best_passing = no_comparison;
  double worst_metastable = 0.0;
  bool metastable = false;
  double candidate_d = 0.0;
  candidate = -1;
  std::array<double, thermo::max_components> g_basis{};
  for (int r = 0; r < ncomp_; ++r) {
    g_basis[static_cast<std::size_t>(r)] = g[static_cast<std::size_t>(column_phase(r))];
  }
  const auto n = static_cast<std::size_t>(ncomp_);
  for (const int i : outside_) {
    const auto ui = static_cast<std::size_t>(i);
    const double* x = &coords_[ui * n];
    double gb = 0.0;
    for (std::size_t r = 0; r < n; ++r) gb += x[r] * g_basis[r];
    // Positive when the phase lies below the basis: coordinates 0.5 and 0.5 on energies -100 and
    // -200 give -150, and a phase at -160 gives `d` = 10.
    const double d = gb - g[ui];
    if (d <= 0.0) {
      best_passing = std::max(best_passing, d);
      continue;
    }
    bool needs_extras = false;
    if (nextra_ > 0) {
      // Columns from `nbas_` - 1 on hold the extras. A phase with a share in them is only lower
      // than this choice of extras, which proves nothing yet about the reaction.
      for (int r = nbas_ - 1; r < ncomp_ && !needs_extras; ++r) {
        needs_extras = std::abs(coordinate(r, i)) > significant;
      }
    }
    if (needs_extras) {
      // `outside_` is ascending, so the first candidate met is the lowest-numbered one that
      // Bland's rule asks for; otherwise the largest difference wins.
      const bool take = bland ? candidate < 0 : (candidate < 0 || d > candidate_d);
      if (take) {
        candidate = i;
        candidate_d = d;
      }
    } else if (!metastable || d > worst_metastable) {
      // A phase that the reaction's own basis expresses is lower: no exchange can help.
      metastable = true;
      worst_metastable = d;
    }
  }
  if (metastable) {
    candidate = -1;
    return {Stability::metastable, worst_metastable};
  }
  if (candidate < 0) return {Stability::stable, best_passing};
  return {Stability::metastable, candidate_d};
}

// Only extras may leave, and only where the candidate's coordinate is positive. With none
// positive, -1 is returned: the candidate plus the extras with negative coordinates then add up to
// a combination of reaction phases at lower energy, which `evaluate` reports as metastable.
int StabilityTest::leaving_column(int candidate, bool bland) const {
  int leaving = -1;
  for (int r = nbas_ - 1; r < ncomp_; ++r) {
    if (coordinate(r, candidate) <= significant) continue;
    if (!bland) return r;
    if (leaving < 0 || column_phase(r) < column_phase(leaving)) leaving = r;
  }
  return leaving;
}

std::optional<StabilityResult> StabilityTest::prepare(std::span<const double> coef) {
  inversions_ = 0;
  if (!built_) {
    oversized_ = !set_up(coef);
    // Set even for an oversized list, so later points return the failure at once instead of
    // repeating `set_up`. When the matrix proves singular or cannot be completed, `invert` clears
    // it again and the next call starts afresh.
    built_ = true;
    if (!oversized_) {
      const Inversion inverted = invert(inversions_, true);
      if (inverted == Inversion::singular) return StabilityResult{Stability::failure, 0.0};
      if (inverted == Inversion::incomplete) return StabilityResult{Stability::metastable, 0.0};
    }
  }
  if (oversized_) return StabilityResult{Stability::failure, 0.0};
  return std::nullopt;
}

StabilityResult StabilityTest::evaluate(std::span<const double> g) {
  // Three exchanges per extra column: 6 components and `nbas_` = 4 leave 3 extras and an allowance
  // of 9.
  const int allowance = 3 * (ncomp_ - nbas_ + 1);
  double smallest_candidate = no_candidate;
  for (int exchanges = 0;; ++exchanges) {
    // Once the allowance is spent, Bland's rule (the lowest-numbered candidate and leaving
    // phase) cannot cycle.
    const bool bland = exchanges >= allowance;
    if (exchanges >= allowance + bland_guard) return {Stability::failure, smallest_candidate};
    int candidate = -1;
    const StabilityResult result = compare(g, bland, candidate);
    if (candidate < 0) return result;
    // A later basis can only lower the reported margin; the smallest difference over all
    // candidates is kept.
    smallest_candidate = std::min(smallest_candidate, result.margin);
    const int r = leaving_column(candidate, bland);
    if (r < 0) return {Stability::metastable, smallest_candidate};
    exchange(r, candidate);
    // An exchange leaves the number of phases unchanged, so no filler returns and no phase outside
    // the energies already requested is brought in. Under Bland's rule the inversion limit is
    // lifted, as many more exchanges may follow.
    const Inversion inverted = invert(inversions_, !bland);
    if (inverted == Inversion::singular) return {Stability::failure, smallest_candidate};
    if (inverted == Inversion::incomplete) return {Stability::metastable, 0.0};
  }
}

StabilityResult StabilityTest::test(std::span<const double> coef, std::span<const double> g) {
  if (const auto early = prepare(coef)) return *early;
  return evaluate(g);
}

void StabilityTest::exchange(int column, int candidate) {
  // The + 1 steps over the reaction's last phase, which is in the list but has no column. Since
  // the candidate is appended, the extras after the leaving one each move down a column, and the
  // coordinates are stale until `invert` runs.
  const auto leaving = list_.begin() + column + 1;
  in_list_[static_cast<std::size_t>(*leaving)] = 0;
  list_.erase(leaving);
  list_.push_back(candidate);
  in_list_[static_cast<std::size_t>(candidate)] = 1;
  list_outside();
}

}  // namespace diagram
