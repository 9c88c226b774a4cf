// The pseudo-terminal instrument: reads the controlling side, feeds the simulated instrument
// and writes its answers back. A pipe wakes the thread to end it.
#include "tests/meter_link/pty_instrument.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace morvane::linktest {

PtyInstrument::PtyInstrument() {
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

void PtyInstrument::serve() {
  for (;;) {
    pollfd waits[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) continue;
    if (waits[1].revents) return;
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

}  // namespace morvane::linktest
