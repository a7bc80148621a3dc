#pragma once
// The texts a run puts together for each composition: file names, the plot titles and the two
// head labels of the plot file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/questionnaire.hpp"
#include "platform/text_file.hpp"

namespace diagram {

/// The files of one composition of a composition list.
struct CompositionFiles {
  std::string composition_file;  ///< the rock-composition file to read
  std::string plot_file;         ///< `PLTFIL`
};

/// Names the files of a composition: a list named with "*" gives its own folder to the
/// composition files; otherwise the batch path goes in front. The plot file is always the path,
/// the base of the composition name, ".p" and the batch line number.
CompositionFiles composition_files(const Batch& batch, std::string_view cmplst,
                                   std::string_view composition, int irun);

/// The rock files that a composition list names, in its order, blank entries passed over. The
/// list is read from its start; the caller's copy keeps its place.
std::vector<std::string> listed_composition_files(platform::TextInput list, const Batch& batch,
                                                  std::string_view cmplst);

/// An entry of a composition list that names no rock (blank up to column 40).
bool blank_entry(const platform::Record& entry);

/// The batch.log record of a blank entry, which both programs pass over.
std::string blank_entry_message(const platform::TextInput& list);

/// The fixed pressure as the titles show it: "5000 bar", padded to 9 characters.
std::string pressure_text(double bar);
/// The fixed temperature: "650 C", padded to 9 characters.
std::string temperature_text(double celsius);

/// The two title records of the plot file and the records the listing gets with them.
struct PlotTitles {
  std::string x_title;
  std::string y_title;
  std::vector<std::string> listing;
};
PlotTitles plot_titles(const DiagramSettings& settings, const AxLab& axlab);

/// The first head label: the number of independent reactions, " IR - " and the bank's label.
std::string reactions_label(int nir, std::string_view dbtitl);
/// The second head label: the mineral bank file (20 characters), "-" and the model file (19).
std::string files_label(std::string_view mineral_bank, std::string_view solfil);

}  // namespace diagram
