/*
 * Reads a file of reciprocal reactions and evaluates their energy terms for an end-member. The
 * stream form of `rcread` fills the solution list one solution at a time, testing each reaction
 * that is kept against the models before it is stored. `rccalc` then works on those stored
 * reactions and on the current site fractions in `SolutionModel::xsite`. The models must therefore
 * be loaded before the reading, and their fractions set before the calculation.
 */
#include "thermo/solutions/reciprocal.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/constants.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/columns.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {

// Compared with each coefficient by itself, not with the energy they give together at some
// pressure and temperature.
constexpr double negligible = single(1e-4F);  ///< J; a reaction this small is skipped

// Does not return, so a caller may use the value it has just tested without an else branch.
[[noreturn]] void fault(std::string line, const platform::RecordPlace& place) {
  throw platform::InputFault(std::move(line), place);
}

/// Refuses site and cation numbers that a model bearing the solution's code does not have.
void check_numbers(const ReciprocalSolution& solution, const ReciprocalReaction& rx,
                   const SolutionModels& models, const platform::RecordPlace& place) {
  // Every model with the code is tested, not just the first; when none bears it, the reaction
  // passes unchecked.
  for (const SolutionModel& m : models.models) {
    if (!same_text(m.modcod, solution.rcode)) continue;
    const auto on_site = [&m](int site, int cation) {
      // Sites count from 0 here but cations from 1, hence `<` for the one and `<=` for the other.
      // With `nscat` 3 the cations 0 to 3 pass, 0 standing for no cation.
      return site >= 0 && site < m.nsite && cation >= 0 &&
             cation <= m.nscat[static_cast<std::size_t>(site)];
    };
    bool inside = true;
    // `rcats` holds pairs: even places are cations on the first site, odd places cations on the
    // second.
    for (std::size_t k = 0; k < rx.rcats.size(); k += 2) {
      inside = inside && on_site(rx.rsite1, rx.rcats[k]) && on_site(rx.rsite2, rx.rcats[k + 1]);
    }
    if (!inside) {
      fault("Reciprocal reaction of " + right_trimmed(solution.rcode) +
                " names a site or cation that its model does not have",
            place);
    }
  }
}

}  // namespace

namespace {

/// A reaction record, (2I1,1X,4I1,1X,4I1,2X,3F10.3); nullopt for the record of site 0 that ends
/// a solution's list.
std::optional<ReciprocalReaction> read_reaction(const platform::Record& record) {
  // Fields 0 and 1 are the sites, 2 to 9 the four cation pairs, 10 to 12 the coefficients. A
  // record starting "12 1122 1221" joins sites 1 and 2 with the pairs (1,1), (2,2), (1,2) and
  // (2,1).
  const auto read = platform::try_read_record(record.text, "(2I1,1X,4I1,1X,4I1,2X,3F10.3)");
  if (!read) fault("Error reading file RECIP.SLN - Check file format", record.place);
  const platform::Fields& f = *read;
  if (f.integer(0) == 0) return std::nullopt;
  ReciprocalReaction rx;
  // Sites become 0-based indexes, while cations keep the file's numbers because column 0 of a
  // site's fractions belongs to no cation.
  rx.rsite1 = static_cast<int>(f.integer(0)) - 1;
  rx.rsite2 = static_cast<int>(f.integer(1)) - 1;
  for (std::size_t k = 0; k < rx.rcats.size(); ++k) {
    rx.rcats[k] = static_cast<int>(f.integer(2 + k));
  }
  rx.ra = f.real(10);
  rx.rb = f.real(11);
  rx.rc = f.real(12);
  return rx;
}

// All three coefficients must be small; one larger value keeps the reaction.
bool is_negligible(const ReciprocalReaction& rx) {
  return std::abs(rx.ra) <= negligible && std::abs(rx.rb) <= negligible &&
         std::abs(rx.rc) <= negligible;
}

/// The reactions of one solution up to the record that ends them; false when the file ends
/// first.
bool read_reactions(platform::TextInput& file, ReciprocalSolution& solution,
                    const SolutionModels& models) {
  for (;;) {
    auto record = file.next();
    if (!record) return false;
    const auto rx = read_reaction(*record);
    if (!rx) return true;
    // Skipped ahead of both tests below, so such a reaction neither counts towards the limit nor
    // has its numbers checked.
    if (is_negligible(*rx)) continue;
    if (static_cast<int>(solution.reactions.size()) >= max_reciprocal_reactions) {
      fault("Reciprocal solution " + right_trimmed(solution.rcode) + " has more than " +
                std::to_string(max_reciprocal_reactions) + " reactions",
            record->place);
    }
    // Must come before the reaction is stored, since `rccalc` indexes sites and fractions with
    // these numbers and tests no range.
    check_numbers(solution, *rx, models, record->place);
    solution.reactions.push_back(*rx);
  }
}

}  // namespace

// A fault leaves `recip` with the solutions completed before it.
void rcread(platform::TextInput& file, ReciprocalSolutions& recip, const SolutionModels& models) {
  recip.solutions.clear();
  file.rewind();
  // The limit is tested only once a further record has been read, so a file with exactly the
  // maximum number of solutions ends normally.
  for (int r = 0;; ++r) {
    auto code = file.next();
    if (!code) return;
    if (r >= max_reciprocal_solutions) {
      fault(platform::screen_text(
                platform::free_format({"Maximum # of reciprocal solns exceeded ",
                                       static_cast<long long>(max_reciprocal_solutions)})),
            code->place);
    }
    ReciprocalSolution solution{right_trimmed(columns::span(code->text, 1, 4)), {}};
    // A solution cut short by the end of the file is not kept.
    if (!read_reactions(file, solution, models)) return;
    // Stored even when no reaction was kept, so that indexes still follow the order of the file.
    recip.solutions.push_back(std::move(solution));
  }
}

void rcread(ReciprocalSolutions& recip, const SolutionModels& models, platform::OpenFiles* files) {
  auto file = platform::TextInput::open(reciprocal_file, 15, files);
  if (!file) {
    // Without this, solutions from an earlier reading would stay in use.
    recip.solutions.clear();
    return;
  }
  rcread(*file, recip, models);
}

// The three indexes are 0-based and must be in range. Each reaction whose pairs include the
// end-member's own cations adds one term; the others add nothing.
double rccalc(const SolutionModels& models, const ReciprocalSolutions& recip, double p, double tk,
              int model, int endmember, int solution) {
  // For the pair an end-member matches: the opposite pair and the sign of its term.
  constexpr std::array<int, 4> opposite{1, 0, 3, 2};
  // Pairs 0 and 1 stand on one side of the reaction and 2 and 3 on the other, so the latter take
  // the energy with the opposite sign.
  constexpr std::array<double, 4> sign{1.0, 1.0, -1.0, -1.0};

  const SolutionModel& m = models.models[static_cast<std::size_t>(model)];
  const EndMember& member = m.endmembers[static_cast<std::size_t>(endmember)];
  const auto x = [&m](int cation, int site) {
    return m.xsite[static_cast<std::size_t>(site)][static_cast<std::size_t>(cation)];
  };
  double g = 0.0;
  for (const ReciprocalReaction& rx :
       recip.solutions[static_cast<std::size_t>(solution)].reactions) {
    const int s1 = rx.rsite1;
    const int s2 = rx.rsite2;
    // Only the first token of each site decides which pair the end-member matches.
    const int c1 = member.sites[static_cast<std::size_t>(s1)].tokens[0].icat;
    const int c2 = member.sites[static_cast<std::size_t>(s2)].tokens[0].icat;
    int match = -1;
    for (std::size_t k = 0; k < 4; ++k) {
      if (rx.rcats[2 * k] == c1 && rx.rcats[2 * k + 1] == c2) {
        match = static_cast<int>(k);  // a later match replaces an earlier one
      }
    }
    if (match < 0) continue;
    const auto o = static_cast<std::size_t>(opposite[static_cast<std::size_t>(match)]);
    const int e1 = rx.rcats[2 * o];
    const int e2 = rx.rcats[2 * o + 1];
    // A 0 in the opposite pair names no cation, so there is no fraction to multiply by.
    if (e1 == 0 || e2 == 0) continue;
    // The pressure term vanishes at p = 1. With ra 1000, rb 2, rc 0.1, tk 500 and p 1001 this is
    // 1000 - 1000 + 100 = 100.
    const double dg = rx.ra - rx.rb * tk + rx.rc * (p - 1.0);
    const double s = sign[static_cast<std::size_t>(match)];
    // Here the factors are what the end-member's own cations leave free on each site. With
    // fractions 0.5, 0.3 and 0.2, cation 3 gives 1 - 0.2 = 0.8, the share of all the others
    // together.
    if (c1 == 3 || c2 == 4) {
      g += s * (1.0 - x(c1, s1)) * (1.0 - x(c2, s2)) * dg;
    } else {
      // For the pairs (1,1), (2,2), (1,2), (2,1), an end-member with cations 1 and 2 matches pair
      // 2, whose opposite is (2,1). With fractions 0.3 and 0.4 for those and dg 1000, the term is
      // -0.3 * 0.4 * 1000 = -120.
      g += s * x(e1, s1) * x(e2, s2) * dg;
    }
  }
  return g;
}

}  // namespace thermo
