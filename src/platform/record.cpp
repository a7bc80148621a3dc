// The layout interpreter: parsing of the notation, formatted reading and formatted writing.
// Numbers are converted with std::to_chars and std::from_chars, which are exact, correctly
// rounded (ties to even on the binary value, as the traditional run time does) and independent
// of the locale.

#include "platform/record.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace platform {

using Item = Layout::Item;
using Kind = Layout::Item::Kind;

// ---- parsing the notation ----

namespace {

// A plain comparison takes any char value, while std::isdigit is undefined for negative ones.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A recursive descent parser: parse_list and parse_item call each other for nested groups. pos_ is
// the index of the next unread character, and the methods share it, so each must leave it just
// behind what it has used. A fault in the notation ends the parse with std::invalid_argument.
class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  // The outer parentheses are optional: "(I5,F8.2)" and "I5,F8.2" give the same items. A leading
  // '(' is taken as the outer pair, so "(I5),(F8.2)" is refused for the text behind the first ')'.
  std::vector<Item> parse() {
    skip_blanks();
    std::vector<Item> items;
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      items = parse_list(true);
      skip_blanks();
      if (pos_ != text_.size()) fail("text after the closing parenthesis");
    } else {
      items = parse_list(false);
    }
    return items;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("layout \"" + std::string(text_) + "\": " + why + " at column " +
                                std::to_string(pos_ + 1));
  }

  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  // Returns nullopt, with the blanks skipped, when no digit follows; callers use this to tell a
  // missing number from a zero. Signs are not accepted.
  std::optional<int> number() {
    skip_blanks();
    if (pos_ >= text_.size() || !is_digit(text_[pos_])) return std::nullopt;
    long value = 0;
    while (pos_ < text_.size() && is_digit(text_[pos_])) {
      value = value * 10 + (text_[pos_] - '0');
      // Checked after each digit, so value stays below about a million and cannot overflow.
      if (value > 100000) fail("number too large");
      ++pos_;
    }
    return static_cast<int>(value);
  }

  int required_number(const char* what) {
    auto n = number();
    if (!n) fail(std::string("missing ") + what);
    return *n;
  }

  // Items up to the closing parenthesis (consumed) or, at the top without parentheses, the end.
  std::vector<Item> parse_list(bool closed) {
    std::vector<Item> items;
    while (true) {
      skip_blanks();
      if (pos_ >= text_.size()) {
        if (closed) fail("missing closing parenthesis");
        return items;
      }
      const char c = text_[pos_];
      if (c == ')') {
        if (!closed) fail("unbalanced parenthesis");
        ++pos_;
        return items;
      }
      if (c == ',') {
        // Commas are skipped wherever an item could start, so "I5,,F8.2" and "I5F8.2" both parse.
        ++pos_;
        continue;
      }
      items.push_back(parse_item());
    }
  }

  std::string parse_literal() {
    const char quote = text_[pos_++];
    std::string out;
    while (true) {
      if (pos_ >= text_.size()) fail("unterminated literal");
      const char c = text_[pos_++];
      if (c == quote) {
        // A doubled quote stands for one quote character: 'IT''S' gives IT'S. The other kind of
        // quote needs no doubling.
        if (pos_ < text_.size() && text_[pos_] == quote) {
          out += quote;
          ++pos_;
          continue;
        }
        return out;
      }
      out += c;
    }
  }

  // One item: a repeat count, then a group, a literal or a descriptor.
  Item parse_item() {
    Item item;
    const auto count = number();
    skip_blanks();
    if (pos_ >= text_.size()) fail("descriptor expected");
    const char c = upper(text_[pos_]);
    // Tested before the kind is known, so it holds for groups, literals and descriptors alike;
    // repeat is at least 1 afterwards.
    if (count && *count == 0) fail("a repeat count of zero");
    item.repeat = count.value_or(1);
    if (c == '(') {
      ++pos_;
      item.kind = Kind::group;
      item.items = parse_list(true);
      return item;
    }
    if (c == '\'' || c == '"') {
      parse_quoted(count.has_value(), item);
      return item;
    }
    ++pos_;
    switch (c) {
      case '/':
        item.kind = Kind::slash;
        return item;
      case ':':
        if (count) fail("a count before ':'");
        item.kind = Kind::colon;
        return item;
      case 'X':
        item.kind = Kind::skip;
        // The number before X is a distance, not a repeat. "5X" becomes one move of 5 columns;
        // with repeat left at 5 it would move 25. A bare X moves one column.
        item.width = item.repeat;
        item.repeat = 1;
        return item;
      case 'T':
        if (count) fail("a count before T");
        parse_tab_descriptor(item);
        return item;
      case 'A':
        item.kind = Kind::text;
        item.width = number().value_or(0);
        // Width 0 marks an A without a number, so a written "A0" must be told apart. The character
        // before pos_ is a digit only if number() has just read one.
        if (item.width == 0 && pos_ > 0 && is_digit(text_[pos_ - 1])) fail("A0");
        return item;
      case 'I':
        parse_integer_descriptor(item);
        break;
      case 'F':
      case 'E':
      case 'D':
      case 'G':
        parse_real_descriptor(c, item);
        break;
      default:
        // Steps back so that the message shows the unknown letter and its column.
        --pos_;
        fail(std::string("unknown descriptor '") + text_[pos_] + "'");
    }
    // Reached by the numeric descriptors alone; the other cases have returned, and a zero width
    // may be valid there, as in TL0.
    if (item.width == 0) fail("a field width of zero");
    return item;
  }

  // r'...' repeats a literal, as r("...") does.
  void parse_quoted(bool counted, Item& item) {
    // 3'AB' becomes a group with repeat 3 that holds one literal with repeat 1.
    if (counted) {
      item.kind = Kind::group;
      Item lit;
      lit.literal = parse_literal();
      item.items.push_back(std::move(lit));
      return;
    }
    item.kind = Kind::literal;
    item.literal = parse_literal();
  }

  // Tn, TLn or TRn, behind the T.
  void parse_tab_descriptor(Item& item) {
    skip_blanks();
    // At the end of the text '\0' matches neither letter, and required_number then reports the
    // missing column.
    const char next = pos_ < text_.size() ? upper(text_[pos_]) : '\0';
    if (next == 'L' || next == 'R') {
      ++pos_;
      item.kind = next == 'L' ? Kind::tab_left : Kind::tab_right;
    } else {
      item.kind = Kind::tab;
    }
    item.width = required_number("column of T");
    // T counts columns from 1, and positioned() subtracts 1 without a check, so 0 has to be
    // stopped here. TL0 and TR0 are accepted and move nothing.
    if (item.kind == Kind::tab && item.width == 0) fail("column 0 of T");
  }

  // Iw or Iw.m, behind the I.
  void parse_integer_descriptor(Item& item) {
    item.kind = Kind::integer;
    item.width = required_number("width of I");
    // -1 means that no ".m" was written. It must differ from 0, because I5.0 writes a zero as
    // blanks and I5 does not.
    item.decimals = -1;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      item.decimals = required_number("minimum digits of I");
    }
  }

  // Fw.d, Dw.d, Ew.d[Ee] or Gw.d[Ee], behind the letter `c`.
  void parse_real_descriptor(char c, Item& item) {
    item.kind = c == 'F'   ? Kind::fixed
                : c == 'E' ? Kind::exponent
                : c == 'D' ? Kind::exponent_d
                           : Kind::general;
    item.width = required_number("field width");
    skip_blanks();
    if (pos_ >= text_.size() || text_[pos_] != '.') fail("decimals expected");
    ++pos_;
    item.decimals = required_number("decimals");
    skip_blanks();
    // F and D take no exponent width, so an E behind them starts the next item. Behind E and G it
    // belongs to the same item: "E12.4E10.2" takes 10 as exponent digits and then fails at ".2",
    // so a comma is needed there.
    if ((item.kind == Kind::exponent || item.kind == Kind::general) && pos_ < text_.size() &&
        upper(text_[pos_]) == 'E') {
      ++pos_;
      item.exponent_digits = required_number("exponent digits");
      if (item.exponent_digits == 0) fail("zero exponent digits");
    }
    // scientific() asks for decimals - 1 digits behind the point, which would be negative for 0.
    // F8.0 is valid.
    if (item.kind != Kind::fixed && item.decimals == 0) fail("an exponent form without digits");
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Searches nested groups too. The writer and the reader use it to refuse values for a layout that
// has no place for them.
bool holds_data(const std::vector<Item>& items) {
  return std::any_of(items.begin(), items.end(), [](const Item& i) {
    return i.is_data() || (i.kind == Kind::group && holds_data(i.items));
  });
}

}  // namespace

Layout::Layout(std::string_view text) : text_(text), items_(LayoutParser(text).parse()) {
  // The last group at the top level wins; nested groups do not count. In "(I5,2(F8.2),A)"
  // reversion_ becomes 1, the item where a further record starts.
  for (std::size_t k = 0; k < items_.size(); ++k) {
    if (items_[k].kind == Kind::group) reversion_ = k;
  }
}

// ---- fields read ----

namespace {
// A logic_error, because the calling code asked for the wrong type; the data is not at fault. The
// message counts fields from 1.
[[noreturn]] void wrong_type(std::size_t k, const char* wanted) {
  throw std::logic_error("record field " + std::to_string(k + 1) + " is not " + wanted);
}
}  // namespace

// The type must match exactly, with no conversion between integer and real. An index past the last
// field makes at() throw std::out_of_range.
long long Fields::integer(std::size_t k) const {
  if (const auto* v = std::get_if<long long>(&values_.at(k))) return *v;
  wrong_type(k, "an integer");
}

double Fields::real(std::size_t k) const {
  if (const auto* v = std::get_if<double>(&values_.at(k))) return *v;
  wrong_type(k, "a real");
}

const std::string& Fields::text(std::size_t k) const {
  if (const auto* v = std::get_if<std::string>(&values_.at(k))) return *v;
  wrong_type(k, "a text");
}

// ---- numeric input fields ----

namespace {

// Blanks are dropped wherever they stand, so "1 2" reads as 12 and a blank field becomes empty.
std::string without_blanks(std::string_view field) {
  std::string s;
  s.reserve(field.size());
  for (char c : field) {
    if (c != ' ') s += c;
  }
  return s;
}

}  // namespace

// A blank field is 0. A lone sign, a character that is not a digit and a value outside long long
// give nullopt.
std::optional<long long> parse_integer_field(std::string_view field) {
  const std::string s = without_blanks(field);
  if (s.empty()) return 0;
  std::size_t k = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    k = 1;
  }
  if (k == s.size()) return std::nullopt;
  unsigned long long magnitude = 0;
  // The magnitude may reach limit + 1, which is needed for the most negative long long; the
  // positive case is cut back to limit after the loop.
  constexpr auto limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  for (; k < s.size(); ++k) {
    if (!is_digit(s[k])) return std::nullopt;
    const auto digit = static_cast<unsigned long long>(s[k] - '0');
    // Checked before the step, which could otherwise wrap round to a small number.
    if (magnitude > (limit + 1 - digit) / 10) return std::nullopt;
    // With 922337203685477580 so far, a further 8 just passes the check and makes limit + 1, while
    // a 9 is refused.
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude > limit) return std::nullopt;
  if (negative) {
    // limit + 1 does not fit a long long, so the most negative value is named instead of being
    // made by negation.
    return magnitude == limit + 1 ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
  }
  return static_cast<long long>(magnitude);
}

// Collects the mantissa's digits and a power of ten separately and converts them in one go, so the
// value is rounded once. A point in the field overrides implied_decimals: with 2 implied, "12345"
// is 123.45 but "1.5" stays 1.5.
std::optional<double> parse_real_field(std::string_view field, int implied_decimals) {
  const std::string s = without_blanks(field);
  std::size_t k = 0;
  bool negative = false;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
    negative = s[k] == '-';
    ++k;
  }
  std::string digits;   // the mantissa's digits, without the point
  long long scale = 0;  // the mantissa is digits * 10^scale
  bool point = false;
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (is_digit(c)) {
      digits += c;
      // "3.25" gives digits "325" and scale -2.
      if (point) --scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Applies with an exponent as well: "12345E1" with 2 implied decimals has scale -2 + 1 = -1 and
  // is 1234.5.
  if (!point) scale -= implied_decimals;
  // The exponent: a letter E or D with an optional sign, or a sign alone.
  if (k < s.size()) {
    const char c = upper(s[k]);
    if (c == 'E' || c == 'D') {
      ++k;
    } else if (c != '+' && c != '-') {
      return std::nullopt;
    }
    bool exponent_negative = false;
    // After a letter the sign may be missing; without a letter it is what starts the exponent.
    // "1.5+3" is digits "15" with scale -1 + 3 = 2, that is 1500.
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
      exponent_negative = s[k] == '-';
      ++k;
    }
    // "1.5E" and "1.5E+" announce an exponent and give none, so they are refused.
    if (k == s.size()) return std::nullopt;
    long long exponent = 0;
    for (; k < s.size(); ++k) {
      if (!is_digit(s[k])) return std::nullopt;
      // The cap keeps a long run of exponent digits from overflowing.
      exponent = std::min(exponent * 10 + (s[k] - '0'), 100000LL);
    }
    scale += exponent_negative ? -exponent : exponent;
  }
  const auto first = digits.find_first_not_of('0');
  // Taken when no digit other than 0 was found, so a blank field, a lone point and a lone sign
  // read as zero too. A minus sign survives as -0.0.
  if (first == std::string::npos) return negative ? -0.0 : 0.0;
  // Without leading zeros, digits.size() + scale tells the size of the number: "0.00123" leaves
  // "123" with scale -5, so the value is 0.123 * 10^-2.
  digits.erase(0, first);
  const std::string text = digits + "e" + std::to_string(scale);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is not a number that can be used.
    const auto magnitude_exponent = static_cast<long long>(digits.size()) + scale;
    // from_chars reports both ends of the range with the same code. "1E-400" gives 1 - 400 = -399
    // and reads as zero; "1E400" gives 401 and is refused.
    if (magnitude_exponent < 0) return negative ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// ---- output fields ----

namespace {

// Must run before the forms are tried, since to_chars would write "nan" or "inf" as if it were a
// number.
void require_finite(double value) {
  if (!std::isfinite(value)) {
    throw RunTimeError(
        std::isnan(value) ? "a NaN cannot be written" : "an infinity cannot be written", "write");
  }
}

std::string stars(int width) {
  // A negative width would turn into a huge size in the cast.
  return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
}

std::string right_aligned(const std::string& s, int width) {
  // The caller must have checked that s fits; the subtraction is unsigned and would wrap round for
  // a longer s.
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// |value| rounded to `decimals` decimals, as digits with a point: "0.125" -> "0.12".
std::string fixed_magnitude(double magnitude, int decimals) {
  // The largest double has 309 digits before the point, so this holds any value with up to 90
  // decimals.
  std::array<char, 400> buffer{};
  auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                         std::chars_format::fixed, decimals);
  std::string s;
  if (r.ec == std::errc()) {
    s.assign(buffer.data(), r.ptr);
  } else {  // very many decimals
    s.resize(static_cast<std::size_t>(decimals) + 320);
    r = std::to_chars(s.data(), s.data() + s.size(), magnitude, std::chars_format::fixed, decimals);
    s.resize(static_cast<std::size_t>(r.ptr - s.data()));
  }
  // to_chars leaves the point out when there are no decimals, but the F form shows it: 3.0 is
  // "3.".
  if (decimals == 0) s += '.';
  return s;
}

// The form Fw.d would give, or nullopt when it does not fit.
std::optional<std::string> fixed_form(double value, int width, int decimals) {
  std::string body = fixed_magnitude(std::fabs(value), decimals);
  // signbit also sees the sign of -0.0 and of values that round to zero: -0.001 in F6.2 is "
  // -0.00".
  const std::string sign = std::signbit(value) ? "-" : "";
  // 0.5 in F3.2 is first "0.50", one character too long, and then fits as ".50".
  if (static_cast<int>(sign.size() + body.size()) > width && body.rfind("0.", 0) == 0) {
    body.erase(0, 1);  // the optional leading zero goes first
  }
  std::string s = sign + body;
  // Dropping the zero of "0." leaves no digit at all, which is not a number, so that counts as not
  // fitting.
  if (static_cast<int>(s.size()) > width || s == "." || s == "-.") return std::nullopt;
  return right_aligned(s, width);
}

struct Scientific {
  std::string digits;  ///< `decimals` significant digits
  int exponent = 0;    ///< value = 0.digits * 10^exponent
};

Scientific scientific(double magnitude, int decimals) {
  Scientific out;
  // Zero is handled apart because the step of +1 below would give it the exponent 1; it has to be
  // written with E+00.
  if (magnitude == 0.0) {
    out.digits.assign(static_cast<std::size_t>(decimals), '0');
    return out;
  }
  std::string buffer(static_cast<std::size_t>(decimals) + 16, '\0');
  // One digit stands before the point, so decimals - 1 behind it make `decimals` in all. 1234 with
  // 3 is "1.23e+03".
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                               std::chars_format::scientific, decimals - 1);
  const std::string_view s(buffer.data(), static_cast<std::size_t>(r.ptr - buffer.data()));
  const auto e = s.find('e');
  for (char c : s.substr(0, e)) {
    if (c != '.') out.digits += c;
  }
  int exponent = 0;
  const auto tail = s.substr(e + 1);
  // from_chars accepts a minus sign but not a plus sign.
  const char* from = tail.data() + (tail.front() == '+' ? 1 : 0);
  std::from_chars(from, tail.data() + tail.size(), exponent);
  // Moving the point in front of the first digit raises the exponent by one: 1.23e+03 becomes
  // 0.123 * 10^4.
  out.exponent = exponent + 1;
  return out;
}

// Gives nullopt when the exponent or the whole text does not fit. exponent_digits 0 asks for the
// default form with a part of four characters, such as E+04.
std::optional<std::string> exponent_form(double value, int width, int decimals, char letter,
                                         int exponent_digits) {
  const Scientific sci = scientific(std::fabs(value), decimals);
  const int magnitude = std::abs(sci.exponent);
  const char exponent_sign = sci.exponent < 0 ? '-' : '+';
  std::string exponent;
  const std::string digits_text = std::to_string(magnitude);
  if (exponent_digits == 0) {
    if (magnitude <= 99) {
      exponent = std::string(1, letter) + exponent_sign + (magnitude < 10 ? "0" : "") + digits_text;
    } else if (magnitude <= 999) {
      // Three digits take the letter's place, so the exponent part stays four characters long:
      // 1E-101 with 4 decimals is 0.1000-100.
      exponent = std::string(1, exponent_sign) + digits_text;
    } else {
      return std::nullopt;
    }
  } else {
    if (static_cast<int>(digits_text.size()) > exponent_digits) return std::nullopt;
    // Padded to the full count: exponent 5 with 3 digits is E+005.
    exponent = std::string(1, letter) + exponent_sign +
               std::string(static_cast<std::size_t>(exponent_digits) - digits_text.size(), '0') +
               digits_text;
  }
  const std::string sign = std::signbit(value) ? "-" : "";
  std::string s = sign + "0." + sci.digits + exponent;
  // The zero before the point is optional: 0.1235E+04 needs 10 columns, and in 9 it becomes
  // .1235E+04.
  if (static_cast<int>(s.size()) > width) s = sign + "." + sci.digits + exponent;
  if (static_cast<int>(s.size()) > width) return std::nullopt;
  return right_aligned(s, width);
}

// 10^n as the nearest double.
double power_of_ten(int n) {
  // Converted from text because from_chars rounds to the nearest double, which std::pow does not
  // promise.
  const std::string text = "1e" + std::to_string(n);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<std::string> general_form(double value, int width, int decimals,
                                        int exponent_digits) {
  // The blanks that stand where an exponent would be: four for "E+04", otherwise the letter, the
  // sign and the digits. They keep fixed and exponent values aligned in one column.
  const int trailing = exponent_digits == 0 ? 4 : exponent_digits + 2;
  const auto as_fixed = [&](int fixed_decimals) -> std::optional<std::string> {
    if (width - trailing <= 0) return std::nullopt;
    auto f = fixed_form(value, width - trailing, fixed_decimals);
    if (!f) return std::nullopt;
    return *f + std::string(static_cast<std::size_t>(trailing), ' ');
  };
  // Zero lies below the lowest bound and would get an exponent, so it is treated first: in G10.3
  // it is "  0.00" and four blanks.
  if (value == 0.0) return as_fixed(decimals - 1);
  // The range 10^(k-1) - 0.5*10^(k-1-d) <= |x| < 10^k - 0.5*10^(k-d) that takes F(w-n).(d-k),
  // with its bounds computed in double precision as the traditional run time does, so that a
  // value on a bound (0.95 in G8.1) falls on the same side.
  const double magnitude = std::fabs(value);
  const auto bound = [decimals](int k) {
    // For k = 0 and 3 decimals this is 0.1 - 0.00005 = 0.09995, the point from which a value
    // rounds to 0.100.
    return power_of_ten(k - 1) - 5.0 * power_of_ten(k - 2 - decimals);
  };
  // The upper bound of one k is the lower bound of the next, so there are no gaps. 12.5 in G10.3
  // is found at k = 2 and written as F6.1 plus four blanks. With 3 decimals, values below 0.09995
  // or from 999.5 on fall through to the exponent form.
  for (int k = 0; k <= decimals; ++k) {
    if (magnitude >= bound(k) && magnitude < bound(k + 1)) return as_fixed(decimals - k);
  }
  return exponent_form(value, width, decimals, 'E', exponent_digits);
}

// A real that does not fit gives up decimals before it gives up its value.
template <typename Form>
std::string fitted(int width, int decimals, int fewest, Form form) {
  // Every try formats the original value again, so digits are rounded once and not cut off. Stars
  // are left for a value that does not fit even with the fewest decimals.
  for (int d = decimals; d >= fewest; --d) {
    if (auto s = form(d)) return *s;
  }
  return stars(width);
}

}  // namespace

std::string format_integer(long long value, int width, int min_digits) {
  std::string digits;
  if (value < 0) {
    // Takes the digits from the text instead of negating, since the most negative long long has no
    // positive counterpart.
    digits = std::to_string(value).substr(1);
  } else {
    digits = std::to_string(value);
  }
  // The zeros go in before the sign: -7 with 3 digits is "-007".
  if (static_cast<int>(digits.size()) < min_digits) {
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  }
  const std::string s = (value < 0 ? "-" : "") + digits;
  // An integer has no decimals to give up, so 1234 in width 3 becomes "***".
  if (static_cast<int>(s.size()) > width) return stars(width);
  return right_aligned(s, width);
}

// 123.456 with width 5 and 2 decimals would be "123.46", which is too long, so it is written as
// "123.5".
std::string format_fixed(double value, int width, int decimals) {
  require_finite(value);
  return fitted(width, decimals, 0, [&](int d) { return fixed_form(value, width, d); });
}

// Stops at one decimal, as the form needs a digit. 1234.5 with width 8 and 4 decimals ends as
// ".123E+04".
std::string format_exponent(double value, int width, int decimals, char letter,
                            int exponent_digits) {
  require_finite(value);
  return fitted(width, decimals, 1,
                [&](int d) { return exponent_form(value, width, d, letter, exponent_digits); });
}

// The choice between fixed and exponent form is made anew for each number of decimals, since the
// bounds depend on it.
std::string format_general(double value, int width, int decimals, int exponent_digits) {
  require_finite(value);
  return fitted(width, decimals, 1,
                [&](int d) { return general_form(value, width, d, exponent_digits); });
}

// Short text is set to the right and long text keeps its beginning: in width 4 "AB" is "  AB" and
// "ABCDE" is "ABCD".
std::string format_text(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

// Puts one blank before every value, the first included. Texts go in unchanged and uncut.
std::string free_format(const std::vector<FieldValue>& values) {
  std::string out;
  for (const auto& v : values) {
    out += ' ';
    if (const auto* i = std::get_if<long long>(&v)) {
      out += std::to_string(*i);
    } else if (const auto* t = std::get_if<std::string_view>(&v)) {
      out += *t;
    } else {
      const double x = std::get<double>(v);
      require_finite(x);
      std::array<char, 64> buffer{};
      // At 15 significant digits the noise in the last places goes: 0.1 + 0.2 shows as 0.3.
      // Trailing zeros are not written.
      const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                   std::chars_format::general, 15);
      std::string s(buffer.data(), r.ptr);
      // The exponent letter comes out in lower case: "1e+20" becomes "1E+20".
      for (char& c : s) c = upper(c);
      out += s;
    }
  }
  return out;
}

// ---- writing ----

namespace {

// The 0-based column after an X, T, TL or TR item at `column`; writing and reading move alike.
std::size_t positioned(const Item& item, std::size_t column) {
  const auto width = static_cast<std::size_t>(item.width);
  switch (item.kind) {
    case Kind::tab_left:
      // Stops at the first column: TL10 from column 4 goes to 0 instead of wrapping round.
      return column - std::min(column, width);
    case Kind::tab:
      // T5 is index 4, as the notation counts columns from 1.
      return width - 1;
    default:  // X and TR
      return column + width;
  }
}

// Hands every item from `from` on to `apply`, groups and repeat counts expanded, in the
// order of the layout; writing and reading walk alike. Stops, returning true, at a field or a
// colon once `exhausted` holds.
template <class Exhausted, class Apply>
bool walk_items(const std::vector<Item>& items, std::size_t from, const Exhausted& exhausted,
                const Apply& apply) {
  // `from` applies to this list alone; a nested group is walked from its first item on every
  // repeat.
  for (std::size_t k = from; k < items.size(); ++k) {
    const Item& item = items[k];
    for (int r = 0; r < item.repeat; ++r) {
      if (item.kind == Kind::group) {
        // A stop inside a group has to end the enclosing lists as well, so true is handed up
        // through them.
        if (walk_items(item.items, 0, exhausted, apply)) return true;
        continue;
      }
      // Asked before the item is applied, so literals and moves behind the last value still take
      // effect: (I5,' M',I5) with the single value 7 writes "    7 M". It also means that apply
      // gets a data item only while values are wanted.
      if ((item.is_data() || item.kind == Kind::colon) && exhausted()) return true;
      apply(item);
    }
  }
  return false;
}

// Builds records from a layout and a list of values. next_ is the next value to use, current_ the
// record in work and column_ the place of the next write, which tabs may set before or behind the
// end of current_. It refers to the caller's values, which must outlive it, and run() moves the
// records out, so an object serves for one run.
class RecordWriter {
 public:
  explicit RecordWriter(const std::vector<FieldValue>& values) : values_(values) {}

  std::vector<std::string> run(const Layout& layout) {
    const auto& items = layout.items();
    // No values at all is allowed, as for a heading made of literals.
    if (!values_.empty() && !holds_data(items)) {
      throw std::logic_error("layout \"" + layout.text() + "\" has no field for the values");
    }
    bool stopped = process(items, 0);
    // Values left over go into further records that start at the reversion item. (A4,2(F8.2)) with
    // a text and four reals writes the text and two reals, then a second record with the other
    // two.
    while (!stopped && next_ < values_.size()) {
      new_record();
      stopped = process(items, layout.reversion_index());
    }
    // The record in work is added even when empty, so there is at least one, and (I5/) with one
    // value gives two.
    records_.push_back(std::move(current_));
    return std::move(records_);
  }

 private:
  // True when the values ran out at a field or a colon: the record ends there.
  bool process(const std::vector<Item>& items, std::size_t from) {
    return walk_items(
        items, from, [this] { return next_ >= values_.size(); },
        [this](const Item& item) { apply(item); });
  }

  void apply(const Item& item) {
    switch (item.kind) {
      case Kind::slash:
        new_record();
        return;
      case Kind::colon:
        return;
      case Kind::literal:
        put(item.literal);
        return;
      case Kind::skip:
      case Kind::tab_right:
      case Kind::tab_left:
      case Kind::tab:
        column_ = positioned(item, column_);
        return;
      default:
        // The index is within range because walk_items has just asked whether values are left.
        put(field(item, values_[next_++]));
    }
  }

  static std::string field(const Item& item, const FieldValue& value) {
    if (item.kind == Kind::text) {
      const auto* t = std::get_if<std::string_view>(&value);
      if (!t) throw std::logic_error("a number given for an A field");
      return item.width == 0 ? std::string(*t) : format_text(*t, item.width);
    }
    if (std::holds_alternative<std::string_view>(value)) {
      throw std::logic_error("a text given for a numeric field");
    }
    if (item.kind == Kind::integer) {
      const auto* i = std::get_if<long long>(&value);
      if (!i) throw std::logic_error("a real given for an I field");
      // With a minimum of zero digits the value 0 has nothing to show, so the field stays blank.
      if (item.decimals == 0 && *i == 0)
        return std::string(static_cast<std::size_t>(item.width), ' ');
      return format_integer(*i, item.width, std::max(item.decimals, 0));
    }
    const double x = std::holds_alternative<double>(value)
                         ? std::get<double>(value)
                         : static_cast<double>(std::get<long long>(value));
    switch (item.kind) {
      case Kind::fixed:
        return format_fixed(x, item.width, item.decimals);
      case Kind::exponent:
        return format_exponent(x, item.width, item.decimals, 'E', item.exponent_digits);
      case Kind::exponent_d:
        return format_exponent(x, item.width, item.decimals, 'D', 0);
      default:
        return format_general(x, item.width, item.decimals, item.exponent_digits);
    }
  }

  // Writes at the current column; positions skipped over become blanks only when written past.
  void put(std::string_view s) {
    // A tab may have moved back into written text, which is then replaced, and the rest is
    // appended. "xy" put at column 1 of "ABCDE" gives "AxyDE". A move that nothing follows leaves
    // no trailing blanks.
    if (current_.size() < column_) current_.resize(column_, ' ');
    const std::size_t overlap = std::min(s.size(), current_.size() - column_);
    current_.replace(column_, overlap, s.substr(0, overlap));
    current_.append(s.substr(overlap));
    column_ += s.size();
  }

  void new_record() {
    records_.push_back(std::move(current_));
    // A moved-from string has an unspecified content, so it is emptied explicitly.
    current_.clear();
    column_ = 0;
  }

  const std::vector<FieldValue>& values_;
  std::size_t next_ = 0;
  std::vector<std::string> records_;
  std::string current_;
  std::size_t column_ = 0;
};

}  // namespace

const Layout& LayoutCache::operator[](std::string_view text) {
  if (const auto found = layouts_.find(text); found != layouts_.end()) return found->second;
  // The layout is parsed before anything is stored, so a text with a fault throws and leaves no
  // entry behind.
  return layouts_.emplace(std::string(text), Layout(text)).first->second;
}

std::vector<std::string> write_record(const Layout& layout, const std::vector<FieldValue>& values) {
  return RecordWriter(values).run(layout);
}

std::vector<std::string> write_record(std::string_view layout,
                                      const std::vector<FieldValue>& values) {
  // Parses the notation on every call; for repeated use a Layout kept by the caller or a
  // LayoutCache spares that.
  return write_record(Layout(layout), values);
}

// ---- reading ----

namespace {

const char* descriptor_name(const Item& item) {
  switch (item.kind) {
    case Kind::integer:
      return "I";
    case Kind::fixed:
      return "F";
    case Kind::exponent:
      return "E";
    case Kind::exponent_d:
      return "D";
    default:
      return "G";
  }
}

// Reads fields from one or more records. line_ and column_ are the reading position, which
// literals and tabs move as they do in writing. The first field that cannot be read is noted in
// error_ and ends the read without an exception. The reader keeps views of the text and a
// reference to the place, so both must outlive it.
class RecordReader {
 public:
  RecordReader(std::string_view text, const std::optional<RecordPlace>& place, std::size_t count)
      : place_(place), count_(count) {
    // Splits at line feeds. An empty text gives one empty record, and a line feed at the end gives
    // an empty last one.
    std::size_t start = 0;
    while (true) {
      const auto end = text.find('\n', start);
      records_.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  /// The fields read; where a field cannot be read, the read stops there and `error` tells why.
  Fields run(const Layout& layout) {
    const auto& items = layout.items();
    if (count_ > 0 && !holds_data(items)) {
      throw std::logic_error("layout \"" + layout.text() + "\" has no field to read");
    }
    bool stopped = process(items, 0);
    // A count of 0 means one pass through the layout. With a count, further records are read from
    // the reversion item on until that many fields are there.
    while (!stopped && count_ > 0 && fields_.size() < count_) {
      next_record();
      stopped = process(items, layout.reversion_index());
    }
    return std::move(fields_);
  }

  [[nodiscard]] const std::optional<RunTimeError>& error() const { return error_; }

 private:
  // An error counts as done, so the walk stops at the next field or colon instead of reading on.
  bool done() const { return error_.has_value() || (count_ > 0 && fields_.size() >= count_); }

  // True when the fields asked for are read, at a field or a colon: the read ends there.
  bool process(const std::vector<Item>& items, std::size_t from) {
    return walk_items(
        items, from, [this] { return done(); }, [this](const Item& item) { apply(item); });
  }

  std::string_view record() const {
    // Past the last record the text is empty, so fields there read as blank and numbers as 0.
    return line_ < records_.size() ? records_[line_] : std::string_view{};
  }

  // The w columns from the current one, blank padded past the record's end.
  std::string take(std::size_t width) {
    const std::string_view r = record();
    // The test is needed because substr throws when the column lies beyond the end of the record.
    std::string s = column_ < r.size() ? std::string(r.substr(column_, width)) : std::string();
    // The padding does not change a number, since blanks are dropped in parsing: "12" cut short in
    // an I5 field is still 12.
    s.resize(width, ' ');
    column_ += width;
    return s;
  }

  void apply(const Item& item) {
    switch (item.kind) {
      case Kind::slash:
        next_record();
        return;
      case Kind::colon:
        return;
      case Kind::literal:
        // The literal's columns are passed over without comparing their text.
        column_ += item.literal.size();
        return;
      case Kind::skip:
      case Kind::tab_right:
      case Kind::tab_left:
      case Kind::tab:
        column_ = positioned(item, column_);
        return;
      case Kind::text: {
        // An A without a width takes the rest of the record, or an empty text when the column is
        // at or past its end.
        const std::size_t width = item.width > 0
                                      ? static_cast<std::size_t>(item.width)
                                      : (record().size() > column_ ? record().size() - column_ : 0);
        fields_.push(take(width));
        return;
      }
      default:
        read_number(item);
    }
  }

  void read_number(const Item& item) {
    // take() moves column_, and the message needs the column where the field began.
    const std::size_t start = column_;
    const std::string text = take(static_cast<std::size_t>(item.width));
    if (item.kind == Kind::integer) {
      if (auto v = parse_integer_field(text)) {
        fields_.push(*v);
        return;
      }
    } else if (auto v = parse_real_field(text, item.decimals)) {
      fields_.push(*v);
      return;
    }
    unreadable(item, text, start);
  }

  void unreadable(const Item& item, const std::string& text, std::size_t start) {
    // Columns are shown from 1, both ends included: start 5 and width 3 give "6-8".
    std::string what = "unreadable " + std::string(descriptor_name(item)) + " field \"" + text +
                       "\" in columns " + std::to_string(start + 1) + "-" +
                       std::to_string(start + text.size());
    RecordPlace place = place_.value_or(RecordPlace{});
    if (place.record.empty()) place.record = std::string(record());
    // The caller's line is that of the first record. With 10 given and the fault in the third
    // record, line_ is 2 and the place says 12. An unknown line stays 0.
    if (place_ && place.line > 0) place.line += static_cast<long>(line_);
    // Stored rather than thrown, so that try_read_record can answer with nullopt.
    error_.emplace(std::move(what), "read", std::move(place));
  }

  void next_record() {
    ++line_;
    column_ = 0;
  }

  std::vector<std::string_view> records_;
  const std::optional<RecordPlace>& place_;
  std::size_t count_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
  Fields fields_;
  std::optional<RunTimeError> error_;
};

}  // namespace

Fields read_record(std::string_view record, const Layout& layout,
                   const std::optional<RecordPlace>& place, std::size_t count) {
  RecordReader reader(record, place, count);
  Fields fields = reader.run(layout);
  // On an error run() has returned just the fields before the fault; they are dropped here.
  if (reader.error()) throw *reader.error();
  return fields;
}

Fields read_record(std::string_view record, std::string_view layout,
                   const std::optional<RecordPlace>& place, std::size_t count) {
  return read_record(record, Layout(layout), place, count);
}

// Turns an unreadable field into nullopt. A fault in the layout's notation still throws.
std::optional<Fields> try_read_record(std::string_view record, std::string_view layout,
                                      std::size_t count) {
  // Needs a name because the reader holds a reference to it; a temporary would be gone before
  // run().
  const std::optional<RecordPlace> no_place;
  RecordReader reader(record, no_place, count);
  Fields fields = reader.run(Layout(layout));
  if (reader.error()) return std::nullopt;
  return fields;
}

Fields read_record_for(std::string_view routine, std::string_view record, const Layout& layout,
                       const std::optional<RecordPlace>& place, std::size_t count) {
  try {
    return read_record(record, layout, place, count);
  } catch (RunTimeError& error) {
    error.add_caller(std::string(routine));
    // Rethrows the same object, so the routine just added and the facts gathered before it reach
    // the next handler.
    throw;
  }
}

}  // namespace platform
