// The pseudo-terminal instrument: reads the controlling side, feeds the simulated instrument
// and writes its answers back. A pipe wakes the thread to end it.
#include "tests/meter_link/pty_instrument.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace morvane::linktest {

PtyInstrument::PtyInstrument(std::string stream) : streamLine(std::move(stream)) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  path_ = ::ptsname(master_);
  keepOpen_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  ::tcgetattr(keepOpen_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keepOpen_, TCSANOW, &raw);
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  server_ = std::thread([this] { serve(); });
}

PtyInstrument::~PtyInstrument() {
  stop();
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  ::close(keepOpen_);
  if (master_ >= 0) ::close(master_);
}

void PtyInstrument::stop() {
  if (!server_.joinable()) return;
  const char wake = 0;
  (void)!::write(stopPipe_[1], &wake, 1);
  server_.join();
}

void PtyInstrument::hangUp() {
  ::close(master_);
  master_ = -1;
}

// Waits for bytes from the program, or for the next line of continuous output when streaming.
void PtyInstrument::serve() {
  using Clock = std::chrono::steady_clock;
  constexpr auto streamInterval = std::chrono::milliseconds(100);
  Clock::time_point nextLine = Clock::now() + streamInterval;
  for (;;) {
    int timeout = -1;
    if (!streamLine.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextLine - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd waits[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(waits, 2, timeout) < 0) continue;
    if (waits[1].revents) return;
    if (!streamLine.empty() && Clock::now() >= nextLine) {
      (void)!::write(master_, streamLine.data(), streamLine.size());
      nextLine = Clock::now() + streamInterval;
    }
    if (!(waits[0].revents & POLLIN)) continue;
    uint8_t buffer[256];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    for (ssize_t i = 0; i < got; ++i) {
      if (hangsUpAfterBytes && instrument_.received.size() >= *hangsUpAfterBytes) return hangUp();
      for (const Chunk& chunk : instrument_.receive(buffer[i])) {
        (void)!::write(master_, chunk.bytes.data(), chunk.bytes.size());
      }
    }
  }
}

SimulatedInstrument& DpmWithBlankLines(PtyInstrument& pty) {
  SimulatedInstrument& meter = pty.instrument();
  meter.setWords(0x15, "4A06");
  meter.setBytes(0xDE, "01");
  meter.setWords(0x69, std::string(84, '0'));
  meter.setWords(0x54, std::string(84, '0'));
  return meter;
}

}  // namespace morvane::linktest
