/*
 * Turns the fixed-column records of one plot file into a `PlotContents`, consuming them strictly
 * in file order. A single pass reads the two titles and the limits, then takes one header after
 * another; each header's two counts say whether a text line or a curve follows, so each reader
 * must consume its whole block or the next header is read from the wrong record. Label texts are
 * split into signed phase names, which are looked up in the data bank, so the curves carry bank
 * positions instead of names. The parsing helpers at the end keep no state; the reader gathers its
 * results in one member that is moved out when the pass is over.
 */
#include "averaging/plot_file.hpp"

#include <algorithm>
#include <cctype>

#include "averaging/texts.hpp"
#include "platform/record.hpp"

namespace averaging {
namespace {

constexpr std::size_t title_width = 40;
constexpr std::size_t side_width = 120;
constexpr std::size_t name_width = 20;
// Tied to the repeat count 7 in the point layout of `read_points`; the two must change together.
constexpr int points_per_record = 7;

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The counts of a header record: `npts` points come first, then `nlab` label records.
struct Block {
  int nlab = 0;
  int npts = 0;
};

class PlotReader {
 public:
  PlotReader(platform::TextInput& file, const thermo::PhaseTable& bank, double slope_limit,
             Report& report)
      : file_(file), bank_(bank), slope_limit_(slope_limit), report_(report) {}

  std::optional<PlotContents> read() {
    if (!read_head()) {
      report_.refusal("(' Plot file ',A,' ends before its limits record: not averaged')",
                      {std::string_view{file_.name()}});
      return std::nullopt;
    }
    // A header with one label and no points announces a text line. When the file ends inside a
    // curve the loop stops, and the curves completed before it are still returned.
    while (auto block = next_header()) {
      if (block->nlab == 1 && block->npts == 0) {
        text_line();
      } else if (!curve(*block)) {
        break;
      }
    }
    distinct_phases();
    // `plot_` is a member, so it would be copied without the explicit move; a reader therefore
    // serves for one file only.
    return std::move(plot_);
  }

 private:
  bool read_head() {
    auto t1 = file_.next();
    if (!t1) return false;
    plot_.title1 = padded(t1->text, title_width);
    fixed_value(plot_.title1);
    // The minimum spread follows the axis quantity, recognised by the first letters of its title:
    // 25 for temperature on X, otherwise 0.1.
    plot_.xspread = plot_.title1.starts_with("Tempe") ? 25.0 : 0.1;
    auto t2 = file_.next();
    if (!t2) return false;
    plot_.title2 = padded(t2->text, title_width);
    plot_.yspread = plot_.title2.starts_with("Press")   ? 300.0
                    : plot_.title2.starts_with(" Log ") ? 0.1
                                                        : 25.0;
    fixed_value(plot_.title2);
    auto limits = file_.next();
    if (!limits) return false;
    const auto f = platform::read_record(limits->text, "(6F10.3)", limits->place);
    // The record's order is that of the members of `Box`: xmin, xmax, ymin, ymax. The last two of
    // the six fields are not used.
    plot_.box = {f.real(0), f.real(1), f.real(2), f.real(3)};
    report_.both("(' Intersections discarded with slope differences less than ',I2,' degrees')",
                 {static_cast<long long>(slope_limit_)});
    return true;
  }

  void fixed_value(const std::string& title) {
    const auto fixed = ptfix(title);
    if (!fixed) return;
    if (fixed->kind == FixedValue::Kind::pressure) {
      plot_.fixed_p = fixed->value;
      report_.both("(' Diagram calculated at fixed pressure = ',I5,'bars')",
                   {static_cast<long long>(fixed->value)});
    } else {
      plot_.fixed_t = fixed->value;
      report_.both("(' Diagram calculated at fixed temperature = ',I4,'C')",
                   {static_cast<long long>(fixed->value)});
    }
  }

  std::optional<Block> next_header() {
    auto record = file_.next();
    if (!record) return std::nullopt;
    const auto f = platform::read_record(record->text, "(6I5)", record->place);
    return Block{static_cast<int>(f.integer(0)), static_cast<int>(f.integer(1))};
  }

  std::optional<std::string> label_text() {
    auto record = file_.next();
    if (!record) return std::nullopt;
    const auto f = platform::read_record(record->text, "(4F10.3,5X,A120)", record->place);
    // Padding to the full width lets `text_line` test fixed columns of a short label.
    return padded(f.text(4), side_width);
  }

  void text_line() {
    auto text = label_text();
    if (!text) {
      throw platform::RunTimeError("end of file inside a text line", "PTAV", file_.place());
    }
    const std::string& t = *text;
    std::optional<std::string> digits;
    // The place of "IR" tells how many digits precede it: "3 IR" has it in column 3 and gives 3,
    // "12 IR" has it in column 4 and gives 12. Without a usable number `nir` stays unset.
    if (t.substr(2, 2) == "IR") {
      if (std::isdigit(static_cast<unsigned char>(t[0])) != 0) digits = t.substr(0, 1);
    } else if (t.substr(3, 2) == "IR") {
      const std::string two = t.substr(0, 2);
      if (two != "  " && platform::parse_integer_field(two)) digits = two;
    } else if (t[4] == '=') {
      plot_.model_lines.push_back({t.substr(0, 4), t.substr(5, 8)});
      return;
    }
    if (digits) {
      plot_.nir = static_cast<int>(*platform::parse_integer_field(*digits));
      report_.both("(' Number of independent reactions = ',I2)",
                   {static_cast<long long>(*plot_.nir)});
    }
  }

  /// One curve block; false at the end of the file inside it.
  bool curve(const Block& block) {
    const bool without_labels = block.nlab <= 0;
    // The limit applies to labelled curves only; an unlabelled one is read to its end whatever its
    // length and then dropped.
    if (!without_labels && block.npts > max_curve_points) {
      throw platform::InputFault(
          platform::free_format({"Maximum # pts for one curve exceeded; revise,rerun!"}),
          file_.place());
    }
    AvCurve points;
    if (!read_points(std::max(block.npts, 0), points)) return false;
    if (block.npts <= 0 && without_labels) skip_empty_record();
    std::vector<std::string> sides;
    // Every label record is consumed to keep the file in step, though only the first two, the left
    // and right sides, are kept.
    for (int k = 0; k < block.nlab; ++k) {
      auto text = label_text();
      if (!text) return false;
      if (sides.size() < 2) sides.push_back(*text);
    }
    // Returning true means that the block was read completely, not that an equilibrium was stored.
    if (sides.size() < 2 || points.npt() < 2) return true;  // no reaction to intersect
    Equilibrium eq;
    eq.curve = std::move(points);
    add_side(eq, sides[0], +1);
    add_side(eq, sides[1], -1);
    eq.left = side_text(sides[0]);
    eq.right = side_text(sides[1]);
    plot_.equilibria.push_back(std::move(eq));
    return true;
  }

  bool read_points(int npts, AvCurve& points) {
    for (int first = 0; first < npts; first += points_per_record) {
      auto record = file_.next();
      if (!record) return false;
      // The last record may be partly filled: 10 points take two records, of 7 and 3 points, and 9
      // values are asked of the second.
      const int here = std::min(points_per_record, npts - first);
      const auto f = platform::read_record(record->text, "(7(2F10.3,I2))", record->place,
                                           3 * static_cast<std::size_t>(here));
      for (int k = 0; k < here; ++k) {
        const auto i = 3 * static_cast<std::size_t>(k);
        points.x.push_back(static_cast<float>(f.real(i)));
        points.y.push_back(static_cast<float>(f.real(i + 1)));
        points.pen.push_back(static_cast<int>(f.integer(i + 2)));
      }
    }
    return true;
  }

  /// The boiling curve without points is followed by one empty record.
  void skip_empty_record() {
    auto record = file_.next();
    if (record && !blank(record->text)) {
      // A record with content is the next block's header, so it goes back for `next_header`.
      file_.push_back(std::move(*record));
    }
  }

  // The coefficients arrive already signed from `labout`. A phase named twice, even on both sides,
  // gets two entries that are not merged.
  void add_side(Equilibrium& eq, const std::string& side, int sign) {
    for (const SideItem& item : labout(side, sign)) {
      const auto phase = find_phase(bank_, item.name);
      if (!phase) {
        throw platform::InputFault(
            platform::free_format(
                {padded(item.name, name_width) + " not found in master thermodynamic file"}),
            file_.place());
      }
      eq.phases.push_back({*phase, static_cast<double>(item.coef)});
    }
  }

  void distinct_phases() {
    for (const Equilibrium& eq : plot_.equilibria) {
      for (const RxPhase& p : eq.phases) {
        if (std::find(plot_.distinct.begin(), plot_.distinct.end(), p.phase) ==
            plot_.distinct.end())
          plot_.distinct.push_back(p.phase);
      }
    }
  }

  platform::TextInput& file_;
  const thermo::PhaseTable& bank_;
  double slope_limit_;
  Report& report_;
  PlotContents plot_;
};

}  // namespace

std::optional<FixedValue> ptfix(std::string_view title) {
  const std::string t = padded(title, title_width);
  // Scans from the right, so the last unit letter after a blank decides and nothing to its left is
  // tried. In "P = 5000 bars" the "b" is at 9, `end` is 8 and `start` moves back to 4, giving
  // 5000.
  for (std::size_t i = t.size(); i-- > 1;) {
    if (t[i] == ' ') continue;
    if (t[i - 1] != ' ' || (t[i] != 'b' && t[i] != 'C')) continue;
    if (i < 2) return std::nullopt;
    const std::size_t end = i - 1;  // one past the number
    std::size_t start = end;
    while (start > 0 && t[start - 1] != ' ') --start;
    if (start == end) return std::nullopt;  // no number before the unit
    const auto value =
        platform::parse_integer_field(std::string_view(t).substr(start, end - start));
    // The word before the unit must be an integer in the 16-bit range; any other word there stops
    // the program.
    if (!value || *value < -32768 || *value > 32767) {
      throw platform::RunTimeError(
          "unreadable fixed value in the axis title '" + right_trimmed(t) + "'", "PTFIX");
    }
    return FixedValue{t[i] == 'b' ? FixedValue::Kind::pressure : FixedValue::Kind::temperature,
                      static_cast<int>(*value)};
  }
  return std::nullopt;
}

std::vector<SideItem> labout(std::string_view side, int sign) {
  // The two added blanks end even a text that fills the whole width, so the double-blank test
  // below finds its end.
  const std::string s = padded(side, side_width) + "  ";
  std::vector<SideItem> items;
  auto blank_from = [&](std::size_t p) {
    const auto q = s.find(' ', p);
    return q == std::string::npos ? s.size() : q;
  };
  std::size_t p = 0;
  while (p < side_width) {
    std::size_t q = blank_from(p);
    std::string first = s.substr(p, q - p);
    SideItem item{first, sign};
    // One to three digits are a coefficient, a longer run of digits is a name. In "2 QUARTZ +
    // KYANITE" with sign -1, QUARTZ gets -2 and KYANITE, having no number, gets -1.
    if (first.size() <= 3 && all_digits(first)) {
      item.coef = std::stoi(first) * sign;
      p = q + 1;
      q = blank_from(p);
      item.name = s.substr(p, q - p);
    }
    if (item.name.empty()) break;  // an empty side, or a coefficient without a phase
    items.push_back(std::move(item));
    if (q + 1 >= s.size() || (s[q] == ' ' && s[q + 1] == ' ')) break;
    // Steps over the three characters " + " without checking them: QUARTZ ends at 8, so the next
    // item starts at 11.
    p = q + 3;  // " + "
  }
  return items;
}

std::optional<int> find_phase(const thermo::PhaseTable& bank, std::string_view name) {
  // Only the first 20 characters of the wanted name count, and trailing blanks are ignored on both
  // sides of the comparison.
  const std::string wanted = right_trimmed(name.substr(0, std::min(name.size(), name_width)));
  for (int i = 0; i < bank.nph(); ++i) {
    const thermo::Phase& phase = bank.phases[static_cast<std::size_t>(i)];
    // Both spellings are tried on one phase before the next, so an earlier phase's full name wins
    // over a later one's abbreviation.
    if (right_trimmed(phase.abbr) == wanted || right_trimmed(phase.name) == wanted) return i;
  }
  return std::nullopt;
}

std::string side_text(std::string_view side) {
  // Without a double blank the whole text is the side.
  const auto end = side.find("  ");
  return std::string(side.substr(0, end == std::string_view::npos ? side.size() : end));
}

std::optional<PlotContents> read_plot_file(platform::TextInput& file,
                                           const thermo::PhaseTable& bank, double slope_limit,
                                           Report& report) {
  return PlotReader(file, bank, slope_limit, report).read();
}

}  // namespace averaging
