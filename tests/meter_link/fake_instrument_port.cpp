// The in-memory port: a queue of timed arrivals filled by the simulated instrument's answers.
// Closing the port drops whatever had not been read, as a real device does.
#include "tests/meter_link/fake_instrument_port.h"

#include <algorithm>

#include "console/clock.h"
#include "console/errors.h"

namespace morvane::linktest {

// Every path asked for is recorded, even when the open is refused; a second open while the port is
// already open fails as a busy device would, and leaves the port open.
int FakeInstrumentPort::open(const std::string& devicePath) {
  openedPaths.push_back(devicePath);
  if (refuseOpen || open_) return console::error::DeviceUnavailable;
  open_ = true;
  return 0;
}

void FakeInstrumentPort::close() {
  open_ = false;
  arrivals_.clear();
}

int FakeInstrumentPort::bytesWaiting() {
  if (!open_ || hungUp()) return 0;
  const double now = now_();
  // arrivals_ stays sorted by time, so the bytes due by now are a prefix of the queue, and
  // readByte hands them out in that order.
  const auto arrived = std::count_if(arrivals_.begin(), arrivals_.end(), [now](const Arrival& a) { return a.at <= now; });
  return static_cast<int>(oneBytePerRead ? std::min<std::ptrdiff_t>(arrived, 1) : arrived);
}

std::optional<uint8_t> FakeInstrumentPort::readByte() {
  // Only the front needs checking: with the queue in time order, if the front is not yet due,
  // nothing behind it is.
  if (!open_ || hungUp() || arrivals_.empty() || arrivals_.front().at > now_()) return std::nullopt;
  const char byte = arrivals_.front().byte;
  arrivals_.pop_front();
  return static_cast<uint8_t>(byte);
}

bool FakeInstrumentPort::writeByte(uint8_t byte) {
  if (!open_ || hungUp()) return false;
  // Each write taken while the line is up counts, so hangsUpAfterBytes = 3 lets three writes
  // through and fails the fourth.
  ++taken_;
  if (byte == '\r') frameEnds.push_back(now_());
  for (const Chunk& chunk : instrument_.receive(byte)) deliver(chunk.bytes, chunk.afterTicks);
  return true;
}

void FakeInstrumentPort::deliver(std::string_view bytes, double afterTicks) {
  const double at = now_() + afterTicks / console::TicksPerSecond;
  // upper_bound places the new bytes after every arrival due at the same time or earlier, so a
  // later chunk due at the same moment still comes after an earlier one.
  auto place = std::upper_bound(arrivals_.begin(), arrivals_.end(), at,
                                [](double time, const Arrival& a) { return time < a.at; });
  // insert returns the new byte's position, and std::next moves past it, so the chunk's own bytes
  // keep their order.
  for (const char byte : bytes) place = std::next(arrivals_.insert(place, Arrival{at, byte}));
}

}  // namespace morvane::linktest
