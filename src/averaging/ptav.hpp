#pragma once
// One plot file from its curves to its averaged pressure and temperature, in stages:
// read the plot file, intersect, average and refine, tabulate, exclude.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "averaging/intersections.hpp"
#include "averaging/report.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/solutions.hpp"

namespace averaging {

/// What holds for every plot file of one invocation.
struct AveragingSettings {
  double slope_limit = 20.0;  ///< degrees: crossings of curves closer in slope are discarded
  std::string model_file;     ///< configured model file; empty = "solid.sln"
};

/// The given values and whether they are settled, kept across the plot files of one invocation
/// so that the question for them is asked at most once.
struct GivenAnswers {
  GivenValues values;
  bool answered = false;
};

enum class PtavOutcome {
  averaged,
  no_intersections,  ///< a result too: the plot file has no crossing inside its limits
  not_averaged,      ///< the plot file was refused with a message
};

/// `PTAV`: averages one plot file. `cmpfile` blank: the composition file is asked for when models
/// are in use. Faults of the input stop the program (InputFault), as do values that cannot be
/// computed (RunTimeError).
PtavOutcome ptav(const AveragingSettings& settings, GivenAnswers& given, std::string_view cmpfile,
                 platform::TextInput& plot_file, const thermo::PhaseTable& bank,
                 platform::Console& console, Report& report, platform::OpenFiles* files = nullptr);

/// R ln K of an equilibrium from the rock's site fractions (J/K); 1 where it would be below
/// 1e-4 in magnitude. `endmember_of` gives each bank phase's model and end-member, if any.
struct EndMemberRef {
  int model = 0;
  int endmember = 0;
};
using EndMemberMap = std::vector<std::optional<EndMemberRef>>;
double rlnk(const Equilibrium& eq, const EndMemberMap& endmember_of,
            const thermo::SolutionModels& models);

/// The mole fraction of an end-member in the rock: the product of the site fractions of its
/// cations.
double mole_fraction(const thermo::SolutionModel& model, int endmember);

}  // namespace averaging
