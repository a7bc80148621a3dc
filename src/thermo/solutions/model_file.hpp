#pragma once
// The solid-solution model file: per model a header, a sites record, one record per end-member
// and its named parameter options with their W lines.

#include <optional>
#include <string_view>

#include "thermo/records/solutions.hpp"

namespace platform {
class TextInput;
class OpenFiles;
}  // namespace platform

namespace thermo {

/// Where the two programs' readers of the model file differ.
struct ModelFileDialect {
  int max_models = max_solution_models;
  /// Header (A4,2I1,1X,A3,1X,A3,1X,A20,6F10.2) with the Margules flag and the six header
  /// values; otherwise (A4,I2,1X,A3,1X,A3,1X,A20).
  bool margules_header = true;
  bool whole_number_catfac = true;  ///< compute `CATFAC`
  bool single_precision_w = true;   ///< W values held in single precision
  bool averaging_messages = false;  ///< the read-error text of the averaging program
  /// A header beyond `max_models` ends the reading with the models before it kept (ssread
  /// tells so), where otherwise it refuses the file.
  bool keep_models_within_limit = false;
};

inline constexpr ModelFileDialect koy_model_file{};
inline constexpr ModelFileDialect averaging_model_file{.max_models = 18,
                                                       .margules_header = false,
                                                       .whole_number_catfac = false,
                                                       .single_precision_w = false,
                                                       .averaging_messages = true,
                                                       .keep_models_within_limit = true};

/// How much of the model file was read.
enum class ModelFileRead {
  whole,
  cut_at_limit,  ///< more models than `max_models`: the first ones are kept
};

/// `SSREAD`: reads every model of the file `models.solfil` into `models.models`. Only the W
/// lines of each model's selected option (`ioptss`) are kept; the selected options, site
/// fractions and excess terms of the models already held carry over by model number. A file
/// that cannot be opened is a run-time error; a malformed one, or one that exceeds a table, is
/// an input fault with the file's name and line.
ModelFileRead ssread(SolutionModels& models, const ModelFileDialect& dialect = koy_model_file,
                     platform::OpenFiles* files = nullptr);

/// `SSREAD` on a file already open (rewound first).
ModelFileRead ssread(platform::TextInput& file, SolutionModels& models,
                     const ModelFileDialect& dialect = koy_model_file);

/// The last model whose code is `code` (the averaging program asks for "AMPH").
std::optional<int> last_model_with_code(const SolutionModels& models, std::string_view code);

}  // namespace thermo
