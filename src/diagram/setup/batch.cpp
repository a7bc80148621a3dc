/*
 * Turns the command tail into run switches and cuts one batch line into its path, restart, bank
 * and list fields. Both parsers look at a fixed number of columns only and return early with
 * defaults when the first ten are blank. The remaining helpers put the parsed path in front of the
 * composition list's name, so they rely on the fields as parse_batch_line leaves them.
 */
#include "diagram/setup/batch.hpp"

#include <array>
#include <cctype>

#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::right_trimmed;

bool blank_columns(std::string_view text, std::size_t n) {
  return text.substr(0, std::min(n, text.size())).find_first_not_of(' ') == std::string_view::npos;
}

CommandSwitches parse_command_tail(std::string_view tail) {
  CommandSwitches switches;
  const std::string_view head = tail.substr(0, std::min<std::size_t>(20, tail.size()));
  if (blank_columns(head, 10)) return switches;
  // The loop stops one short of the end, because a slash in the last column has no letter behind
  // it. "/s /b" sets both switches, "/b /s" only batch.
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    if (head[i] != '/') continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(head[i + 1])));
    if (letter == 'B') {
      switches.batch = true;
      break;
    }
    if (letter == 'S') switches.iseleq = true;
  }
  return switches;
}

BatchLine parse_batch_line(std::string_view line) {
  BatchLine result;
  result.batch.bflag = true;
  const std::string_view text = line.substr(0, std::min<std::size_t>(80, line.size()));
  if (blank_columns(text, 10)) return result;
  std::array<std::string, 5> fields;
  std::size_t start = 0;
  std::size_t field = 0;
  // Only the first four commas split; later ones stay inside the fifth field. "P,R" fills fields 0
  // and 1 and leaves the other three empty.
  for (std::size_t i = 0; i < text.size() && field < 4; ++i) {
    if (text[i] != ',') continue;
    fields[field++] = right_trimmed(text.substr(start, i - start));
    start = i + 1;
  }
  fields[field] = right_trimmed(text.substr(std::min(start, text.size())));
  // Each field is cut to the width of its item: the path and the list name 40 columns, the
  // restart file and the banks 60. Leading blanks are part of a field as written; a field only
  // of blanks is blank.
  constexpr std::array<std::size_t, 5> widths = {40, 60, 60, 60, 40};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].size() > widths[k]) fields[k] = right_trimmed(fields[k].substr(0, widths[k]));
  }
  result.batch.bpath = fields[0];
  result.batch.brstrt = fields[1];
  result.batch.bdbank = fields[2];
  result.batch.baqbnk = fields[3];
  result.cmplst = blank_columns(fields[4], 10) ? std::string() : fields[4];
  return result;
}

std::string batch_path(const Batch& batch) {
  if (const auto length = thermo::lens(batch.bpath)) {
    return batch.bpath.substr(
        0, std::min<std::size_t>(static_cast<std::size_t>(*length), batch.bpath.size()));
  }
  return right_trimmed(batch.bpath);
}

std::string composition_list_name(const Batch& batch, std::string_view cmplst) {
  if (!cmplst.empty() && cmplst.front() == '*') return std::string(cmplst.substr(1));
  // Five columns decide here, while batch_unit_names tests ten before it uses the path.
  if (!blank_columns(batch.bpath, 5)) return batch_path(batch) + std::string(cmplst);
  return std::string(cmplst);
}

}  // namespace diagram
