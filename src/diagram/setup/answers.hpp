#pragma once
// What the engine asks of a front end, and the replayed restart file, which is another source
// of the same answers. The engine includes no screen: the front end implements these
// interfaces, and a batch run needs none of them.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records/run.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"

namespace diagram {

/// What the unit screen hands back: the names as assigned and, when the grid was shown and
/// read, the diagram type.
struct UnitScreenAnswer {
  UnitNames unitnm;
  std::optional<int> idiag;
};

/// The values of the global options screen.
struct OptionAnswers {
  /// Rows: pressure, temperature, the X variable, the Y log activity; columns: minimum (or the
  /// fixed value), maximum. Single precision on the screen.
  std::array<std::array<float, 2>, 4> pt{};
  std::array<float, 5> xf{};  ///< fluid mole fractions
  int kmix = 1;               ///< mixing rule
  int kh2o = 1;               ///< water routine
  int kco2 = 1;               ///< CO2 routine
  int iptc = coupling::fixed;
  Geoth geoth;
  float xlen = 20.0F;  ///< plot lengths
  float ylen = 20.0F;
  char stable_only = 'Y';
  char label_style = 'Y';  ///< "Y" = abbreviations
  std::string element_list;
};

/// The phase-selection screen's answers: a selection code and an activity (not its logarithm)
/// per phase, the species lines of the activity axes and their species.
struct PhaseSelectionAnswer {
  std::vector<int> iopt;
  std::vector<double> act;
  std::string xlab;
  std::string ylab;
  thermo::ActivityAxes axes;
  bool naqsel = false;
};

/// The set-up questions of a run, answered on the screens.
class SetupQuestions {
 public:
  virtual ~SetupQuestions() = default;
  /// The title and unit screen: `configured` are the names to show, `message` the error line of
  /// a failed opening (blank on the first call of a run).
  virtual UnitScreenAnswer unit_screen(const UnitNames& configured, std::string_view message) = 0;
  /// The unit screen of a batch run, drawn without reading a key: `configured` are the names
  /// it shows, `assigned` those that the batch line gives the run.
  virtual void batch_unit_screen(const UnitNames& /*configured*/, const UnitNames& /*assigned*/) {}
  /// The global options screen for a diagram type.
  virtual OptionAnswers option_screen(int idiag, const OptionAnswers& last) = 0;
  /// The phase-selection screen over the phases read from the data bank.
  virtual PhaseSelectionAnswer select_phases(const thermo::PhaseTable& phases, int idiag) = 0;
  /// The solution-model screen: chooses the models' use and options and the rock-composition
  /// file, writes their answer records to `restart`, and reads the composition. True when a
  /// model is switched on.
  virtual bool solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                               platform::TextOutput& restart) = 0;
  /// Reads the rock-composition file named on the solution-model screen (the models'
  /// compositions, then the fixed activities); false when the file does not open.
  using RockReader = std::function<bool(const std::string& name)>;
  /// The run set-up hands the reader over before it shows the solution-model screen; a front
  /// end that shows that screen keeps it (taken by value, as a sink).
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void set_rock_reader(RockReader /*reader*/) {}
};

/// How a replayed record was read.
enum class ReplayStatus { read, end_of_file, unreadable };

/// A replayed answer record: its fields, or why there are none.
struct ReplayRecord {
  ReplayStatus status = ReplayStatus::read;
  platform::Fields fields;
  platform::RecordPlace place;
};

/// The restart file of an earlier run, read record by record as the questions come.
class ReplayInput {
 public:
  explicit ReplayInput(platform::TextInput input) : input_(std::move(input)) {}

  /// The next record read with a layout; the status tells an unreadable record from the end.
  ReplayRecord read(std::string_view layout);
  /// The next record read with a layout, for the answers that are read without a status: the
  /// end of the file and an unreadable record are run-time errors.
  platform::Fields require(std::string_view layout, std::string_view routine);
  /// The next raw record; nullopt at the end.
  std::optional<platform::Record> next() { return input_.next(); }

  [[nodiscard]] platform::RecordPlace place() const { return input_.place(); }
  /// The file itself, for readers that take records as they stand.
  platform::TextInput& input() { return input_; }
  [[nodiscard]] const std::string& name() const { return input_.name(); }

 private:
  platform::TextInput input_;
};

}  // namespace diagram
