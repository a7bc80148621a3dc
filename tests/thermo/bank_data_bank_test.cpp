// The data-bank reader on the sample bank and on small banks that show one behaviour each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/text_file.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/bank_test_support.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo::bank {
namespace {

using testing::RecordingConsole;

// Runs the two-step bank reader on sample files and on banks built in memory, then checks the
// tables, console records and faults it leaves. The helper runs keep one order: pread1 reads the
// header and leaves the input at the body, choose marks elements and counts components, and pread2
// fills the phase table from those marks. pread2 also rewrites the element table it is given, so
// checks made after it see the compacted symbols. Reading happens inside the constructors of the
// run types, so a refused bank shows as an exception thrown while the run is being built.
platform::TextInput example(const std::string& name, int unit) {
  auto file = platform::TextInput::open(std::string(KOY_EXAMPLES_DIR) + "/" + name, unit);
  if (!file) throw std::runtime_error("missing example " + name);
  return *std::move(file);
}

/// Chooses the system's elements by symbol, as the element list does.
void choose(ElementTable& elements, PhaseTable& table, std::initializer_list<std::string> chosen) {
  // elsel runs parallel to elsym, so it can be sized only after pread1 has filled the symbols.
  // Resetting it together with ncomp lets the count below start from nothing.
  elements.elsel.assign(elements.elsym.size(), 0.0);
  table.ncomp = 0;
  for (std::size_t j = 0; j < elements.elsym.size(); ++j) {
    // The loop goes over the bank's symbols, not the chosen ones. The order of `chosen` therefore
    // has no effect, and a chosen symbol that the bank lacks adds nothing to ncomp.
    if (std::find(chosen.begin(), chosen.end(), elements.elsym[j]) != chosen.end()) {
      elements.elsel[j] = 1.0;
      ++table.ncomp;
    }
  }
}

std::vector<std::string> names(const PhaseTable& table) {
  std::vector<std::string> out;
  for (const auto& phase : table.phases) out.push_back(phase.name);
  return out;
}

// The reference points into table.phases, so it is valid only while that table lives and its
// vector is not reallocated. A missing name throws, which ends the test with the name in the
// message instead of dereferencing end().
const Phase& phase_named(const PhaseTable& table, const std::string& name) {
  const auto it = std::find_if(table.phases.begin(), table.phases.end(),
                               [&](const Phase& p) { return p.name == name; });
  if (it == table.phases.end()) throw std::runtime_error("no phase " + name);
  return *it;
}

/// The sample bank read for a system, on a diagram of type `idiag`.
struct SampleRun {
  // The two inputs are opened in the initializer list. The console and both tables are
  // default-constructed before the body runs, so pread2 can write to them. The aqueous input is
  // handed over on each run, and the chosen elements and `idiag` decide what is taken from it.
  SampleRun(std::initializer_list<std::string> chosen, int idiag,
            WaterEos kh2o = WaterEos::kerrick_jacobs)
      : minerals(example("minerals.dat", 3)), aqueous(example("aqueous.dat", 4)) {
    elements = pread1(minerals);
    choose(elements, table, chosen);
    pread2(minerals, &aqueous, BodyChoices{idiag, kh2o, true}, console, elements, table);
  }
  platform::TextInput minerals;
  platform::TextInput aqueous;
  RecordingConsole console;
  ElementTable elements;
  PhaseTable table;
};

// The thirteen symbols leave out the charge E, so a run with this list gets no aqueous species.
// Initialised straight from braces at namespace scope, the list keeps its backing array for the
// whole program.
const std::initializer_list<std::string> all_used{"O",  "SI", "TI", "AL", "FE", "MG", "MN",
                                                  "CA", "NA", "K",  "H",  "C",  "S"};

TEST(Pread1, ReadsTheSampleHeader) {
  auto minerals = example("minerals.dat", 3);
  const auto elements = pread1(minerals);
  EXPECT_EQ(elements.nel, 39);
  EXPECT_EQ(elements.dbtitl, "HP2011 ds62  ");
  ASSERT_EQ(elements.elsym.size(), 39U);
  EXPECT_EQ(elements.elsym[0], "O");
  EXPECT_EQ(elements.elsym[7], "CA");
  EXPECT_EQ(elements.elsym[38], "E");
  EXPECT_DOUBLE_EQ(elements.elwt[10], 1.00794);
  EXPECT_DOUBLE_EQ(elements.elwt[38], 0.00055);
  // Seven symbols or weights stand on a record, so 39 of them need six records each: 1 + 6 + 6 =
  // 13.
  EXPECT_EQ(minerals.line(), 13);  // the body follows
}

// The system is named in the order K, AL, SI, H, O to show that neither the phases nor the
// components follow the caller's order.
TEST(Pread2, KeepsThePhasesOfTheSystemInBankOrder) {
  SampleRun run({"K", "AL", "SI", "H", "O"}, 0);
  EXPECT_EQ(
      names(run.table),
      (std::vector<std::string>{"ANDALUSITE", "COESITE", "CORUNDUM", "DIASPORE", "KAOLINITE",
                                "KYANITE", "LEUCITE", "MUSCOVITE", "PYROPHYLLITE", "QUARTZ",
                                "SANIDINE", "SILLIMANITE", "WATER", "OXYGEN GAS", "HYDROGEN GAS"}));
  // The element list is compacted to the components, in bank order.
  EXPECT_EQ(run.elements.nel, 5);
  // pread2 has rewritten the table it was given. Only the first nel symbols are compared, so this
  // check says nothing about entries after them.
  EXPECT_EQ(std::vector<std::string>(run.elements.elsym.begin(), run.elements.elsym.begin() + 5),
            (std::vector<std::string>{"O", "SI", "AL", "K", "H"}));
  // The weights move with their symbols: H was at index 10 in the full header and is now the fifth
  // component, index 4.
  EXPECT_DOUBLE_EQ(run.elements.elwt[4], 1.00794);
  EXPECT_EQ(run.elements.elsel[9], 1.0);  // K keeps its bank place in ELSEL

  const Phase& muscovite = phase_named(run.table, "MUSCOVITE");
  EXPECT_EQ(muscovite.abbr, "Ms");
  EXPECT_EQ(muscovite.itype, phase_type::mineral);
  // Amounts follow the compacted order O, SI, AL, K, H, so the formula reads as 12, 3, 3, 1 and 2.
  // comp1 repeats the amount of the first component, here the 12 of O.
  const Composition expected{12, 3, 3, 1, 2};
  EXPECT_EQ(muscovite.compos, expected);
  EXPECT_EQ(muscovite.comp1, 12.0);
  EXPECT_EQ(phase_named(run.table, "OXYGEN GAS").itype, phase_type::oxygen);
  EXPECT_EQ(phase_named(run.table, "HYDROGEN GAS").itype, phase_type::hydrogen);

  EXPECT_EQ(run.console.records.front(), " Reading Thermodynamic Data");
  EXPECT_NE(std::find(run.console.records.begin(), run.console.records.end(), "      Gas Data"),
            run.console.records.end());
}

// Values stored as read are compared exactly, while products are compared with EXPECT_DOUBLE_EQ,
// which allows a few units of rounding in the last place.
TEST(Pread2, FillsTheRowsOfAMineral) {
  SampleRun run(all_used, 0);
  EXPECT_EQ(run.table.nph(), 77);

  const Phase& kyanite = phase_named(run.table, "KYANITE");
  EXPECT_EQ(kyanite.data[slot::gibbs], -2442468.0);
  EXPECT_EQ(kyanite.data[slot::enthalpy], -2592970.0);
  EXPECT_EQ(kyanite.data[slot::entropy], 83.5);
  EXPECT_EQ(kyanite.data[slot::volume], 4.414);
  EXPECT_EQ(kyanite.data[slot::cp_k0], 279.4);
  EXPECT_EQ(kyanite.data[slot::cp_t_mhalf], -2289.4);
  EXPECT_EQ(kyanite.data[slot::cp_t_m2], -2055600.0);
  EXPECT_EQ(kyanite.data[slot::cp_t], -0.007124);
  // Volume terms per 1e5 (the fourth per 1e8) of the standard volume.
  EXPECT_DOUBLE_EQ(kyanite.vol[0], 2.250333 * 4.414 / 1e5);
  EXPECT_DOUBLE_EQ(kyanite.vol[2], -0.06513429 * 4.414 / 1e5);
  EXPECT_DOUBLE_EQ(kyanite.vol[3], 1.230706E-05 * 4.414 / 1e8);

  const Phase& quartz = phase_named(run.table, "QUARTZ");
  // ilam holds optional row numbers into lamtab, one for each of two places. Quartz fills the
  // first place only, and as the single phase here with such a row it owns the whole of lamtab.
  ASSERT_TRUE(quartz.ilam[0].has_value());
  EXPECT_FALSE(quartz.ilam[1].has_value());
  ASSERT_EQ(run.table.lamtab.size(), 1U);
  const LambdaRow expected{-0.1316781, 0.0003150911, 848.0, 0.023743, 8.773773E-05,
                           0.0,        373.0,        0.0,   0.0};
  EXPECT_EQ(run.table.lamtab[static_cast<std::size_t>(*quartz.ilam[0])], expected);

  const Phase& staurolite = phase_named(run.table, "FE-STAUROLITE");
  EXPECT_EQ(staurolite.compos[1], 7.5);  // SI, the second component
}

// Two runs differ only in the water routine. The haar run must zero the WATER row and leave the
// other gases alone, which the oxygen entropy confirms; the other run keeps the water values from
// the bank.
TEST(Pread2, WaterRowIsClearedOnlyForTheHaarRoutine) {
  SampleRun haar({"H", "O"}, 0, WaterEos::haar);
  SampleRun other({"H", "O"}, 0, WaterEos::kerrick_jacobs);
  const PropertyRow zero{};
  EXPECT_EQ(phase_named(haar.table, "WATER").data, zero);
  EXPECT_EQ(phase_named(other.table, "WATER").data[slot::enthalpy], -241810.0);
  EXPECT_EQ(phase_named(haar.table, "OXYGEN GAS").data[slot::entropy], 205.2);
}

TEST(Pread2, ReadsTheAqueousFileWhenTheChargeIsChosen) {
  // Copying an initializer_list does not copy its strings, so both runs below share this array. It
  // must be a named local that outlives them.
  std::initializer_list<std::string> with_charge{"O",  "SI", "TI", "AL", "FE", "MG", "MN",
                                                 "CA", "NA", "K",  "H",  "C",  "S",  "E"};
  SampleRun activity(with_charge, 4);
  // The charge and an `idiag` of 4 together add six aqueous species to the 77 phases found without
  // them.
  ASSERT_EQ(activity.table.nph(), 83);
  const Phase& sodium = phase_named(activity.table, "NA+");
  EXPECT_EQ(sodium.itype, phase_type::aqueous_tanger);
  EXPECT_EQ(sodium.abbr, "NA+");
  EXPECT_EQ(sodium.compos[8], 1.0);    // NA
  // A positive ion has a negative amount of E: one unit of positive charge is stored as -1.
  EXPECT_EQ(sodium.compos[13], -1.0);  // E, the last component
  EXPECT_EQ(sodium.data[slot::gibbs], -261881.0);
  EXPECT_EQ(sodium.data[3], 76.06512);
  EXPECT_EQ(sodium.data[4], -124725.04);
  EXPECT_EQ(sodium.data[2], 228.0);
  // The bank's 0.3306 is scaled before it is stored: 0.3306 * 100000 * 4.184 = 138323.04. The
  // volume terms below have their own factors: the first is kept as written, the second and fourth
  // are multiplied by 1e-5 and the third by 0.01.
  EXPECT_DOUBLE_EQ(sodium.data[6], 0.3306 * 100000.0 * 4.184);
  EXPECT_EQ(sodium.data[7], 2600.0);
  EXPECT_DOUBLE_EQ(sodium.vol[0], 0.7694376);
  EXPECT_DOUBLE_EQ(sodium.vol[1], -95604400.0 * 1e-5);
  EXPECT_DOUBLE_EQ(sodium.vol[2], 1362.31 * 0.01);
  EXPECT_DOUBLE_EQ(sodium.vol[3], -1.1405584E+10 * 1e-5);
  EXPECT_EQ(phase_named(activity.table, "SIO2_AQ").abbr, "SIO2_AQ");

  // On a P-T diagram the file is read but its aqueous section is skipped.
  SampleRun pt(with_charge, 0);
  // The count falls back to 77 although E is still chosen, so the charge alone is not enough. The
  // section heading is recorded all the same.
  EXPECT_EQ(pt.table.nph(), 77);
  EXPECT_NE(
      std::find(pt.console.records.begin(), pt.console.records.end(), "      Aqueous Species Data"),
      pt.console.records.end());
}

std::string numbered(std::string_view prefix, std::size_t number) {
  std::string out(prefix);
  out += std::to_string(number);
  return out;
}

// Small banks: a header of the symbols below, then the body given.
const std::vector<std::string> small_symbols{"SI", "O", "AL", "H", "C", "FE", "S", "E"};

// Builds a complete bank text whose header pread1 can read. A `symbol_count` of eight or less
// leaves the list as it is. With 39, E is taken off, X7 to X37 fill up to 38 symbols, and E goes
// back as the 39th, at index 38 as in the sample bank.
std::string small_bank(const std::string& body, std::size_t symbol_count = 0) {
  std::vector<std::string> symbols = small_symbols;
  if (symbol_count > symbols.size()) {
    // Fill up to put the charge at place `symbol_count`.
    symbols.pop_back();
    while (symbols.size() + 1 < symbol_count) symbols.push_back(numbered("X", symbols.size()));
    symbols.push_back("E");
  }
  std::string text = std::to_string(symbols.size());
  // The count is right-aligned in four columns, giving "   8 SMALL BANK". The subtraction is
  // unsigned, so the count may not have more than four digits.
  text = std::string(4 - text.size(), ' ') + text + " SMALL BANK\n";
  for (std::size_t j = 0; j < symbols.size(); ++j) {
    text += padded(symbols[j], 10);
    // The two conditions share one newline, so a count that is a multiple of seven does not leave
    // an empty record behind. Eight symbols give records of seven and one, which makes the header
    // 1 + 2 + 2 = 5 records long; the line numbers expected from faults below rest on that.
    if (j % 7 == 6 || j + 1 == symbols.size()) text += "\n";
  }
  for (std::size_t j = 0; j < symbols.size(); ++j) {
    text += "   1.00000";
    if (j % 7 == 6 || j + 1 == symbols.size()) text += "\n";
  }
  return text + body;
}

/// A property line: the code, then each value right-aligned in 15 columns from column 6.
std::string line(const std::string& code, std::initializer_list<std::string> values) {
  std::string out = padded(" " + code, 5);
  // An empty string becomes 15 blanks, which is how a test leaves a field unset. Values must fit
  // in 15 characters, since a longer one would wrap the unsigned subtraction.
  for (const auto& v : values) out += std::string(15 - v.size(), ' ') + v;
  return out + "\n";
}

struct SmallRun {
  // The in-memory inputs get the names BANK.MIN and BANK.AQU, which later turn up as the place of
  // a fault. The default system has no E, so the empty aqueous text is not read unless a test asks
  // for the charge.
  explicit SmallRun(const std::string& body,
                    std::initializer_list<std::string> chosen = {"SI", "O", "AL", "H", "C"},
                    const std::string& aqueous_body = "", int idiag = 4,
                    std::size_t symbol_count = 0)
      : minerals(platform::TextInput::from_text(small_bank(body, symbol_count), "BANK.MIN", 3)),
        aqueous(platform::TextInput::from_text(aqueous_body, "BANK.AQU", 4)) {
    elements = pread1(minerals);
    choose(elements, table, chosen);
    pread2(minerals, &aqueous, BodyChoices{idiag, WaterEos::kerrick_jacobs, true}, console,
           elements, table);
  }
  platform::TextInput minerals;
  platform::TextInput aqueous;
  RecordingConsole console;
  ElementTable elements;
  PhaseTable table;
};

TEST(Pread2, SkipsWhatIsNotAPhaseOfTheSystem) {
  // QUARTZ stands before any section and TRIDYMITE in a section the reader does not know, so both
  // are passed over. PYRITE needs FE and S, which are not chosen, and its ST line must be skipped
  // with it and not land in a neighbour's row. "Water" shows that the gas is recognised whatever
  // its case, while its name stays as written.
  const std::string body = "QUARTZ   SI(1)O(2)   Q\n" + line("ST", {"-1.", "-2.", "3.", "4."}) +
                           "*NOTES\n"
                           "TRIDYMITE   SI(1)O(2)   T\n" +
                           "*MINERAL\n"
                           "  ! comment\n" +
                           line("ST", {"9.", "9.", "9.", "9."}) +  // before any header: skipped
                           "PYRITE   FE(1)S(2)   PY\n" + line("ST", {"1.", "1.", "1.", "1."}) +
                           "KYANITE   AL(2)SI(1)O(5)   KY\n" +
                           line("ST", {"-5.", "-6.", "7.", "8."}) +
                           "*GAS\n"
                           "FE GAS   FE(1)   FG\n"
                           "Water   H(2)O(1)   W\n" +
                           "METHANE   C(1)H(4)   CH4\n" + "*END\n";
  SmallRun run(body);
  EXPECT_EQ(names(run.table), (std::vector<std::string>{"KYANITE", "Water"}));
  EXPECT_EQ(run.table.phases[1].itype, phase_type::water);
  EXPECT_EQ(run.table.phases[0].data[slot::gibbs], -5.0);
  // Only the unknown gas METHANE is reported; FE GAS is outside the system.
  const std::vector<std::string> expected{
      " Reading Thermodynamic Data",
      "      Mineral Data",
      "      Gas Data",
      "",
      "",
      "METHANE              IS A GAS AND ITS CRITICAL PROPERTIES ",
      "COULD NOT BE FOUND - IT WILL BE IGNORED."};
  EXPECT_EQ(run.console.records, expected);
}

TEST(Pread2, PropertyCodesFillTheirSlots) {
  // Codes are given in both cases, repeated and out of order to show what replaces what. A second
  // C1 with blanks changes only its first and third values, so 20 and 22 replace 10 and 12 while
  // 11 and 13 stay.
  const std::string body =
      "*MINERAL\n"
      "A1   SI(1)O(2)   A\n" +
      line("st", {"1.", "2.", "3.", "4."}) + line("C1", {"10.", "11.", "12.", "13."}) +
      line("c1", {"20.", "", "22.", ""}) +  // blank fields keep the slots
      line("C2", {"30.", "31.", "32."}) + line("C3", {"40.", "", ""}) +
      line("V1", {"1.", "2.", "3.", "4.", "5."}) +
      line("V1", {"6.", "", "", "", ""}) +               // V1 sets every slot
      line("C7", {"99.", "99.", "99.", "99.", "99."}) +  // not a mineral's
      line("D2", {"6.", "7.", "8.", "9.", "10."}) + line("D1", {"1.", "2.", "3.", "4.", "5."}) +
      line("T4", {"4.", "9.", "5.", "6.", "77."}) + line("XX", {"1."}) +
      "     C1            5.\n"  // a code beyond column 5 is no code
      " AS  GARNET SOLUTION\n"
      "\n" +
      line("C1", {"99."}) +  // after the blank record the phase is complete
      "*END\n";
  SmallRun run(body);
  ASSERT_EQ(run.table.nph(), 1);
  const Phase& p = run.table.phases[0];
  // The ST values 2, 3, 4 and 1 sit at places 0, 1, 5 and 10. The 20 from the second C1 is gone
  // because the later C3 line writes 40 into the same slot, and no 99 from C7 appears.
  EXPECT_EQ(p.data, (PropertyRow{2, 3, 40, 31, 22, 4, 11, 30, 32, 13, 1}));
  // The second V1 replaces all of the first, its blanks counting as zero, and is scaled by the
  // volume 4 from ST: 6 * (4 / 1e5) = 0.00024. The comparison is exact, so the grouping of the
  // expression matters.
  EXPECT_EQ(p.vol, (VolumeRow{6.0 * (4.0 / 1e5), 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(p.idis.has_value());
  // D2 came first and its 6 to 10 survive the later D1, so either line may open the row. The
  // fourth D1 value is not kept: its place holds 0.
  EXPECT_EQ(run.table.distab[0], (DisorderRow{1, 2, 3, 0, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(p.ilam[0].has_value());
  // T4 belongs to the second place of ilam, yet its row is lamtab[0], because rows are numbered as
  // they are added and not by place. Its fields 4, 9, 5, 6 go to places 3, 8, 4 and 5, and the
  // fifth, 77, is dropped.
  ASSERT_TRUE(p.ilam[1].has_value());
  EXPECT_EQ(run.table.lamtab[0], (LambdaRow{0, 0, 0, 4, 5, 6, 0, 0, 9}));
  EXPECT_EQ(p.slntag, "GARN");
  EXPECT_EQ(p.isoln, 1);
}

TEST(Pread2, FlaggedPhaseIsRemovedWithItsRows) {
  // The enthalpy of 1000000 marks GONE for removal, and it comes after the T, D and V lines on
  // purpose. By then the phase already has rows in the shared tables, which must be taken back
  // before KEPT is read.
  const std::string body =
      "*MINERAL\n"
      "GONE   SI(1)O(2)   G\n" +
      line("T1", {"800.", "298.", "1.", "2.", "3."}) + line("T2", {"7.", "7.", "7.", "7."}) +
      line("D1", {"1.", "1.", "1.", "1.", "1."}) + line("V1", {"5.", "5.", "5.", "5.", "5."}) +
      line("ST", {"0.", "1000000.0", "0.", "1."}) +
      line("C1", {"5."}) +  // the rest of the removed phase is skipped
      "KEPT   SI(1)O(2)   K\n" + line("ST", {"0.", "0.", "0.", "1."}) +
      line("T1", {"900.", "298.", "4.", "5.", "6."}) + "*END\n";
  SmallRun run(body);
  ASSERT_EQ(names(run.table), (std::vector<std::string>{"KEPT"}));
  const Phase& kept = run.table.phases[0];
  EXPECT_EQ(kept.vol, VolumeRow{});
  EXPECT_EQ(kept.data[slot::cp_k0], 0.0);
  ASSERT_EQ(run.table.lamtab.size(), 1U);
  // KEPT gets row 0, the number GONE had. Had the old row stayed, this index would be 1 and the
  // table would hold two rows.
  EXPECT_EQ(kept.ilam[0], 0);
  // The reused row holds nothing of the removed phase's second line.
  EXPECT_EQ(run.table.lamtab[0], (LambdaRow{4, 5, 900, 0, 0, 0, 298, 6, 0}));
  EXPECT_TRUE(run.table.distab.empty());
}

TEST(Pread2, AqueousFormsAndTheSecondFile) {
  // LOST stands after *STOP and must not appear, although its element is in the system.
  const std::string minerals = "*MINERAL\nQUARTZ   SI(1)O(2)   Q\n" +
                               line("ST", {"1.", "1.", "1.", "1."}) + "*STOP\nLOST   SI(1)   L\n";
  const std::string aqueous =
      "*AQU HELGESON\n"
      "H+   H(1)E(-1)\n" +
      line("C6", {"1.", "2.", "3.", "4."}) + line("V6", {"1.", "2.", "3.", "4."}) +
      line("C3", {"7."}) +  // a code of minerals and gases
      "*AQU TANGER\n"
      "OH-   O(1)H(1)E(-1)\n" +
      line("C7", {"1.", "2.", "", "", ""}) +
      "*AQU\n"
      "e-   E(-1)\n" +
      line("C3", {"5.", "6.", "7."}) + line("C8", {"1.", "2.", "3.", "4."}) +
      line("C9", {"5.", "6.", "7."}) + line("V8", {"1.", "2.", "3.", "4."}) +
      line("V9", {"5.", "6.", "7."}) + "*END\n";
  // The 39 symbols put E at the place it has in the sample header. `idiag` 5 takes the aqueous
  // section just as 4 does.
  SmallRun run(minerals, {"SI", "O", "H", "E"}, aqueous, 5, 39);
  ASSERT_EQ(names(run.table), (std::vector<std::string>{"QUARTZ", "H+", "OH-", "e-"}));
  const Phase& h = run.table.phases[1];
  EXPECT_EQ(h.itype, phase_type::aqueous_helgeson);
  EXPECT_EQ(h.data[3], 1.0);
  EXPECT_EQ(h.data[4], 2.0);
  // The C3 line after C6 carries a 7 that a mineral would store at this place. The 3 from C6 is
  // still here, so that code is ignored for this species.
  EXPECT_EQ(h.data[2], 3.0);
  EXPECT_DOUBLE_EQ(h.data[6], 4.0 * 100000.0 * 4.184);
  EXPECT_DOUBLE_EQ(h.vol[1], 2e-5);
  EXPECT_DOUBLE_EQ(h.vol[2], 0.03);
  const Phase& oh = run.table.phases[2];
  EXPECT_EQ(oh.itype, phase_type::aqueous_tanger);
  // Neither 228 nor 2600 is written in the OH- lines: the reader supplies both for a species under
  // *AQU TANGER. The blank fifth field of C7 leaves data[6] at zero.
  EXPECT_EQ(oh.data[2], 228.0);
  EXPECT_EQ(oh.data[7], 2600.0);
  EXPECT_EQ(oh.data[6], 0.0);
  const Phase& e = run.table.phases[3];
  EXPECT_EQ(e.itype, phase_type::aqueous);
  // C8 and C9 interleave: 1, 2, 3, 4 go to places 2, 3, 6, 7 and 5, 6, 7 to places 4, 8, 9. V8 and
  // V9 do the same in the volume row, whose values are stored unscaled.
  EXPECT_EQ(e.data, (PropertyRow{0, 0, 1, 2, 5, 0, 3, 4, 6, 7, 0}));
  EXPECT_EQ(e.vol, (VolumeRow{1, 2, 5, 3, 4, 6, 7}));

  // Without the charge the aqueous file is not read.
  SmallRun minerals_only(minerals, {"SI", "O", "H"}, aqueous, 5, 39);
  EXPECT_EQ(names(minerals_only.table), (std::vector<std::string>{"QUARTZ"}));
}

// Phases are named P1 to P`count` and need only SI, which the default system has, so `count` is
// also the number of phases kept.
std::string phases_text(int count) {
  std::string body = "*MINERAL\n";
  for (int k = 0; k < count; ++k) body += numbered("P", k + 1) + "   SI(1)   X\n";
  return body + "*END\n";
}

TEST(Pread2, TheHundredAndFirstPhaseStopsTheRun) {
  // Exactly 100 phases must still pass; the limit is refused only when it is exceeded.
  EXPECT_EQ(SmallRun(phases_text(100)).table.nph(), 100);
  try {
    SmallRun run(phases_text(101));
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    const std::vector<std::string> expected{"",
                                            "",
                                            " ********************************************",
                                            " AS A RESULT OF YOUR INPUT, 101 PHASES HAVE",
                                            " BEEN EXTRACTED FROM THE DATA BASE BUT THE   ",
                                            " PROGRAM IS DIMENSIONED FOR A MAXIMUM OF 100",
                                            " CHOSE A SIMPLIER SYSTEM OR RECOMPILE THE   ",
                                            " PROGRAM AFTER CHANGING THE MAXPHS PARAMETER",
                                            " *******************************************",
                                            "",
                                            ""};
    EXPECT_EQ(fault.lines(), expected);
    ASSERT_TRUE(fault.place().has_value());
    EXPECT_EQ(fault.place()->file, "BANK.MIN");
    // The fault points at the header of the phase that did not fit, record 107, not at the end of
    // the file.
    EXPECT_EQ(fault.place()->line, 5 + 1 + 101);  // five header records, "*MINERAL", the phases
  }
}

// Three failures with different types: an empty result and a bad formula are InputFaults with
// their own message, while an unreadable number is a RunTimeError that lists the routines it
// passed through.
TEST(Pread2, RefusesABankThatGivesNothingOrCannotBeRead) {
  try {
    SmallRun run("*MINERAL\nPYRITE   FE(1)S(2)   PY\n*END\n");
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    EXPECT_EQ(fault.lines(),
              (std::vector<std::string>{"", "", " YOU HAVE ELIMINATED TOO MANY PHASES - THERE ",
                                        " ARE NONE LEFT.  TRY AGAIN."}));
  }
  try {
    SmallRun run("*MINERAL\nQUARTZ   SI(1)O(2)   Q\n ST     -856279.x\n*END\n");
    FAIL() << "accepted";
  } catch (const platform::RunTimeError& error) {
    ASSERT_TRUE(error.place().has_value());
    // Five header records, *MINERAL, the QUARTZ header and then the ST line make 8. The bad
    // formula in the next case sits one record earlier, at 7.
    EXPECT_EQ(error.place()->line, 8);
    EXPECT_NE(std::find(error.routines().begin(), error.routines().end(), "PREAD2"),
              error.routines().end());
  }
  try {
    SmallRun run("*MINERAL\nQUARTZ   SI(1)Q(2)   Q\n*END\n");
    FAIL() << "accepted";
  } catch (const platform::InputFault& fault) {
    ASSERT_TRUE(fault.place().has_value());
    EXPECT_EQ(fault.place()->line, 7);
    EXPECT_EQ(fault.lines().front(), " ONE OF THE ELEMENTAL SYMBOLS COULD NOT BE RECOGNIZED.");
  }
}

TEST(Pread1, SymbolsMoveUpPastEmptySlots) {
  // Nine symbols expected, seven on the first record: it holds two, and one that runs to
  // column 100 without a closing blank.
  const std::string first = "  SI   O" + std::string(84, ' ') + "TOOLONGX";
  auto file =
      platform::TextInput::from_text("   9 LABEL\n" + first + "\nC D\n" + std::string(7, ' ') +
                                         "1." + std::string(8, ' ') + "2.\n  9.99999\n",
                                     "GAPS.MIN", 3);
  const auto elements = pread1(file);
  EXPECT_EQ(elements.elsym, (std::vector<std::string>{"SI", "O", "C", "D", "", "", "", "", ""}));
  // Weights are not closed up as the symbols are. They are read in fields of ten columns, seven to
  // a record, so blanks become 0 and the first weight of the second record lands at index 7.
  EXPECT_EQ(elements.elwt, (std::vector<double>{1, 2, 0, 0, 0, 0, 0, 9.99999, 0}));
}

TEST(Pread1, RefusesHeadersBeyondItsTables) {
  // No symbols follow the count, yet the fault is an InputFault and not the RunTimeError of a
  // header cut short. The count is therefore checked before the symbols are read.
  auto too_many = platform::TextInput::from_text(" 121 BIG\n", "BIG.MIN", 3);
  EXPECT_THROW(pread1(too_many), platform::InputFault);
  auto short_header = platform::TextInput::from_text("   9 CUT\nSI O\n", "CUT.MIN", 3);
  EXPECT_THROW(pread1(short_header), platform::RunTimeError);
}

// The element table is filled by hand, without pread1 or choose, so nel, elsel and ncomp must be
// set to agree. The one phase uses a chosen element, so an empty result cannot be the reason for
// the refusal. No aqueous input is needed, hence the null pointer.
TEST(Pread2, RefusesMoreComponentsThanThePhaseTableHolds) {
  ElementTable elements;
  for (int j = 0; j < 16; ++j) elements.elsym.push_back(numbered("X", j));
  elements.nel = 16;
  elements.elsel.assign(16, 1.0);
  PhaseTable table;
  table.ncomp = 16;
  auto minerals = platform::TextInput::from_text("*MINERAL\nP   X1(1)   P\n*END\n", "B.MIN", 3);
  RecordingConsole console;
  EXPECT_THROW(pread2(minerals, nullptr, BodyChoices{}, console, elements, table),
               platform::InputFault);
}

TEST(Pread2, AveragingProgramKeepsEveryPhaseAsWritten) {
  const auto options = BankOptions::averaging();
  // The header has a count without a title, symbols in mixed case and phase headers with a fourth
  // field. choose is not called: under these options the phases are kept without an element
  // selection.
  const std::string text =
      "   3\n"
      "SI        O         Fe\n"
      "  28.08550  15.99940  55.84500\n"
      "*MINERAL\n"
      "QUARTZ   SI(1)O(2)   Qz   HP\n" +
      line("ST", {"3.", "1000000.0", "1.", "2."}) + line("V1", {"1.", "2.", "3.", "4.", "5."}) +
      " A  SILI\n"
      "FAYALITE   Fe(2)SI(1)O(4)   Fa   FIT\n"
      "*AQU\n"
      "SIO2   SI(1)O(2)\n"
      "*GAS\n"
      "Water   O(1)   W   HP\n"
      "*END\n";
  auto minerals = platform::TextInput::from_text(text, "BANK.MIN", 3);
  auto elements = pread1(minerals, options);
  EXPECT_EQ(elements.dbtitl, "");
  RecordingConsole console;
  PhaseTable table;
  pread2(minerals, nullptr, BodyChoices{0, WaterEos::haar, false}, console, elements, table,
         options);

  // SIO2 from the aqueous section is not kept, and neither is Water, which these options report as
  // an unknown gas although the default options accept it.
  ASSERT_EQ(names(table), (std::vector<std::string>{"QUARTZ", "FAYALITE"}));
  const Phase& quartz = table.phases[0];
  EXPECT_EQ(quartz.hcode, "HP");
  EXPECT_EQ(quartz.data[slot::enthalpy], 1000000.0);  // never removed
  // The fourth term is divided by 1e8 and the others by 1e5, after scaling by the volume 2. The
  // fifth V1 value, 5, is not stored.
  EXPECT_EQ(quartz.vol,
            (VolumeRow{1 * (2 / 1e5), 2 * (2 / 1e5), 3 * (2 / 1e5), 4 * (2 / 1e8), 0, 0, 0}));
  EXPECT_EQ(quartz.slntag, "SILI");
  // The tag here comes from an A line and leaves isoln at 0, whereas the AS line in the
  // property-code test sets it to 1.
  EXPECT_EQ(quartz.isoln, 0);
  // Amounts are in bank order SI, O, Fe, not in the order the formula is written.
  EXPECT_EQ(table.phases[1].elcomp, (std::vector<double>{1, 4, 2}));
  EXPECT_EQ(elements.nel, 3);
  EXPECT_EQ(elements.elsym[2], "Fe");
  const std::vector<std::string> expected{
      " Reading Thermodynamic Data",
      " Minerals....",
      "",
      " Aqueous Species....",
      " Gases...",
      "",
      "",
      "Water                IS A GAS AND ITS CRITICAL PROPERTIES ",
      "COULD NOT BE FOUND - IT WILL BE IGNORED."};
  EXPECT_EQ(console.records, expected);
}

}  // namespace
}  // namespace thermo::bank
