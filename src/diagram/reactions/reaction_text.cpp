/*
 * Turns one reaction's coefficient vector into a printed equation and into the sums of its
 * thermodynamic data. Both results walk the phases through the same helper, so they agree on which
 * phases take part and in what order. The equation is laid out on a fixed line of 256 columns,
 * reactants growing from the left edge and products from the right, and is then trimmed and closed
 * up. The combined entry point first applies the phase-count limit and makes no text for a
 * reaction that fails it.
 */
#include "diagram/reactions/reaction_text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/record.hpp"
#include "thermo/constants.hpp"

namespace diagram {

using thermo::single;

namespace {

constexpr double in_reaction = 1e-5;  // a coefficient that is written
constexpr int line_width = 256;
constexpr std::size_t rxtext_width = 120;
// The offsets 20 and 22 in the product layout of reaction_text rest on this width and must change
// with it.
constexpr std::size_t name_width = 20;

bool is_gas(const thermo::Phase& phase) {
  return phase.itype > 0;
}

/// The number as F12.0 for a whole number, else F12.3, without its blanks.
std::string coefficient_text(double coefficient) {
  const double magnitude = std::abs(coefficient);
  // Only an excess over a whole number counts as whole: 2.0004 is written "2.", while 1.9996 has a
  // remainder of 0.9996, is written "2.000" and loses its decimals in trim_numbers.
  const bool whole = std::fmod(magnitude, 1.0) < single(0.001F);
  std::string field = platform::format_fixed(magnitude, 12, whole ? 0 : 3);
  std::erase(field, ' ');
  return field;
}

/// A line of columns 1 .. 256, as the text is laid out.
class Line {
 public:
  char& at(int column) { return text_[static_cast<std::size_t>(column - 1)]; }
  // A pattern that would run past column 256 does not match, so the callers need no bounds test of
  // their own.
  [[nodiscard]] bool holds(int column, std::string_view s) const {
    if (column < 1 || column - 1 + static_cast<int>(s.size()) > line_width) return false;
    return std::string_view(text_).substr(static_cast<std::size_t>(column - 1), s.size()) == s;
  }
  void blank(int first, int last) {
    for (int c = first; c <= last; ++c) at(c) = ' ';
  }
  // Unlike at(), this drops a character that falls outside the line, so a long reaction cannot
  // write beyond the buffer.
  void put(int column, char c) {
    if (column >= 1 && column <= line_width) at(column) = c;
  }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_ = std::string(line_width, ' ');
};

/// Whole numbers lose their point, a coefficient of one vanishes, zero decimals are dropped.
void trim_numbers(Line& line) {
  for (int i = 1; i <= 253; ++i) {
    if (line.holds(i, ". ")) line.blank(i, i);
    // A number in column 1 has no blank before it, which the patterns below rely on to tell a lone
    // 1 from the end of 21, so it gets its own patterns.
    if (i == 1) {
      if (line.holds(1, "1.000 ")) line.blank(1, 5);
      if (line.holds(1, "1.00 ")) line.blank(1, 4);
      if (line.holds(1, "1.0 ")) line.blank(1, 3);
      if (line.holds(1, "1. ")) line.blank(1, 2);
      if (line.holds(1, "1 ")) line.blank(1, 1);
    } else {
      if (line.holds(i - 1, " 1.0 ")) line.blank(i, i + 1);
      if (line.holds(i - 1, " 1. ")) line.blank(i, i + 1);
      if (line.holds(i - 1, " 1 ")) line.blank(i, i);
      if (line.holds(i - 1, " 0 ")) line.blank(i, i + 1);
      if (line.holds(i - 1, ".0 ")) line.blank(i - 1, i + 1);
      if (line.holds(i - 1, ".00 ")) line.blank(i - 1, i + 2);
      if (line.holds(i - 1, ".000 ")) line.blank(i - 1, i + 3);
    }
    // Looks back at a 1 that the scan has already passed: for 0.9996, written " 1.000 ", the
    // decimals are blanked just above in this same step, and only then does " 1 " appear.
    if (i >= 4 && line.holds(i - 3, " 1 ")) line.blank(i - 2, i - 2);
  }
}

/// Leading blanks dropped and runs of blanks closed up to one; cut at 120 characters.
std::string compact(const Line& line) {
  std::string out;
  const std::string& t = line.text();
  for (std::size_t c = 0; c < 254; ++c) {
    if (t[c] != ' ') {
      out.push_back(t[c]);
    } else if (!out.empty() && t[c + 1] != ' ') {
      // Only the last blank of a run is kept, and none while the output is still empty.
      out.push_back(' ');
    }
  }
  // The cut comes before the trailing blanks are removed because it can itself leave a blank at
  // the end.
  if (out.size() > rxtext_width) out.resize(rxtext_width);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Two passes put the gases last on each side, since reaction_text fills the products from the
// right edge inwards. With solid A at -1, gas B at 1 and solid C at 2, the first pass visits A and
// B, the second C, and the text reads "A = 2 C + B".
template <class F>
void for_each_in_writing_order(std::span<const double> coef, const ReactionContext& context,
                               F&& f) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int p = 0; p < context.nph; ++p) {
      const double c = coef[static_cast<std::size_t>(p)];
      if (std::abs(c) < in_reaction) continue;
      const bool gas = is_gas(context.phases[static_cast<std::size_t>(p)]);
      const bool first_pass = (c < 0.0) != gas;  // solid reactants and gaseous products
      if (first_pass == (pass == 0)) f(p, c);
    }
  }
}

}  // namespace

// The phases of `iproj` count in full whether or not the reaction holds them. With 4 components
// and 2 such phases the limit is 5, so a reaction with 4 other phases is refused and one with 3
// passes.
bool too_many_phases(std::span<const double> coef, const ReactionContext& context) {
  if (context.iproj.empty()) return false;
  int m = 0;
  for (int p = 0; p < context.nph; ++p) {
    if (std::abs(coef[static_cast<std::size_t>(p)]) < 0.001) continue;
    if (std::find(context.iproj.begin(), context.iproj.end(), p) == context.iproj.end()) ++m;
  }
  return static_cast<int>(context.iproj.size()) + m > context.ncomp + 1;
}

// Adds to what `sums` already holds. Reactants have negative coefficients, so the totals are
// products minus reactants. The `dcp` terms follow their own order, not one to be inferred from
// the slots.
void phc1(const thermo::PropertyRow& data, int factor, double coefficient,
          thermo::ReactionSums& sums) {
  namespace slot = thermo::slot;
  const double fc = factor * coefficient;
  sums.delh += fc * data[slot::enthalpy];
  sums.dels += fc * data[slot::entropy];
  sums.dcp[0] += fc * data[slot::cp_k0];
  sums.dcp[1] += fc * data[slot::cp_t];
  sums.dcp[2] += fc * data[slot::cp_t_m2];
  sums.delv += fc * data[slot::volume];
  sums.dcp[3] += fc * data[slot::cp_t_mhalf];
  sums.dcp[4] += fc * data[slot::cp_t2];
  sums.dcp[5] += fc * data[slot::cp_t_m1];
  sums.dcp[6] += fc * data[slot::cp_t_m3];
}

std::optional<ReactionTerms> reaction_terms(std::span<const double> coef,
                                            const ReactionContext& context) {
  if (too_many_phases(coef, context)) return std::nullopt;
  ReactionTerms terms;
  for_each_in_writing_order(coef, context, [&](int p, double c) {
    ++terms.nrxph;
    // A phase that leads an axis contributes the rows of all that axis's species, each times its
    // factor, in place of the single row of its own. The x axis is asked first and wins if both
    // match.
    const thermo::AxisSpecies* axis = nullptr;
    if (context.axes.x.leads(p)) axis = &context.axes.x;
    if (axis == nullptr && context.axes.y.leads(p)) axis = &context.axes.y;
    if (axis != nullptr) {
      for (int j = 0; j < axis->count; ++j) {
        const auto js = static_cast<std::size_t>(j);
        phc1(context.phases[static_cast<std::size_t>(axis->phase[js])].data, axis->factor[js], c,
             terms.sums);
      }
    } else {
      phc1(context.phases[static_cast<std::size_t>(p)].data, 1, c, terms.sums);
    }
    const int itype = context.phases[static_cast<std::size_t>(p)].itype;
    // Types count from 1, so type 1 goes to entry 0; a type above max_fluids still adds to the
    // sums but has no entry here.
    if (itype > 0 && itype <= thermo::max_fluids)
      terms.nufl[static_cast<std::size_t>(itype - 1)] = c;
  });
  // A vanishing sum would make the curve's slope undefined.
  auto& s = terms.sums;
  const bool cp_vanishes =
      std::all_of(s.dcp.begin(), s.dcp.end(), [](double v) { return std::abs(v) < 1e-8; });
  // A zero entropy sum is left alone while a heat-capacity term remains, since the entropy then
  // still varies with temperature.
  if (std::abs(s.dels) < 1e-8 && cp_vanishes) s.dels = 1e-8;
  if (std::abs(s.delv) < 1e-8) s.delv = 1e-8;
  return terms;
}

// Expects a reaction already accepted, as it does not test the phase count itself.
std::string reaction_text(std::span<const double> coef, const ReactionContext& context) {
  Line line;
  int left = 0;     // last column of the left side written so far
  int right = 255;  // column left of the right side written so far
  for_each_in_writing_order(coef, context, [&](int p, double c) {
    const std::string number = coefficient_text(c);
    std::string name = context.phases[static_cast<std::size_t>(p)].name;
    name.resize(name_width, ' ');
    if (c < 0.0) {
      if (left != 0) {
        line.put(left + 2, '+');
        left += 3;
      }
      // `left` moves from the last used column to the next free one, and the pre-increment for the
      // name leaves one blank. A first term "2." takes columns 1 and 2, its name 4 to 23, a
      // following plus sign 25 and the next number starts at 27.
      left += 1;
      for (char ch : number) line.put(left++, ch);
      for (char ch : name) line.put(++left, ch);
    } else {
      if (right != 255) {
        right -= 3;
        line.put(right + 1, '+');
      }
      for (std::size_t j = 0; j < name_width; ++j) {
        line.put(right - 20 + static_cast<int>(j), name[j]);
      }
      // The number is written backwards from its last digit because only its right end is known.
      // For the first product the name fills columns 235 to 254 and "2." columns 232 and 233, so
      // `right` becomes 231.
      int col = right - 22;
      for (auto it = number.rbegin(); it != number.rend(); ++it) line.put(col--, *it);
      right = col;
    }
  });
  // Placed midway in the gap between the sides; the surplus blanks around it disappear in compact.
  line.put((left + right) / 2, '=');
  trim_numbers(line);
  return compact(line);
}

std::optional<PreparedReaction> phc(std::span<const double> coef, const ReactionContext& context) {
  auto terms = reaction_terms(coef, context);
  if (!terms) return std::nullopt;
  return PreparedReaction{reaction_text(coef, context), *terms};
}

}  // namespace diagram
