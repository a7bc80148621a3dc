// Gibbs energies of the sample data bank's phases, read as a run reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank_test_support.hpp"
#include "gibbs_fixtures.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/fluids/dispatcher.hpp"
#include "thermo/gibbs/calculator.hpp"
#include "thermo/gibbs/dispatcher_fluids.hpp"

namespace {

// Throws when the file cannot be opened, so a missing example stops the test with the file's name
// instead of running on an empty reader.
platform::TextInput example(const std::string& name, int unit) {
  auto file = platform::TextInput::open(std::string(KOY_EXAMPLES_DIR) + "/" + name, unit);
  if (!file) throw std::runtime_error("missing example " + name);
  return *std::move(file);
}

/// The sample bank read for a system of the given elements on a diagram of type idiag.
thermo::PhaseTable sample_table(std::initializer_list<std::string> chosen, int idiag) {
  auto minerals = example("minerals.dat", 3);
  auto aqueous = example("aqueous.dat", 4);
  thermo::bank::testing::RecordingConsole console;
  // pread1 has to run first: it yields the element table that the loop below marks and pread2 then
  // takes, along with the same minerals reader.
  thermo::ElementTable elements = thermo::bank::pread1(minerals);
  thermo::PhaseTable table;
  // One flag per element symbol, all cleared, so an element not in chosen stays at 0.
  elements.elsel.assign(elements.elsym.size(), 0.0);
  for (std::size_t j = 0; j < elements.elsym.size(); ++j) {
    // The loop runs over the bank's symbols, so ncomp counts matches and not requests: six names
    // give 6 only if the bank lists all six, and an unknown name is passed over without an error.
    if (std::find(chosen.begin(), chosen.end(), elements.elsym[j]) != chosen.end()) {
      elements.elsel[j] = 1.0;
      ++table.ncomp;
    }
  }
  // Whatever is written to the console goes into a local recorder and is dropped on return; a test
  // sees only the table.
  thermo::bank::pread2(minerals, &aqueous,
                       thermo::bank::BodyChoices{idiag, thermo::WaterEos::haar, true}, console,
                       elements, table);
  return table;
}

// Linear search for the exact name; the first match wins. An unknown name throws, so no caller has
// to check for a negative index.
int index_of(const thermo::PhaseTable& table, const std::string& name) {
  for (int i = 0; i < table.nph(); ++i) {
    if (table.phases[static_cast<std::size_t>(i)].name == name) return i;
  }
  throw std::runtime_error("no phase " + name);
}

TEST(GibbsBank, SampleMineralsGiveTheirReferenceValues) {
  const thermo::PhaseTable table = sample_table({"O", "SI", "AL", "MG", "K", "H"}, 0);
  thermo::ActivityAxes axes;
  gibbs_test::FakeFluids fluids;
  gibbs_test::FakeSolutions solutions;
  thermo::gibbs::GibbsCalculator calc(table, axes, fluids, solutions);
  struct Case {
    const char* phase;
    double bar, celsius, expected;  // J/mol, good to 0.5 J
  };
  // Quartz appears at 400 and 800 C to cover both sides of its alpha-beta transition.
  const Case cases[] = {
      {"KYANITE", 5000, 600, -2699453.6},   {"FORSTERITE", 10000, 900, -2345940.4},
      {"MUSCOVITE", 3000, 650, -6371305.8}, {"QUARTZ", 2000, 400, -943233.8},
      {"QUARTZ", 2000, 800, -985421.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phase) + " at " + std::to_string(c.celsius) + " C");
    thermo::State s;
    s.p = c.bar;
    s.t = c.celsius;
    EXPECT_NEAR(*calc.gcalcs(index_of(table, c.phase), s), c.expected, 0.5);
  }
}

thermo::State at(double bar, double celsius) {
  thermo::State s;
  s.p = bar;
  s.t = celsius;
  return s;
}

/// The aqueous species of the sample bank on a log a diagram, with the run's own fluids.
struct AqueousRun {
  // Members are initialised in the order of declaration: fluids needs dispatcher, and calc needs
  // table, axes, fluids and solutions, so calc must stay last.
  thermo::PhaseTable table = sample_table({"O", "SI", "K", "H", "E"}, 4);
  thermo::ActivityAxes axes;
  thermo::FluidDispatcher dispatcher{thermo::EosOpt{
      thermo::WaterEos::haar, thermo::Co2Eos::mader_halvik, thermo::Mixing::kerrick_jacobs}};
  thermo::gibbs::DispatcherFluids fluids{dispatcher};
  gibbs_test::FakeSolutions solutions;
  thermo::gibbs::GibbsCalculator calc{table, axes, fluids, solutions};
};

TEST(GibbsBank, SampleAqueousSpeciesGiveTheirReferenceValues) {
  AqueousRun run;
  // J/mol, good to 2 J
  EXPECT_NEAR(*run.calc.gcalcs(index_of(run.table, "K+"), at(1000, 250)), -305033.4, 2.0);
  EXPECT_NEAR(*run.calc.gcalcs(index_of(run.table, "SIO2_AQ"), at(1000, 250)), -912714.3, 2.0);
}

TEST(GibbsBank, AqueousSpeciesNeverTakeAStaleWater) {
  AqueousRun run;
  const int k = index_of(run.table, "K+");
  thermo::State mixture = at(2000, 500);
  mixture.xfl = {0.7, 0.3};
  (void)run.dispatcher.chews(1, mixture, 0);  // the run's water cache now holds another point
  // Taken while the dispatcher last served 2000 bar and 500 C; the same point is asked for again
  // below, after other points have intervened.
  const double g = *run.calc.gcalcs(k, at(1000, 250));
  (void)run.dispatcher.chews(1, mixture, 1);
  // The temporary run reads the bank anew and has served no earlier point, so its answer is the
  // yardstick; equality is exact.
  EXPECT_EQ(*run.calc.gcalcs(k, at(1000, 251)), *AqueousRun().calc.gcalcs(k, at(1000, 251)));
  EXPECT_EQ(*run.calc.gcalcs(k, at(1000, 250)), g);
  // Above 10000 bar the solvent is that of 10000 bar, not a volume of zero.
  const double high = *run.calc.gcalcs(k, at(12000, 400));
  EXPECT_TRUE(std::isfinite(high));
  // The pressure must still count above the cap: 12000 bar may not simply repeat the 10000 bar
  // result.
  EXPECT_NE(high, *run.calc.gcalcs(k, at(10000, 400)));
}

}  // namespace

TEST(GibbsBank, ManyPhasesAtOnceGiveTheValuesOfSingleCalls) {
  // Minerals with and without terms of their own, quartz with its lambda term, the fluids.
  const thermo::PhaseTable table = sample_table({"O", "SI", "AL", "MG", "K", "H", "C"}, 0);
  thermo::ActivityAxes axes;
  thermo::FluidDispatcher dispatcher{thermo::EosOpt{
      thermo::WaterEos::haar, thermo::Co2Eos::mader_halvik, thermo::Mixing::kerrick_jacobs}};
  thermo::gibbs::DispatcherFluids fluids{dispatcher};
  gibbs_test::FakeSolutions solutions;
  thermo::gibbs::GibbsCalculator calc(table, axes, fluids, solutions);
  const auto n = static_cast<std::size_t>(table.nph());
  std::vector<char> wanted(n);
  // Leaves out every third phase starting at index 1: 0, 2, 3 and 5 are wanted, 1, 4 and 7 are
  // not.
  for (std::size_t i = 0; i < n; ++i) wanted[i] = static_cast<char>(i % 3 != 1);
  // The first point comes back at the end, after two others, so leftovers from those would show up
  // as a difference.
  for (const thermo::State& s : {at(2000, 500), at(9000, 850), at(500, 300), at(2000, 500)}) {
    thermo::State mixed = s;
    mixed.xfl[0] = 0.6;
    mixed.xfl[1] = 0.4;
    // -7.0 marks an untouched slot: the batch call must leave it in place for phases that are not
    // wanted.
    std::vector<double> batch(n, -7.0);
    calc.gcalcs(mixed, wanted, batch);
    for (std::size_t i = 0; i < n; ++i) {
      // A wanted phase for which the single call gives no value also maps to -7.0, so the batch
      // must leave that slot alone too.
      const double single =
          wanted[i] != 0 ? calc.gcalcs(static_cast<int>(i), mixed).value_or(-7.0) : -7.0;
      EXPECT_EQ(batch[i], single) << table.phases[i].name << " at " << s.p << " bar";
    }
  }
}
