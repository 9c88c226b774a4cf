// The Console's sound and time: beep, pauses, the tick counter and the wait for a tick or a byte.
// A beep lets the program go on after a quarter second; the tick counter wraps at 16 bits.
#include <cmath>

#include "console/console_state.h"

namespace console {
namespace {

constexpr double BeepStepSeconds = 0.25;  // the program goes on this long after the tone starts

}  // namespace

void Console::beep() {
  state_->checkpoint();
  state_->parts.presentation->beep();
  state_->parts.clock->sleepFor(BeepStepSeconds);
}

void Console::pause(double seconds) {
  state_->checkpoint();
  state_->parts.clock->sleepFor(seconds);
}

uint16_t Console::ticks16() {
  state_->checkpoint();
  return static_cast<uint16_t>(TicksSinceMidnight(*state_->parts.clock) & 0xFFFF);
}

void Console::waitForTickOrByte(int number) {
  State& s = *state_;
  s.checkpoint();
  SerialPort* port = (number != 0 && number == s.serialNumber) ? s.parts.serialPort.get() : nullptr;
  if (port && port->bytesWaiting() > 0) return;
  Clock& clock = *s.parts.clock;
  const double now = clock.secondsSinceMidnight();
  // Just past the next tick's start, so that the counter has surely moved on.
  const double nextTick = (std::floor(now * TicksPerSecond) + 1.0) / TicksPerSecond + 1e-6;
  if (!clock.waitReadable(port ? port->pollHandle() : -1, nextTick - now)) return;
  // A device that has hung up polls readable with nothing to read: then the tick alone ends
  // the wait, or the caller would spin (and on a manual clock never see the tick move).
  if (port && port->bytesWaiting() == 0) clock.waitReadable(-1, nextTick - clock.secondsSinceMidnight());
}

}  // namespace console
