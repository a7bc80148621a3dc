/*
 * Puts together the strings that name and label each composition of a run, with no state kept
 * between calls. The file-name functions join the batch path or a list's own folder to a
 * composition name, and reading a whole list goes through the same naming rule as a single
 * composition. The title functions choose texts by diagram type and coupling, and place the fixed
 * pressure or temperature in them. Most label parts are padded to set widths.
 */
#include "diagram/run_names.hpp"

#include <array>
#include <cmath>

#include "diagram/setup/batch.hpp"
#include "platform/dos_path.hpp"
#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::trimmed;
namespace {

// Cuts as well as pads: a text longer than the width loses its tail, so the result has exactly
// that many characters.
std::string fixed_width(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

/// A value truncated to an integer and written with I5, from its first non-blank character.
std::string whole_number(double value) {
  // Truncation goes toward zero without rounding, so 649.9 becomes "649" and -0.5 becomes "0".
  return trimmed(platform::format_integer(static_cast<long long>(std::trunc(value)), 5));
}

/// The texts of the variable on no axis of a log a-T or log a-P diagram, when it follows the
/// boiling curve or the geotherm, and the title of the vertical axis.
struct CoupledTexts {
  std::array<const char*, 2> title;    ///< in the X title: boiling curve, geotherm
  std::array<const char*, 2> listing;  ///< on the listing, 25 columns
  const char* y_title;
};
constexpr CoupledTexts pressure_on_no_axis{
    {"P(sat)", "P(geo)"}, {"Saturation pressure", "Pressure from geotherm"}, "Temperature (C)"};
constexpr CoupledTexts temperature_on_no_axis{
    {"T(sat)", "T(geo)"},
    {"Saturation Temperature", "Temperature from geotherm"},
    "Pressure (bars)"};

PlotTitles activity_titles(const std::string& xlab, const std::string& fixed_text, int iptc,
                           const CoupledTexts& texts) {
  if (iptc == coupling::fixed) {
    return {" Log a(" + xlab + ") : " + fixed_text, texts.y_title, {fixed_text}};
  }
  // Coupling code 1 picks the boiling-curve texts at index 0 and code 2 the geotherm texts at
  // index 1. Another code makes at() throw std::out_of_range, since a code below 1 wraps to a huge
  // index.
  const auto k = static_cast<std::size_t>(iptc - 1);
  return {" Log a(" + xlab + ") : " + texts.title.at(k),
          texts.y_title,
          {fixed_width(texts.listing.at(k), 25)}};
}

}  // namespace

CompositionFiles composition_files(const Batch& batch, std::string_view cmplst,
                                   std::string_view composition, int irun) {
  const std::string name = trimmed(composition);
  // A path whose first five columns are blank counts as none, and the names then get no folder in
  // front.
  const std::string path = blank_columns(batch.bpath, 5) ? std::string() : batch_path(batch);
  CompositionFiles files;
  // The star is dropped before the folder is taken: the list "*rocks/list.txt" with composition
  // "granite" gives "rocks/granite". A starred list without a slash gives the bare name.
  if (!cmplst.empty() && cmplst.front() == '*') {
    const std::string_view list = cmplst.substr(1);
    const auto slash = list.find_last_of("/\\");
    files.composition_file =
        (slash == std::string_view::npos ? std::string() : std::string(list.substr(0, slash + 1))) +
        name;
  } else {
    files.composition_file = path + name;
  }
  // A blank ends the base as a dot does; the dot is looked for behind the last folder only.
  const std::string first_word = name.substr(0, name.find(' '));
  files.plot_file =
      platform::join_name(path, platform::base_name(first_word), ".p" + std::to_string(irun));
  return files;
}

std::vector<std::string> listed_composition_files(platform::TextInput list, const Batch& batch,
                                                  std::string_view cmplst) {
  std::vector<std::string> names;
  list.rewind();
  while (auto entry = list.next()) {
    if (blank_entry(*entry)) continue;
    // Only the first 40 columns hold the name, the same span the blank test looks at; text behind
    // them is ignored.
    const std::string name = thermo::right_trimmed(std::string_view(entry->text).substr(0, 40));
    // The run number 0 enters only the plot file name, which is dropped here.
    names.push_back(composition_files(batch, cmplst, name, 0).composition_file);
  }
  return names;
}

bool blank_entry(const platform::Record& entry) {
  return blank_columns(entry.text, 40);
}

// Takes the line number from the list's current position, so it must be called before the next
// entry is read.
std::string blank_entry_message(const platform::TextInput& list) {
  return " Blank entry skipped in composition list " + list.name() + " at line " +
         std::to_string(list.line());
}

// The suffix has four characters, which leaves five columns for the number: 5000.7 gives "5000
// bar" and one blank.
std::string pressure_text(double bar) {
  return fixed_width(whole_number(bar) + " bar", 9);
}

std::string temperature_text(double celsius) {
  return fixed_width(whole_number(celsius) + " C  ", 9);
}

PlotTitles plot_titles(const DiagramSettings& s, const AxLab& axlab) {
  const std::string ptext = pressure_text(s.state.p);
  const std::string ttext = temperature_text(s.state.t);
  const std::string xlab = trimmed(axlab.xlab);
  const std::string ylab = trimmed(axlab.ylab);
  PlotTitles titles;
  switch (s.diag.idiag) {
    case diagram_type::pt:
      titles = {fixed_width("Temperature (C)", 27), fixed_width("Pressure (bar) ", 27), {}};
      break;
    case diagram_type::tx:
      titles = {"Mole fraction CO2 " + ptext, fixed_width("Temperature (C)", 27), {ptext}};
      break;
    case diagram_type::px:
      titles = {"Mole fraction CO2 " + ttext, fixed_width("Pressure (bar) ", 27), {ttext}};
      break;
    case diagram_type::at:
      titles = activity_titles(xlab, ptext, s.diag.iptc, pressure_on_no_axis);
      break;
    case diagram_type::ap:
      titles = activity_titles(xlab, ttext, s.diag.iptc, temperature_on_no_axis);
      break;
    // Both pressure and temperature are fixed here, so each axis title carries one of them and the
    // listing gets an empty record before the line with both.
    default:
      titles.x_title = " Log a(" + xlab + ")" + " : " + ptext;
      titles.y_title = " Log a(" + ylab + ")" + " : " + ttext;
      titles.listing = {"", "  Pressure = " + ptext + "  Temperature = " + ttext};
      break;
  }
  return titles;
}

std::string reactions_label(int nir, std::string_view dbtitl) {
  return std::to_string(nir) + " IR - " + fixed_width(std::string(dbtitl), 11);
}

// The result has 40 characters: 20, the dash and 19.
std::string files_label(std::string_view mineral_bank, std::string_view solfil) {
  return fixed_width(std::string(mineral_bank), 20) + "-" + fixed_width(std::string(solfil), 19);
}

}  // namespace diagram
