// Time for the console: a monotonic clock with the time of day, the pauses, and waits on a
// device. A real clock and a manual one that tests (and headless runs) advance instantly.
#pragma once

#include <memory>

namespace console {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale; only differences mean anything.
  virtual double now() = 0;
  // Local time of day in seconds (0 <= t < 86400), moving with now().
  virtual double secondsSinceMidnight() = 0;
  virtual void sleepFor(double seconds) = 0;
  // Waits at most `seconds` for `fd` to become readable (fd < 0: just waits); true when readable.
  virtual bool waitReadable(int fd, double seconds) = 0;
  // The console tells when its serial port opens and closes.
  virtual void serialPortOpen(bool /*open*/) {}
};

// The machine's steady clock; the time of day is read once at start and then follows it, so it
// never jumps when the wall clock is set.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double now() override;
  double secondsSinceMidnight() override;
  void sleepFor(double seconds) override;
  bool waitReadable(int fd, double seconds) override;

 private:
  double midnightOffset_;
};

// Time that moves only when told: sleeping advances it at once. A wait on a real device gives
// the device a short real moment (so a simulated instrument on a pseudo-terminal can answer)
// before the virtual time jumps to the end of the wait.
//
// Given a real clock, it runs with that clock while the serial port is open: an instrument
// keeps real time, and the pauses and quiet times of the link are what give it time to act
// and to answer. Closing the port makes time virtual again, from where it had got to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double secondsSinceMidnight = 0, std::unique_ptr<Clock> realTimeWhilePortOpen = nullptr);
  double now() override;
  double secondsSinceMidnight() override;
  void sleepFor(double seconds) override;
  bool waitReadable(int fd, double seconds) override;
  void serialPortOpen(bool open) override;
  void advance(double seconds) { if (seconds > 0) elapsed_ += seconds; }

 private:
  bool runningInRealTime() const { return realTime_ && portOpen_; }

  double start_;
  double elapsed_ = 0;  // up to realStart_ while running in real time
  std::unique_ptr<Clock> realTime_;
  bool portOpen_ = false;
  double realStart_ = 0;
};

// The rate of the tick counter.
inline constexpr double TicksPerSecond = 18.2;

// The tick counter: ticks since local midnight at TicksPerSecond.
long TicksSinceMidnight(Clock& clock);

}  // namespace console
