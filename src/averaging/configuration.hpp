#pragma once
// What the averaging program takes from the configuration file KELMCON.FIG: the default data
// bank and the model file of line 6, and the slope-difference limit of line 14.

#include <string>

#include "platform/text_file.hpp"

namespace averaging {

struct AveragingConfiguration {
  std::string default_bank = "HALVIK.DAT";  ///< without a configuration file
  std::string model_file;                   ///< empty when line 6 names none
  double slope_limit = 20.0;                ///< degrees
};

/// Reads an open configuration file. A file of fewer than 13 lines, or a slope limit that is
/// not an integer, is a run-time error.
AveragingConfiguration read_configuration(platform::TextInput& file);

/// The configuration of the current folder; the defaults when there is no file.
AveragingConfiguration read_configuration(platform::OpenFiles* files = nullptr);

}  // namespace averaging
