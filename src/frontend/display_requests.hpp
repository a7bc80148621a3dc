#pragma once
// The display requests of a run: the control keys recorded during the computation and the
// display lines of the configuration file.

#include <string>

#include "diagram/setup/config_file.hpp"

namespace frontend {

/// `DISPLY`: the requests recorded by the control keys and the display lines of the
/// configuration file.
struct Disply {
  int itxreq = 0;      ///< switch to the text screen at the next pause
  int igrreq = 0;      ///< switch to the graph at the next pause
  int ichreq = 0;      ///< a display change is pending
  int istep = 0;       ///< step mode: stop after each curve
  std::string adplin;  ///< adapter line, upper-cased
  std::string collin;  ///< colour line, upper-cased
  std::string sprlin;
  std::string flplin;
  std::string scrmod;  ///< initial screen mode, "GRAPH" or other

  [[nodiscard]] bool hercules() const { return diagram::names_hercules(adplin); }
  [[nodiscard]] bool ega() const { return adplin.rfind("EGA", 0) == 0; }
};

}  // namespace frontend
