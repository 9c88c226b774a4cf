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

int Console::State::openSerial(int number, const std::string& device) {
  if (number < NumberedFiles::FirstNumber || number > NumberedFiles::LastNumber) return error::BadFileNameOrNumber;
  if (files.isOpen(number) || serialNumber != 0) return error::FileAlreadyOpen;
  if (device.empty() || !parts.serialPort) return error::DeviceUnavailable;
  const int failure = parts.serialPort->open(device);
  if (failure != 0) {
    serialOpenFailure.reason = parts.serialPort->openFailure();
    return failure;
  }
  serialNumber = number;
  parts.clock->serialPortOpen(true);
  return 0;
}

// A failure the port itself gives no reason for is told in the platform error's own words.
int Console::tryOpenSerial(int number, int comPort) {
  State& s = *state_;
  s.checkpoint();
  const std::string device = s.parts.serialDevices.devicePath(comPort);
  s.serialOpenFailure = {device, {}, SerialDevices::variableName(comPort)};
  const int failure = s.openSerial(number, device);
  if (failure != 0 && s.serialOpenFailure.reason.empty()) s.serialOpenFailure.reason = ErrorText(failure);
  return failure;
}

const Console::SerialOpenFailure& Console::serialOpenFailure() const { return state_->serialOpenFailure; }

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
