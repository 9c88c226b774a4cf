// The real and the manual clock, and the 18.2 Hz tick count.
// The manual clock still polls a real descriptor briefly, so a pseudo-terminal can answer.
#include "console/clock.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace console {
namespace {

constexpr double SecondsPerDay = 86400.0;
// How long a manual clock lets a real device answer before virtual time moves on.
constexpr double RealGraceSeconds = 0.01;

// Seconds since the steady clock's own epoch, so only differences mean anything.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double LocalSecondsSinceMidnight() {
  const auto wall = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Adds back the fraction of a second that the conversion to time_t dropped.
  const double fraction =
      std::chrono::duration<double>(wall - std::chrono::system_clock::from_time_t(seconds)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

bool PollReadable(int fd, double seconds) {
  pollfd entry{fd, POLLIN, 0};
  // Rounds up to whole milliseconds, so 0.0004 s waits 1 ms instead of not at all; a negative wait
  // becomes 0.
  const int timeoutMs = static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000.0));
  int result;
  do {
    result = ::poll(&entry, 1, timeoutMs);
  } while (result < 0 && errno == EINTR);
  // A hangup or an error counts as readable, so the caller goes on to read and finds out.
  return result > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR));
}

double WrapDay(double seconds) {
  const double wrapped = std::fmod(seconds, SecondsPerDay);
  // fmod keeps the sign, so -10 becomes 86390.
  return wrapped < 0 ? wrapped + SecondsPerDay : wrapped;
}

}  // namespace

// The offset is taken once, so setting the wall clock later does not move the time of day.
SteadyClock::SteadyClock() : midnightOffset_(LocalSecondsSinceMidnight() - SteadySeconds()) {}

double SteadyClock::now() { return SteadySeconds(); }

double SteadyClock::secondsSinceMidnight() { return WrapDay(SteadySeconds() + midnightOffset_); }

void SteadyClock::sleepFor(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool SteadyClock::waitReadable(int fd, double seconds) {
  if (fd < 0) {
    sleepFor(seconds);
    return false;
  }
  return PollReadable(fd, seconds);
}

ManualClock::ManualClock(double secondsSinceMidnight, std::unique_ptr<Clock> realTimeWhilePortOpen)
    : start_(secondsSinceMidnight), realTime_(std::move(realTimeWhilePortOpen)) {}

double ManualClock::now() {
  // In real time, adds the real seconds since the port opened to the virtual time reached at that
  // moment.
  return runningInRealTime() ? elapsed_ + (realTime_->now() - realStart_) : elapsed_;
}

double ManualClock::secondsSinceMidnight() { return WrapDay(start_ + now()); }

void ManualClock::sleepFor(double seconds) {
  if (runningInRealTime()) {
    realTime_->sleepFor(seconds);
  } else {
    advance(seconds);
  }
}

bool ManualClock::waitReadable(int fd, double seconds) {
  if (runningInRealTime()) return realTime_->waitReadable(fd, seconds);
  // A device that answers within the grace period leaves virtual time where it is; otherwise the
  // whole wait passes at once.
  if (fd >= 0 && PollReadable(fd, std::min(seconds, RealGraceSeconds))) return true;
  advance(seconds);
  return false;
}

void ManualClock::serialPortOpen(bool open) {
  // Ignores a repeated state, so realStart_ is not reset while the port stays open.
  if (open == portOpen_) return;
  if (realTime_) {
    if (open) {
      realStart_ = realTime_->now();
    } else {
      // Must run before portOpen_ is cleared, so that now() still includes the real seconds.
      elapsed_ = now();
    }
  }
  portOpen_ = open;
}

long TicksSinceMidnight(Clock& clock) {
  // Rounds down: one second after midnight is 18.2, which gives 18 ticks.
  return static_cast<long>(std::floor(clock.secondsSinceMidnight() * TicksPerSecond));
}

}  // namespace console
