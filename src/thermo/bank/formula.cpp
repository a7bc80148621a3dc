#include "thermo/bank/formula.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/record.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo::bank {
namespace {

using platform::FieldValue;

// Messages of a malformed header: the first record, then the reason.
constexpr std::string_view header_error_layout =
    R"((" ERROR IN THERMODYNAMIC DATA BANK.  LINE IN ERROR IS",/," ",A100))";
constexpr std::string_view blank_line_reason =
    R"((" IN PARTICULAR, THE ENTIRE LINE IS BLANK THUS THERE"," IS NO PHASE/SPECIES NAME."))";
constexpr std::string_view name_reason =
    R"((" IN PARTICULAR, THE NAME IS TOO LONG OR 3 BLANKS"," WERE NOT FOUND AS A TERMINATOR."))";
constexpr std::string_view no_formula_reason = R"((" IN PARTICULAR, NO FORMULA WAS FOUND."))";
constexpr std::string_view formula_reason =
    R"((" IN PARTICULAR, THE FORMULA IS TOO LONG OR 3 BLANKS"," WERE NOT FOUND AS A TERMINATOR."))";
constexpr std::string_view no_abbr_reason = R"((" IN PARTICULAR, NO ABREVIATION WAS FOUND."))";
constexpr std::string_view abbr_reason =
    R"((" IN PARTICULAR, THE ABREVIATION IS TOO LONG OR 3"," BLANKS WERE NOT FOUND AS A TERMINATOR."))";

constexpr std::string_view name_warning_layout =
    R"((" TRUNCATION OF PHASE NAME TO 20 CHARACTERS "," LINE IN QUESTION IS: ",/," ",A100))";
constexpr std::string_view abbr_warning_layout =
    R"((" ABREVIATION TRUNCATED.  LINE IN QUESTION IS:",/," ",A100))";

// Messages of a malformed formula, each with the formula text.
constexpr std::string_view group_fault_layout =
    R"((" A REPEAT GROUP DOES"," NOT HAVE A CLOSING ] ",/," LINE IN QUESTIONS IS:",/," ",A100))";
constexpr std::string_view group_coefficient_fault_layout =
    R"((" COEFFICIENT DOES"," NOT IMMEDIATELY FOLLOW A REPEAT ","GROUP.",/," LINE IN QUESTION IS: ",/," ",A100))";
constexpr std::string_view bracket_fault_layout =
    R"((" ONE OF THE COEFFICIENTS IN A FORMULA DOES NOT"," HAVE A CLOSING",/," BRACKET.  LINE IN QUESTION IS:",/," ",A100))";
constexpr std::string_view symbol_fault_layout =
    R"((" ONE OF THE ELEMENTAL SYMBOLS COULD NOT BE RECOGNIZED.",/,"  SYMBOL IN QUESTION IS: ",A8,/," AND IS CONTAINED IN THE LINE: ",/," ",A100))";
constexpr std::string_view numeric_fault_layout =
    R"((" ONE OF THE COEFFICIENTS"," IN A FORMULA HAS NON-NUMERIC SYMBOLS ",/," EMBEDED IN IT.  LINE IN QUESTION IS: ",/," ",A100))";

// The widths of the fields a coefficient and an integer group multiplier are read into.
constexpr std::size_t coefficient_width = 20;
constexpr std::size_t integer_multiplier_width = 7;

/// The record as the fixed-length field it stands for: at least the 100 columns of a data-bank
/// record, so that a short text is read and shown as its blank-padded record would be.
std::string as_record(std::string_view record) {
  return padded(record, std::max<std::size_t>(record.size(), 100));
}

[[noreturn]] void header_fault(std::string_view record, std::string_view reason,
                               const std::optional<platform::RecordPlace>& place) {
  auto lines = platform::write_record(header_error_layout, {FieldValue{record}});
  const auto why = platform::write_record(reason, {});
  lines.insert(lines.end(), why.begin(), why.end());
  throw platform::InputFault(std::move(lines), place);
}

void warn(platform::Console& console, std::string_view layout, std::string_view record) {
  for (const auto& line : platform::write_record(layout, {FieldValue{record}})) {
    console.write_record(line);
  }
}

[[noreturn]] void formula_fault(std::string_view layout, const std::vector<FieldValue>& values,
                                const std::optional<platform::RecordPlace>& place) {
  throw platform::InputFault(platform::write_record(layout, values), place);
}

/// A coefficient or multiplier: a real as written when it holds a ".", else a 16-bit integer
/// of at most `integer_width` characters. nullopt when it cannot be read so.
std::optional<double> read_amount(std::string_view text, std::size_t integer_width) {
  if (text.find('.') != std::string_view::npos) return platform::parse_real_field(text, 0);
  if (text.size() > integer_width) return std::nullopt;
  const auto value = platform::parse_integer_field(text);
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<double>(*value);
}

/// A repeat group [items](multiplier); columns are 1-based.
struct RepeatGroup {
  bool known = false;
  int open = 0;           ///< column of "["
  int close_bracket = 0;  ///< column of "]"
  int close_paren = 0;    ///< column of the ")" after the multiplier
  double multiplier = 1.0;
};

RepeatGroup read_group(std::string_view formula, int open, int length,
                       const std::optional<platform::RecordPlace>& place) {
  RepeatGroup group;
  group.known = true;
  group.open = open;
  group.close_bracket = findc(formula, "]", open, length);
  if (group.close_bracket == 0) formula_fault(group_fault_layout, {formula}, place);
  if (group.close_bracket >= length || formula[group.close_bracket] != '(') {
    formula_fault(group_coefficient_fault_layout, {formula}, place);
  }
  const int paren = group.close_bracket + 1;
  group.close_paren = findc(formula, ")", paren + 1, length);
  if (group.close_paren == 0) formula_fault(bracket_fault_layout, {formula}, place);
  const auto text = formula.substr(paren, group.close_paren - paren - 1);
  const auto multiplier = read_amount(text, integer_multiplier_width);
  if (!multiplier) formula_fault(numeric_fault_layout, {formula}, place);
  group.multiplier = *multiplier;
  return group;
}

std::optional<std::size_t> find_symbol(std::span<const std::string> elsym,
                                       std::string_view symbol) {
  for (std::size_t i = 0; i < elsym.size(); ++i) {
    if (same_text(elsym[i], symbol)) return i;
  }
  return std::nullopt;
}

/// The parse proper. `growable` is the symbol list when unknown symbols are appended to it.
std::vector<double> parse_formula(std::string_view formula, std::span<const std::string> elsym,
                                  std::vector<std::string>* growable, bool upper_case_symbols,
                                  const std::optional<platform::RecordPlace>& place) {
  std::vector<double> amounts(elsym.size(), 0.0);
  const int length = static_cast<int>(formula.size());
  RepeatGroup group;  // the group last found; `known` is false before the first and after the last
  bool no_more_groups = false;
  int p = 1;  // the column after the last ")" consumed

  // Every pass consumes at least one column, so the formula's length bounds the loop.
  for (int pass = 0; pass <= length; ++pass) {
    if (group.known && p == group.open) ++p;
    if (group.known && p == group.close_bracket) p = group.close_paren + 1;
    if (p >= length) return amounts;
    if (!no_more_groups && (!group.known || p > group.close_bracket)) {
      const int open = findc(formula, "[", p, length);
      if (open == 0) {
        no_more_groups = true;
        group = RepeatGroup{};
      } else {
        group = read_group(formula, open, length, place);
        if (p == open) ++p;
      }
    }

    const int left = findc(formula, "(", p, length);
    if (left == 0) return amounts;
    std::string symbol(formula.substr(p - 1, std::min<std::size_t>(left - p, symbol_width)));
    if (upper_case_symbols) cap(symbol);
    auto index = find_symbol(elsym, symbol);
    if (!index) {
      if (growable == nullptr) {
        const std::string shown = padded(symbol, symbol_width);
        formula_fault(symbol_fault_layout, {std::string_view(shown), formula}, place);
      }
      if (growable->size() >= static_cast<std::size_t>(max_elements)) {
        throw platform::InputFault(" THE FORMULA HOLDS MORE THAN 120 ELEMENT SYMBOLS.", place);
      }
      growable->push_back(right_trimmed(symbol));
      elsym = *growable;
      amounts.push_back(0.0);
      index = elsym.size() - 1;
    }

    const int right = findc(formula, ")", left + 1, length);
    if (right == 0) formula_fault(bracket_fault_layout, {formula}, place);
    auto amount = read_amount(formula.substr(left, right - left - 1), coefficient_width);
    if (!amount || right - left - 1 > static_cast<int>(coefficient_width)) {
      formula_fault(numeric_fault_layout, {formula}, place);
    }
    if (group.known && left > group.open && left < group.close_bracket) {
      *amount *= group.multiplier;
    }
    amounts[*index] += *amount;
    p = right + 1;
  }
  return amounts;
}

/// One field of a header: from its first non-blank column up to a run of three blanks.
struct Field {
  std::string text;
  int first = 0;  ///< its first column
  int end = 0;    ///< the column of the first of its three terminating blanks
};

/// The reasons a header fault gives for a field that is absent or not ended by three blanks.
struct FieldReasons {
  std::string_view absent;
  std::string_view unterminated;
};
constexpr FieldReasons name_reasons{blank_line_reason, name_reason};
constexpr FieldReasons formula_reasons{no_formula_reason, formula_reason};
constexpr FieldReasons abbr_reasons{no_abbr_reason, abbr_reason};

Field required_field(std::string_view record, int from, const FieldReasons& reasons,
                     const std::optional<platform::RecordPlace>& place) {
  const int length = static_cast<int>(record.size());
  Field field;
  field.first = ignore(record, " ", from, length);
  if (field.first == 0) header_fault(record, reasons.absent, place);
  field.end = findc(record, "   ", field.first, length);
  if (field.end == 0) header_fault(record, reasons.unterminated, place);
  field.text = std::string(record.substr(field.first - 1, field.end - field.first));
  return field;
}

/// A name or abbreviation kept to `width` characters; a longer one is cut with its warning.
std::string kept_to(std::string text, std::size_t width, std::string_view warning_layout,
                    std::string_view record, platform::Console& console) {
  if (text.size() > width) {
    warn(console, warning_layout, record);
    text.resize(width);
  }
  return right_trimmed(text);
}

}  // namespace

std::vector<double> elsort(std::string_view formula, std::vector<std::string>& elsym,
                           UnknownSymbol rule, bool upper_case_symbols,
                           const std::optional<platform::RecordPlace>& place) {
  return parse_formula(formula, elsym, rule == UnknownSymbol::append ? &elsym : nullptr,
                       upper_case_symbols, place);
}

std::vector<double> elsort(std::string_view formula, std::span<const std::string> elsym,
                           bool upper_case_symbols,
                           const std::optional<platform::RecordPlace>& place) {
  return parse_formula(formula, elsym, nullptr, upper_case_symbols, place);
}

PhaseHeader decode(std::string_view record_text, std::span<const std::string> elsym,
                   HeaderFields fields, platform::Console& console, const DecodeOptions& options,
                   const std::optional<platform::RecordPlace>& place) {
  const std::string record = as_record(record_text);
  const int selector = static_cast<int>(fields);
  PhaseHeader header;
  header.elcmp.assign(elsym.size(), 0.0);
  int pos = 1;

  if (selector < 2) {
    const Field name = required_field(record, 1, name_reasons, place);
    header.name = kept_to(name.text, name_width, name_warning_layout, record, console);
    pos = name.end;
    if (fields == HeaderFields::name_only) return header;
  }

  if (fields != HeaderFields::name_abbr && fields != HeaderFields::abbr_only) {
    const Field formula = required_field(record, pos, formula_reasons, place);
    // The formula goes on with the first of its terminating blanks.
    header.elcmp = elsort(std::string_view(record).substr(
                              static_cast<std::size_t>(formula.first - 1), formula.text.size() + 1),
                          elsym, options.upper_case_symbols, place);
    pos = formula.end;
    if (fields == HeaderFields::name_formula || fields == HeaderFields::formula_only) {
      return header;
    }
  }

  // The abbreviation, and the fourth field that follows it, give the same faults and warning.
  const Field abbr = required_field(record, pos, abbr_reasons, place);
  header.abbr = kept_to(abbr.text, abbr_width, abbr_warning_layout, record, console);
  if (options.fourth_field) {
    const Field hcode = required_field(record, abbr.end, abbr_reasons, place);
    header.hcode = kept_to(hcode.text, hcode_width, abbr_warning_layout, record, console);
  }
  return header;
}

}  // namespace thermo::bank
