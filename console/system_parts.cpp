// The real machine's parts of a Console: steady clock, system printer, termios serial port.
// The presentation is not among them: each main brings its own.
#include "console/console_parts.h"
#include "console/termios_port.h"

namespace console {

Console::Parts SystemParts() {
  Console::Parts parts;
  parts.clock = std::make_unique<SteadyClock>();
  parts.printer = std::make_unique<SystemPrinterSink>();
  parts.serialPort = std::make_unique<TermiosSerialPort>();
  return parts;
}

}  // namespace console
