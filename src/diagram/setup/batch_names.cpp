#include "diagram/setup/batch_names.hpp"

#include "diagram/setup/batch.hpp"

namespace diagram {
namespace {

/// A field of the batch line with the column its name starts at and whether the path goes in
/// front of the names taken from it.
struct NameField {
  std::string text;  ///< from the start column on
  bool with_path = true;
};

NameField name_field(const std::string& field) {
  if (!field.empty() && field.front() == '*') return {field.substr(1), false};
  return {field, true};
}

}  // namespace

BatchNames batch_unit_names(const Batch& batch, const CfgNames& cfgnam,
                            const UnitNames& configured) {
  BatchNames result{configured, batch.brstrt};
  UnitNames& names = result.unitnm;
  const std::string path = blank_columns(batch.bpath, 10) ? std::string() : batch_path(batch);

  const NameField restart = name_field(batch.brstrt);
  const std::string restart_path = restart.with_path ? path : std::string();
  std::string replayed = restart_path + "restart.res";
  std::string fresh = restart_path + "restart.lrs";
  if (!path.empty()) {
    names[UnitNames::listing] = path + cfgnam.listing;
    names[UnitNames::plot] = path + cfgnam.plot;
  }

  const bool blank_restart = blank_columns(restart.text, restart.text.size());
  if (!blank_restart && restart.text.substr(0, 11) != "restart.res") {
    // The base ends at the first dot or blank behind the last folder separator (a dot in a
    // folder's name ends nothing); a blank there becomes the dot.
    std::string modified = restart.text;
    const auto folder_end = modified.find_last_of("/\\");
    const auto end =
        modified.find_first_of(". ", folder_end == std::string::npos ? 0 : folder_end + 1);
    if (end == std::string::npos) {
      modified += '.';
    } else {
      modified[end] = '.';
    }
    const std::string base =
        modified.substr(0, end == std::string::npos ? modified.size() : end + 1);
    result.brstrt = (restart.with_path ? "" : "*") + modified;
    replayed = restart_path + modified;
    names[UnitNames::listing] = path + base + "sum";
    names[UnitNames::plot] = path + base + "plt";
    fresh = restart_path + base + "lrs";
  }

  const NameField mineral = name_field(batch.bdbank);
  names[UnitNames::mineral_bank] = blank_columns(mineral.text, 10)
                                       ? cfgnam.mineral_bank
                                       : (mineral.with_path ? path : "") + mineral.text;
  const NameField aqueous = name_field(batch.baqbnk);
  names[UnitNames::aqueous_bank] = blank_columns(aqueous.text, 10)
                                       ? cfgnam.aqueous_bank
                                       : (aqueous.with_path ? path : "") + aqueous.text;
  names[UnitNames::answers] = replayed;
  names[UnitNames::restart] = fresh;
  return result;
}

}  // namespace diagram
