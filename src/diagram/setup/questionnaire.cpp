#include "diagram/setup/questionnaire.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/record.hpp"
#include "thermo/constants.hpp"

namespace diagram {
namespace {

using platform::FieldValue;
using platform::InputFault;

using thermo::kelvin_offset;
using thermo::single;

constexpr double fluid_threshold = single(0.0009F);  // fraction that asks for a routine

/// The fractions of water and CO2 of a fluid at the middle of an X(CO2) axis.
std::array<double, 2> middle_of_axis(double xmin, double xmax) {
  const double co2 = (xmin + xmax) * 0.5;
  return {1.0 - co2, co2};
}

/// The routine records that a fluid of these fractions of water and CO2 asks for.
struct RoutinesAsked {
  bool water = false, co2 = false, mixing = false;
};
RoutinesAsked routines_asked(double h2o, double co2) {
  return {h2o > fluid_threshold, co2 > fluid_threshold, h2o > 0.0 && co2 > 0.0};
}

bool has_fixed_pressure(int idiag) {
  return idiag == diagram_type::tx || idiag == diagram_type::at || idiag == diagram_type::aa;
}
bool has_fixed_temperature(int idiag) {
  return idiag == diagram_type::px || idiag == diagram_type::ap;
}
bool is_activity(int idiag) {
  return idiag > 3;
}

/// Listing texts of one diagram type.
struct AxisTexts {
  const char* diagram_y;
  const char* diagram_x;
  const char* y_name;
  const char* y_unit;
  const char* x_name;
  const char* x_unit;
};

AxisTexts axis_texts(int idiag) {
  switch (idiag) {
    case diagram_type::tx:
      return {"TEMPERATURE", "MOLE FRACTION (CO2)", "TEMPERATURE",
              " DEG C",      "   X(CO2)  ",         "      "};
    case diagram_type::px:
      return {"   PRESSURE", "MOLE FRACTION (CO2)", "  PRESSURE ",
              " BARS ",      "   X(CO2)  ",         "      "};
    case diagram_type::at:
      return {"TEMPERATURE", "ACTIVITY           ", "TEMPERATURE",
              " DEG C",      "ACTIVITY   ",         "      "};
    case diagram_type::ap:
      return {"   PRESSURE", "ACTIVITY           ", "  PRESSURE ",
              " BARS ",      "ACTIVITY   ",         "      "};
    case diagram_type::aa:
      return {"   ACTIVITY", "ACTIVITY           ", "ACTIVITY   ",
              "      ",      "ACTIVITY   ",         "      "};
    default:
      return {"   PRESSURE", "TEMPERATURE        ", "  PRESSURE ",
              " BARS ",      "TEMPERATURE",         " DEG C"};
  }
}

const char* routine_text(thermo::WaterEos eos) {
  if (eos == thermo::WaterEos::kerrick_jacobs) return "WATER ROUTINE: Kerrick + Jacobs(81)";
  if (eos == thermo::WaterEos::holland_powell) return "WATER ROUTINE: Holland + Powell(89)";
  return "WATER ROUTINE: Haar et al. (1984)  ";
}
const char* routine_text(thermo::Co2Eos eos) {
  if (eos == thermo::Co2Eos::holland_powell) return "CO2 ROUTINE: Holland + Powell(89)";
  if (eos == thermo::Co2Eos::mader_halvik) return "CO2 ROUTINE: Mader + Halvik (91) ";
  return "CO2 ROUTINE: Kerrick + Jacobs (1981)";
}
const char* routine_text(thermo::Mixing eos) {
  if (eos == thermo::Mixing::ideal) return "MIXING ROUTINE: Ideal ";
  if (eos == thermo::Mixing::holland_powell) return "MIXING ROUTINE: Holland + Powell(90)";
  return "MIXING ROUTINE: Kerrick + Jacobs (1981)";
}

std::string padded39(std::string_view text) {
  std::string result(text);
  result.resize(39, ' ');
  return result;
}

/// A routine code as answered. An answer without a code keeps the current one and ends the run
/// after the questionnaire.
template <thermo::EosChoice Eos>
Eos routine_code(SetupQuestions& questions, FluidRoutine which, Eos current,
                 std::optional<platform::RecordPlace>& pending_fault) {
  const RoutineAnswer answer = questions.fluid_routine(which);
  if (answer.code) return thermo::eos_from_file_code<Eos>(*answer.code);
  if (!pending_fault) pending_fault = answer.place;
  return current;
}

void write(platform::TextOutput& out, std::string_view layout,
           const std::vector<FieldValue>& values) {
  out.write(platform::write_record(layout, values));
}

void refuse(const std::string& message) {
  throw InputFault(message);
}

/// The options must describe a diagram before anything is computed.
void check_settings(const DiagramSettings& s) {
  const int idiag = s.diag.idiag;
  const Limits& l = s.limits;
  if (!(l.xmin < l.xmax)) refuse("The minimum of the X axis must be below its maximum");
  if (!(l.ymin < l.ymax)) refuse("The minimum of the Y axis must be below its maximum");
  const bool x_is_t = idiag == diagram_type::pt;
  const bool y_is_t = idiag == diagram_type::tx || idiag == diagram_type::at;
  const bool y_is_p =
      idiag == diagram_type::pt || idiag == diagram_type::px || idiag == diagram_type::ap;
  const bool x_is_fraction = idiag == diagram_type::tx || idiag == diagram_type::px;
  if ((x_is_t && l.xmin <= -kelvin_offset) || (y_is_t && l.ymin <= -kelvin_offset)) {
    refuse("A temperature must lie above absolute zero (-273.15 C)");
  }
  if (y_is_p && l.ymin < 0.0) refuse("A pressure may not be negative");
  if (x_is_fraction && (l.xmin < 0.0 || l.xmax > 1.0)) {
    refuse("A mole fraction of CO2 must lie between 0 and 1");
  }
  const bool coupled = is_activity(idiag) && s.diag.iptc != coupling::fixed;
  if (has_fixed_pressure(idiag) && !(idiag == diagram_type::at && coupled) && s.state.p < 0.0) {
    refuse("The fixed pressure may not be negative");
  }
  const bool fixed_t = has_fixed_temperature(idiag) || idiag == diagram_type::aa;
  if (fixed_t && !(idiag == diagram_type::ap && coupled) && s.state.t <= -kelvin_offset) {
    refuse("The fixed temperature must lie above absolute zero (-273.15 C)");
  }
  if (is_activity(idiag) && (s.diag.iptc < 0 || s.diag.iptc > 2)) {
    refuse("Unknown coupling code " + std::to_string(s.diag.iptc) +
           " (0 fixed, 1 boiling curve, 2 geotherm)");
  }
  for (int k = 0; k < 2; ++k) {
    const double x = s.state.xfl[static_cast<std::size_t>(k)];
    if (x < 0.0 || x > 1.0) refuse("A mole fraction of the fluid must lie between 0 and 1");
  }
  const auto check_code = [](thermo::EosChoice auto eos, const char* what) {
    if (!thermo::is_known(eos)) {
      refuse("Unknown " + std::string(what) + " routine code " +
             std::to_string(thermo::file_code(eos)) + " (1 to 3)");
    }
  };
  check_code(s.eos.kh2o, "water");
  check_code(s.eos.kco2, "CO2");
  check_code(s.eos.kmix, "mixing");
}

void write_listing(const DiagramSettings& s, ReactionMode mode, platform::TextOutput& listing) {
  const AxisTexts texts = axis_texts(s.diag.idiag);
  write(listing, "(\"PHASE DIAGRAM: \",A11,\"-\",A19)", {texts.diagram_y, texts.diagram_x});
  const char* range =
      R"((/," FROM A MINIMUM ",A11," OF ",F8.1,A6,/,"   TO A MAXIMUM ",A11," OF ",F8.1,A6))";
  write(listing, range,
        {texts.y_name, s.limits.ymin, texts.y_unit, texts.y_name, s.limits.ymax, texts.y_unit});
  write(listing, range,
        {texts.x_name, s.limits.xmin, texts.x_unit, texts.x_name, s.limits.xmax, texts.x_unit});
  using thermo::Co2Eos;
  using thermo::Mixing;
  using thermo::WaterEos;
  if (s.eos.kh2o == WaterEos::haar) {
    write(listing, R"((/," HAAR EQUATION OF STATE USED FOR WATER "))", {});
  }
  if (s.eos.kh2o == WaterEos::holland_powell) {
    write(listing, R"((/," HOLLAND AND POWELL (89) USED FOR WATER"))", {});
  }
  if (s.eos.kco2 == Co2Eos::mader_halvik) {
    write(listing, R"((/," MADER AND HALVIK (91) USED FOR CO2"))", {});
  }
  if (s.eos.kco2 == Co2Eos::kerrick_jacobs) {
    write(listing, R"((/," KERRICK AND JACOBS REDLICH-KWONG USED FOR CO2"))", {});
  }
  if (s.eos.kco2 == Co2Eos::holland_powell) {
    write(listing, R"((/," HOLLAND AND POWELL (89) USED FOR CO2"))", {});
  }
  if (s.eos.kmix == Mixing::ideal) write(listing, R"((/," IDEAL H2O-CO2 MIXING USED "))", {});
  if (s.eos.kmix == Mixing::kerrick_jacobs) {
    write(listing, R"((/," KERRICK AND JACOBS H2O-CO2 MIXING RULES USED "))", {});
  }
  write(listing, R"((/," MOLE FRACTIONS OF H2O-CO2 FLUID: ",2F10.3,/))",
        {s.state.xfl[0], s.state.xfl[1]});
  if (mode == ReactionMode::metastable_too) {
    write(
        listing,
        R"((/," ************","META-STABLE PORTIONS OF LINES WILL BE PRINTED"," AND PLOTTED***********************"))",
        {});
  }
}

}  // namespace

std::string format_exact(double value, int width, int decimals) {
  std::string plain = platform::format_fixed(value, width, decimals);
  const auto reads_back = [value](const std::string& text, int implied) {
    const auto back = platform::parse_real_field(text, implied);
    return back && *back == value;
  };
  if (reads_back(plain, decimals)) return plain;
  // The fewest digits that read back as the value, else as many as the field holds; the
  // decimal point is always written, so a reader's implied decimals do not apply.
  std::string best = plain;
  for (int precision = 1; precision <= 17; ++precision) {
    std::array<char, 40> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, precision);
    std::string text(buffer.data(), end.ptr);
    for (char& c : text) {
      if (c == 'e') c = 'E';
    }
    if (text.find('.') == std::string::npos) {
      const auto exponent = text.find('E');
      const auto at = exponent == std::string::npos ? text.size() : exponent;
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), '.');
    }
    if (static_cast<int>(text.size()) > width) break;
    best = std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
    if (reads_back(best, decimals)) return best;
  }
  return best;
}

namespace {

/// A value of the options screen (single precision, three decimals as typed) as the restart
/// file records it in a field of `width` columns, so that a replay computes with the same
/// numbers as the run that wrote it.
double as_recorded(float value, int width) {
  const std::string field = platform::format_fixed(static_cast<double>(value), width, 3);
  return platform::parse_real_field(field, 3).value_or(static_cast<double>(value));
}

/// The options screen's values for a diagram type: the rows of its axes and fixed values, as
/// the restart file records them.
RunOptions screen_options(int idiag, const OptionAnswers& screen) {
  RunOptions o;
  o.idiag = idiag;
  const auto& pt = screen.pt;
  const auto& x_row = idiag > 0 ? pt[2] : pt[1];
  const auto& y_row = (idiag == diagram_type::tx || idiag == diagram_type::at) ? pt[1]
                      : idiag == diagram_type::aa                              ? pt[3]
                                                                               : pt[0];
  o.xmin = as_recorded(x_row[0], 10);
  o.xmax = as_recorded(x_row[1], 10);
  o.ymin = as_recorded(y_row[0], 10);
  o.ymax = as_recorded(y_row[1], 10);
  o.xlen = as_recorded(screen.xlen, 10);
  o.ylen = as_recorded(screen.ylen, 10);
  for (std::size_t k = 0; k < screen.xf.size(); ++k) o.xfl[k] = as_recorded(screen.xf[k], 12);
  if (is_activity(idiag)) {
    o.iptc = screen.iptc;
    o.geoth = screen.geoth;
  }
  if (has_fixed_pressure(idiag)) o.p = as_recorded(screen.pt[0][0], 10);
  if (has_fixed_temperature(idiag) || idiag == diagram_type::aa) {
    o.t = as_recorded(screen.pt[1][0], 10);
  }
  o.label_style = screen.label_style;
  return o;
}

/// The answered options; returns the value that the restart file records first after the
/// diagram type (the fixed pressure where there is one).
double take_options(DiagramSettings& s, const RunOptions& o, QuestResult& result) {
  s.diag.idiag = o.idiag;
  const int idiag = o.idiag;
  double fixv = 0.0;
  if (has_fixed_pressure(idiag)) {
    s.state.p = o.p;
    fixv = s.state.p;
  }
  if (has_fixed_temperature(idiag)) {
    s.state.t = o.t;
    fixv = s.state.t;
  }
  if (idiag == diagram_type::aa) s.state.t = o.t;
  if (is_activity(idiag)) {
    s.diag.iptc = o.iptc;
    s.geoth = o.geoth;
  }
  s.limits.xmin = o.xmin;
  s.limits.xmax = o.xmax;
  s.limits.ymin = o.ymin;
  s.limits.ymax = o.ymax;
  s.limits.xlen = o.xlen;
  s.limits.ylen = o.ylen;
  std::copy(o.xfl.begin(), o.xfl.end(), s.state.xfl.begin());
  result.irxrpl = o.irxrpl;
  result.label_style = o.label_style;
  return fixv;
}

/// Plot lengths below 1 become 20; an X(CO2) diagram starts its fluid at the middle of the axis.
void settle_frame(DiagramSettings& s) {
  if (s.limits.xlen < 1.0) s.limits.xlen = 20.0;
  if (s.limits.ylen < 1.0) s.limits.ylen = 20.0;
  s.state.xnacl = 0.0;
  if (s.diag.idiag == diagram_type::tx || s.diag.idiag == diagram_type::px) {
    const auto [h2o, co2] = middle_of_axis(s.limits.xmin, s.limits.xmax);
    s.state.xfl[0] = h2o;
    s.state.xfl[1] = co2;
    s.diag.x = co2;
  }
}

/// The answer records of the diagram: type, fixed values, coupling, limits and fractions.
void write_frame_records(const DiagramSettings& s, double fixv, int irxrpl,
                         platform::TextOutput& restart) {
  const int idiag = s.diag.idiag;
  write(restart, R"((I1," DIAGRAM TYPE: 1=PT 2=TX 3=PX 4=TA 5=PA 6=AA"))",
        {static_cast<long long>(file_code(idiag))});
  if (idiag != diagram_type::pt) write(restart, "(F10.3)", {fixv});
  if (idiag == diagram_type::aa) write(restart, "(F10.3)", {s.state.t});
  if (is_activity(idiag)) {
    restart.write(platform::format_integer(s.diag.iptc, 1) + " " + format_exact(s.geoth.a, 10, 5) +
                  format_exact(s.geoth.b, 10, 5) + "     ICRITC, dPdT, dPdT^2");
  }
  write(restart, "(6F10.3,I6)",
        {s.limits.xmin, s.limits.xmax, s.limits.ymin, s.limits.ymax, s.limits.xlen, s.limits.ylen,
         static_cast<long long>(irxrpl) + 1});
  write(restart, "(10F12.3)", {s.state.xfl[0], s.state.xfl[1]});
}

/// The Kerrick and Jacobs mixing rule holds from 350 C: lower temperatures of the frame are
/// raised (the restart file keeps them as given). Returns the refusal of a frame that ends
/// below it, said here, or the check of the frame would blame the axis the user gave.
std::optional<std::string> raise_to_mixing_rule(DiagramSettings& s) {
  constexpr double kj_lowest = 350.0;
  const int idiag = s.diag.idiag;
  if (idiag == diagram_type::pt) s.limits.xmin = std::max(s.limits.xmin, kj_lowest);
  if (idiag == diagram_type::tx) s.limits.ymin = std::max(s.limits.ymin, kj_lowest);
  if (idiag == diagram_type::px && s.state.t < kj_lowest) s.state.t = kj_lowest;
  const double t_max = idiag == diagram_type::pt ? s.limits.xmax : s.limits.ymax;
  if ((idiag == diagram_type::pt || idiag == diagram_type::tx) && !(kj_lowest < t_max)) {
    return std::string("The Kerrick and Jacobs mixing rule holds from 350 C only; ") +
           "the temperature axis ends below it";
  }
  return std::nullopt;
}

/// The water and CO2 routines and the mixing rule that the fluid asks for, each with its answer
/// record. The place of an answer without a code is kept in `pending_fault`; returns a refusal
/// of the frame by the mixing rule.
std::optional<std::string> fluid_routines(DiagramSettings& s, SetupQuestions& questions,
                                          platform::TextOutput& restart,
                                          std::optional<platform::RecordPlace>& pending_fault) {
  const auto record = [&restart](thermo::EosChoice auto eos) {
    write(restart, "(I1,10X,A39)",
          {static_cast<long long>(thermo::file_code(eos)), padded39(routine_text(eos))});
  };
  const RoutinesAsked asked = routines_asked(s.state.xfl[0], s.state.xfl[1]);
  if (asked.water) {
    s.eos.kh2o = routine_code(questions, FluidRoutine::water, s.eos.kh2o, pending_fault);
    record(s.eos.kh2o);
  }
  if (asked.co2) {
    s.eos.kco2 = routine_code(questions, FluidRoutine::co2, s.eos.kco2, pending_fault);
    record(s.eos.kco2);
  }
  std::optional<std::string> refusal;
  if (asked.mixing) {
    s.eos.kmix = routine_code(questions, FluidRoutine::mixing, s.eos.kmix, pending_fault);
    // Every code below that of ideal mixing asks for the Kerrick and Jacobs rule here.
    if (thermo::file_code(s.eos.kmix) < thermo::file_code(thermo::Mixing::ideal)) {
      refusal = raise_to_mixing_rule(s);
    }
    record(s.eos.kmix);
  }
  return refusal;
}

/// Whether only stable reactions are wanted, with its answer record.
ReactionMode stable_only(SetupQuestions& questions, platform::TextOutput& restart) {
  char stable = questions.stable_only();
  if (stable != 'Y' && stable != 'N') stable = 'Y';
  write(restart, "(A1,10X,A39)", {std::string_view(&stable, 1), padded39("ONLY STABL REACT Y/N")});
  return stable == 'Y' ? ReactionMode::stable_only : ReactionMode::metastable_too;
}

}  // namespace

RunOptions SetupScreens::options(int idiag) {
  last_ = option_screen(idiag, last_);
  return screen_options(idiag, last_);
}

RoutineAnswer SetupScreens::fluid_routine(FluidRoutine which) {
  switch (which) {
    case FluidRoutine::water:
      return {last_.kh2o, {}};
    case FluidRoutine::co2:
      return {last_.kco2, {}};
    case FluidRoutine::mixing:
      break;
  }
  return {last_.kmix, {}};
}

int fluid_routine_records(const RunOptions& options) {
  const bool fluid_axis = options.idiag == diagram_type::tx || options.idiag == diagram_type::px;
  const auto [h2o, co2] = fluid_axis ? middle_of_axis(options.xmin, options.xmax)
                                     : std::array<double, 2>{options.xfl[0], options.xfl[1]};
  const RoutinesAsked asked = routines_asked(h2o, co2);
  return static_cast<int>(asked.water) + static_cast<int>(asked.co2) +
         static_cast<int>(asked.mixing);
}

QuestResult quest(DiagramSettings& s, SetupQuestions& questions, platform::TextOutput& restart,
                  platform::TextOutput& listing) {
  QuestResult result;
  s.eos = thermo::EosOpt{};
  s.state.xfl.fill(0.0);
  s.state.nufl.fill(0.0);

  const double fixv = take_options(s, questions.options(s.diag.idiag), result);
  settle_frame(s);
  write_frame_records(s, fixv, result.irxrpl, restart);

  std::optional<platform::RecordPlace> pending_fault;
  const std::optional<std::string> refusal = fluid_routines(s, questions, restart, pending_fault);
  result.mode = stable_only(questions, restart);

  write_listing(s, result.mode, listing);
  if (pending_fault) throw InputFault(bad_input_message, *pending_fault);
  if (refusal) refuse(*refusal);
  check_settings(s);
  return result;
}

}  // namespace diagram
