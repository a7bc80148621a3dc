#pragma once
// The unit file names of a batch run, derived from its line of batch.dat and the configured
// names.

#include "diagram/records/run.hpp"

namespace diagram {

/// The names of a batch run and the restart field as the derivation leaves it (a blank that
/// ends its base becomes ".").
struct BatchNames {
  UnitNames unitnm;
  std::string brstrt;
};

/// Derives the seven unit names. `configured` holds the names of the configuration file (unit 6
/// keeps its "CON:"); `cfgnam` the configured banks, listing and plot file. A field beginning
/// with "*" takes no path in front of its names. A blank restart field keeps the default
/// restart names; the names are never cut.
BatchNames batch_unit_names(const Batch& batch, const CfgNames& cfgnam,
                            const UnitNames& configured);

}  // namespace diagram
