#include "averaging/configuration.hpp"

#include "platform/record.hpp"

namespace averaging {
namespace {

constexpr std::size_t line6_width = 50;
constexpr std::size_t model_name_width = 20;
constexpr int configuration_unit = 2;

std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string{} : std::string(text.substr(0, end + 1));
}

platform::Record required_line(platform::TextInput& file, int number) {
  auto record = file.next();
  if (!record) {
    throw platform::RunTimeError(
        "end of file at line " + std::to_string(number) + " of the configuration file", "QUORVEX",
        file.place());
  }
  return std::move(*record);
}

}  // namespace

AveragingConfiguration read_configuration(platform::TextInput& file) {
  AveragingConfiguration config;
  for (int n = 1; n <= 5; ++n) required_line(file, n);
  std::string line6 = required_line(file, 6).text;
  // Padding or cutting to 50 characters means that text beyond them is ignored.
  line6.resize(line6_width, ' ');
  config.default_bank = trimmed(line6);
  if (const auto first = line6.find(','); first != std::string::npos) {
    config.default_bank = trimmed(line6.substr(0, first));
    // Later commas overwrite the name, so the last one wins: `A,B,C` gives bank `A` and model `C`;
    // a single comma gives no model.
    for (auto j = line6.find(',', first + 1); j != std::string::npos; j = line6.find(',', j + 1)) {
      config.model_file = trimmed(line6.substr(j + 1, model_name_width));
    }
  }
  for (int n = 7; n <= 13; ++n) required_line(file, n);
  if (auto line14 = file.next()) {
    std::string text = line14->text;
    // Padding keeps `substr(11, 2)` in range on a short line; the prefix fills positions 0 to 10.
    text.resize(line6_width, ' ');
    if (text.starts_with("SLOPE DIFF=")) {
      const auto limit = platform::parse_integer_field(text.substr(11, 2));
      if (!limit) {
        throw platform::RunTimeError("the slope-difference limit is not an integer", "QUORVEX",
                                     line14->place);
      }
      config.slope_limit = static_cast<double>(*limit);
    }
  }
  return config;
}

AveragingConfiguration read_configuration(platform::OpenFiles* files) {
  auto file = platform::TextInput::open("KELMCON.FIG", configuration_unit, files);
  if (!file) return {};
  return read_configuration(*file);
}

}  // namespace averaging
