// COM numbers to device paths, from the environment or the usual serial device names.
// MORVANE_COMn names the device for COMn; without it COMn is /dev/ttyS(n-1).
#include <cstdlib>

#include "console/serial_port.h"

namespace console {

std::string SerialDevices::devicePath(int comPort) const {
  const std::string variable = variableName(comPort);
  if (variable.empty()) return {};
  if (const char* named = std::getenv(variable.c_str()); named && *named) return named;
  return "/dev/ttyS" + std::to_string(comPort - 1);
}

std::string SerialDevices::variableName(int comPort) {
  if (comPort < FirstPort || comPort > LastPort) return {};
  return "MORVANE_COM" + std::to_string(comPort);
}

}  // namespace console
