// The replaceable parts a Console is built from: each has a real and a test implementation.
// The program's two mains and the test console each assemble their own set.
#pragma once

#include <memory>

#include "console/clock.h"
#include "console/console.h"
#include "console/presentation.h"
#include "console/printer.h"
#include "console/serial_port.h"

namespace console {

// The presentation, the clock and the printer sink must be set; the serial port may be left empty.
struct Console::Parts {
  std::unique_ptr<Presentation> presentation;  // the window, or the headless presentation
  std::unique_ptr<Clock> clock;                // SteadyClock, or ManualClock
  std::unique_ptr<PrinterSink> printer;        // SystemPrinterSink, FilePrinterSink or MemoryPrinterSink
  std::unique_ptr<SerialPort> serialPort;      // the device port, a fake, or none (every open gives 68)
  SerialDevices serialDevices;                 // COM number to device path
};

// The machine's own parts: the steady clock, the system printer, the termios serial port and
// the COM device map. The caller adds the presentation.
Console::Parts SystemParts();

}  // namespace console
