#pragma once
// Fixed-field records in the traditional layout notation: "(I4,1X,A13)", "(5X,5F15.5)",
// "(7(2F10.3,I2))", "(/,/,A20,\" IS A GAS\")". A layout is written once, where the record is
// read or written, and reads like the file format it describes. Independent of the locale.
//
// Edit descriptors: Aw and A, Iw and Iw.m, Fw.d, Ew.d, Dw.d, Gw.d, nX, Tc, quoted literals
// ('...' or "..."), "/" (a new record), r(...) groups and r-repeated descriptors, and a
// leading blank-control descriptor is not needed: blanks in numeric input fields are ignored
// and a blank field is zero.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/errors.hpp"

namespace platform {

/// A parsed layout; parse once where a layout is used often.
class Layout {
 public:
  /// Throws std::invalid_argument for a layout that is not well formed (a programming error).
  explicit Layout(std::string_view text);
  [[nodiscard]] const std::string& text() const { return text_; }

  struct Item;  // one edit descriptor, or a group
  [[nodiscard]] const std::vector<Item>& items() const { return items_; }
  /// The index of the top-level item where the layout starts again when the values outlast it:
  /// the last top-level group, or the first item when there is none.
  [[nodiscard]] std::size_t reversion_index() const { return reversion_; }

 private:
  std::string text_;
  std::vector<Item> items_;
  std::size_t reversion_ = 0;
};

/// One edit descriptor of a layout, or a repeated group of them.
struct Layout::Item {
  enum class Kind {
    text,        ///< Aw, or A with the text's own width
    integer,     ///< Iw, Iw.m
    fixed,       ///< Fw.d
    exponent,    ///< Ew.d, Ew.dEe
    exponent_d,  ///< Dw.d
    general,     ///< Gw.d, Gw.dEe
    skip,        ///< nX
    tab,         ///< Tc (1-based column)
    tab_left,    ///< TLn
    tab_right,   ///< TRn
    literal,     ///< '...' or "..."
    slash,       ///< "/": a new record
    colon,       ///< ":": stop here when no values are left
    group,       ///< r(...)
  };
  Kind kind = Kind::literal;
  int repeat = 1;
  int width = 0;            ///< 0 for A without a width
  int decimals = 0;         ///< d of Fw.d, Ew.d, Dw.d, Gw.d; m of Iw.m (-1 when not given)
  int exponent_digits = 0;  ///< e of Ew.dEe; 0 when not given
  std::string literal;
  std::vector<Item> items;  ///< the members of a group

  [[nodiscard]] bool is_data() const {
    return kind == Kind::text || kind == Kind::integer || kind == Kind::fixed ||
           kind == Kind::exponent || kind == Kind::exponent_d || kind == Kind::general;
  }
};

/// Layouts parsed the first time their text is asked for, for a writer that writes the same few
/// layouts over and over.
class LayoutCache {
 public:
  const Layout& operator[](std::string_view text);

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, Layout, TextHash, std::equal_to<>> layouts_;
};

/// One value to write: an integer, a real or a text.
using FieldValue = std::variant<long long, double, std::string_view>;

/// The values read from one record, in the order of the layout's data descriptors.
class Fields {
 public:
  [[nodiscard]] std::size_t size() const { return values_.size(); }
  /// The k-th value (0-based). A text asked for as a number, or the reverse, is a programming
  /// error (std::logic_error).
  [[nodiscard]] long long integer(std::size_t k) const;
  [[nodiscard]] double real(std::size_t k) const;
  [[nodiscard]] const std::string& text(std::size_t k) const;

  using Value = std::variant<long long, double, std::string>;
  void push(Value v) { values_.push_back(std::move(v)); }

 private:
  std::vector<Value> values_;
};

/// Reads one record with a layout, as a formatted read does. The record is padded with blanks to
/// whatever the layout spans, so short records are read as if blank filled. Where the layout
/// holds "/" (or is used again for `count` values), the record text may hold several records
/// separated by "\n"; a record beyond the last is read as blank. A quoted literal skips its
/// width; "A" without a width takes the rest of the record. A real field without a
/// decimal point has the layout's implied decimals; an exponent (E, D, or a sign after the
/// digits) is accepted. `count` limits the values read (0 = as many as the layout holds once).
/// An unreadable numeric field throws RunTimeError naming the field and, where given, the place.
Fields read_record(std::string_view record, const Layout& layout,
                   const std::optional<RecordPlace>& place = {}, std::size_t count = 0);
Fields read_record(std::string_view record, std::string_view layout,
                   const std::optional<RecordPlace>& place = {}, std::size_t count = 0);

/// read_record for a caller to whom an unreadable field is an answer, not an error (a replayed
/// answer that the questionnaire asks again, a record that the caller reports in its own words):
/// nullopt where read_record would throw RunTimeError.
std::optional<Fields> try_read_record(std::string_view record, std::string_view layout,
                                      std::size_t count = 0);

/// read_record on behalf of `routine`: the run-time error of an unreadable field names it as the
/// caller of "read".
Fields read_record_for(std::string_view routine, std::string_view record, const Layout& layout,
                       const std::optional<RecordPlace>& place = {}, std::size_t count = 0);

/// Writes values with a layout, as a formatted write does; "/" starts a new record, and when the
/// values outlast the layout it is used again from its last top-level group, starting a new
/// record, as the traditional rules have it. Returns the records, without line ends.
/// A real too wide for its field gives up decimals before its value; only when even its whole
/// part does not fit is the field filled with asterisks. NaN and infinity throw RunTimeError
/// (routine "write"); the caller adds its own routine, pressure and temperature.
std::vector<std::string> write_record(const Layout& layout, const std::vector<FieldValue>& values);
std::vector<std::string> write_record(std::string_view layout,
                                      const std::vector<FieldValue>& values);

/// The single-field formatters that write_record uses, for callers that build a record by hand.
std::string format_integer(long long value, int width, int min_digits = 0);
std::string format_fixed(double value, int width, int decimals);    ///< Fw.d
std::string format_exponent(double value, int width, int decimals,  ///< Ew.d, Dw.d
                            char letter = 'E', int exponent_digits = 0);
std::string format_general(double value, int width, int decimals,  ///< Gw.d
                           int exponent_digits = 0);
/// Aw on output: a longer text keeps its first w characters, a shorter one is right-aligned.
std::string format_text(std::string_view text, int width);

/// A list-directed ("free-format") record: a leading blank, then each item behind a blank.
/// Integers are written whole, texts as they stand, reals with up to 15 significant digits in
/// the shorter of the fixed and the exponent form ("2000.5", "1.5E-07"). NaN and infinity throw
/// RunTimeError, as in write_record.
std::string free_format(const std::vector<FieldValue>& values);

/// Parses a number as a formatted read of a real field of `implied_decimals` does: blanks are
/// ignored, a blank field is zero, and a mantissa without a decimal point has the implied
/// decimals. nullopt for a field that is not a number (NaN and infinity included).
std::optional<double> parse_real_field(std::string_view field, int implied_decimals);
std::optional<long long> parse_integer_field(std::string_view field);

}  // namespace platform
