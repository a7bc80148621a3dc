// Phase headers and formulas: the fields, the amounts, the warnings and the faults.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "thermo/bank/formula.hpp"
#include "thermo/bank_test_support.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo::bank {
namespace {

using testing::RecordingConsole;

// Checks how a phase header is split into name, formula and abbreviation, and how the formula
// becomes one amount per element symbol. decode takes a whole record and returns the fields with
// amounts parallel to the symbol list; elsort does the formula part alone and can also extend the
// list. Warnings go to the recording console and let decoding go on, while malformed input throws
// an InputFault whose lines are compared with the expected text. The shared list holds both SI and
// Si: matching that ignores case ends at SI, and exact matching tells them apart.
const std::vector<std::string> symbols{"O", "SI", "AL", "FE", "MG", "CA", "NA", "H", "S", "Si"};

// Turns the parallel vectors into a map so that a case can name just the elements it expects.
// Zeros are left out, so an element absent from the formula and one whose amounts cancel look the
// same. `elsym` must be at least as long as `elcmp`.
std::map<std::string, double> amounts_of(const std::vector<double>& elcmp,
                                         const std::vector<std::string>& elsym = symbols) {
  std::map<std::string, double> out;
  for (std::size_t j = 0; j < elcmp.size(); ++j) {
    if (elcmp[j] != 0.0) out[elsym[j]] = elcmp[j];
  }
  return out;
}

struct HeaderCase {
  std::string record;
  HeaderFields fields;
  std::string name;
  std::string abbr;
  std::map<std::string, double> amounts;
  // A truncation writes two records, the message and the line in question, so a header with both
  // its name and its abbreviation cut counts 4.
  std::size_t warnings;  ///< screen records of warnings
};

// Each case runs with its own console, so warnings do not add up from one case to the next.
TEST(Decode, ReadsFieldsAndAmounts) {
  // One character more than a name may have, so the name comes back without its final U.
  const std::string f21 = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters
  // Three blanks end a field, which is why "TWO  BLANKS" with two stays one name. A repeat group
  // multiplies its contents: NA(1)[AL(1)SI(3)O(8)](2) gives NA 1, AL 2, SI 6 and O 16. Repeated
  // symbols add up, so O(1)H(1)O(1) gives O 2. Text after the last closing parenthesis, such as
  // xyz, is dropped.
  const std::vector<HeaderCase> cases{
      {"ALMANDINE   FE(3)AL(2)SI(3)O(12)   ALM",
       HeaderFields::name_formula_abbr,
       "ALMANDINE",
       "ALM",
       {{"FE", 3}, {"AL", 2}, {"SI", 3}, {"O", 12}},
       0},
      {"ABCDEFGHIJKLMNOPQRST   O(1)   ABCDEFGH",
       HeaderFields::name_formula_abbr,
       "ABCDEFGHIJKLMNOPQRST",
       "ABCDEFGH",
       {{"O", 1}},
       0},
      {f21 + "   O(1)   ABCDEFGHI",
       HeaderFields::name_formula_abbr,
       "ABCDEFGHIJKLMNOPQRST",
       "ABCDEFGH",
       {{"O", 1}},
       4},
      {"CARBON DIOXIDE   O(2)   CO2",
       HeaderFields::name_formula_abbr,
       "CARBON DIOXIDE",
       "CO2",
       {{"O", 2}},
       0},
      {"TWO  BLANKS   O(2)   X",
       HeaderFields::name_formula_abbr,
       "TWO  BLANKS",
       "X",
       {{"O", 2}},
       0},
      {"LOWER   si(1)o(2)   Q",
       HeaderFields::name_formula_abbr,
       "LOWER",
       "Q",
       {{"SI", 1}, {"O", 2}},
       0},
      {"EN   [MG(1)SI(1)O(3)](2)   EN",
       HeaderFields::name_formula_abbr,
       "EN",
       "EN",
       {{"MG", 2}, {"SI", 2}, {"O", 6}},
       0},
      {"HALF   [MG(1)O(1)](0.5)   H",
       HeaderFields::name_formula_abbr,
       "HALF",
       "H",
       {{"MG", 0.5}, {"O", 0.5}},
       0},
      {"AB2   NA(1)[AL(1)SI(3)O(8)](2)   AB",
       HeaderFields::name_formula_abbr,
       "AB2",
       "AB",
       {{"NA", 1}, {"AL", 2}, {"SI", 6}, {"O", 16}},
       0},
      {"GROUPS   [MG(1)](2)FE(1)[O(1)](3)S(1)   G",
       HeaderFields::name_formula_abbr,
       "GROUPS",
       "G",
       {{"MG", 2}, {"FE", 1}, {"O", 3}, {"S", 1}},
       0},
      {"OHO   O(1)H(1)O(1)   X",
       HeaderFields::name_formula_abbr,
       "OHO",
       "X",
       {{"O", 2}, {"H", 1}},
       0},
      {"PO   FE(0.875)S(1)   PO",
       HeaderFields::name_formula_abbr,
       "PO",
       "PO",
       {{"FE", 0.875}, {"S", 1}},
       0},
      {"ION   NA(1)O(-1)H(-1)",
       HeaderFields::name_formula,
       "ION",
       "",
       {{"NA", 1}, {"O", -1}, {"H", -1}},
       0},
      {"TAIL   SI(1)O(2)xyz   T",
       HeaderFields::name_formula_abbr,
       "TAIL",
       "T",
       {{"SI", 1}, {"O", 2}},
       0},
      {"NAMEONLY   ???", HeaderFields::name_only, "NAMEONLY", "", {}, 0},
      {"NAMEABBR   AB   rest", HeaderFields::name_abbr, "NAMEABBR", "AB", {}, 0},
      {"  SI(1)   Q", HeaderFields::formula_abbr, "", "Q", {{"SI", 1}}, 0},
      {"SI(2)", HeaderFields::formula_only, "", "", {{"SI", 2}}, 0},
      {"  QZ", HeaderFields::abbr_only, "", "QZ", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    RecordingConsole console;
    const auto header = decode(c.record, symbols, c.fields, console);
    EXPECT_EQ(header.name, c.name);
    EXPECT_EQ(header.abbr, c.abbr);
    EXPECT_EQ(amounts_of(header.elcmp), c.amounts);
    EXPECT_EQ(console.records.size(), c.warnings);
  }
}

TEST(Decode, LongFormulaFillsTheRecord) {
  std::string formula;
  // With the name, the abbreviation and two gaps of three blanks the record is 89 columns long,
  // still within 100. Nine repeats add up to SI 9 and O 18.
  for (int k = 0; k < 9; ++k) formula += "SI(1)O(2)";  // 81 characters
  RecordingConsole console;
  const auto header =
      decode("X   " + formula + "   Q", symbols, HeaderFields::name_formula_abbr, console);
  EXPECT_EQ(amounts_of(header.elcmp), (std::map<std::string, double>{{"SI", 9}, {"O", 18}}));
  EXPECT_EQ(header.abbr, "Q");
}

// A name of 23 and an abbreviation of 10 characters are both cut, and the name is reported first.
// Both warnings show the whole record as it was read, padded to 100 columns after one leading
// blank.
TEST(Decode, TruncationWarningsShowTheRecord) {
  RecordingConsole console;
  const std::string record = "ABCDEFGHIJKLMNOPQRSTUVW   O(1)   ABCDEFGHIJ";
  decode(record, symbols, HeaderFields::name_formula_abbr, console);
  const std::string shown = " " + padded(record, 100);
  EXPECT_EQ(console.records,
            (std::vector<std::string>{
                " TRUNCATION OF PHASE NAME TO 20 CHARACTERS  LINE IN QUESTION IS: ", shown,
                " ABREVIATION TRUNCATED.  LINE IN QUESTION IS:", shown}));
}

struct FaultCase {
  std::string record;
  HeaderFields fields;
  std::vector<std::string> last_lines;  ///< the reason, or the formula message
};

TEST(Decode, MalformedHeadersAreRefused) {
  const std::string full(100, 'X');
  // Seven columns of name and gap plus 93 letters reach column 100, leaving no room for the
  // closing blanks. The missing terminator is reported before the letters are read as a formula.
  const std::string formula_to_end = "NAME   " + std::string(93, 'O');
  // The last record is also 14 + 86 = 100 columns. An abbreviation that runs to the end of the
  // record is refused, whereas one that is merely over eight characters but properly ended is cut
  // with a warning.
  const std::vector<FaultCase> cases{
      {"",
       HeaderFields::name_formula_abbr,
       {" IN PARTICULAR, THE ENTIRE LINE IS BLANK THUS THERE IS NO PHASE/SPECIES NAME."}},
      {full,
       HeaderFields::name_formula_abbr,
       {" IN PARTICULAR, THE NAME IS TOO LONG OR 3 BLANKS WERE NOT FOUND AS A TERMINATOR."}},
      {"NAME", HeaderFields::name_formula_abbr, {" IN PARTICULAR, NO FORMULA WAS FOUND."}},
      {formula_to_end,
       HeaderFields::name_formula_abbr,
       {" IN PARTICULAR, THE FORMULA IS TOO LONG OR 3 BLANKS WERE NOT FOUND AS A TERMINATOR."}},
      {"NAME   O(1)",
       HeaderFields::name_formula_abbr,
       {" IN PARTICULAR, NO ABREVIATION WAS FOUND."}},
      {"NAME   O(1)   " + std::string(86, 'A'),
       HeaderFields::name_formula_abbr,
       {" IN PARTICULAR, THE ABREVIATION IS TOO LONG OR 3 BLANKS WERE NOT FOUND AS A TERMINATOR."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    RecordingConsole console;
    try {
      decode(c.record, symbols, c.fields, console);
      ADD_FAILURE() << "accepted";
    } catch (const platform::InputFault& fault) {
      const auto& lines = fault.lines();
      // These faults have a fixed shape: a general line, the padded record and the reason. An
      // empty record still shows as a line of blanks.
      ASSERT_EQ(lines.size(), 3U);
      EXPECT_EQ(lines[0], " ERROR IN THERMODYNAMIC DATA BANK.  LINE IN ERROR IS");
      EXPECT_EQ(lines[1], " " + padded(c.record, 100));
      EXPECT_EQ(lines[2], c.last_lines[0]);
    }
  }
}

TEST(Elsort, MalformedFormulasAreRefused) {
  const std::string numeric = " ONE OF THE COEFFICIENTS IN A FORMULA HAS NON-NUMERIC SYMBOLS ";
  // Coefficients are plain decimal numbers: a fraction such as 7/8 is not evaluated, and limits
  // apply to both the value and the number of columns. A group without its multiplier is refused,
  // not taken as one.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"FE(7/8)", numeric},
      {"FE(1.2.3)", numeric},
      {"FE(40000)", numeric},                  // beyond 16 bits
      {"FE(000000000000000000001)", numeric},  // beyond its 20 columns
      {"FE(18446744073709551620)", numeric},   // 20 columns whose value passes 64 bits
      {"[FE(1)](12345678)", numeric},          // an integer multiplier beyond 7 columns
      {"[FE(1)](x)", numeric},
      {"[FE(1)O(1)", " A REPEAT GROUP DOES NOT HAVE A CLOSING ] "},
      {"[FE(1)]O(1)", " COEFFICIENT DOES NOT IMMEDIATELY FOLLOW A REPEAT GROUP."},
      {"FE(1", " ONE OF THE COEFFICIENTS IN A FORMULA DOES NOT HAVE A CLOSING"},
      {"[FE(1)](2", " ONE OF THE COEFFICIENTS IN A FORMULA DOES NOT HAVE A CLOSING"},
      {"SI(1) O(2)", " ONE OF THE ELEMENTAL SYMBOLS COULD NOT BE RECOGNIZED."},
      {"XX(1)", " ONE OF THE ELEMENTAL SYMBOLS COULD NOT BE RECOGNIZED."},
  };
  for (const auto& [formula, first_line] : cases) {
    SCOPED_TRACE(formula);
    // The formula is passed with a closing blank, as in the other direct calls of elsort here.
    // That blank counts in the width, so the message line below is padded by 100 - text.size().
    const std::string text = formula + " ";
    try {
      elsort(text, std::span<const std::string>(symbols));
      ADD_FAILURE() << "accepted";
    } catch (const platform::InputFault& fault) {
      ASSERT_FALSE(fault.lines().empty());
      EXPECT_EQ(fault.lines().front(), first_line);
      // Every message ends with the formula, right-aligned in 100 columns.
      EXPECT_EQ(fault.lines().back(), " " + std::string(100 - text.size(), ' ') + text);
    }
  }
}

TEST(Elsort, UnknownSymbolMessageNamesTheSymbol) {
  try {
    // O is in the list, but the blank before it is taken as part of the symbol, so " O" matches
    // nothing.
    elsort("SI(1) O(2) ", std::span<const std::string>(symbols));
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    ASSERT_EQ(fault.lines().size(), 4U);
    EXPECT_EQ(fault.lines()[1], "  SYMBOL IN QUESTION IS:  O      ");
    EXPECT_EQ(fault.lines()[2], " AND IS CONTAINED IN THE LINE: ");
  }
}

// decode sees one record and cannot know its file or line, so the caller passes them in. The fault
// here arises inside the formula, from the unclosed FE(1, and still carries that place.
TEST(Decode, FaultCarriesItsPlace) {
  RecordingConsole console;
  platform::RecordPlace place;
  place.file = "BANK.DAT";
  place.line = 17;
  try {
    decode("BAD   FE(1   X", symbols, HeaderFields::name_formula_abbr, console, {}, place);
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    ASSERT_TRUE(fault.place().has_value());
    EXPECT_EQ(fault.place()->file, "BANK.DAT");
    EXPECT_EQ(fault.place()->line, 17);
  }
}

TEST(Elsort, AppendRuleGrowsTheSymbolList) {
  std::vector<std::string> list{"O"};
  // ZR is unknown at first and is appended after O, at index 1. Its second mention finds that
  // entry and adds to it, 1 + 1 = 2. The amounts grow with the list and stay parallel to it, so
  // the list must be a vector that can be changed.
  const auto amounts = elsort("ZR(1)O(2)ZR(1) ", list, UnknownSymbol::append);
  EXPECT_EQ(list, (std::vector<std::string>{"O", "ZR"}));
  EXPECT_EQ(amounts, (std::vector<double>{2.0, 2.0}));
}

TEST(Decode, AveragingProgramMatchesAsWrittenAndReadsAFourthField) {
  RecordingConsole console;
  // One options value serves all the calls below: symbols must match as written, and a fourth
  // field is read into hcode.
  const DecodeOptions exact{false, true};
  const auto header = decode("ALMANDINE   FE(3)AL(2)SI(3)O(12)   ALM   1", symbols,
                             HeaderFields::name_formula_abbr, console, exact);
  EXPECT_EQ(header.hcode, "1");
  EXPECT_EQ(header.abbr, "ALM");
  EXPECT_TRUE(console.records.empty());

  // 'Si' matches only the symbol written 'Si'; 'si' matches nothing.
  const auto mixed =
      decode("Q   Si(1)O(2)   Q   ABCD", symbols, HeaderFields::name_formula_abbr, console, exact);
  EXPECT_EQ(amounts_of(mixed.elcmp), (std::map<std::string, double>{{"Si", 1}, {"O", 2}}));
  EXPECT_THROW(
      decode("Q   si(1)o(2)   Q   1", symbols, HeaderFields::name_formula_abbr, console, exact),
      platform::InputFault);

  const auto five =
      decode("Q   O(2)   Q   ABCDE", symbols, HeaderFields::name_formula_abbr, console, exact);
  EXPECT_EQ(five.hcode, "ABCD");
  // The console is shared by the whole test and was empty until now, since neither the mixed-case
  // header nor the refused one wrote to it. Both records therefore come from cutting ABCDE to four
  // characters.
  EXPECT_EQ(console.records.size(), 2U);  // the abbreviation-truncation warning

  // The record is accepted under the default options. Here the fourth field is required, and its
  // absence is reported with the message for a missing abbreviation even though ALM is present.
  try {
    decode("ALMANDINE   FE(3)AL(2)SI(3)O(12)   ALM", symbols, HeaderFields::name_formula_abbr,
           console, exact);
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines().back(), " IN PARTICULAR, NO ABREVIATION WAS FOUND.");
  }
}

}  // namespace
}  // namespace thermo::bank
