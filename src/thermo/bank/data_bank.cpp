#include "thermo/bank/data_bank.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "thermo/bank/formula.hpp"
#include "thermo/constants.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo::bank {
namespace {

using platform::FieldValue;
using platform::RecordPlace;

constexpr std::size_t record_width = 100;  // A100: the columns of a data-bank record
constexpr int symbols_per_record = 7;

constexpr std::string_view unknown_gas_layout =
    R"((/,/,A20," IS A GAS AND ITS CRITICAL PROPERTIES ",/,"COULD NOT BE FOUND - IT WILL BE IGNORED."))";
constexpr std::string_view maxphs_layout =
    R"((/,/," ********************************************",/," AS A RESULT OF YOUR INPUT,",I4," PHASES HAVE",/," BEEN EXTRACTED FROM THE DATA BASE BUT THE   ",/," PROGRAM IS DIMENSIONED FOR A MAXIMUM OF",I4,/," CHOSE A SIMPLIER SYSTEM OR RECOMPILE THE   ",/," PROGRAM AFTER CHANGING THE MAXPHS PARAMETER",/," *******************************************",/,/))";
constexpr std::string_view no_phase_layout =
    R"((/,/," YOU HAVE ELIMINATED TOO MANY PHASES - THERE ",/," ARE NONE LEFT.  TRY AGAIN."))";
constexpr std::string_view element_count_layout =
    R"((" THE DATA BANK HEADER GIVES",I6," ELEMENTS BUT AT MOST",I4," CAN BE READ."))";
constexpr std::string_view component_count_layout =
    R"((" THE SYSTEM HAS",I4," COMPONENTS BUT THE PHASE TABLE HOLDS AT MOST",I4,"."))";

/// The built-in gases; the type code of a gas is its place in this list.
constexpr std::array<std::string_view, 5> gas_names{"WATER", "CARBON DIOXIDE", "OXYGEN GAS",
                                                    "HYDROGEN GAS", "SULFUR GAS"};

/// The aqueous file is read when the system holds the data bank's 39th element.
constexpr std::size_t aqueous_element = 38;
constexpr double aqueous_element_amount = single(0.01F);

/// A second ST value above this marks a phase to be left out.
constexpr double removal_mark = 999999.0;

/// The fourth value of a C6 or C7 line is given in 1e5 cal/mol; the property row holds joules.
constexpr double omega_to_joule = 100000.0 * 4.184;
/// Default Tanger-form constants: Theta (K) and Psi (bar).
constexpr double default_theta = 228.0;
constexpr double default_psi = 2600.0;

/// Mineral volume terms are given per 1e5 (and the fourth per 1e8) of the standard volume.
constexpr double mineral_volume_scale = 100000.0;
constexpr double mineral_volume_scale_4 = 100000000.0;

void say(platform::Console& console, const std::vector<std::string>& texts) {
  for (const auto& text : texts) {
    console.write_record(text.empty() ? platform::free_format({})
                                      : platform::free_format({FieldValue{text}}));
  }
}

void say_records(platform::Console& console, const std::vector<std::string>& records) {
  for (const auto& record : records) console.write_record(record);
}

void set_if_nonzero(double& slot, double value) {
  if (value != 0.0) slot = value;
}

platform::Record header_record(platform::TextInput& file) {
  auto record = file.next();
  if (!record) {
    throw platform::RunTimeError("end of file in the data-bank header", "PREAD1", file.place());
  }
  return *std::move(record);
}

enum class Seek { section, phase, properties };
enum class Section { mineral, gas, aqueous };
using Values = std::array<double, 5>;

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Whether the code `letter` `digit` (e.g. 'C' 6) has a meaning for a phase of type `t`; the
/// codes of other types are read past. `electron` is the aqueous species "E-", which takes the
/// heat-capacity line C3 of minerals and gases.
bool code_applies(char letter, int digit, int t, bool electron) {
  const bool mineral_or_gas = t >= 0;
  const bool helgeson = t == phase_type::aqueous_helgeson;
  const bool tanger = t == phase_type::aqueous_tanger;
  const bool plain_aqueous = t == phase_type::aqueous;
  switch (letter) {
    case 'C':
      return ((digit == 1 || digit == 2) && mineral_or_gas) ||
             (digit == 3 && (mineral_or_gas || electron)) || (digit == 6 && helgeson) ||
             (digit == 7 && tanger) || ((digit == 8 || digit == 9) && plain_aqueous);
    case 'V':
      return digit == 1 || (digit == 6 && helgeson) || (digit == 7 && tanger) ||
             ((digit == 8 || digit == 9) && plain_aqueous);
    case 'T':
      return t == phase_type::mineral && digit >= 1 && digit <= 6;
    case 'D':
      return t == phase_type::mineral && (digit == 1 || digit == 2);
    default:
      return false;
  }
}

/// A heat-capacity line C1, C2, C3 or an aqueous line C6 to C9; a zero field mostly leaves its
/// slot as it was.
void heat_capacity_line(PropertyRow& d, int digit, const Values& v) {
  switch (digit) {
    case 1:
      set_if_nonzero(d[slot::cp_k0], v[0]);
      set_if_nonzero(d[slot::cp_t_mhalf], v[1]);
      set_if_nonzero(d[slot::cp_t_m2], v[2]);
      set_if_nonzero(d[slot::cp_t_m3], v[3]);
      break;
    case 2:
      set_if_nonzero(d[slot::cp_t_m1], v[0]);
      set_if_nonzero(d[slot::cp_t], v[1]);
      set_if_nonzero(d[slot::cp_t2], v[2]);
      break;
    case 3:
      set_if_nonzero(d[slot::cp_k0], v[0]);
      set_if_nonzero(d[slot::cp_t], v[1]);
      set_if_nonzero(d[slot::cp_t_m2], v[2]);
      break;
    // The aqueous forms give the slots their own meanings: d[k - 1] is DATA(k).
    case 6:
      set_if_nonzero(d[3], v[0]);
      set_if_nonzero(d[4], v[1]);
      set_if_nonzero(d[2], v[2]);
      set_if_nonzero(d[6], v[3] * omega_to_joule);
      break;
    case 7:
      set_if_nonzero(d[3], v[0]);
      set_if_nonzero(d[4], v[1]);
      d[2] = v[2] != 0.0 ? v[2] : default_theta;
      set_if_nonzero(d[6], v[3] * omega_to_joule);
      d[7] = v[4] != 0.0 ? v[4] : default_psi;
      break;
    case 8:
      set_if_nonzero(d[2], v[0]);
      set_if_nonzero(d[3], v[1]);
      set_if_nonzero(d[6], v[2]);
      set_if_nonzero(d[7], v[3]);
      break;
    case 9:
      set_if_nonzero(d[4], v[0]);
      set_if_nonzero(d[8], v[1]);
      set_if_nonzero(d[9], v[2]);
      break;
    default:
      break;
  }
}

/// A volume line V1 (its first `v1_slots` slots, zeros included) or an aqueous line V6 to V9.
void volume_line(VolumeRow& vol, int digit, const Values& v, int v1_slots) {
  switch (digit) {
    case 1:
      for (int k = 0; k < v1_slots && k < static_cast<int>(v.size()); ++k) {
        vol[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
      }
      break;
    case 6:
    case 7:
      vol[0] = v[0];
      vol[1] = v[1] * 1e-5;
      vol[2] = v[2] * 0.01;
      vol[3] = v[3] * 1e-5;
      break;
    case 8:
      set_if_nonzero(vol[0], v[0]);
      set_if_nonzero(vol[1], v[1]);
      set_if_nonzero(vol[3], v[2]);
      set_if_nonzero(vol[4], v[3]);
      break;
    case 9:
      set_if_nonzero(vol[2], v[0]);
      set_if_nonzero(vol[5], v[1]);
      set_if_nonzero(vol[6], v[2]);
      break;
    default:
      break;
  }
}

/// The body reader: a walk over the records of one file after another, which remembers the
/// section and the phase being filled.
class BodyReader {
 public:
  BodyReader(const BodyChoices& choices, platform::Console& console, ElementTable& elements,
             PhaseTable& table, const BankOptions& options)
      : choices_(choices),
        console_(console),
        elements_(elements),
        table_(table),
        options_(options),
        property_layout_("(5X,5F15.5)") {
    if (options_.system_elements) find_components();
  }

  /// Reads `file` up to its end, "*STOP" or "*END".
  void read(platform::TextInput& file);
  [[nodiscard]] bool wants_aqueous_file() const {
    return options_.aqueous_species && elsel(aqueous_element) > aqueous_element_amount;
  }
  void finish(const platform::TextInput& last_file);

 private:
  [[nodiscard]] double elsel(std::size_t j) const {
    return j < elements_.elsel.size() ? elements_.elsel[j] : 0.0;
  }
  /// The data bank's `NEL` symbols.
  [[nodiscard]] std::span<const std::string> symbols() const {
    const auto nel = static_cast<std::size_t>(std::max(elements_.nel, 0));
    return std::span<const std::string>(elements_.elsym)
        .first(std::min(nel, elements_.elsym.size()));
  }
  void find_components();
  bool keyword(std::string_view line);
  void header(std::string_view line, const RecordPlace& place);
  [[nodiscard]] bool in_system(const std::vector<double>& elcmp) const;
  [[nodiscard]] std::optional<int> gas_type(const std::string& name) const;
  void store(const PhaseHeader& header, int itype, const RecordPlace& place);
  void property(std::string_view line, int first, const RecordPlace& place);
  Values values(std::string_view line, const RecordPlace& place) const;
  void standard_state(Phase& phase, const Values& v);
  void lambda_line(Phase& phase, int transition, bool first_line, const Values& v);
  void disorder_line(Phase& phase, bool first_line, const Values& v);
  void tag_line(Phase& phase, std::string_view line, int first);
  void remove_last_phase();

  const BodyChoices& choices_;
  platform::Console& console_;
  ElementTable& elements_;
  PhaseTable& table_;
  const BankOptions& options_;
  platform::Layout property_layout_;
  std::vector<std::size_t> components_;  ///< data-bank element of each component
  Seek seek_ = Seek::section;
  Section section_ = Section::mineral;
  int section_type_ = phase_type::mineral;
};

void BodyReader::find_components() {
  for (std::size_t j = 0; j < elements_.elsel.size(); ++j) {
    if (elements_.elsel[j] != 0.0) components_.push_back(j);
  }
  if (components_.size() > static_cast<std::size_t>(max_components)) {
    throw platform::InputFault(platform::write_record(
        component_count_layout, {FieldValue{static_cast<long long>(components_.size())},
                                 FieldValue{static_cast<long long>(max_components)}}));
  }
}

void BodyReader::read(platform::TextInput& file) {
  seek_ = Seek::section;
  while (auto record = file.next()) {
    const std::string line = padded(record->text, record_width);
    const int first = ignore(line, " ", 1, record_width);
    const char lead = first == 0 ? ' ' : line[first - 1];
    const bool opens_phase = findc(line, "(", 1, record_width) != 0;
    switch (seek_) {
      case Seek::section:
        if (lead == '*' && !keyword(line)) return;
        break;
      case Seek::phase:
        if (first == 0 || lead == '!') break;
        if (lead == '*') {
          if (!keyword(line)) return;
        } else if (opens_phase) {
          header(line, record->place);
        }
        break;
      case Seek::properties:
        if (first == 0) {
          seek_ = Seek::phase;
        } else if (lead == '!') {
          break;
        } else if (opens_phase) {
          header(line, record->place);
        } else if (lead == '*') {
          if (!keyword(line)) return;
        } else {
          property(line, first, record->place);
        }
        break;
    }
  }
}

/// The keyword tests of a "*" record. False at the end of the file.
bool BodyReader::keyword(std::string_view line) {
  const auto has = [&](std::string_view word) { return findc(line, word, 1, record_width) != 0; };
  if (has("*MINERAL")) {
    say(console_, options_.mineral_section_text);
    section_ = Section::mineral;
    section_type_ = phase_type::mineral;
    seek_ = Seek::phase;
  } else if (has("*GAS")) {
    say(console_, options_.gas_section_text);
    section_ = Section::gas;
    seek_ = Seek::phase;
  } else if (has("*AQU")) {
    say(console_, options_.aqueous_section_text);
    // Aqueous species take part only in activity diagrams.
    if (options_.aqueous_species && choices_.idiag > 3) {
      section_ = Section::aqueous;
      section_type_ = has("HELGESON") ? phase_type::aqueous_helgeson
                      : has("TANGER") ? phase_type::aqueous_tanger
                                      : phase_type::aqueous;
      seek_ = Seek::phase;
    } else {
      seek_ = Seek::section;
    }
  } else if (has("*STOP") || has("*END")) {
    return false;
  } else {
    seek_ = Seek::section;
  }
  return true;
}

void BodyReader::header(std::string_view line, const RecordPlace& place) {
  const bool aqueous = section_ == Section::aqueous;
  const DecodeOptions decode_options{options_.upper_case_names,
                                     options_.fourth_header_field && !aqueous};
  auto decoded = decode(line, symbols(),
                        aqueous ? HeaderFields::name_formula : HeaderFields::name_formula_abbr,
                        console_, decode_options, place);
  if (aqueous) decoded.abbr = right_trimmed(padded(decoded.name, abbr_width));

  seek_ = Seek::phase;  // until the phase is stored, its lines are skipped
  if (options_.system_elements && !in_system(decoded.elcmp)) return;
  int itype = section_type_;
  if (section_ == Section::gas) {
    const auto gas = gas_type(decoded.name);
    if (!gas) {
      say_records(console_, platform::write_record(unknown_gas_layout,
                                                   {FieldValue{padded(decoded.name, name_width)}}));
      return;
    }
    itype = *gas;
  }
  store(decoded, itype, place);
  seek_ = Seek::properties;
}

bool BodyReader::in_system(const std::vector<double>& elcmp) const {
  for (std::size_t j = 0; j < elcmp.size(); ++j) {
    if (elcmp[j] != 0.0 && elsel(j) == 0.0) return false;
  }
  return true;
}

std::optional<int> BodyReader::gas_type(const std::string& name) const {
  std::string key = name;
  if (options_.upper_case_names) cap(key);
  for (std::size_t k = 0; k < gas_names.size(); ++k) {
    if (same_text(key, gas_names[k])) return static_cast<int>(k) + 1;
  }
  return std::nullopt;
}

void BodyReader::store(const PhaseHeader& header, int itype, const RecordPlace& place) {
  if (table_.nph() >= options_.max_phases) {
    throw platform::InputFault(
        platform::write_record(maxphs_layout,
                               {FieldValue{static_cast<long long>(table_.nph()) + 1},
                                FieldValue{static_cast<long long>(options_.max_phases)}}),
        place);
  }
  Phase phase;
  phase.itype = itype;
  phase.name = header.name;
  phase.name2 = header.name;
  phase.abbr = header.abbr;
  phase.hcode = header.hcode;
  if (options_.system_elements) {
    for (std::size_t k = 0; k < components_.size(); ++k) {
      const std::size_t j = components_[k];
      phase.compos[k] = j < header.elcmp.size() ? header.elcmp[j] : 0.0;
    }
    phase.comp1 = phase.compos[0];
  } else {
    phase.elcomp = header.elcmp;
  }
  table_.phases.push_back(std::move(phase));
}

Values BodyReader::values(std::string_view line, const RecordPlace& place) const {
  const auto fields = platform::read_record_for("PREAD2", line, property_layout_, place);
  Values v{};
  for (std::size_t k = 0; k < v.size() && k < fields.size(); ++k) v[k] = fields.real(k);
  return v;
}

/// One property line of the phase being filled. The code is the first non-blank character and
/// the one after it, in either case, within columns 1 to 5.
void BodyReader::property(std::string_view line, int first, const RecordPlace& place) {
  if (first > 4) return;
  const char letter = upper(line[first - 1]);
  const char second = upper(line[first]);
  Phase& phase = table_.phases.back();
  if (letter == 'A') {
    if (phase.itype >= 0) tag_line(phase, line, first);
    return;
  }
  if (letter == 'S' && second == 'T') {
    standard_state(phase, values(line, place));
    return;
  }
  const int digit = second >= '1' && second <= '9' ? second - '0' : 0;
  const bool electron = same_text(phase.name, "E-") || same_text(phase.name, "e-");
  if (!code_applies(letter, digit, phase.itype, electron)) return;

  const Values v = values(line, place);
  switch (letter) {
    case 'C':
      heat_capacity_line(phase.data, digit, v);
      break;
    case 'V':
      volume_line(phase.vol, digit, v, options_.v1_slots);
      break;
    case 'T':
      lambda_line(phase, (digit - 1) / 2, digit % 2 == 1, v);
      break;
    default:  // 'D'
      disorder_line(phase, digit == 1, v);
      break;
  }
}

void BodyReader::standard_state(Phase& phase, const Values& v) {
  phase.data[slot::gibbs] = v[0];
  phase.data[slot::enthalpy] = v[1];
  phase.data[slot::entropy] = v[2];
  phase.data[slot::volume] = v[3];
  if (choices_.remove_flagged && v[1] > removal_mark) remove_last_phase();
}

/// T1, T3, T5 begin transitions 1 to 3; T2, T4, T6 complete them. The first line of a
/// transition takes the next row of the shared table.
void BodyReader::lambda_line(Phase& phase, int transition, bool first_line, const Values& v) {
  auto& index = phase.ilam[static_cast<std::size_t>(transition)];
  if (!index) {
    index = static_cast<int>(table_.lamtab.size());
    table_.lamtab.push_back({});
  }
  auto& row = table_.lamtab[static_cast<std::size_t>(*index)];
  if (first_line) {
    row[2] = v[0];  // transition temperature, K
    row[6] = v[1];  // reference temperature, K
    row[0] = v[2];  // spike coefficients
    row[1] = v[3];
    row[7] = v[4];  // enthalpy of transition, J
  } else {
    row[3] = v[0];  // dT/dP of the transition, K/bar
    row[8] = v[1];  // volume of transition, J/bar
    row[4] = v[2];  // dV/dT
    row[5] = v[3];  // dV/dP
  }
}

void BodyReader::disorder_line(Phase& phase, bool first_line, const Values& v) {
  if (!phase.idis) {
    phase.idis = static_cast<int>(table_.distab.size());
    table_.distab.push_back({});
  }
  auto& row = table_.distab[static_cast<std::size_t>(*phase.idis)];
  if (first_line) {
    row[0] = v[0];
    row[1] = v[1];
    row[2] = v[2];
    row[4] = v[4];
  } else {
    row[5] = v[0];
    row[6] = v[1];
    row[7] = v[2];  // lowest temperature
    row[8] = v[3];  // highest temperature
    row[9] = v[4];  // volume term
  }
}

/// The solution-model tag: the first four characters of the word after the A-word.
void BodyReader::tag_line(Phase& phase, std::string_view line, int first) {
  const int width = static_cast<int>(record_width);
  const int gap = findc(line, " ", first, width);
  if (gap == 0) return;
  const int word = ignore(line, " ", gap, width);
  if (word == 0) return;
  const int end = findc(line, " ", word, width);
  const int length = (end == 0 ? width + 1 : end) - word;
  phase.slntag = std::string(line.substr(word - 1, std::min(length, 4)));
  if (options_.tag_sets_isoln) phase.isoln = 1;
}

/// The phase being filled leaves the table again, with the table rows it took (they are its
/// table's last rows).
void BodyReader::remove_last_phase() {
  const Phase& phase = table_.phases.back();
  for (const auto& row : phase.ilam) {
    if (row) table_.lamtab.pop_back();
  }
  if (phase.idis) table_.distab.pop_back();
  table_.phases.pop_back();
  seek_ = Seek::phase;
}

void BodyReader::finish(const platform::TextInput& last_file) {
  if (table_.phases.empty()) {
    RecordPlace place;
    place.file = last_file.name();
    place.unit = last_file.unit();
    throw platform::InputFault(platform::write_record(no_phase_layout, {}), place);
  }
  for (auto& phase : table_.phases) {
    if (phase.itype != phase_type::mineral) continue;
    const double v0 = phase.data[slot::volume];
    for (std::size_t k = 0; k < 3; ++k) phase.vol[k] *= v0 / mineral_volume_scale;
    phase.vol[3] *= v0 / mineral_volume_scale_4;
  }
  if (options_.system_elements) {
    for (std::size_t k = 0; k < components_.size(); ++k) {
      const std::size_t j = components_[k];
      if (j < elements_.elwt.size()) elements_.elwt[k] = elements_.elwt[j];
      if (j < elements_.elsym.size()) elements_.elsym[k] = elements_.elsym[j];
    }
    elements_.nel = table_.ncomp;
  }
  if (options_.clear_water_row && choices_.kh2o == WaterEos::haar) {
    // Water's Gibbs energy then comes from its equation of state alone.
    const auto water = std::find_if(table_.phases.begin(), table_.phases.end(), [](const Phase& p) {
      return padded(p.name, name_width).compare(0, 6, "WATER ") == 0;
    });
    if (water != table_.phases.end()) water->data.fill(0.0);
  }
}

}  // namespace

BankOptions BankOptions::averaging() {
  BankOptions options;
  options.label_in_header = false;
  options.system_elements = false;
  options.upper_case_names = false;
  options.aqueous_species = false;
  options.fourth_header_field = true;
  options.max_phases = 120;
  options.v1_slots = 4;
  options.tag_sets_isoln = false;
  options.clear_water_row = false;
  options.mineral_section_text = {"Minerals....", ""};
  options.gas_section_text = {"Gases..."};
  options.aqueous_section_text = {"Aqueous Species...."};
  return options;
}

namespace {

/// Header record 1: `NEL`, refused beyond the element table, and the data-bank label.
int read_element_count(platform::TextInput& minerals, const BankOptions& options,
                       ElementTable& elements) {
  const auto first = header_record(minerals);
  const auto counts = platform::read_record_for(
      "PREAD1", first.text, platform::Layout(options.label_in_header ? "(I4,1X,A13)" : "(I4)"),
      first.place);
  const long long nel = counts.integer(0);
  if (options.label_in_header) elements.dbtitl = counts.text(1);
  if (nel < 0 || nel > max_elements) {
    throw platform::InputFault(
        platform::write_record(element_count_layout,
                               {FieldValue{nel}, FieldValue{static_cast<long long>(max_elements)}}),
        first.place);
  }
  return static_cast<int>(nel);
}

/// The symbol records: at least one, seven symbols to each but the last. A slot without a
/// blank-ended symbol stores nothing, so the later symbols move up.
void read_symbols(platform::TextInput& minerals, ElementTable& elements) {
  const int width = static_cast<int>(record_width);
  std::size_t stored = 0;
  const int symbol_records = (elements.nel - 1) / symbols_per_record + 1;
  for (int k = 0; k < symbol_records; ++k) {
    const std::string line = padded(header_record(minerals).text, record_width);
    const int expected = std::min(symbols_per_record, elements.nel - symbols_per_record * k);
    int start = 1;
    for (int item = 0; item < expected; ++item) {
      const int symbol = ignore(line, " ", start, width);
      if (symbol == 0) continue;
      const int blank = findc(line, " ", symbol, width);
      if (blank == 0) continue;
      elements.elsym[stored++] =
          std::string(line.substr(symbol - 1, std::min<std::size_t>(blank - symbol, symbol_width)));
      start = blank;
    }
  }
}

/// The atomic weights, (7F10.5), in the order of the symbols.
void read_weights(platform::TextInput& minerals, ElementTable& elements) {
  const platform::Layout weights("(7F10.5)");
  for (std::size_t j = 0; j < elements.elwt.size(); j += symbols_per_record) {
    const auto record = header_record(minerals);
    const std::size_t count = std::min<std::size_t>(symbols_per_record, elements.elwt.size() - j);
    const auto fields =
        platform::read_record_for("PREAD1", record.text, weights, record.place, count);
    for (std::size_t i = 0; i < count && i < fields.size(); ++i) {
      elements.elwt[j + i] = fields.real(i);
    }
  }
}

}  // namespace

ElementTable pread1(platform::TextInput& minerals, const BankOptions& options) {
  ElementTable elements;
  elements.nel = read_element_count(minerals, options, elements);
  const auto nel = static_cast<std::size_t>(elements.nel);
  elements.elsym.assign(nel, std::string());
  elements.elwt.assign(nel, 0.0);
  elements.elsel.assign(nel, 0.0);
  read_symbols(minerals, elements);
  read_weights(minerals, elements);
  return elements;
}

void pread2(platform::TextInput& minerals, platform::TextInput* aqueous, const BodyChoices& choices,
            platform::Console& console, ElementTable& elements, PhaseTable& table,
            const BankOptions& options) {
  say(console, options.reading_text);
  table.phases.clear();
  table.lamtab.clear();
  table.distab.clear();
  table.nrxph = 0;
  table.nphx = 0;

  BodyReader reader(choices, console, elements, table, options);
  reader.read(minerals);
  const platform::TextInput* last = &minerals;
  if (aqueous != nullptr && reader.wants_aqueous_file()) {
    reader.read(*aqueous);
    last = aqueous;
  }
  reader.finish(*last);
}

}  // namespace thermo::bank
