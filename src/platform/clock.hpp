#pragma once
// The clock: the time of day as the programs show it, and a steady clock for pacing.

#include <chrono>
#include <limits>
#include <string>

namespace platform {

static_assert(std::numeric_limits<double>::is_iec559,
              "the programs need IEEE double-precision arithmetic");

/// The time of day as 11 characters, hours, minutes, seconds and hundredths: "14:05:09.37".
std::string time_of_day();

using SteadyClock = std::chrono::steady_clock;

}  // namespace platform
