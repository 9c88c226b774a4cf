// A serial device of this machine opened through termios for the link to the instrument.
// The rest of the console sees it only as a SerialPort.
#pragma once

#include <memory>
#include <string>

#include "console/serial_port.h"

namespace console {

// Opens `path` for this program alone (exclusive mode and an advisory lock, so a port that
// another program holds fails), raw at 9600 baud 8N1 with RTS held off; nothing on failure.
std::unique_ptr<SerialPort> OpenTermiosPort(const std::string& path);

}  // namespace console
