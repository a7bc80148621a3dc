/*
 * Turns two answers into run state and echoes each to the restart file. The element list is
 * rewritten as a formula with amount 1 for each symbol, the supplied decoder turns that into
 * amounts per table element, and the nonzero amounts give the number of components. The label
 * style then decides whether abbreviations overwrite the phase names, and on activity diagrams
 * axis titles may replace some of them.
 */
#include "diagram/setup/element_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::right_trimmed;
using thermo::trimmed;
namespace {

constexpr std::size_t line_width = 120;
constexpr std::size_t formula_width = 120;
constexpr std::size_t scan_end = 100;  // 1-based column below which a symbol's successor must lie

}  // namespace

std::string system_formula(std::string_view element_line) {
  std::string line(element_line);
  std::replace(line.begin(), line.end(), ',', ' ');
  std::string text = "SYSTEM     ";  // the symbols start in column 12
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos) break;
    // The last symbol may have no blank behind it; find then returns npos, and the line's size
    // stands in for it.
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    text += line.substr(pos, end - pos) + "(1)";
    // The test comes after the symbol is added, so one that ends in column 99 still counts and is
    // the last; one that ends in column 98 lets the scan go on.
    if (end + 1 >= scan_end) break;  // the column after the symbol, 1-based end + 1
    pos = end;
  }
  if (text.size() > formula_width) text.resize(formula_width);
  return text;
}

std::size_t element_list_width(int idiag) {
  const bool fluid_axis = idiag == diagram_type::tx || idiag == diagram_type::px;
  // On a fluid axis this gives 114 columns, so that the line with its six-character prefix still
  // fits in 120.
  return fluid_axis ? line_width - 6 : line_width;
}

void elread(SetupQuestions& questions, int idiag, platform::TextOutput& restart,
            const FormulaDecoder& decode, thermo::ElementTable& elements, int& ncomp) {
  const bool fluid_axis = idiag == diagram_type::tx || idiag == diagram_type::px;
  const std::size_t width = element_list_width(idiag);
  const std::string answer = questions.element_list(width);
  const std::string line =
      right_trimmed(std::string_view(answer).substr(0, std::min(width, answer.size())));
  if (line.empty()) throw platform::InputFault("No elements were chosen for the system");
  // The record holds the list without the "H O C " prefix, which is added just below. Giving the
  // recorded line as the answer again therefore yields the same system.
  restart.write(line);
  const std::string full = (fluid_axis ? "H O C " : "") + line;

  elements.elsel = decode(system_formula(full));
  // Amounts and symbols share one index, so both lists must have equal length. The resize must
  // also come before selected is used, because that returns pointers into elsel.
  elements.elsel.resize(elements.elsym.size(), 0.0);
  const auto selected = [&elements](std::string_view symbol) -> double* {
    for (std::size_t i = 0; i < elements.elsym.size(); ++i) {
      if (trimmed(elements.elsym[i]) == symbol) return &elements.elsel[i];
    }
    return nullptr;
  };
  const double* h = selected("H");
  const double* o = selected("O");
  // This must precede the count below, or a charge that is switched off would still count as a
  // component.
  if (!(h && o && *h >= 0.5 && *o >= 0.5)) {
    if (double* e = selected("E")) *e = 0.0;
  }
  ncomp = static_cast<int>(std::count_if(elements.elsel.begin(), elements.elsel.end(),
                                         [](double v) { return v != 0.0; }));
  if (ncomp > thermo::max_components) {
    throw platform::InputFault(std::vector<std::string>{
        "*******************************************",
        "YOU CHOSE" + platform::format_integer(ncomp, 4) + " ELEMENTS BUT THE PROGRAM IS",
        "DIMENSIONED FOR A MAXIMUM OF" + platform::format_integer(thermo::max_components, 4) +
            ".  EITHER",
        "CHOSE A SIMPLIER SYSTEM OR RECOMPILE THE   ",
        "PROGRAM AFTER CHANGING THE MAXCMP PARAMETER",
        "*******************************************"});
  }
}

char dmod2(SetupQuestions& questions, platform::TextOutput& restart, thermo::PhaseTable& phases,
           const Diag& diag, const AxLab& axlab) {
  char answer = questions.label_style();
  if (answer != 'Y' && answer != 'N') answer = 'N';
  restart.write(platform::write_record(
      "(A1,25X,A20)", {std::string_view(&answer, 1),
                       answer == 'Y' ? "USE ABBREVIATIONS   " : "USE FULL NAMES      "}));
  // The full names are overwritten, not kept. The axis naming below has to come later, or the
  // abbreviations would replace the axis titles.
  if (answer == 'Y') {
    for (thermo::Phase& phase : phases.phases) phase.name = right_trimmed(phase.abbr);
  }
  if (diag.idiag >= diagram_type::at) {
    const auto name_axis = [&phases](const thermo::AxisSpecies& species, const std::string& title) {
      if (species.count <= 1) return;
      std::string name(1, '(');
      name += trimmed(title);
      name += ')';
      // The brackets count towards the 20 characters: a title of 18 fits whole, and a longer one
      // loses its closing bracket.
      if (name.size() > 20) name.resize(20);
      phases.phases[static_cast<std::size_t>(species.phase[0])].name = name;
    };
    name_axis(diag.axes.x, axlab.xlab);
    name_axis(diag.axes.y, axlab.ylab);
  }
  return answer;
}

}  // namespace diagram
