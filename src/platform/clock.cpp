/*
 * Formats the system's real-time clock as local time; hundredths are cut, not rounded, so 0.379
 * seconds shows as .37.
 */
#include "platform/clock.hpp"

#include <ctime>

#include <cstdio>

namespace platform {

std::string time_of_day() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", local.tm_hour % 100, local.tm_min % 100,
                local.tm_sec % 100, static_cast<int>(now.tv_nsec / 10000000) % 100);
  return text;
}

}  // namespace platform
