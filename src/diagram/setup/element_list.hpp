#pragma once
// The elements of the system and the label style of the run: two answers that each become
// global state and a record of the restart file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/setup/answers.hpp"
#include "platform/text_file.hpp"
#include "thermo/records/phases.hpp"

namespace diagram {

/// The formula text "SYSTEM     SI(1)AL(1)..." that gives each listed element the amount 1.
/// Commas and blanks separate the symbols; the scan ends at column 100 and the text keeps 120.
std::string system_formula(std::string_view element_line);

/// Decodes a phase header of the data bank's form into amounts per data-bank element (`DECODE`).
using FormulaDecoder = std::function<std::vector<double>(const std::string& formula)>;

/// The columns of the element list's answer: the 120 of the line, less those of "H O C " that
/// precede it on X(CO2) diagrams.
std::size_t element_list_width(int idiag);

/// `ELREAD`: asks for the element list, writes it to the restart file, and sets `ELSEL` and
/// `NCOMP`. On X(CO2) diagrams H, O and C are always in the system. The charge "E" counts only
/// when both H and O are in it. No element and more than 15 components are refused.
void elread(SetupQuestions& questions, int idiag, platform::TextOutput& restart,
            const FormulaDecoder& decode, thermo::ElementTable& elements, int& ncomp);

/// `DMOD2`: asks for the label style ("Y" abbreviations, "N" full names; anything else is "N")
/// and writes it to the restart file. Abbreviations replace the names from here on; on
/// activity diagrams the first species of an axis of several species is named after the axis
/// title.
char dmod2(SetupQuestions& questions, platform::TextOutput& restart, thermo::PhaseTable& phases,
           const Diag& diag, const AxLab& axlab);

}  // namespace diagram
