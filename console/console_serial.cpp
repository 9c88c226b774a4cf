// The Console's serial port, opened as a numbered file.
// Only one port can be open at a time; its number is refused to the data files while open.
#include "console/console_state.h"

namespace console {
namespace {

// Why `number` is not the open serial port: no such open number, or a data file.
int NotThePort(const NumberedFiles& files, int number) {
  return files.isOpen(number) ? error::BadFileMode : error::BadFileNameOrNumber;
}

}  // namespace

int Console::tryOpenSerial(int number, int comPort) {
  State& s = *state_;
  s.checkpoint();
  if (number < NumberedFiles::FirstNumber || number > NumberedFiles::LastNumber) return error::BadFileNameOrNumber;
  if (s.files.isOpen(number) || s.serialNumber != 0) return error::FileAlreadyOpen;
  const std::string device = s.parts.serialDevices.devicePath(comPort);
  if (device.empty() || !s.parts.serialPort) return error::DeviceUnavailable;
  const int failure = s.parts.serialPort->open(device);
  if (failure == 0) {
    s.serialNumber = number;
    s.parts.clock->serialPortOpen(true);
  }
  return failure;
}

int Console::bytesWaiting(int number, std::source_location where) {
  State& s = *state_;
  s.checkpoint();
  if (number == 0 || number != s.serialNumber) {
    raise(NotThePort(s.files, number), where);
    return 0;
  }
  return s.parts.serialPort->bytesWaiting();
}

std::optional<uint8_t> Console::readSerialByte(int number, std::source_location where) {
  State& s = *state_;
  s.checkpoint();
  if (number == 0 || number != s.serialNumber) {
    raise(NotThePort(s.files, number), where);
    return std::nullopt;
  }
  return s.parts.serialPort->readByte();
}

int Console::tryWriteSerialByte(int number, uint8_t byte) {
  State& s = *state_;
  s.checkpoint();
  if (number == 0 || number != s.serialNumber) return NotThePort(s.files, number);
  return s.parts.serialPort->writeByte(byte) ? 0 : error::DeviceIoError;
}

}  // namespace console
