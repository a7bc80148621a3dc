#pragma once
// The configuration file KELMCON.FIG: display words, the default file names of a run, the run
// mode, the listing switch, the activity-table switch and the slope limit of the averaging
// program. Every line has a fixed meaning given by its number. koy and quorvex both read it.

#include <optional>
#include <string>
#include <string_view>

#include "diagram/records/run.hpp"
#include "platform/text_file.hpp"

namespace diagram {

inline constexpr const char* config_file_name = "KELMCON.FIG";
inline constexpr int config_unit = 2;

/// Whether an adapter line (upper-cased) names a Hercules card.
bool names_hercules(std::string_view adplin);
/// The graph colour of a colour line (upper-cased): "COLOR,n" gives n + 1, otherwise 2; a
/// Hercules card always 1.
int graph_colour(std::string_view collin, bool hercules);

/// What koy takes from lines 1 to 12.
struct KoyConfig {
  UnitNames unitnm;    ///< units 3, 4, 7, 8 and 10 from the file; 5 and 6 are "CON:"
  CfgNames cfgnam;     ///< the configured names the batch names start from
  std::string solfil;  ///< solid-solution model file, at most 30 characters
  std::string adplin;  ///< display adapter line, upper-cased, 20 columns
  std::string collin;  ///< colour line, upper-cased
  std::string sprlin;  ///< speaker line, upper-cased (nothing uses it)
  std::string flplin;  ///< floppy line, upper-cased
  std::string scrmod;  ///< initial screen mode, 5 characters, upper-cased ("GRAPH" or other)
  RunMod runmod;
  LstOpt lstopt;

  [[nodiscard]] bool floppy_reminder() const { return flplin.rfind("FLOPPY", 0) == 0; }
  [[nodiscard]] bool hercules() const { return names_hercules(adplin); }
  [[nodiscard]] bool graph_first() const { return scrmod == "GRAPH"; }
  [[nodiscard]] int graph_colour() const { return diagram::graph_colour(collin, hercules()); }
};

/// The built-in names and switches, used when the file cannot be opened.
KoyConfig default_koy_config();

/// The configuration of a koy run, with the file left positioned after line 12 so that the run
/// set-up may read line 13. `rest` is empty when the file could not be opened.
struct KoyConfigFile {
  KoyConfig config;
  std::optional<platform::TextInput> rest;
};

/// Reads lines 1 to 12. Without a file the defaults apply and nothing is reported; a file of
/// fewer than 12 lines is a run-time error.
KoyConfigFile read_koy_config(std::optional<platform::TextInput> file);

/// Opens KELMCON.FIG in the current folder and reads it for koy.
KoyConfigFile load_koy_config();

/// Line 13, the activity-table switch `PRTOPT` (4 characters, blank when the line is missing).
std::string read_print_option(platform::TextInput& rest);

/// What quorvex takes from the file.
struct QuorvexConfig {
  std::string data_bank = "HALVIK.DAT";   ///< default data bank offered
  std::optional<std::string> model_file;  ///< set only when line 6 has two commas or more
  int slope_limit = 20;                   ///< degrees
};

/// Reads the file for quorvex: line 6 and the optional line 14. Without a file the defaults
/// apply; a file of fewer than 13 lines, or a slope limit that is not an integer, is a
/// run-time error.
QuorvexConfig read_quorvex_config(std::optional<platform::TextInput> file);

}  // namespace diagram
