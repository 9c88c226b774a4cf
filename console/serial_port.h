// The serial port as the console uses it: one small port type behind the numbered file 3,
// and the map from COM1..COM4 to a device path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace console {

// One serial device, 9600 baud, 8 data bits, no parity, 1 stop bit, raw bytes.
// The device implementation is a POSIX termios port; tests use an in-memory fake.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens and sets up the device: 0, or the platform error number (68 "Device unavailable" when
  // it does not exist, is in use or refuses the settings). Opening again after a failure or a
  // close behaves exactly as the first open.
  virtual int open(const std::string& devicePath) = 0;
  // Why the last open failed, for the user: the system's own words ("No such file or
  // directory", "Permission denied") or the port's ("In use by another program").
  virtual std::string openFailure() const = 0;
  virtual void close() = 0;
  virtual int bytesWaiting() = 0;
  // The next received byte, waiting at most one second for it; empty on time-out.
  virtual std::optional<uint8_t> readByte() = 0;
  // Sends one byte; false when the device failed or did not take it within one second.
  virtual bool writeByte(uint8_t byte) = 0;
  // A descriptor that polls readable when a byte arrives, or -1 (a fake without one).
  virtual int pollHandle() const { return -1; }
};

// Which device each COM number means: MORVANE_COMn names it, else /dev/ttyS(n-1).
class SerialDevices {
 public:
  static constexpr int FirstPort = 1;
  static constexpr int LastPort = 4;
  // The device path of COM `comPort` (1..4); empty for any other number.
  std::string devicePath(int comPort) const;
  // The environment variable that names the device of COM `comPort` (1..4); empty for any other.
  static std::string variableName(int comPort);
};

}  // namespace console
