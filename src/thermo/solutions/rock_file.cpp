/*
 * Loads site fractions and fixed activities from a rock-composition file into the model and phase
 * tables. `slndef` first has the model file read again, then searches the composition file once
 * for each model it handles. `fixdef` opens the same kind of file on its own and takes just the
 * fixed-activity block. Both send label lines to one `LabelWriter`: `slndef` opens its scratch
 * file and leaves it open, and `fixdef` closes it, so `slndef` has to run first.
 */
#include "thermo/solutions/rock_file.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "platform/console.hpp"
#include "platform/errors.hpp"
#include "platform/record.hpp"
#include "platform/text_file.hpp"
#include "thermo/labels.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/solutions/activity.hpp"
#include "thermo/solutions/columns.hpp"
#include "thermo/text_helpers.hpp"

namespace thermo {
namespace {

using columns::span;

// Used for the model file as well as the composition file, so the two are opened one after the
// other.
constexpr int rock_unit = 15;
// Also the part of a fixed-activity line that is read: a value beyond column 40 is not seen.
constexpr int label_width = 40;
constexpr int line_width = 80;
// One record has room for 24 fractions, for all sites of the model together. Four decimals are
// implied, so 5000 without a point reads as 0.5.
constexpr std::string_view fraction_layout = "(A4,1X,24F6.4)";  // a model code, its fractions
constexpr std::string_view value_layout = "(F10.6)";            // a fixed activity, or its log10

std::string screen_line(const std::vector<platform::FieldValue>& items) {
  return platform::screen_text(platform::free_format(items));
}

[[noreturn]] void fault(std::string line, platform::RecordPlace place) {
  throw platform::InputFault(std::move(line), std::move(place));
}

platform::TextInput open_model_file(const SolutionModels& models, const RockFileDialect& dialect,
                                    platform::OpenFiles* files) {
  auto file = platform::TextInput::open(models.solfil, rock_unit, files);
  if (file) return std::move(*file);
  const platform::RecordPlace place{models.solfil, 0, rock_unit, {}};
  if (dialect.averaging_messages)
    fault(screen_line({"Error opening solid.sln file - try again"}), place);
  fault(screen_line({"Error opening solution properties file: ", right_trimmed(models.solfil)}),
        place);
}

// Leaves the file at its end; `read_site_fractions` rewinds before it reads.
void copy_to_listing(platform::TextInput& rock, platform::TextOutput& listing) {
  listing.write(platform::write_record("(/,\"**CMP FILE BEGINS**\")", {}));
  rock.rewind();
  while (auto record = rock.next()) {
    const std::string text = span(record->text, 1, line_width);
    listing.write(platform::write_record("(A80)", {std::string_view{text}}));
  }
  listing.write(platform::write_record("(\"**CMP FILE END**\",/)", {}));
}

/// Skips a fixed-activity block up to its "ENDF" record.
void skip_fixed_block(platform::TextInput& rock) {
  for (;;) {
    auto record = rock.next();
    if (!record) {
      fault(screen_line({"No ENDFIX statement in composition file - try again"}),
            platform::RecordPlace{rock.name(), 0, rock_unit, {}});
    }
    // Four columns decide, so both "ENDF" and "ENDFIX" end the block.
    if (span(record->text, 1, 4) == "ENDF") return;
  }
}

/// Finds the model's pair and reads its data record, (A4,1X,24F6.4): the fractions of the
/// cations of site 1 in the order of the sites record, then those of site 2, and so on.
void read_site_fractions(platform::TextInput& rock, SolutionModel& model) {
  const auto missing = [&rock, &model]() {
    return platform::InputFault(
        screen_line({"ROCK.CMP missing compostions for ", padded(model.modcod, 4)}),
        platform::RecordPlace{rock.name(), 0, rock_unit, {}});
  };
  // Each search starts at the top, so the file may list the models in any order; the first
  // matching pair is taken.
  rock.rewind();
  for (;;) {
    auto first = rock.next();
    if (!first) throw missing();
    // The block has to be passed over as a whole: its lines do not come in pairs, and reading them
    // as such would shift the pairing of the records after it.
    if (span(first->text, 1, 4) == "FIXE") {
      skip_fixed_block(rock);
      continue;
    }
    // The first record of a pair is free text; the code that identifies the model is in the
    // second.
    auto data = rock.next();
    if (!data) throw missing();
    const auto f = platform::read_record_for("SLNDEF", data->text,
                                             platform::Layout(fraction_layout), data->place);
    if (!same_text(f.text(0), model.modcod)) continue;
    // Field 0 is the code, so fractions start at 1, and the count runs on across sites. With 2
    // cations on site 1 and 3 on site 2, fields 1 and 2 go to the first and 3 to 5 to the second.
    std::size_t v = 1;
    for (int k = 0; k < model.nsite; ++k) {
      auto& site = model.xsite[static_cast<std::size_t>(k)];
      for (int c = 1; c <= model.nscat[static_cast<std::size_t>(k)]; ++c) {
        const double x = f.real(v++);
        // Zero is accepted, as a cation may be absent from the site.
        if (x < 0.0) {
          fault(
              "Negative site fraction " + std::to_string(x) + " for cation " +
                  right_trimmed(
                      model.sitcat[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)]) +
                  " on site " + std::to_string(k + 1) + " of " + right_trimmed(model.modcod),
              data->place);
        }
        // Cations are stored from index 1, whereas their names in `sitcat` start at 0.
        site[static_cast<std::size_t>(c)] = x;
      }
    }
    return;
  }
}

}  // namespace

// A model without a selected option gets blanks after the "=". Code and option take 13 columns,
// and the rest is blank up to the label width.
std::string model_label(const SolutionModel& model) {
  const SolutionOption* option = model.selected_option();
  return padded(padded(model.modcod, 4) + "=" + padded(option ? option->optnam : "", 8),
                label_width);
}

RockFileStatus slndef(std::string_view cmpfile, SolutionModels& models, LabelWriter& labels,
                      platform::TextOutput* listing, const RockFileDialect& dialect,
                      platform::OpenFiles* files) {
  {
    // The enclosing block ends this file's lifetime before the composition file is opened on the
    // same unit.
    platform::TextInput model_file = open_model_file(models, dialect, files);
    ssread(model_file, models, dialect.model_file);
  }
  auto rock = platform::TextInput::open(cmpfile, rock_unit, files);
  if (!rock) return RockFileStatus::cannot_open;
  // Opened only once the composition file is known to be there, so the `cannot_open` return leaves
  // no scratch file opened here. The models have been read again by then.
  labels.open_scratch();
  if (listing != nullptr) copy_to_listing(*rock, *listing);
  labels.pwrite(padded(cmpfile, label_width));
  for (const ModelInUse& use : models.in_use) {
    if (dialect.use_flags && use.ssuse != 'Y') continue;
    SolutionModel& model = models.models[static_cast<std::size_t>(use.model)];
    // Sent before the fractions are read, so the label is already written when the model's entry
    // turns out to be missing.
    labels.pwrite(model_label(model));
    read_site_fractions(*rock, model);
    if (dialect.precompute_excess && model.margfl == 0) precompute_excess(model);
  }
  return RockFileStatus::read;
}

// Every normal return closes the scratch file, whether or not a block was found; a fault leaves by
// exception without closing it.
FixedActivityStatus fixdef(std::string_view cmpfile, PhaseTable& phases, LabelWriter& labels,
                           platform::OpenFiles* files) {
  auto rock = platform::TextInput::open(cmpfile, rock_unit, files);
  const auto not_read = [&labels]() {
    labels.close_scratch();
    return FixedActivityStatus::not_read;
  };
  if (!rock) return not_read();
  for (;;) {
    auto record = rock->next();
    if (!record) return not_read();
    const std::string head = span(record->text, 1, 4);
    // Only these two spellings open the block; records before it are passed over.
    if (head == "FIXE" || head == "fixe") break;
  }
  for (;;) {
    auto record = rock->next();
    if (!record) return not_read();
    const std::string line = span(record->text, 1, label_width);
    // Tested ahead of the "=" search, because the end record has no "=" and would be refused as
    // malformed.
    if (line.compare(0, 6, "ENDFIX") == 0) {
      labels.close_scratch();
      return FixedActivityStatus::read;
    }
    // The last "=" splits the line, so a name may itself contain one. In "QUARTZ=0.5" it is at
    // index 6, and the value is taken from columns 8 to 17.
    const auto split = line.rfind('=');
    if (split == std::string::npos) {
      fault("A fixed activity needs the form NAME=value: " + right_trimmed(line), record->place);
    }
    const std::string name = line.substr(0, split);
    // The value has 10 columns with six implied decimals: 'QUARTZ=1' is 0.000001.
    const std::string value_text =
        span(line, static_cast<int>(split) + 2, static_cast<int>(split) + 11);
    // All phases with this name are set, and the line is sent once for each. A name that matches
    // none is passed over without a message.
    for (Phase& phase : phases.phases) {
      if (!same_text(phase.name2, name)) continue;
      double value = platform::read_record_for("FIXDEF", value_text, platform::Layout(value_layout),
                                               record->place)
                         .real(0);
      // An activity of 0.5 becomes -0.301 and 1.0 becomes 0, while -2 is kept as a logarithm
      // already. The value is read afresh for each phase, so the logarithm is not taken twice.
      if (value > 0.0) value = std::log10(value);
      phase.act = value;
      labels.pwrite(line);
    }
  }
}

}  // namespace thermo
