// The real machine's parts of a Console.
#include "console/console_parts.h"

namespace console {

Console::Parts SystemParts() {
  Console::Parts parts;
  parts.clock = std::make_unique<SteadyClock>();
  parts.printer = std::make_unique<SystemPrinterSink>();
  return parts;
}

}  // namespace console
