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

// nextLine_ starts one interval after construction, so a stream given here begins without waiting
// for the port set-up.
PtyInstrument::PtyInstrument(std::string stream, std::chrono::milliseconds interval)
    : streamLine(std::move(stream)), streamInterval(interval), nextLine_(Clock::now() + interval) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Both grant and unlock must succeed before the device side can be opened by path.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  path_ = ::ptsname(master_);
  keepOpen_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Raw mode keeps the line discipline from echoing or translating CR and LF, so bytes pass
  // through unchanged.
  termios raw{};
  ::tcgetattr(keepOpen_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keepOpen_, TCSANOW, &raw);
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  // The thread starts last, once every descriptor it polls exists.
  server_ = std::thread([this] { serve(); });
}

PtyInstrument::~PtyInstrument() {
  // The thread is joined before its descriptors are closed, so it never polls a closed one.
  stop();
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  ::close(keepOpen_);
  // master_ is -1 after hangUp, which has already closed it.
  if (master_ >= 0) ::close(master_);
}

void PtyInstrument::stop() {
  // A second call finds the thread joined and returns, so the destructor may follow an explicit
  // stop.
  if (!server_.joinable()) return;
  const char wake = 0;
  (void)!::write(stopPipe_[1], &wake, 1);
  server_.join();
}

void PtyInstrument::hangUp() {
  ::close(master_);
  master_ = -1;
}

void PtyInstrument::send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

void PtyInstrument::queue(const Answer& answer) {
  for (const Chunk& chunk : answer) {
    // Ticks convert at 18.2 per second: 40 ticks is about 2.2 s.
    const auto delay = std::chrono::duration<double>(chunk.afterTicks / 18.2);
    Clock::time_point at = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
    // A chunk due earlier than the one queued before it waits for it. A 0-tick chunk behind a
    // 5-tick one goes out at 5 ticks, keeping the answers in order.
    if (!due_.empty()) at = std::max(at, due_.back().first);
    due_.emplace_back(at, chunk.bytes);
  }
  // Chunks with no delay go out at once.
  sendWhatIsDue();
}

void PtyInstrument::sendWhatIsDue() {
  // due_ is ordered by time, so the loop stops at the first chunk not yet due.
  while (!due_.empty() && due_.front().first <= Clock::now()) {
    send(due_.front().second);
    due_.pop_front();
  }
}

// The speed the program sets shows on the controlling side too: a pseudo-terminal's two sides
// share their settings.
bool PtyInstrument::portSetUp() const {
  termios settings{};
  return ::tcgetattr(master_, &settings) == 0 && ::cfgetospeed(&settings) == B9600;
}

void PtyInstrument::streamWhenDue() {
  // Once the port shows 9600 baud, the first line is timed from that moment.
  if (streamFromPortSetUp && !streamBegun_) {
    if (!portSetUp()) return;
    streamBegun_ = true;
    nextLine_ = Clock::now() + streamInterval;
  }
  if (streamLine.empty() || Clock::now() < nextLine_) return;
  // With streamLines set, the stream stops after that many lines.
  if (streamLines && streamSent.size() >= *streamLines) return;
  send(streamLine);
  streamSent.push_back(Clock::now());
  nextLine_ = Clock::now() + streamInterval;
}

std::optional<PtyInstrument::Clock::time_point> PtyInstrument::nextWake() const {
  std::optional<Clock::time_point> wake;
  if (streamFromPortSetUp && !streamBegun_) {
    wake = Clock::now() + std::chrono::milliseconds(20);  // to look again whether the port is set up
  } else if (!streamLine.empty() && (!streamLines || streamSent.size() < *streamLines)) {
    wake = nextLine_;
  }
  if (!due_.empty() && (!wake || due_.front().first < *wake)) wake = due_.front().first;
  return wake;
}

// Waits for bytes from the program, for the next answer due, or for the next line of
// continuous output when streaming.
void PtyInstrument::serve() {
  for (;;) {
    int timeout = -1;
    if (const std::optional<Clock::time_point> wake = nextWake()) {
      // Rounding up keeps poll from waking just before the due time and spinning. A time already
      // past becomes 0.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd waits[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A failed poll, such as an interrupted one, is simply retried.
    if (::poll(waits, 2, timeout) < 0) continue;
    // The stop pipe is checked first, so stop wins over bytes still waiting.
    if (waits[1].revents) return;
    // Stream lines and due answers are handled on every wake, whether or not bytes came.
    streamWhenDue();
    sendWhatIsDue();
    if (!(waits[0].revents & POLLIN)) continue;
    uint8_t buffer[256];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    for (ssize_t i = 0; i < got; ++i) {
      // The check runs before each byte, so the instrument takes exactly that many bytes. The rest
      // of the buffer is dropped and the thread ends.
      if (hangsUpAfterBytes && instrument_.received.size() >= *hangsUpAfterBytes) return hangUp();
      const char byte = static_cast<char>(buffer[i]);
      if (echoes) send({&byte, 1});
      // Each byte is fed alone; any answer it completes is queued behind those already due.
      queue(instrument_.receive(buffer[i]));
    }
  }
}

}  // namespace morvane::linktest
