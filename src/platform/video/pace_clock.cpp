/*
 * Reads the coarse monotonic clock where the platform defines it, and falls back to steady_clock
 * when it is absent or the call fails.
 */
#include "platform/video/pace_clock.hpp"

#include <time.h>

namespace platform::video {

PaceClock::time_point PaceClock::now() noexcept {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec t{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0) {
    return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }
#endif
  return time_point(
      std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch()));
}

}  // namespace platform::video
