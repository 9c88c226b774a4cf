// The serial port behind a COM number: a small device interface the Console drives,
// and the map from COM1..COM4 to the devices of this machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace console {

// One open serial device at 9600 baud, 8 data bits, no parity, 1 stop bit, raw, moving
// single bytes. Reads and writes give up after the port's own time-out of 1000 ms.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Received bytes not yet read.
  virtual int bytesWaiting() = 0;
  // One received byte, waiting at most the read time-out; nothing when none came.
  virtual std::optional<uint8_t> readByte() = 0;
  // Sends one byte; false when the device did not take it within the write time-out.
  virtual bool writeByte(uint8_t byte) = 0;
  // Blocks without using the processor until a received byte is waiting or `limit` has
  // passed; true when a byte is waiting. The receive loops sleep here between ticks.
  virtual bool waitReadable(std::chrono::milliseconds limit) = 0;
};

// Where the COM numbers lead.
class SerialDevices {
 public:
  virtual ~SerialDevices() = default;
  // The device behind COM`comPort` opened with the settings above and for this program
  // alone, or nothing when it cannot be: missing, in use, or refusing the settings.
  // Every such failure is the platform's "Device unavailable"; a later call tries afresh.
  virtual std::unique_ptr<SerialPort> open(int comPort) = 0;
};

// COM1..COM4 are /dev/ttyS0../dev/ttyS3 unless MORVANE_COM1..MORVANE_COM4 name another
// device (a USB adapter, a pseudo-terminal); "" for any other number.
std::string SerialDevicePath(int comPort);

// The serial devices of this machine, by SerialDevicePath.
std::unique_ptr<SerialDevices> SystemSerialDevices();

}  // namespace console
