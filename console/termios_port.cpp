// The termios serial port: open, settings, and single-byte transfers with time-outs.
// Every wait is a poll() against a monotonic deadline, retried when a signal interrupts it.
#include "console/termios_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "console/deadline.h"
#include "console/errors.h"

namespace console {
namespace {

constexpr std::chrono::milliseconds kTransferTimeout{1000};

// What a device that another program holds is refused with.
constexpr const char* InUse = "In use by another program";

// What a device held by a lock file is refused with: in use, or, where the lock file may not be
// read, which file it is and what to do about it.
std::string HeldByLockFile(const UucpLock::Refusal& refusal) {
  if (!refusal.unreadable) return InUse;
  return "Held by the lock file " + refusal.lockFile +
         ", which cannot be read: it must be removed if its program has ended";
}

// The system's words for a failure (the text of strerror).
std::string SystemReason(int errnoValue) { return std::generic_category().message(errnoValue); }

// Raw 9600 baud, 8 data bits, no parity, 1 stop bit: what the instrument speaks.
bool ApplyLinkSettings(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return false;
  // Input untouched: no CR/LF translation, no stripping to 7 bits, no break or parity
  // marking, no XON/XOFF flow control (the replies are plain bytes, CR and LF included).
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                             IGNCR | ICRNL | IXON | IXOFF | IXANY);
  // Output untouched: a CR goes out as a CR, with no LF added.
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No echo, no line editing, no signal characters.
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // 8 data bits, no parity, 1 stop bit, no hardware flow control (RTS is held off below);
  // receiver on, and the modem status lines ignored so nothing waits for a carrier.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  // Reads return at once; every wait is a poll() with its own deadline.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::cfsetispeed(&settings, B9600) != 0 || ::cfsetospeed(&settings, B9600) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) return false;

  // tcsetattr succeeds when any of the changes took; make sure the ones that matter did.
  termios taken{};
  if (::tcgetattr(fd, &taken) != 0) return false;
  return ::cfgetospeed(&taken) == B9600 && (taken.c_cflag & CSIZE) == CS8 &&
         (taken.c_cflag & (PARENB | CSTOPB)) == 0;
}

// Waits for `events` on fd until the deadline; the revents, or 0 when time ran out.
short PollUntil(int fd, short events, const Deadline& deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, deadline.pollMilliseconds(Deadline::Clock::now()));
    if (ready > 0) return entry.revents;
    if (ready == 0) return 0;
    if (errno != EINTR) return POLLERR;
  }
}

}  // namespace

int TermiosSerialPort::open(const std::string& devicePath) {
  close();
  openFailure_.clear();
  // Not the controlling terminal; no waiting for a carrier while opening. The descriptor
  // stays non-blocking, so no read or write can outlast its deadline.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A terminal in another program's exclusive mode refuses every unprivileged open as busy.
  if (fd < 0) return refuse(fd, errno == EBUSY ? InUse : SystemReason(errno));
  if (!::isatty(fd)) return refuse(fd, "Not a serial device");
  // minicom, cu and their kind hold a port by a lock file alone.
  if (const std::optional<UucpLock::Refusal> refusal = lock_.take(devicePath))
    return refuse(fd, HeldByLockFile(*refusal));
  // Exclusive use. The advisory lock stops any other program that locks, and this one on a
  // second open, even when run by root; exclusive mode stops every other unprivileged open;
  // and root must not take a terminal that someone else holds in exclusive mode.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return refuse(fd, errno == EWOULDBLOCK ? InUse : SystemReason(errno));
  }
  int heldExclusively = 0;
  if (::ioctl(fd, TIOCGEXCL, &heldExclusively) != 0) return refuse(fd, SystemReason(errno));
  if (heldExclusively) return refuse(fd, InUse);
  if (::ioctl(fd, TIOCEXCL) != 0) return refuse(fd, SystemReason(errno));
  if (!ApplyLinkSettings(fd)) {
    ::ioctl(fd, TIOCNXCL);
    return refuse(fd, "Does not take 9600 baud 8N1");
  }
  // RTS held off. A device without modem lines (a pseudo-terminal) has no RTS to hold, so
  // a refusal here is no reason to give up the port.
  const int rts = TIOCM_RTS;
  ::ioctl(fd, TIOCMBIC, &rts);
  fd_ = fd;
  return 0;
}

int TermiosSerialPort::refuse(int fd, std::string reason) {
  if (fd >= 0) ::close(fd);
  lock_.release();
  openFailure_ = std::move(reason);
  return error::DeviceUnavailable;
}

void TermiosSerialPort::close() {
  if (fd_ < 0) return;
  // Exclusive mode belongs to the terminal, not to this descriptor: give it up, or the
  // next open would fail while anyone else still holds the device.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // releases the advisory lock as well
  fd_ = -1;
  lock_.release();
}

int TermiosSerialPort::bytesWaiting() {
  int count = 0;
  return fd_ >= 0 && ::ioctl(fd_, FIONREAD, &count) == 0 ? count : 0;
}

std::optional<uint8_t> TermiosSerialPort::readByte() {
  if (fd_ < 0) return std::nullopt;
  const Deadline deadline = Deadline::fromNow(kTransferTimeout);
  for (;;) {
    uint8_t byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN) return std::nullopt;
    if (!(PollUntil(fd_, POLLIN, deadline) & POLLIN)) return std::nullopt;
  }
}

bool TermiosSerialPort::writeByte(uint8_t byte) {
  if (fd_ < 0) return false;
  const Deadline deadline = Deadline::fromNow(kTransferTimeout);
  for (;;) {
    const ssize_t put = ::write(fd_, &byte, 1);
    if (put == 1) return true;
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN) return false;
    if (!(PollUntil(fd_, POLLOUT, deadline) & POLLOUT)) return false;
  }
}

}  // namespace console
