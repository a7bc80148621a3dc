// The element list of a run, its label style and the restart records of the set-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "diagram/reactions/reaction_loop.hpp"
#include "diagram/setup/element_list.hpp"
#include "diagram/setup/replayed_answers.hpp"
#include "diagram/setup/restart_records.hpp"
#include "platform/errors.hpp"
#include "temp_folder.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {
namespace {

using koy_test::TempFolder;

/// A decoder over a small bank: every symbol followed by "(1)" gets the amount 1.
struct FakeBank {
  // A symbol's place in this list is the index of its amount in the decoder's result and in the
  // element table, so both are built from the same vector. E, the charge, is listed like an
  // element.
  std::vector<std::string> symbols{"SI", "AL", "CA", "H",  "O",  "C", "E",  "K", "NA",
                                   "MG", "FE", "MN", "TI", "CR", "S", "CL", "F", "P"};
  std::vector<std::string> seen;
  thermo::ElementTable table() const {
    thermo::ElementTable t;
    t.elsym = symbols;
    t.nel = static_cast<int>(symbols.size());
    return t;
  }
  // The returned function captures this object by pointer: the bank has to outlive it, and every
  // formula it decodes is added to `seen`, where a test can read the exact text it was given.
  FormulaDecoder decoder() {
    return [this](const std::string& formula) {
      seen.push_back(formula);
      std::vector<double> amounts(symbols.size(), 0.0);
      // Decoding starts behind the 11 columns of "SYSTEM" and its blanks. In "SYSTEM
      // SI(1)AL(1)" the first symbol is columns 12 and 13, then `pos` skips the three characters
      // of "(1)" and AL follows. A symbol the bank lacks adds no amount, and text without a
      // further "(1)" ends the loop.
      for (std::size_t pos = 11; pos < formula.size();) {
        const auto end = formula.find("(1)", pos);
        if (end == std::string::npos) break;
        const std::string symbol = formula.substr(pos, end - pos);
        const auto it = std::find(symbols.begin(), symbols.end(), symbol);
        if (it != symbols.end()) amounts[static_cast<std::size_t>(it - symbols.begin())] = 1.0;
        pos = end + 3;
      }
      return amounts;
    };
  }
};

/// The options screen with the element list and the label style typed, already answered.
class Typed final : public SetupScreens {
 public:
  explicit Typed(std::string elements, char style = 'Y') {
    typed_.element_list = std::move(elements);
    typed_.label_style = style;
    // `option_screen` hands back `typed_`, so both fields are filled before the options are asked
    // for.
    options(diagram_type::pt);
  }
  UnitScreenAnswer unit_screen(const UnitNames& n, std::string_view) override { return {n, {}}; }
  OptionAnswers option_screen(int, const OptionAnswers&) override { return typed_; }
  // The tests take only the element list and the label style from this class, so the other screens
  // give empty answers.
  PhaseSelectionAnswer select_phases(const thermo::PhaseTable&, int) override { return {}; }
  bool solution_models(thermo::SolutionModels&, thermo::PhaseTable&,
                       platform::TextOutput&) override {
    return false;
  }

 private:
  OptionAnswers typed_;
};

/// The answers of a restart file of the given records.
struct Replayed {
  explicit Replayed(const std::string& text)
      : input(platform::TextInput::from_text(text, "x", 5)) {}
  // Members are initialised in the order of their declaration; `input` stands first because
  // `answers` is constructed from it.
  ReplayInput input;
  ReplayedAnswers answers{input, RunMod{}, false};
};

TEST(ElementList, FormulaText) {
  // The name field is 11 columns wide, and each symbol follows with the amount 1. Blanks and
  // commas separate symbols alike, and an empty list leaves the name field alone.
  EXPECT_EQ(system_formula("SI AL CA"), "SYSTEM     SI(1)AL(1)CA(1)");
  EXPECT_EQ(system_formula("SI,AL CA"), system_formula("SI AL CA"));
  EXPECT_EQ(system_formula(""), "SYSTEM     ");
}

TEST(ElementList, FluidDiagramsAddHydrogenOxygenAndCarbon) {
  TempFolder dir;
  FakeBank bank;
  thermo::ElementTable elements = bank.table();
  int ncomp = 0;
  {
    // The inner scope ends the life of the output before its records are read back.
    auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
    Typed typed("SI AL CA");
    elread(typed, diagram_type::tx, *restart, bank.decoder(), elements, ncomp);
  }
  // Three typed elements and the three added ones make six components. The added ones lead the
  // formula but are left out of the restart record, which repeats the list as typed.
  EXPECT_EQ(ncomp, 6);
  EXPECT_EQ(bank.seen.back(), "SYSTEM     H(1)O(1)C(1)SI(1)AL(1)CA(1)");
  EXPECT_EQ(dir.records("r.lrs"), std::vector<std::string>{"SI AL CA"});

  // Behind "H O C " the line holds 114 columns of the list; a longer record is cut there, on
  // the other diagrams at 120.
  const std::string record = std::string(110, ' ') + "MG SI O H";
  for (const int idiag : {diagram_type::tx, diagram_type::pt}) {
    {
      auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
      Replayed replay(record + "\r\n");
      elread(replay.answers, idiag, *restart, bank.decoder(), elements, ncomp);
    }
    // The record is 119 characters long. Cut at 114 it ends in "MG S", in the middle of SI; the
    // limit of 120 keeps it whole.
    const std::size_t width = idiag == diagram_type::tx ? 114 : 120;
    EXPECT_EQ(dir.records("r.lrs"), std::vector<std::string>{record.substr(0, width)}) << idiag;
  }
}

TEST(ElementList, ChargeNeedsHydrogenAndOxygen) {
  TempFolder dir;
  FakeBank bank;
  auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
  thermo::ElementTable with = bank.table();
  int ncomp = 0;
  Typed with_charge("K AL SI O H E");
  elread(with_charge, diagram_type::aa, *restart, bank.decoder(), with, ncomp);
  // All six symbols count here, E among them. The second list has neither H nor O, so its E is
  // dropped and K, AL and SI leave three components.
  EXPECT_EQ(ncomp, 6);
  thermo::ElementTable without = bank.table();
  Typed without_charge("K AL SI E");
  elread(without_charge, diagram_type::pt, *restart, bank.decoder(), without, ncomp);
  EXPECT_EQ(ncomp, 3);
}

TEST(ElementList, ReplaySkipsBlankRecordsAndRefusesSixteenElements) {
  TempFolder dir;
  FakeBank bank;
  auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
  thermo::ElementTable elements = bank.table();
  int ncomp = 0;
  Replayed replay("\r\n   \r\nMG SI O H\r\n");
  elread(replay.answers, diagram_type::pt, *restart, bank.decoder(), elements, ncomp);
  EXPECT_EQ(ncomp, 4);

  // The bank knows each of these sixteen symbols, so it is their number that is refused, not an
  // unknown name.
  const std::string sixteen = "SI AL CA H O C K NA MG FE MN TI CR S CL F";
  Typed typed(sixteen);
  EXPECT_THROW(elread(typed, diagram_type::pt, *restart, bank.decoder(), elements, ncomp),
               platform::InputFault);
}

TEST(LabelStyle, AbbreviationsAndAxisNames) {
  TempFolder dir;
  thermo::PhaseTable phases;
  phases.phases.resize(3);
  phases.phases[0].name = "CARBON DIOXIDE";
  phases.phases[0].abbr = "CO2";
  phases.phases[1].name = "NA+";
  phases.phases[1].abbr = "Na+";
  phases.phases[2].name = "H+";
  phases.phases[2].abbr = "H+";
  Diag diag;
  diag.idiag = diagram_type::aa;
  // Two species, phases 1 and 2 of the table, with the exponents 1 and -1: the axis is the ratio
  // of NA+ to H+.
  diag.axes.x = {2, {1, 2}, {1, -1}};
  AxLab axlab{"  NA+ H+  ", "SIO2_AQ"};
  {
    auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
    Replayed replay("Y                         USE\r\n");
    EXPECT_EQ(dmod2(replay.answers, *restart, phases, diag, axlab), 'Y');
    // A style that is neither Y nor N counts as N, and N is also what the restart record gets.
    Typed typed("", '?');
    EXPECT_EQ(dmod2(typed, *restart, phases, diag, axlab), 'N');
  }
  // The second call, with full names, does not bring the old name back. The first species of the X
  // axis has taken the axis title, trimmed and in one pair of brackets, even after two calls.
  EXPECT_EQ(phases.phases[0].name, "CO2");
  EXPECT_EQ(phases.phases[1].name, "(NA+ H+)");
  EXPECT_EQ(dir.records("r.lrs"),
            (std::vector<std::string>{"Y                         USE ABBREVIATIONS   ",
                                      "N                         USE FULL NAMES      "}));
}

TEST(RestartRecords, ReactionRecordsOfTwentyPhasesTakeTwoLines) {
  TempFolder dir;
  std::vector<double> coef(20, 0.0);
  // Sixteen coefficients of eight columns fill a line, so entry 17, counted from 0, is the second
  // value of the continuation line.
  coef[0] = -1.0;
  coef[17] = 2.0;
  {
    auto restart = platform::TextOutput::open(dir.file("r.lrs"), 10);
    write_reaction_record(*restart, coef);
    write_reaction_record(*restart, coef);
    write_phase_answer(*restart, {0, 0.5, {}}, "QUARTZ");
  }
  const auto lines = dir.records("r.lrs");
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0].substr(0, 16), "    -1.0     0.0");
  EXPECT_EQ(lines[1], "     0.0     2.0     0.0     0.0");
  EXPECT_EQ(lines[4], "0 0.50000D+00     QUARTZ              ");

  std::string text;
  // Only the four lines of the two reaction records are joined; the fifth is the phase answer.
  for (int k = 0; k < 4; ++k) text += lines[static_cast<std::size_t>(k)] + "\r\n";
  ReplayInput replay(platform::TextInput::from_text(text, "r.lrs", 5));
  platform::TextInput copy = copy_reaction_records(replay, 20);
  for (int pass = 0; pass < 2; ++pass) {  // every composition reads them again from the start
    copy.rewind();
    EXPECT_EQ(read_reaction_record(copy, 20), coef);
    EXPECT_EQ(read_reaction_record(copy, 20), coef);
    // The end of the copied records gives an empty result, not an error, unlike the phase answer
    // read past its end below.
    EXPECT_FALSE(read_reaction_record(copy, 20).has_value());
  }

  ReplayInput logs(platform::TextInput::from_text("0-0.30103D+00     X\r\n", "r", 5));
  const PhaseAnswer logged = read_phase_answer(logs);
  // A negative number is the log10 of the activity: 10 to the power -0.30103 is 0.5. The sign
  // directly follows the code digit, so the fields are split by column and not by blanks.
  EXPECT_NEAR(logged.act, 0.5, 1e-5);
  EXPECT_EQ(logged.name, "X");
  EXPECT_THROW(read_phase_answer(logs), platform::RunTimeError);
}

/// The records of a sample restart file.
std::vector<std::string> sample_records(const std::string& name) {
  auto input = platform::TextInput::open(std::string(KOY_EXAMPLES_DIR) + "/" + name);
  std::vector<std::string> records;
  while (auto record = input->next()) records.push_back(record->text);
  return records;
}

std::string joined(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

TEST(RestartRecords, RockFileNameIsFoundAheadOfTheRun) {
  const auto names_of = [](const std::vector<std::string>& records) {
    return replayed_rock_names(platform::TextInput::from_text(joined(records), "x.res", 5));
  };
  const auto found = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Every diagram type: the name of the composition record, or the label style when no model
  // is in use; never a record ahead of the phases.
  for (const char* sample : {"schist.res", "kash.res", "leaching.res", "marble-px.res",
                             "marble-tx.res", "polymorphs.res", "silica-p.res", "silica-t.res"}) {
    SCOPED_TRACE(sample);
    const std::vector<std::string> records = sample_records(sample);
    const auto named = std::find_if(records.begin(), records.end(), [](const std::string& r) {
      // The length is tested first because `substr` throws when its start lies beyond the end of a
      // short record.
      return r.size() >= 66 && r.substr(45, 21) == "FILE OF MINERAL COMPS";
    });
    const auto label = std::find_if(records.begin(), records.end(),
                                    [](const std::string& r) { return r.find(" USE ") == 25; });
    ASSERT_NE(label, records.end());
    const std::string& last = named != records.end() ? *named : *label;
    const std::vector<std::string> names = names_of(records);
    ASSERT_FALSE(names.empty());
    // A name is the first 40 columns of a record without trailing blanks. A label record serves as
    // well: its text starts in column 27, so "USE FULL NAMES" just fits and "USE ABBREVIATIONS" is
    // cut to "USE ABBREVIATI".
    EXPECT_EQ(names.back(), thermo::right_trimmed(std::string_view(last).substr(0, 40)));
    // The first candidate is a phase answer, with its code in column 1 and the activity 1 in the
    // next twelve. The list therefore holds possible names, not only rock files, and starts no
    // earlier than the phases.
    EXPECT_EQ(names.front().substr(1, 12), " 0.10000D+01");
  }

  // The fluid of an X(CO2) diagram is that of the middle of its axis, whatever the fractions
  // record holds: here three routine records follow a fluid of pure water.
  std::vector<std::string> tx = sample_records("marble-tx.res");
  tx[3] = "       1.000       0.000";
  // The new record goes in ahead of the last one, with its name inside the first 40 columns.
  tx.insert(tx.end() - 1, "rock.cmp                                     FILE OF MINERAL COMPS    ");
  EXPECT_TRUE(found(names_of(tx), "rock.cmp"));

  // A file cut short ahead of the phases names nothing.
  EXPECT_TRUE(names_of({tx.begin(), tx.begin() + 9}).empty());
}

}  // namespace
}  // namespace diagram
