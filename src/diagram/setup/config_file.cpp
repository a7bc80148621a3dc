#include "diagram/setup/config_file.hpp"

#include <string_view>

#include "platform/record.hpp"
#include "thermo/text_helpers.hpp"

namespace diagram {

using thermo::right_trimmed;
namespace {

constexpr const char* default_aqueous_bank = "HKF81.AQU";
constexpr const char* default_model_file = "solid.sln";

/// Columns first..last (1-based) of a text taken as blank padded.
std::string columns(std::string_view text, int first, int last) {
  // Callers rely on this empty result: two adjacent commas, or a comma in column 1, give a last
  // column below the first. Without it the length computed below would be wrong.
  if (last < first) return {};
  const std::string wide = thermo::padded(text, static_cast<std::size_t>(last));
  return wide.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

std::string upper(std::string text) {
  thermo::cap(text);
  return text;
}

/// Reads the next line of the file as one A field of `width` columns.
std::string read_line_field(platform::TextInput& file, int width) {
  auto record = file.next();
  if (!record) {
    platform::RecordPlace place = file.place();
    // The reported place is the line after the last one read, which is the one that is missing.
    place.line = file.line() + 1;
    throw platform::RunTimeError("end of file in the configuration file", "read_koy_config", place);
  }
  const std::string layout = "(A" + std::to_string(width) + ")";
  return platform::read_record(record->text, layout, record->place).text(0);
}

/// Line 6: mineral bank, aqueous bank and model file, separated by commas.
void parse_file_names(const std::string& line6, KoyConfig& config) {
  const std::string line = thermo::padded(line6, 80);
  // Here n is the 1-based column of the last character in use. It only bounds the model file
  // below; the comma searches still see the whole line.
  int n = thermo::nblank(line);
  if (n > 0 && line[static_cast<std::size_t>(n - 1)] == ',') --n;  // one trailing comma is dropped
  const auto comma = line.find(',');
  if (comma == std::string::npos) {
    config.unitnm[UnitNames::mineral_bank] = right_trimmed(columns(line, 1, 20));
    config.unitnm[UnitNames::aqueous_bank] = default_aqueous_bank;
    config.solfil = default_model_file;
    return;
  }
  // From here on k is the 1-based column of the first comma and k2 the distance from it to the
  // second. For "A.MIN,B.AQU,C.SLN" k is 6 and k2 is 6, so the aqueous bank is columns 7 to 11 and
  // the model file starts in column 13 and ends at n = 17.
  const int k = static_cast<int>(comma) + 1;
  config.unitnm[UnitNames::mineral_bank] = right_trimmed(columns(line, 1, std::min(k - 1, 40)));
  const auto second = line.find(',', comma + 1);
  if (second != std::string::npos) {
    const int k2 = static_cast<int>(second) + 1 - k;
    config.unitnm[UnitNames::aqueous_bank] =
        right_trimmed(columns(line, k + 1, k + std::min(k2 - 1, 40)));
    config.solfil = right_trimmed(columns(line, k + k2 + 1, std::min(n, k + k2 + 30)));
  } else {
    // With a single comma the aqueous name is at most 21 columns wide and must end by column 40. A
    // comma in column 6 gives columns 7 to 27, one in column 25 gives 26 to 40; from column 40 on
    // the name is empty.
    const int width = std::min(21, 40 - k);
    config.unitnm[UnitNames::aqueous_bank] = right_trimmed(columns(line, k + 1, k + width));
    config.solfil = default_model_file;
  }
}

}  // namespace

bool names_hercules(std::string_view adplin) {
  return adplin.starts_with("HERC");
}

int graph_colour(std::string_view collin, bool hercules) {
  if (hercules) return 1;
  const auto comma = collin.find(',');
  if (!collin.starts_with("COLOR") || comma == std::string_view::npos) return 2;
  // The number is the two columns behind the comma: "COLOR,14" has its comma at index 5, reads
  // columns 7 and 8, and gives 15. Text that does not parse as an integer gives 2.
  const auto value = platform::parse_integer_field(
      columns(collin, static_cast<int>(comma) + 2, static_cast<int>(comma) + 3));
  return value ? static_cast<int>(*value) + 1 : 2;
}

KoyConfig default_koy_config() {
  KoyConfig config;
  config.unitnm[UnitNames::mineral_bank] = "Q88.MIN";
  config.unitnm[UnitNames::aqueous_bank] = default_aqueous_bank;
  config.unitnm[UnitNames::answers] = "CON:";
  config.unitnm[UnitNames::screen] = "CON:";
  config.unitnm[UnitNames::listing] = "SUMMARY.DAT";
  config.unitnm[UnitNames::plot] = "PLOT.DAT";
  config.unitnm[UnitNames::restart] = "RESTART.RES";
  config.solfil = default_model_file;
  config.scrmod = "TEXT";
  // These are copies, so the four unit names must be set first. The display lines stay empty,
  // which means no floppy reminder and graph colour 2.
  config.cfgnam = {config.unitnm[UnitNames::mineral_bank], config.unitnm[UnitNames::aqueous_bank],
                   config.unitnm[UnitNames::listing], config.unitnm[UnitNames::plot]};
  return config;
}

KoyConfigFile read_koy_config(std::optional<platform::TextInput> file) {
  if (!file) return {default_koy_config(), std::nullopt};
  KoyConfig config;
  config.adplin = upper(read_line_field(*file, 20));
  config.collin = upper(read_line_field(*file, 20));
  config.sprlin = upper(read_line_field(*file, 20));
  config.flplin = upper(read_line_field(*file, 20));
  config.unitnm[UnitNames::plot] = right_trimmed(read_line_field(*file, 40));
  const std::string line6 = read_line_field(*file, 80);
  config.unitnm[UnitNames::restart] = right_trimmed(read_line_field(*file, 40));
  config.unitnm[UnitNames::listing] = right_trimmed(read_line_field(*file, 40));
  read_line_field(*file, 1);  // lines 9 and 10 are not used
  read_line_field(*file, 1);
  config.runmod.word = read_line_field(*file, 3);
  config.lstopt.word = read_line_field(*file, 2);

  config.unitnm[UnitNames::answers] = "CON:";
  config.unitnm[UnitNames::screen] = "CON:";
  config.cfgnam.listing = config.unitnm[UnitNames::listing];
  config.cfgnam.plot = config.unitnm[UnitNames::plot];

  // The mode word is the five columns after the adapter word's comma; a blank there belongs to
  // it, so "EGA, GRAPH" starts in text.
  const auto comma = config.adplin.find(',');
  // For "EGA,GRAPH" the comma is at index 3, so the mode is columns 5 to 9, "GRAPH".
  config.scrmod =
      comma == std::string::npos
          ? std::string("TEXT")
          : upper(columns(config.adplin, static_cast<int>(comma) + 2, static_cast<int>(comma) + 6));

  parse_file_names(line6, config);
  config.cfgnam.mineral_bank = config.unitnm[UnitNames::mineral_bank];
  config.cfgnam.aqueous_bank = config.unitnm[UnitNames::aqueous_bank];
  return {std::move(config), std::move(file)};
}

KoyConfigFile load_koy_config() {
  return read_koy_config(platform::TextInput::open(config_file_name, config_unit));
}

std::string read_print_option(platform::TextInput& rest) {
  auto record = rest.next();
  if (!record) return "    ";
  return platform::read_record(record->text, "(A4)", record->place).text(0);
}

QuorvexConfig read_quorvex_config(std::optional<platform::TextInput> file) {
  QuorvexConfig config;
  if (!file) return config;
  const auto next_line = [&file]() {
    auto record = file->next();
    if (!record) {
      platform::RecordPlace place = file->place();
      place.line = file->line() + 1;
      throw platform::RunTimeError("end of file in the configuration file", "read_quorvex_config",
                                   place);
    }
    return *record;
  };
  for (int line = 1; line <= 5; ++line) next_line();
  const platform::Record line6 = next_line();
  const std::string text = platform::read_record(line6.text, "(A50)", line6.place).text(0);
  config.data_bank = right_trimmed(text);
  const auto first = text.find(',');
  if (first != std::string::npos) {
    config.data_bank = right_trimmed(text.substr(0, first));
    // The last comma decides: the model file is the 20 columns behind it, within column 50.
    for (auto j = text.find(',', first + 1); j != std::string::npos; j = text.find(',', j + 1)) {
      config.model_file = right_trimmed(text.substr(j + 1, 20));
    }
  }
  for (int line = 7; line <= 13; ++line) next_line();
  if (auto line14 = file->next()) {
    const std::string field = platform::read_record(line14->text, "(A50)", line14->place).text(0);
    if (field.rfind("SLOPE DIFF=", 0) == 0) {
      // The layout skips the eleven characters of the keyword and reads two digits, so "SLOPE
      // DIFF=15" sets 15.
      config.slope_limit = static_cast<int>(
          platform::read_record(line14->text, "(11X,I2)", line14->place).integer(0));
    }
  }
  return config;
}

}  // namespace diagram
