#pragma once
// The clock that paces the screens: the screens ask it at every step of a trace, so it is read
// from the system's coarse monotonic clock, which moves by the scheduler's tick (a few
// milliseconds) and costs a third of a fine one.

#include <chrono>

namespace platform::video {

struct PaceClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<PaceClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept;
};

}  // namespace platform::video
