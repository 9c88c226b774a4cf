// The test console: headless presentation, manual clock, printer in memory.
// A bad key script is a fault of the test itself and throws at once.
#include "console/headless.h"

#include <stdexcept>

#include "console/console_parts.h"
#include "console/screen_model.h"

namespace console {
namespace {

// ParseKeyScript reports a bad line through `problem`. A non-empty problem becomes
// std::invalid_argument, so the test fails when the console is built instead of running a partial
// script.
std::vector<ScriptEntry> ParsedOrThrow(const std::vector<std::string>& lines) {
  std::string problem;
  std::vector<ScriptEntry> script = ParseKeyScript(lines, problem);
  if (!problem.empty()) throw std::invalid_argument(problem);
  return script;
}

// Each raw pointer is taken before its unique_ptr is moved into the parts, because the unique_ptr
// is empty after the move. `port` is null when no serial port is given.
Console::Parts TestParts(const std::vector<std::string>& keyScript, std::ostream& transcript,
                         std::unique_ptr<SerialPort> serialPort, HeadlessPresentation*& presentation,
                         ManualClock*& clock, MemoryPrinterSink*& printer, SerialPort*& port) {
  Console::Parts parts;
  auto headless = std::make_unique<HeadlessPresentation>(ParsedOrThrow(keyScript), transcript);
  auto manual = std::make_unique<ManualClock>();
  auto memory = std::make_unique<MemoryPrinterSink>();
  presentation = headless.get();
  clock = manual.get();
  printer = memory.get();
  port = serialPort.get();
  parts.presentation = std::move(headless);
  parts.clock = std::move(manual);
  parts.printer = std::move(memory);
  parts.serialPort = std::move(serialPort);
  return parts;
}

}  // namespace

// The pointer members have no initializers, so TestParts sets them during con's construction and
// nothing overwrites them. transcript_ is declared before con, so it exists when the presentation
// keeps a reference to it.
HeadlessConsole::HeadlessConsole(const std::vector<std::string>& keyScript, std::unique_ptr<SerialPort> serialPort)
    : con(TestParts(keyScript, transcript_, std::move(serialPort), presentation_, clock_, printer_, serialPort_)) {}

// Only ProgramEnd is caught; any other exception from the body reaches the test.
std::optional<int> HeadlessConsole::runToEnd(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

std::string HeadlessConsole::row(int row) const {
  std::string text = con.screen().rowText(row);
  // Trailing spaces are cut, so "ab  " becomes "ab". For a row of only spaces, find_last_not_of
  // gives npos, and npos + 1 wraps to 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> HeadlessConsole::rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= con.screen().rows(); ++r) all.push_back(row(r));
  return all;
}

int HeadlessConsole::cursorRow() const { return con.row(); }

int HeadlessConsole::cursorColumn() const { return con.column(); }

}  // namespace console
