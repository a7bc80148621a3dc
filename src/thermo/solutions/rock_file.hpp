#pragma once
// The rock-composition file: pairs of records, a free first record and a data record of the
// site fractions of one model, (A4,1X,24F6.4); and a block of fixed activities between a
// record "FIXE" and a record "ENDFIX", of lines NAME=value.

#include <string>
#include <string_view>

#include "thermo/records/solutions.hpp"
#include "thermo/solutions/model_file.hpp"

namespace platform {
class OpenFiles;
class TextOutput;
}  // namespace platform

namespace thermo {

class LabelWriter;
struct PhaseTable;

/// Where the two programs' composition readers differ.
struct RockFileDialect {
  ModelFileDialect model_file = koy_model_file;
  bool use_flags = true;            ///< only the models flagged 'Y'; otherwise every model in use
  bool precompute_excess = true;    ///< fill `EXABC` of the models without the Margules flag
  bool averaging_messages = false;  ///< the averaging program's text for a missing model file
};

inline constexpr RockFileDialect koy_rock_file{};
inline constexpr RockFileDialect averaging_rock_file{.model_file = averaging_model_file,
                                                     .use_flags = false,
                                                     .precompute_excess = false,
                                                     .averaging_messages = true};

enum class RockFileStatus {
  read,         ///< error flag 0
  cannot_open,  ///< error flag 1: the composition file cannot be opened
};

/// `SLNDEF`: reads the model file again so that the selected options keep their W lines, then
/// the site fractions of every model in use from the composition file `cmpfile`; copies the
/// composition file into `listing` (none when null); opens "sm.tmp" through `labels` and sends
/// it the file's name and a label "CODE=OPTION" per model. A model whose entry is missing, a
/// negative site fraction and a fixed-activity block without its end are input faults.
RockFileStatus slndef(std::string_view cmpfile, SolutionModels& models, LabelWriter& labels,
                      platform::TextOutput* listing, const RockFileDialect& dialect = koy_rock_file,
                      platform::OpenFiles* files = nullptr);

enum class FixedActivityStatus {
  read,      ///< error flag 0
  not_read,  ///< error flag 1: no file, no "FIXE" record, or the file ends inside the block
};

/// `FIXDEF`: sets the log10 activity of every phase named in the fixed-activity block (a
/// positive value is an activity, zero or less its log10), sends each such line to `labels`, and
/// closes "sm.tmp". A line without "=" is an input fault.
FixedActivityStatus fixdef(std::string_view cmpfile, PhaseTable& phases, LabelWriter& labels,
                           platform::OpenFiles* files = nullptr);

/// The label of a model in use: its code, "=" and the name of its selected option.
std::string model_label(const SolutionModel& model);

}  // namespace thermo
