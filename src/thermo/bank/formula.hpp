#pragma once
// Phase headers and chemical formulas of the data bank.
//
// A phase header holds fields that each end with three blanks: the name (kept to 20
// characters), the formula and, for minerals and gases, the abbreviation (kept to 8).
// A formula is a run of items SYMBOL(coefficient), e.g. 'CA(1)AL(2)SI(2)O(8)', with repeat
// groups such as '[MG(1)SI(1)O(3)](2)' whose multiplier applies to every item inside them.
// A malformed header or formula is an InputFault whose lines are the screen records of the
// message; a name or an abbreviation that is too long draws a warning on the console.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/errors.hpp"

namespace thermo::bank {

/// Which fields `decode` reads (the selector of the traditional interface, value for value).
enum class HeaderFields : int {
  name_only = -2,
  name_abbr = -1,
  name_formula = 0,       ///< aqueous species, and the system's element list
  name_formula_abbr = 1,  ///< minerals and gases
  formula_abbr = 2,       ///< searched from column 1
  formula_only = 3,       ///< from column 1
  abbr_only = 4,          ///< from column 1
};

/// What becomes of a symbol that the data bank does not hold.
enum class UnknownSymbol {
  fatal,   ///< the message of the unrecognised symbol, and the program stops
  append,  ///< the symbol becomes a new element at the end of the list
};

/// How symbols are read and which extra header field there is. The defaults are koy's.
struct DecodeOptions {
  /// Symbols are upper-cased before the lookup; otherwise they must match as written.
  bool upper_case_symbols = true;
  /// A fourth field (at most 4 characters) follows the abbreviation and is required.
  bool fourth_field = false;
};

inline constexpr std::size_t name_width = 20;
inline constexpr std::size_t abbr_width = 8;
inline constexpr std::size_t symbol_width = 8;
inline constexpr std::size_t hcode_width = 4;

/// The fields of one phase header. Texts carry no trailing blanks.
struct PhaseHeader {
  std::string name;           ///< at most 20 characters
  std::string abbr;           ///< at most 8 characters; empty when not read
  std::string hcode;          ///< at most 4 characters; only with a fourth field
  std::vector<double> elcmp;  ///< `ELCMP`: amount of each data-bank element, in header order
};

/// `DECODE`: splits a header record into its fields and parses its formula against the data
/// bank's element symbols. `record` is the whole record as its reader holds it (100 columns for
/// the data bank, 120 for the element list). Warnings go to `console`; faults throw InputFault
/// carrying `place`.
PhaseHeader decode(std::string_view record, std::span<const std::string> elsym, HeaderFields fields,
                   platform::Console& console, const DecodeOptions& options = {},
                   const std::optional<platform::RecordPlace>& place = {});

/// `ELSORT`: the amount of each element in `formula` (the formula followed by at least one
/// blank), one entry per symbol of `elsym`. With UnknownSymbol::append an unknown symbol is
/// added to `elsym` (and to the result) instead of being fatal; a list that would outgrow the
/// data bank's 120 elements is refused.
std::vector<double> elsort(std::string_view formula, std::vector<std::string>& elsym,
                           UnknownSymbol rule, bool upper_case_symbols = true,
                           const std::optional<platform::RecordPlace>& place = {});

/// `ELSORT` with an unknown symbol fatal, on a symbol list that cannot grow.
std::vector<double> elsort(std::string_view formula, std::span<const std::string> elsym,
                           bool upper_case_symbols = true,
                           const std::optional<platform::RecordPlace>& place = {});

}  // namespace thermo::bank
