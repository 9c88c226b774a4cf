// A point on the monotonic clock that a blocking device wait must not pass.
// Kept apart from the device code so its arithmetic can be checked with made-up times.
#pragma once

#include <chrono>

namespace console {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  Deadline(Clock::time_point start, std::chrono::milliseconds span) : end_(start + span) {}
  static Deadline fromNow(std::chrono::milliseconds span) { return Deadline(Clock::now(), span); }

  bool passed(Clock::time_point now) const { return now >= end_; }
  // The time-out to hand to poll(): rounded up, so a wait never ends before the deadline,
  // and 0 once it has passed.
  int pollMilliseconds(Clock::time_point now) const;

 private:
  Clock::time_point end_;
};

}  // namespace console
