// The serial port of this machine: a termios device (a serial line, a USB adapter or a
// pseudo-terminal) opened for the link to the instrument.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/serial_port.h"
#include "console/uucp_lock.h"

namespace console {

// Raw 9600 baud 8N1 with RTS held off, for this program alone: exclusive mode, an advisory
// lock and the UUCP lock file make a port that another program holds fail to open, and the
// lock file this program writes tells the others that it holds the port. Reads and writes wait
// at most one second each, by poll() against a monotonic deadline.
class TermiosSerialPort final : public SerialPort {
 public:
  // The lock files are looked for and written in `lockDirectories`.
  explicit TermiosSerialPort(std::vector<std::string> lockDirectories = UucpLockDirectories())
      : lock_(std::move(lockDirectories)) {}
  ~TermiosSerialPort() override { close(); }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  int open(const std::string& devicePath) override;
  std::string openFailure() const override { return openFailure_; }
  void close() override;
  int bytesWaiting() override;
  std::optional<uint8_t> readByte() override;
  bool writeByte(uint8_t byte) override;
  int pollHandle() const override { return fd_; }

 private:
  // Closes a descriptor that did not become the port; gives 68 with the reason kept.
  int refuse(int fd, std::string reason);

  int fd_ = -1;
  UucpLock lock_;
  std::string openFailure_;
};

}  // namespace console
