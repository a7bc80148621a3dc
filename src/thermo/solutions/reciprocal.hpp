#pragma once
// The reciprocal-solution file "RECIP.sln": per solution its code, then its reciprocal
// reactions among four end-members, each with its Gibbs energy.

#include "thermo/records/solutions.hpp"

namespace platform {
class TextInput;
class OpenFiles;
}  // namespace platform

namespace thermo {

/// The reciprocal-solution file of the working folder.
inline constexpr const char* reciprocal_file = "RECIP.sln";

/// `RCREAD`: reads "RECIP.sln" of the working folder. A missing file gives no solutions and is
/// not created. The site and cation numbers of a solution are checked against the models that
/// bear its code; a malformed file is an input fault with the file's name and line.
void rcread(ReciprocalSolutions& recip, const SolutionModels& models,
            platform::OpenFiles* files = nullptr);

/// `RCREAD` on a file already open.
void rcread(platform::TextInput& file, ReciprocalSolutions& recip, const SolutionModels& models);

}  // namespace thermo
