#pragma once
// The questions of the set-up, in the order it asks them, and the two sources that answer
// them: the screens, which a front end implements, and the restart file of an earlier run
// (diagram/setup/replayed_answers.hpp). The engine includes no screen.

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
  /// The axes are the species that the titles name, found once the titles are recorded.
  bool axes_from_titles = false;
  bool naqsel = false;
};

/// The answer of one phase: its selection code and its activity (not its logarithm).
struct PhaseAnswer {
  int iopt = 0;
  double act = 0.0;
  std::string name;  ///< the name as the record holds it (not used for the replay)
};

/// The options of a run in the precision of the restart file: the diagram type, its fixed
/// values, the coupling of activity diagrams, the frame and the fluid.
struct RunOptions {
  int idiag = diagram_type::pt;
  double p = 0.0;  ///< the fixed pressure, bar, where the diagram type has one
  double t = 0.0;  ///< the fixed temperature, degrees C, where the diagram type has one
  int iptc = coupling::fixed;
  Geoth geoth;
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  double xlen = 20.0, ylen = 20.0;  ///< plot units
  int irxrpl = 0;                   ///< the reaction-replay flag of the limits record
  std::array<double, 5> xfl{};      ///< fluid mole fractions
  char label_style = 'Y';           ///< the style the axis titles take ("N" = full names)
};

/// The routines of the fluid, asked for in this order where the fluid needs them.
enum class FluidRoutine { water, co2, mixing };

/// A routine code, or none when its record could not be read: the run then ends after the
/// questionnaire, at `place`.
struct RoutineAnswer {
  std::optional<int> code;
  platform::RecordPlace place;
};

/// The first line of the fault of a replayed answer that is missing or cannot be read.
inline constexpr const char* bad_input_message = "***ERROR IN INPUT DATA, EXECUTION TERMINATED";

/// The questions of the set-up of a run, in the order it asks them. Each is asked once a run,
/// but the routines (one for each that the fluid needs) and the phase answers (one for each
/// slot of the phase list).
class SetupQuestions {
 public:
  virtual ~SetupQuestions() = default;
  /// The options for a diagram type (that of the unit screen, or `diagram_type::pt`).
  virtual RunOptions options(int idiag) = 0;
  /// A routine code of the fluid.
  virtual RoutineAnswer fluid_routine(FluidRoutine which) = 0;
  /// "Y" when only the stable reactions are wanted.
  virtual char stable_only() = 0;
  /// The element list of the system, in the first `width` columns.
  virtual std::string element_list(std::size_t width) = 0;
  /// The axis titles and, where they are given all at once, the answers of every phase.
  virtual PhaseSelectionAnswer select_phases(const thermo::PhaseTable& phases, int idiag) = 0;
  /// The answer of the next phase of the list, where the answers come one by one; nullopt
  /// when the selection gave them all.
  virtual std::optional<PhaseAnswer> phase_answer() = 0;
  /// The solution models: chooses their use and options and the rock-composition file,
  /// writes their answer records to `restart`, and reads the composition. True when a model
  /// is switched on.
  virtual bool solution_models(thermo::SolutionModels& models, thermo::PhaseTable& phases,
                               platform::TextOutput& restart) = 0;
  /// Reads the rock-composition file named with the solution models (the models'
  /// compositions, then the fixed activities); false when the file does not open.
  using RockReader = std::function<bool(const std::string& name)>;
  /// The run set-up hands the reader over before it asks for the solution models; a source
  /// that reads a rock file keeps it (taken by value, as a sink).
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void set_rock_reader(RockReader /*reader*/) {}
  /// The label style: "Y" abbreviations, "N" full names.
  virtual char label_style() = 0;
};

/// The set-up questions answered on the screens: the unit screen, the global options screen
/// (which also gives the routines, the element list and the label style), the
/// phase-selection screen and the solution-model screen.
class SetupScreens : public SetupQuestions {
 public:
  /// The title and unit screen: `configured` are the names to show, `message` the error line of
  /// a failed opening (blank on the first call of a run).
  virtual UnitScreenAnswer unit_screen(const UnitNames& configured, std::string_view message) = 0;
  /// The unit screen of a batch run, drawn without reading a key: `configured` are the names
  /// it shows, `assigned` those that the batch line gives the run.
  virtual void batch_unit_screen(const UnitNames& /*configured*/, const UnitNames& /*assigned*/) {}
  /// The global options screen for a diagram type, showing the values of the last run.
  virtual OptionAnswers option_screen(int idiag, const OptionAnswers& last) = 0;

  /// The options screen's values as the restart file records them; the screen keeps them for
  /// the next run.
  RunOptions options(int idiag) final;
  RoutineAnswer fluid_routine(FluidRoutine which) final;
  char stable_only() final { return last_.stable_only; }
  std::string element_list(std::size_t /*width*/) final { return last_.element_list; }
  std::optional<PhaseAnswer> phase_answer() final { return std::nullopt; }
  char label_style() final { return last_.label_style; }

 private:
  OptionAnswers last_;  ///< the options screen's values, kept between runs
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
