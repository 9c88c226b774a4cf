// COM numbers to device paths, and the machine's serial devices opened through termios.
// The environment may point a COM number elsewhere; the device must still be a terminal.
#include "console/serial_port.h"

#include <cstdlib>

#include "console/termios_port.h"

namespace console {

std::string SerialDevicePath(int comPort) {
  if (comPort < 1 || comPort > 4) return {};
  const std::string digit(1, static_cast<char>('0' + comPort));
  if (const char* chosen = std::getenv(("MORVANE_COM" + digit).c_str()); chosen && *chosen) {
    return chosen;
  }
  return "/dev/ttyS" + std::string(1, static_cast<char>('0' + comPort - 1));
}

namespace {

class MachineSerialDevices final : public SerialDevices {
 public:
  std::unique_ptr<SerialPort> open(int comPort) override {
    const std::string path = SerialDevicePath(comPort);
    if (path.empty()) return nullptr;
    return OpenTermiosPort(path);
  }
};

}  // namespace

std::unique_ptr<SerialDevices> SystemSerialDevices() {
  return std::make_unique<MachineSerialDevices>();
}

}  // namespace console
