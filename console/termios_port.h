// The serial port of this machine: a termios device (a serial line, a USB adapter or a
// pseudo-terminal) opened for the link to the instrument.
#pragma once

#include <string>

#include "console/serial_port.h"

namespace console {

// Raw 9600 baud 8N1 with RTS held off, for this program alone: exclusive mode and an
// advisory lock make a port that another program holds fail to open. Reads and writes wait
// at most one second each, by poll() against a monotonic deadline.
class TermiosSerialPort final : public SerialPort {
 public:
  TermiosSerialPort() = default;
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
  std::string openFailure_;
};

}  // namespace console
