#include "diagram/reactions/enumeration.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "diagram/reactions/linear.hpp"
#include "platform/errors.hpp"
#include "thermo/constants.hpp"

namespace diagram {

using thermo::single;

namespace {

constexpr double tolp = 1e-6;   // pivots, and a coefficient that counts as zero
constexpr double tolr = 1e-5;   // integer ratios, duplicates, coefficient clean-up
constexpr double same = 0.001;  // equal composition; a phase takes part in a reaction
constexpr double coef_limit = single(99999.0F);
constexpr std::int64_t binom_cap = 2000000000;
// Eliminations kept for the component choices of one set of first phases (some 3.7 kB each).
constexpr std::size_t max_kept_minors = 512;
constexpr std::int64_t nrxpos_cap = 200000000;

/// Steps a strictly increasing selection of idx.size() values out of 0 .. n-1 to the next one
/// that differs in the first `position` places (1-based), skipping all that share them.
/// False when the selections are exhausted.
bool advance(std::vector<int>& idx, int position, int n) {
  const int k = static_cast<int>(idx.size());
  int p = position;
  idx[static_cast<std::size_t>(p - 1)] += 1;
  while (idx[static_cast<std::size_t>(p - 1)] > n - k + p - 1) {
    --p;
    if (p == 0) return false;
    idx[static_cast<std::size_t>(p - 1)] += 1;
  }
  for (int q = p; q < k; ++q) {
    idx[static_cast<std::size_t>(q)] = idx[static_cast<std::size_t>(q - 1)] + 1;
  }
  return true;
}

void first_selection(std::vector<int>& idx, int k) {
  idx.resize(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) idx[static_cast<std::size_t>(i)] = i;
}

/// C(n, k) in double precision, uncapped, for the progress estimate.
double binomial(int n, int k) {
  double c = 1.0;
  for (int i = 1; i <= k; ++i) c = c * (n - i + 1) / i;
  return c;
}

/// The progress rank of the subsets of size k whose first phase is the first-th (1-based): the
/// number of subsets before them, where C(n - t, k - 1) is not capped.
double rank_before(int first, int n, int k) {
  double rank = 0.0;
  for (int t = 1; t < first; ++t) {
    bool capped = false;
    const auto c = binom(n - t, k - 1, &capped);
    if (!capped) rank += static_cast<double>(c);
  }
  return rank;
}

}  // namespace

void check_reaction_limits(int nph, int ncomp) {
  if (nph > PhaseSet::capacity || ncomp > thermo::max_components) {
    throw platform::InputFault(
        "Too many phases or components for the reactions: " + std::to_string(nph) + " phases, " +
        std::to_string(ncomp) + " components (at most " + std::to_string(PhaseSet::capacity) +
        " and " + std::to_string(thermo::max_components) + ")");
  }
}

std::int64_t binom(std::int64_t n, std::int64_t k, bool* capped) {
  if (capped != nullptr) *capped = false;
  std::int64_t c = 1;
  const std::int64_t j = std::min(n - k, k);
  for (std::int64_t i = 1; i <= j; ++i) {
    c = c * (n - i + 1) / i;  // exact: c(n, i) from c(n, i - 1)
    if (c > binom_cap) {
      if (capped != nullptr) *capped = true;
      return binom_cap;
    }
  }
  return c;
}

std::int64_t possible_reactions(int nph, int ncomp, int nproj) {
  const int n = nph - ncomp;
  if (n < 1) return n;
  const int kmax = std::min(ncomp + 1 - nproj, n);
  // Double precision holds these products exactly while they matter; beyond the cap they don't.
  double total = n;
  double cn = n;    // C(n, k - 1)
  double cc = 1.0;  // C(ncomp, k - 2)
  for (int k = 2; k <= kmax; ++k) {
    cn = cn * (n - k + 1) / k;
    cc = cc * (ncomp - k + 2) / (k - 1);
    total += cn * cc;
  }
  if (total > single(200000000.0F)) return nrxpos_cap;
  return static_cast<std::int64_t>(total);
}

bool BalanceCheck::balances(std::span<const double> coef, double rounding) const {
  if (cmpsav_.empty()) return true;
  const std::size_t nph = std::min(coef.size(), cmpsav_.size());
  double total_coef = 0.0;
  for (std::size_t p = 0; p < nph; ++p) total_coef += std::abs(coef[p]);
  for (int c = 0; c < thermo::max_components; ++c) {
    double sum = 0.0;
    double scale = 0.0;
    double field = 0.0;
    for (std::size_t p = 0; p < nph; ++p) {
      const double amount = cmpsav_[p][static_cast<std::size_t>(c)];
      if (coef[p] == 0.0 || amount == 0.0) continue;
      sum += coef[p] * amount;
      scale += std::abs(coef[p] * amount);
      field += std::abs(amount);
    }
    // Amounts up to 0.001 are dropped on the basis; the rest is rounding.
    const double allowed = 1e-4 * scale + 0.002 * total_coef + rounding * field;
    if (std::abs(sum) > allowed) return false;
  }
  return true;
}

ReactionEnumerator::ReactionEnumerator(const ReactionSystem& system, EnumerationContext context)
    : system_(system),
      context_(context),
      balance_(system.work.cmpsav),
      nph_(system.nph()),
      ncomp_(system.ncomp) {
  check_reaction_limits(nph_, ncomp_);
  const RxWork& work = system.work;
  for (int p : work.ialway) always_.insert(p);
  for (int p : work.iproj) projection_.insert(p);
  PhaseSet basis;
  for (int m = 0; m < ncomp_; ++m) {
    const int b = work.ibasis[static_cast<std::size_t>(m)];
    basis.insert(b);
    if (projection_.contains(b)) projection_basis_ |= 1U << m;
  }
  for (int p = 0; p < nph_; ++p) {
    if (!basis.contains(p)) nb_.push_back(p);
    std::uint32_t holds = 0;
    std::uint32_t significant = 0;
    for (int m = 0; m < ncomp_; ++m) {
      const double amount = system.compos[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)];
      if (amount != 0.0) holds |= 1U << m;
      if (std::abs(amount) > same) significant |= 1U << m;
    }
    holds_.push_back(holds);
    holds_significant_.push_back(significant);
  }
  basis_ascending_.assign(work.ibasis.begin(), work.ibasis.begin() + ncomp_);
  std::sort(basis_ascending_.begin(), basis_ascending_.end());
  written_.reserve(static_cast<std::size_t>(nph_));
  coef_.assign(static_cast<std::size_t>(nph_), 0.0);
  may_lose_a_component_ = loses_a_component(system);
}

bool ReactionEnumerator::loses_a_component(const ReactionSystem& system) {
  // A reaction balanced on the basis is out of balance in the bank's components by the sum of
  // coefficient times what each phase's basis amounts miss of its own composition. When no
  // phase misses anything, no enumerated reaction needs the check.
  const auto& cmpsav = system.work.cmpsav;
  if (cmpsav.size() < static_cast<std::size_t>(system.nph())) return false;
  for (int p = 0; p < system.nph(); ++p) {
    const auto& own = cmpsav[static_cast<std::size_t>(p)];
    for (int c = 0; c < thermo::max_components; ++c) {
      double rebuilt = 0.0;
      for (int m = 0; m < system.ncomp; ++m) {
        const auto b = static_cast<std::size_t>(system.work.ibasis[static_cast<std::size_t>(m)]);
        rebuilt += system.compos[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)] *
                   cmpsav[b][static_cast<std::size_t>(c)];
      }
      if (std::abs(rebuilt - own[static_cast<std::size_t>(c)]) > 1e-6) return true;
    }
  }
  return false;
}

std::int64_t ReactionEnumerator::remaining_percent(double done) const {
  // The count of possible reactions is capped at 200000000, so on a large system the work done
  // can pass it; the remaining share then stays at 0 rather than going below.
  const double used = std::trunc(100.0 * done / static_cast<double>(context_.nrxpos));
  return std::max<std::int64_t>(0, 100 - static_cast<std::int64_t>(std::clamp(used, -1e15, 1e15)));
}

void ReactionEnumerator::update(ReactionCounters& counters, double done) {
  counters.ipcrem = remaining_percent(done);
  context_.display.update(counters);
}

void ReactionEnumerator::react(ReactionCounters& counters) {
  context_.selection.rxlist.clear();
  context_.display.clear_step_mode();
  if (context_.nrxpos <= 0) return;
  counters.npass = 0;
  unbalanced_ = 0;
  counters.ipcrem = 100;

  if (context_.mode != ReactionMode::metastable_too && system_.work.ialway.empty()) {
    propose_pairs(counters);
  }
  propose_single_phases(counters);

  const int n = static_cast<int>(nb_.size());
  const int m_limit = std::min(ncomp_ + 1, n);
  if (m_limit >= 2) {
    const int kmax = std::min(ncomp_ + 1 - system_.work.nproj(), n);
    for (int k = 2; k <= kmax; ++k) propose_subsets(k, counters);
  }
  context_.display.update(counters);
  if (unbalanced_ > 0) {
    context_.host.warn(std::to_string(unbalanced_) +
                       " reactions were not computed: they do not balance in a component"
                       " that has no basis phase");
  }
}

void ReactionEnumerator::propose_pairs(ReactionCounters& counters) {
  context_.exclusions.set_pairing(true);
  for (int i = 0; i < nph_; ++i) {
    const auto& ci = system_.compos[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < nph_; ++j) {
      const auto& cj = system_.compos[static_cast<std::size_t>(j)];
      bool equal = true;
      for (int m = 0; m < ncomp_ && equal; ++m) {
        equal = std::abs(ci[static_cast<std::size_t>(m)] - cj[static_cast<std::size_t>(m)]) <= same;
      }
      if (!equal) continue;
      std::fill(coef_.begin(), coef_.end(), 0.0);
      coef_[static_cast<std::size_t>(i)] = -1.0;
      coef_[static_cast<std::size_t>(j)] = 1.0;
      ++counters.nexam;
      if (context_.exclusions.extest(coef_)) continue;
      hand_on(counters);
      context_.display.poll_keys(counters);
    }
    context_.display.update(counters);
  }
  context_.exclusions.set_pairing(false);
}

void ReactionEnumerator::list_written(std::span<const int> phases) {
  written_.clear();
  std::merge(phases.begin(), phases.end(), basis_ascending_.begin(), basis_ascending_.end(),
             std::back_inserter(written_));
}

bool ReactionEnumerator::passes_projection_count(int absent) const {
  int pn = 0;
  int pp = 0;
  for (const int p : written_) {
    if (std::abs(coef_[static_cast<std::size_t>(p)]) < same) continue;
    ++pn;
    if (projection_.contains(p)) ++pp;
  }
  return system_.work.nproj() + pn - pp + absent <= ncomp_ + 1;
}

void ReactionEnumerator::propose_single_phases(ReactionCounters& counters) {
  const RxWork& work = system_.work;
  const int n = static_cast<int>(nb_.size());
  for (int q = 0; q < n; ++q) {
    const int ph = nb_[static_cast<std::size_t>(q)];
    if (!std::all_of(work.ialway.begin(), work.ialway.end(), [&](int a) { return a == ph; })) {
      continue;
    }
    std::fill(coef_.begin(), coef_.end(), 0.0);
    coef_[static_cast<std::size_t>(ph)] = -1.0;
    for (int m = 0; m < ncomp_; ++m) {
      coef_[static_cast<std::size_t>(work.ibasis[static_cast<std::size_t>(m)])] =
          system_.compos[static_cast<std::size_t>(ph)][static_cast<std::size_t>(m)];
    }
    const std::array<int, 1> formed{ph};
    list_written(formed);
    airc(coef_, written_, tolr);
    if (work.nproj() > 0 && !passes_projection_count(0)) continue;
    ++counters.nexam;
    if (context_.exclusions.extest(coef_)) continue;
    hand_on(counters);
    update(counters, q + 1);
    context_.display.poll_keys(counters);
  }
  done_ = n;
  update(counters, done_);
}

// The two steps of every phase subset stay in line with the loop over the subsets: as calls they
// cost a measurable share of a large enumeration.
[[gnu::always_inline]] inline int ReactionEnumerator::absent_components(
    std::span<const int> sub) const {
  std::uint32_t held = 0;
  for (int p : sub) held |= holds_significant_[static_cast<std::size_t>(p)];
  int absent = 0;
  for (int m = 0; m < ncomp_; ++m) {
    if ((held & (1U << m)) == 0 && (projection_basis_ & (1U << m)) == 0) ++absent;
  }
  return absent;
}

[[gnu::always_inline]] inline void ReactionEnumerator::propose_component_choices(
    std::span<const int> sub, ChoiceScratch& scratch, ReactionCounters& counters) {
  const int k = static_cast<int>(sub.size());
  const int absent = absent_components(sub);

  // A chosen component that none of the first k - 1 phases holds makes the system singular,
  // so only choices among the components they hold are tried, in the same order.
  int navail = 0;
  std::uint32_t covered = 0;
  std::uint32_t shared = 0;  // components that two or more of the first k - 1 phases hold
  for (int i = 0; i + 1 < k; ++i) {
    const std::uint32_t h = holds_[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])];
    shared |= covered & h;
    covered |= h;
  }
  // A chosen component that one of the first k - 1 phases holds alone and the last phase not at
  // all makes its row of the minor read a x_i = 0, a the amount that phase holds: when the minor
  // is regular, x_i is 0 and the choice gives no reaction of all k phases. Such choices are
  // passed over unsolved.
  const std::uint32_t forces_zero =
      context_.full_inversion ? 0U
                              : covered & ~shared & ~holds_[static_cast<std::size_t>(sub.back())];
  for (int m = 0; m < ncomp_; ++m) {
    if (context_.full_inversion || (covered & (1U << m)) != 0) {
      scratch.avail[static_cast<std::size_t>(navail++)] = m;
    }
  }
  bool next_phase_subset = false;
  bool more_components = navail >= k - 1;
  if (more_components) first_selection(scratch.pos, k - 1);
  // The choices of components, and so the minors, depend on the first k - 1 phases alone.
  keep_minors_for(sub.first(static_cast<std::size_t>(k - 1)));
  minor_choice_ = 0;
  while (more_components && !next_phase_subset) {
    std::uint32_t chosen = 0;
    for (int i = 0; i + 1 < k; ++i) {
      const int m =
          scratch.avail[static_cast<std::size_t>(scratch.pos[static_cast<std::size_t>(i)])];
      scratch.cidx[static_cast<std::size_t>(i)] = m;
      chosen |= 1U << m;
    }
    const Candidate outcome =
        (chosen & forces_zero) != 0
            ? Candidate::skipped
            : propose_with_components(sub, scratch.cidx, chosen, absent, counters);
    if (outcome != Candidate::skipped) {
      update(counters, done_);
      context_.display.poll_keys(counters);
      // k phases that react among themselves give one reaction, whatever the components.
      if (outcome == Candidate::reached_filters_alone) next_phase_subset = true;
    }
    if (!next_phase_subset) more_components = advance(scratch.pos, k - 1, navail);
    ++minor_choice_;
  }
  minor_choice_ = -1;
}

void ReactionEnumerator::propose_subsets(int k, ReactionCounters& counters) {
  const int n = static_cast<int>(nb_.size());
  const int m_limit = std::min(ncomp_ + 1, n);

  // Progress weights: each phase subset of size k counts C(M - 1, k - 1), after all smaller ones.
  const double w = binomial(m_limit - 1, k - 1);
  double base = n;
  for (int j = 2; j < k; ++j) base += binomial(m_limit - 1, j - 1) * binomial(n, j);
  int first = 1;  // IDX(1), 1-based, of the last rank computed; until then done_ carries on

  minors_.reserve(max_kept_minors);  // address space only: an entry's pages are touched when made
  minor_phases_.clear();
  ++minor_generation_;

  std::vector<int> idx;
  first_selection(idx, k);
  std::vector<int> sub(static_cast<std::size_t>(k));
  ChoiceScratch scratch;
  scratch.cidx.resize(static_cast<std::size_t>(k - 1));
  scratch.pos.reserve(static_cast<std::size_t>(ncomp_));
  bool more = true;
  while (more) {
    rows_.clear();
    if (idx[0] + 1 != first) {
      first = idx[0] + 1;
      done_ = w * rank_before(first, n, k) + base;
    }
    done_ += w;
    update(counters, done_);
    context_.display.poll_keys(counters);

    for (int i = 0; i < k; ++i) {
      sub[static_cast<std::size_t>(i)] =
          nb_[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)])];
    }
    int prefix = k;
    if (context_.exclusions.extst1(sub, prefix)) {
      more = advance(idx, prefix, n);
      continue;
    }
    if (system_.work.ialway.empty() ||
        std::any_of(sub.begin(), sub.end(), [&](int p) { return always_.contains(p); })) {
      propose_component_choices(sub, scratch, counters);
    }
    more = advance(idx, k, n);
  }
}

bool ReactionEnumerator::solve_minor(std::span<const int> sub, std::span<const int> cidx) {
  // Only the rows of the chosen components constrain the k - 1 phases: the other rows of the
  // full system hold one -1 each, which gives the amount of that basis phase afterwards. So the
  // system is regular exactly when this minor of order k - 1 is. The minor does not depend on
  // the last phase, so its elimination serves every last phase after the same k - 1.
  const auto choice = static_cast<std::size_t>(minor_choice_);
  if (minor_choice_ >= 0 && choice == minors_.size() && choice < max_kept_minors) {
    minors_.emplace_back();  // the store grows to the most choices that one set of phases has
  }
  const bool kept = minor_choice_ >= 0 && choice < minors_.size();
  MinorFactors& minor = kept ? minors_[choice] : minor_scratch_;
  if (!kept || minor.made_for != minor_generation_) {
    minor.regular = eliminate_minor(sub, cidx, minor);
    minor.made_for = minor_generation_;
  }
  if (!minor.regular) return false;
  solve_factored(minor, sub, cidx);
  return true;
}

bool ReactionEnumerator::eliminate_minor(std::span<const int> sub, std::span<const int> cidx,
                                         MinorFactors& out) {
  const int order = static_cast<int>(cidx.size());
  // Eliminated in place: the rows end as the upper triangle. A pivot row changes places with the
  // row of its column from that column on; what lies left of the diagonal is never read.
  auto& rows = out.u;
  for (int r = 0; r < order; ++r) {
    const auto m = static_cast<std::size_t>(cidx[static_cast<std::size_t>(r)]);
    for (int i = 0; i < order; ++i) {
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] =
          system_.compos[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])][m];
    }
  }
  for (int col = 0; col < order; ++col) {
    const auto ucol = static_cast<std::size_t>(col);
    int pivot = col;
    for (int r = col + 1; r < order; ++r) {
      if (std::abs(rows[static_cast<std::size_t>(r)][ucol]) >
          std::abs(rows[static_cast<std::size_t>(pivot)][ucol])) {
        pivot = r;
      }
    }
    if (std::abs(rows[static_cast<std::size_t>(pivot)][ucol]) < tolp) return false;
    out.pivot[ucol] = pivot;
    if (pivot != col) {
      auto& from = rows[static_cast<std::size_t>(pivot)];
      std::swap_ranges(from.begin() + col, from.begin() + order, rows[ucol].begin() + col);
    }
    const auto& top = rows[ucol];
    for (int r = col + 1; r < order; ++r) {
      auto& row = rows[static_cast<std::size_t>(r)];
      const double f = row[ucol] / top[ucol];
      out.f[ucol][static_cast<std::size_t>(r)] = f;
      if (f == 0.0) continue;
      for (int c = col + 1; c < order; ++c) {
        row[static_cast<std::size_t>(c)] -= f * top[static_cast<std::size_t>(c)];
      }
    }
  }
  return true;
}

void ReactionEnumerator::solve_factored(const MinorFactors& minor, std::span<const int> sub,
                                        std::span<const int> cidx) {
  const int order = static_cast<int>(cidx.size());
  // The last phase's amounts of the chosen components, put through the same swaps and row
  // operations as the columns of the minor.
  std::array<double, thermo::max_components> b;  // the first `order` entries are filled
  const auto& last = system_.compos[static_cast<std::size_t>(sub.back())];
  for (int r = 0; r < order; ++r) {
    b[static_cast<std::size_t>(r)] =
        last[static_cast<std::size_t>(cidx[static_cast<std::size_t>(r)])];
  }
  for (int col = 0; col < order; ++col) {
    const auto ucol = static_cast<std::size_t>(col);
    std::swap(b[static_cast<std::size_t>(minor.pivot[ucol])], b[ucol]);
    for (int r = col + 1; r < order; ++r) {
      const double f = minor.f[ucol][static_cast<std::size_t>(r)];
      if (f == 0.0) continue;
      b[static_cast<std::size_t>(r)] -= f * b[ucol];
    }
  }
  for (int r = order - 1; r >= 0; --r) {
    const auto& row = minor.u[static_cast<std::size_t>(r)];
    double s = b[static_cast<std::size_t>(r)];
    for (int c = r + 1; c < order; ++c) {
      s -= row[static_cast<std::size_t>(c)] * x_[static_cast<std::size_t>(c)];
    }
    x_[static_cast<std::size_t>(r)] = s / row[static_cast<std::size_t>(r)];
  }
}

void ReactionEnumerator::keep_minors_for(std::span<const int> first_phases) {
  if (std::equal(first_phases.begin(), first_phases.end(), minor_phases_.begin(),
                 minor_phases_.end())) {
    return;
  }
  minor_phases_.assign(first_phases.begin(), first_phases.end());
  ++minor_generation_;
}

bool ReactionEnumerator::solve_on_minor(std::span<const int> sub, std::span<const int> cidx,
                                        std::uint32_t chosen) {
  const int k = static_cast<int>(sub.size());
  // Singular from the masks alone: a phase with none of the chosen components, or a chosen
  // component that none of the k - 1 phases holds.
  std::uint32_t covered = 0;
  for (int i = 0; i + 1 < k; ++i) {
    const std::uint32_t h = holds_[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])];
    if ((h & chosen) == 0) return false;
    covered |= h;
  }
  if ((covered & chosen) != chosen) return false;
  // The system falls apart into blocks of phases that share chosen components. A phase outside
  // the block of the last phase gets a coefficient of zero, when the system is regular at all:
  // such a choice gives no reaction of all k phases.
  std::uint32_t reach = holds_[static_cast<std::size_t>(sub.back())] & chosen;
  std::uint32_t linked = 0;  // bit i: phase i of the subset is in that block
  const std::uint32_t all = (1U << (k - 1)) - 1;
  for (bool grew = true; grew && linked != all;) {
    grew = false;
    for (int i = 0; i + 1 < k; ++i) {
      const std::uint32_t h = holds_[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])];
      if ((linked & (1U << i)) == 0 && (h & reach) != 0) {
        linked |= 1U << i;
        reach |= h & chosen;
        grew = true;
      }
    }
  }
  if (linked != all) return false;
  return solve_minor(sub, cidx);
}

void ReactionEnumerator::amounts_outside(std::span<const int> sub, std::uint32_t chosen,
                                         thermo::Composition& row) const {
  const int k = static_cast<int>(sub.size());
  const auto& last = system_.compos[static_cast<std::size_t>(sub.back())];
  for (int m = 0; m < ncomp_; ++m) {
    if ((chosen & (1U << m)) != 0) continue;
    double v = -last[static_cast<std::size_t>(m)];
    for (int i = 0; i + 1 < k; ++i) {
      v += x_[static_cast<std::size_t>(i)] *
           system_.compos[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])]
                         [static_cast<std::size_t>(m)];
    }
    row[static_cast<std::size_t>(m)] = v;
  }
}

bool ReactionEnumerator::solve_full(std::span<const int> sub, std::span<const int> cidx,
                                    thermo::Composition& row) {
  // AMAT: the compositions of the first k - 1 phases, then a column of -1 in the row of each
  // component that is not chosen, in increasing order; inverted whole.
  constexpr int ld = thermo::max_components;
  std::array<double, static_cast<std::size_t>(ld * ld)> amat{};
  const int k = static_cast<int>(sub.size());
  const auto at = [&](int r, int c) -> double& {
    return amat[static_cast<std::size_t>(c) * ld + static_cast<std::size_t>(r)];
  };
  for (int i = 0; i + 1 < k; ++i) {
    for (int m = 0; m < ncomp_; ++m) {
      at(m, i) = system_.compos[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])]
                               [static_cast<std::size_t>(m)];
    }
  }
  std::array<int, thermo::max_components> free_rows{};
  int nfree = 0;
  for (int m = 0; m < ncomp_; ++m) {
    if (std::find(cidx.begin(), cidx.end(), m) != cidx.end()) continue;
    free_rows[static_cast<std::size_t>(nfree)] = m;
    at(m, k - 1 + nfree) = -1.0;
    ++nfree;
  }
  if (invrt(amat, ld, ncomp_, tolp) == InversionOutcome::singular) return false;
  const auto& last = system_.compos[static_cast<std::size_t>(sub.back())];
  std::array<double, thermo::max_components> x{};
  for (int r = 0; r < ncomp_; ++r) {
    for (int c = 0; c < ncomp_; ++c) {
      x[static_cast<std::size_t>(r)] += at(r, c) * last[static_cast<std::size_t>(c)];
    }
  }
  for (int i = 0; i + 1 < k; ++i) x_[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)];
  for (int f = 0; f < nfree; ++f) {
    row[static_cast<std::size_t>(free_rows[static_cast<std::size_t>(f)])] =
        x[static_cast<std::size_t>(k - 1 + f)];
  }
  return true;
}

ReactionEnumerator::Candidate ReactionEnumerator::propose_with_components(
    std::span<const int> sub, std::span<const int> cidx, std::uint32_t chosen, int absent,
    ReactionCounters& counters) {
  const RxWork& work = system_.work;
  const int k = static_cast<int>(sub.size());

  thermo::Composition row{};  // the amount of each basis phase outside the chosen components
  const bool regular =
      context_.full_inversion ? solve_full(sub, cidx, row) : solve_on_minor(sub, cidx, chosen);
  if (!regular) return Candidate::skipped;
  for (int i = 0; i + 1 < k; ++i) {
    if (std::abs(x_[static_cast<std::size_t>(i)]) < tolp) return Candidate::skipped;
  }
  if (!context_.full_inversion) amounts_outside(sub, chosen, row);
  bool anybasis = false;
  for (int m = 0; m < ncomp_; ++m) {
    if ((chosen & (1U << m)) == 0 && std::abs(row[static_cast<std::size_t>(m)]) > tolp) {
      anybasis = true;
    }
  }
  if (repeats_a_row(row)) return Candidate::skipped;
  rows_.push_back(row);

  write_coefficients(sub);
  // Only the subset's and the basis phases' coefficients were written; the others are still
  // the 0 of the fill, which neither the rounding nor the limit test changes.
  list_written(sub);
  for (const int p : written_) {
    double& c = coef_[static_cast<std::size_t>(p)];
    if (std::abs(c) <= tolr) c = 0.0;
  }
  airc(coef_, written_, tolr);

  const Candidate reached =
      anybasis ? Candidate::reached_filters : Candidate::reached_filters_alone;
  const bool too_large = std::any_of(written_.begin(), written_.end(), [&](int p) {
    const double c = coef_[static_cast<std::size_t>(p)];
    return c < -coef_limit || c > coef_limit;
  });
  if (too_large) return reached;
  if (std::any_of(work.ialway.begin(), work.ialway.end(),
                  [&](int p) { return std::abs(coef_[static_cast<std::size_t>(p)]) <= 0.01; })) {
    return reached;
  }
  if (work.nproj() > 0 && !passes_projection_count(absent)) return reached;
  ++counters.nexam;
  if (context_.exclusions.extest(coef_)) return reached;
  hand_on(counters);
  return reached;
}

bool ReactionEnumerator::repeats_a_row(const thermo::Composition& row) const {
  const auto repeats = [&](const thermo::Composition& stored) {
    bool same_row = true;
    bool reversed = true;
    for (int m = 0; m < ncomp_ && (same_row || reversed); ++m) {
      const double r = row[static_cast<std::size_t>(m)];
      const double s = stored[static_cast<std::size_t>(m)];
      same_row = same_row && std::abs(r - s) <= tolr;
      reversed = reversed && std::abs(r + s) <= tolr;
    }
    return same_row || reversed;
  };
  return std::any_of(rows_.begin(), rows_.end(), repeats);
}

void ReactionEnumerator::write_coefficients(std::span<const int> sub) {
  const std::vector<int>& ibasis = system_.work.ibasis;
  const int k = static_cast<int>(sub.size());
  std::fill(coef_.begin(), coef_.end(), 0.0);
  for (int i = 0; i + 1 < k; ++i) {
    const double xi = x_[static_cast<std::size_t>(i)];
    const auto& ci = system_.compos[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])];
    if (std::abs(xi) > tolr) {
      for (int m = 0; m < ncomp_; ++m) {
        coef_[static_cast<std::size_t>(ibasis[static_cast<std::size_t>(m)])] +=
            xi * ci[static_cast<std::size_t>(m)];
      }
    }
    coef_[static_cast<std::size_t>(sub[static_cast<std::size_t>(i)])] = -xi;
  }
  const auto& last = system_.compos[static_cast<std::size_t>(sub.back())];
  for (int m = 0; m < ncomp_; ++m) {
    coef_[static_cast<std::size_t>(ibasis[static_cast<std::size_t>(m)])] -=
        last[static_cast<std::size_t>(m)];
  }
  coef_[static_cast<std::size_t>(sub.back())] = 1.0;
}

void ReactionEnumerator::hand_on(ReactionCounters& counters) {
  if (may_lose_a_component_ && !balance_.balances(coef_, 0.0)) {
    ++unbalanced_;
    return;
  }
  if (context_.selection.iseleq) {
    context_.selection.rxlist.push_back(coef_);
  } else {
    context_.calculator.ptcalc(coef_, context_.mode, counters);
  }
  ++counters.npass;
}

}  // namespace diagram
