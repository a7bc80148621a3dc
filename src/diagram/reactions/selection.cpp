#include "diagram/reactions/selection.hpp"

#include <algorithm>
#include <cmath>

#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace diagram {

namespace {

constexpr int lines_per_page = 20;
constexpr std::size_t screen_text_width = 43;
constexpr std::size_t file_text_width = 120;

const char* const heading_layout =
    "(I2,' Independent Equilibria: Select which ones to compute',/,"
    "'  #     dH       dS      dV     dPdT    Equilibrium',/)";
const char* const line_layout = "(I3,': ',F9.1,3F7.3,2X,A)";

std::string text_piece(const std::string& text, std::size_t width) {
  std::string piece = text.substr(0, std::min(width, text.size()));
  piece.resize(width, ' ');
  return piece;
}

}  // namespace

std::vector<int> SelectionDialog::parse_selection(std::string_view answer) {
  std::vector<int> numbers;
  const std::size_t end = answer.find_last_not_of(' ');
  if (end == std::string_view::npos) return numbers;
  std::size_t start = 0;
  while (start <= end) {
    std::size_t stop = answer.find(' ', start);
    if (stop == std::string_view::npos || stop > end) stop = end + 1;
    const std::string_view piece = answer.substr(start, stop - start);
    start = stop + 1;
    if (piece.empty()) continue;  // two blanks in a row
    if (piece.size() > 3) {
      numbers.push_back(-1);  // names no reaction; reported by the caller
      continue;
    }
    const auto value = platform::parse_integer_field(piece);
    if (!value) {
      throw platform::RunTimeError("unreadable reaction number \"" + std::string(piece) + "\"",
                                   "SELRX");
    }
    numbers.push_back(static_cast<int>(*value));
  }
  return numbers;
}

void SelectionDialog::write_heading(bool to_listing) {
  const auto records =
      platform::write_record(heading_layout, {static_cast<long long>(selection_.nir)});
  for (const auto& record : records) {
    console_.write_record(record);
    if (to_listing) listing_.write(record);
  }
}

std::string SelectionDialog::read_answer() {
  auto line = console_.read_line();
  if (!line) throw platform::RunTimeError("end of input while the selection was asked", "SELRX");
  if (line->size() > 50) line->resize(50);  // (A50)
  return *line;
}

void SelectionDialog::show_list() {
  console_.write_record("1");
  write_heading(true);
  int lines = 0;
  const auto nrxl = static_cast<int>(selection_.rxlist.size());
  for (int r = 0; r < nrxl; ++r) {
    if (++lines > lines_per_page) {
      console_.write_record(platform::free_format(
          {std::string_view(" *** Hit \"ENTER\" to see rest of reactions *** ")}));
      read_answer();
      lines = 0;
      console_.write_record("1");
      write_heading(false);
    }
    const std::vector<double>& coef = selection_.rxlist[static_cast<std::size_t>(r)];
    double w = 0.0;
    for (int p = 0; p < reactions_.nph; ++p) {
      w += std::abs(coef[static_cast<std::size_t>(p)]) *
           reactions_.phases[static_cast<std::size_t>(p)].comp1;
    }
    const auto prepared = phc(coef, reactions_);
    if (!prepared) continue;
    thermo::ReactionSums sums = prepared->terms.sums;
    // Per two units of the first component; a reaction without it is shown unscaled.
    if (w != 0.0) {
      sums.delh = 2.0 * sums.delh / w;
      sums.dels = 2.0 * sums.dels / w;
      sums.delv = 2.0 * sums.delv / w;
    }
    const double dpdt = sums.dels / sums.delv;
    const std::string screen_text = text_piece(prepared->rxtext, screen_text_width);
    const std::string file_text = text_piece(prepared->rxtext, file_text_width);
    const auto number = static_cast<long long>(r + 1);
    console_.write_record(platform::write_record(
        line_layout,
        {number, sums.delh, sums.dels, sums.delv, dpdt, std::string_view(screen_text)})[0]);
    listing_.write(platform::write_record(
        line_layout, {number, sums.delh, sums.dels, sums.delv, dpdt, std::string_view(file_text)}));
  }
}

void SelectionDialog::selrx(ReactionMode mode, ReactionCounters& counters) {
  std::vector<int> chosen;
  for (;;) {
    show_list();
    console_.write_record(platform::free_format(
        {std::string_view("Input #s of rxtns to compute (i1-i3 separated by blanks)")}));
    console_.write_record(platform::free_format(
        {std::string_view("blank=all; r=repeat list; e=exit/read RXTN.LST and rerun ")}));
    console_.write_record(platform::free_format({std::string_view(" ")}));
    const std::string answer = read_answer();
    const char first = answer.empty() ? ' ' : answer.front();
    if (first == 'e' || first == 'E') throw platform::ProgramStop{platform::ExitStatus::normal};
    if (first == 'r' || first == 'R') continue;
    if (answer.find_first_not_of(' ') == std::string::npos) {
      for (std::size_t r = 1; r <= selection_.rxlist.size(); ++r)
        chosen.push_back(static_cast<int>(r));
    } else {
      chosen = parse_selection(answer);
    }
    break;
  }
  listing_.flush();
  const auto nrxl = static_cast<int>(selection_.rxlist.size());
  const bool any_unlisted =
      std::any_of(chosen.begin(), chosen.end(), [&](int n) { return n < 1 || n > nrxl; });
  if (any_unlisted) {
    console_.write_record(platform::free_format(
        {std::string_view("Numbers that name no listed reaction are passed over")}));
  }
  for (int n : chosen) {
    if (n < 1 || n > nrxl) continue;
    calculator_.ptcalc(selection_.rxlist[static_cast<std::size_t>(n - 1)], mode, counters);
  }
}

}  // namespace diagram
