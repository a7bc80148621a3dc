/*
 * Splits a species line into names with signed factors and matches the names to phases. rip does
 * the splitting for both compar and dem11, and names_phase decides each match. A SpeciesName holds
 * columns, not text, so it has to be read against the same line that rip was given. dem12 stands
 * apart and copies one phase entry over another.
 */
#include "diagram/reactions/answer_line.hpp"

#include <algorithm>

namespace diagram {

namespace {

constexpr std::size_t name_width = 20;

// Only a to z are changed, whatever the locale. Padding makes blanks left between a name and its
// mark harmless within the 20 columns.
std::string upper_padded(std::string_view text) {
  std::string s(text.substr(0, std::min(text.size(), name_width)));
  s.resize(name_width, ' ');
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool is_mark(char c) {
  return c == '/' || c == '*' || c == '^';
}

/// The value of a digit 1 to 9, else 0.
int digit_value(char c) {
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

}  // namespace

// In "CALCITE^2/QUARTZ" the first name ends before the caret in column 8 and gets factor 2; the
// scan resumes in column 11, behind the slash in column 10, so QUARTZ gets -1.
SpeciesLine rip(std::string_view line) {
  // Columns are 1-based here, as the marks are counted; column L + 1 and beyond read as blank.
  const int length = static_cast<int>(line.size());
  const auto at = [&](int column) {
    return column >= 1 && column <= length ? line[static_cast<std::size_t>(column - 1)] : ' ';
  };
  const auto find_from = [&](char c, int from) {
    const auto pos = line.find(c, static_cast<std::size_t>(std::max(from - 1, 0)));
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
  };
  const int first_slash = find_from('/', 1) != 0 ? find_from('/', 1) : length + 1;
  const int last_nonblank = static_cast<int>(line.find_last_not_of(' ') + 1);  // 0 when blank

  SpeciesLine result;
  int sign = 1;
  int s = 1;
  for (;;) {
    int p = s;
    while (p <= length && at(p) == ' ') ++p;
    if (p > length) return result;
    if (is_mark(at(p))) {
      s = p + 1;
      continue;
    }
    s = p;
    // The sign comes from the position of the first slash, so it holds even when the scan jumps
    // over that slash, and a second slash does not turn it back.
    if (first_slash < s) sign = -1;
    const int caret = find_from('^', s);
    const int star = find_from('*', s);
    int e = 0;
    if (caret != 0 && star != 0) {
      e = std::min(caret, star);
    } else if (caret != 0 || star != 0) {
      // A missing mark is 0, so the larger value is the one that was found.
      e = std::max(caret, star);
    } else {
      e = last_nonblank + 1;
    }
    const int slash = find_from('/', s);
    if (slash != 0 && slash < e) e = slash;

    // Columns s to e - 1, counted from 1, become 0-based: s = 1 and e = 8 give 0 to 6.
    SpeciesName name{s - 1, e - 2, sign};
    int digit_column = 0;  // the factor's digit, after "**" or "^"
    if (at(e) == '*' && at(e + 1) == '*') digit_column = e + 2;
    if (at(e) == '^') digit_column = e + 1;
    if (digit_column != 0) {
      const int d = digit_value(at(digit_column));
      name.factor = sign * d;
      result.names.push_back(name);
      if (d == 0) {
        result.bad_exponent = true;
        return result;
      }
      s = e + 3;  // after "^d" the column behind the digit is passed over too
    } else {
      result.names.push_back(name);
      s = e;
    }
    // Ignores the rest of the line, which also bounds the index t in dem11.
    if (static_cast<int>(result.names.size()) == thermo::max_axis_species) return result;
  }
}

bool names_phase(std::string_view name, const thermo::Phase& phase) {
  return upper_padded(name) == upper_padded(phase.name);
}

bool compar(std::string_view line, std::span<const thermo::Phase> phases) {
  bool aqueous = false;
  for (const SpeciesName& name : rip(line).names) {
    const auto found = std::find_if(phases.begin(), phases.end(), [&](const thermo::Phase& phase) {
      return names_phase(name.text(line), phase);
    });
    if (found != phases.end() && found->itype <= thermo::phase_type::aqueous_helgeson) {
      aqueous = true;
    }
  }
  return aqueous;
}

thermo::AxisSpecies dem11(std::string_view line, int& error_count,
                          std::span<const thermo::Phase> phases) {
  const SpeciesLine species = rip(line);
  thermo::AxisSpecies axis;
  axis.phase.fill(-1);
  axis.count = static_cast<int>(species.names.size());
  for (std::size_t t = 0; t < species.names.size(); ++t) {
    const SpeciesName& name = species.names[t];
    axis.factor[t] = name.factor;
    const auto found = std::find_if(phases.begin(), phases.end(), [&](const thermo::Phase& phase) {
      return names_phase(name.text(line), phase);
    });
    if (found == phases.end()) {
      --error_count;
    } else {
      axis.phase[t] = static_cast<int>(found - phases.begin());
    }
  }
  // error_count carries over between calls, so an earlier miss replaces the count even when all
  // names of this line are found.
  if (error_count < 0) axis.count = error_count;
  return axis;
}

void dem12(std::span<thermo::Phase> phases, int target, int source) {
  if (target == source) return;
  const thermo::Phase& from = phases[static_cast<std::size_t>(source)];
  thermo::Phase& to = phases[static_cast<std::size_t>(target)];
  // Copied field by field so that the rest of the target survives; a new field of Phase stays
  // uncopied unless it is added here.
  to.itype = from.itype;
  to.name = from.name;
  to.abbr = from.abbr;
  to.comp1 = from.comp1;
  to.compos = from.compos;
  to.data = from.data;
  to.ilam = from.ilam;
  to.idis = from.idis;
  to.slntag = from.slntag;
  to.isoln = from.isoln;
  to.vol = from.vol;
}

}  // namespace diagram
