// The three closing signals, kept blocked and read from a signalfd by a thread of their own, so
// that nothing runs in a signal handler and no other thread sees an interrupted system call.
#include "console/close_on_signals.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "console/deadline.h"
#include "console/forced_end.h"

namespace console {
namespace {

// The last resort for a run that a close cannot reach: the signal does what it would have done
// had it not been caught, and the process ends.
[[noreturn]] void EndByUsualAction(int signalNumber, double seconds) {
  PrepareForcedEnd("the signal", seconds);
  ::signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  std::_Exit(128 + signalNumber);  // not reached: the signal's action ends the process
}

}  // namespace

sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int closing : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, closing);
  return set;
}

void BlockCloseSignals() {
  const sigset_t set = CloseSignals();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CloseOnSignals::CloseOnSignals(std::function<void()> close, double forceEndSeconds)
    : close_(std::move(close)), forceEndSeconds_(forceEndSeconds) {
  BlockCloseSignals();
  const sigset_t set = CloseSignals();
  signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
  stop_ = ::eventfd(0, EFD_CLOEXEC);
  if (signals_ < 0 || stop_ < 0) {
    const int failure = errno;
    if (signals_ >= 0) ::close(signals_);
    if (stop_ >= 0) ::close(stop_);
    throw std::system_error(failure, std::generic_category(), "cannot watch for the closing signals");
  }
  watcher_ = std::thread([this] { watch(); });
}

// The signals stay blocked: one that comes from here on is dropped when the process ends.
CloseOnSignals::~CloseOnSignals() {
  const uint64_t wake = 1;
  (void)!::write(stop_, &wake, sizeof wake);
  watcher_.join();
  ::close(signals_);
  ::close(stop_);
}

// Sleeps in poll() until a signal or the end of the watch; after the first signal, no longer
// than until the forced end.
void CloseOnSignals::watch() {
  std::optional<Deadline> forceEnd;
  int firstSignal = 0;
  for (;;) {
    pollfd waits[2] = {{stop_, POLLIN, 0}, {signals_, POLLIN, 0}};
    const int timeout = forceEnd ? forceEnd->pollMilliseconds(Deadline::Clock::now()) : -1;
    const int ready = ::poll(waits, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || waits[0].revents != 0) return;
    if (ready == 0) EndByUsualAction(firstSignal, forceEndSeconds_);
    signalfd_siginfo info{};
    if (::read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    if (!forceEnd) {
      const auto span = std::chrono::duration<double>(forceEndSeconds_);
      forceEnd = Deadline::fromNow(std::chrono::ceil<std::chrono::milliseconds>(span));
      firstSignal = static_cast<int>(info.ssi_signo);
    }
    close_();
  }
}

}  // namespace console
