#include "diagram/reactions/selection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace diagram {

namespace {

constexpr int lines_per_page = 20;
constexpr std::size_t screen_text_width = 43;
constexpr std::size_t file_text_width = 120;
constexpr std::size_t number_width = 3;

const char* const heading_layout =
    "(I2,' Independent Equilibria: Select which ones to compute',/,"
    "'  #     dH       dS      dV     dPdT    Equilibrium',/)";

std::string text_piece(const std::string& text, std::size_t width) {
  std::string piece = text.substr(0, std::min(width, text.size()));
  piece.resize(width, ' ');
  return piece;
}

/// The digits of a reaction number, at least the three of the list's column.
std::size_t digits_of(long long number) {
  return std::max(number_width, std::to_string(number).size());
}

/// The layout of a listed reaction: its number in a field of `width` digits, then ": " and the
/// properties.
std::string line_layout(std::size_t width) {
  return "(I" + std::to_string(width) + ",': ',F9.1,3F7.3,2X,A)";
}

/// An answer piece as a reaction number of any length: -1, which names no reaction, for a
/// negative number or one too long for an int; nullopt for a piece that is not a number.
std::optional<int> reaction_number(std::string_view piece) {
  const auto value = platform::parse_integer_field(piece);
  const bool digits =
      std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!value) return digits ? std::optional<int>(-1) : std::nullopt;
  if (*value > std::numeric_limits<int>::max() || *value < 0) return -1;
  return static_cast<int>(*value);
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
    const std::optional<int> number = reaction_number(piece);
    if (!number) {
      throw platform::RunTimeError("unreadable reaction number \"" + std::string(piece) + "\"",
                                   "SELRX");
    }
    numbers.push_back(*number);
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
  // Read whole: a list of thousands of reactions is answered with long numbers, and a line cut
  // after 50 columns could cut the last one into a number that names another reaction.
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
    const auto number = static_cast<long long>(r + 1);
    // A number of more than three digits widens its field; on the screen the text gives up as
    // many characters, so that the line still fits the 80 columns.
    const std::size_t width = digits_of(number);
    const std::string layout = line_layout(width);
    const std::string screen_text =
        text_piece(prepared->rxtext, screen_text_width - (width - number_width));
    const std::string file_text = text_piece(prepared->rxtext, file_text_width);
    console_.write_record(platform::write_record(
        layout, {number, sums.delh, sums.dels, sums.delv, dpdt, std::string_view(screen_text)})[0]);
    listing_.write(platform::write_record(
        layout, {number, sums.delh, sums.dels, sums.delv, dpdt, std::string_view(file_text)}));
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
