// HeadlessConsole: a Console for tests, with everything inspectable and nothing real.
//
//   console::HeadlessConsole h({"pump", "{ESC}", "{YES}"});   // key script lines, as in a KEYFILE
//   morvane::Run run{state, h.con};
//   std::optional<int> exitCode = h.runToEnd([&] { MainMenu(run); });  // empty if it returned
//   EXPECT_EQ(h.row(3), "   Enter the base file name ...");     // trailing spaces removed
//   EXPECT_EQ(h.beeps(), 1);  h.boxes();  h.printedPages();  h.clock().advance(10);
//
// Keys are supplied one at a time whenever the program reads one; a script that has run out (or a
// box without a {YES}/{NO} next) closes the window, so the next console call throws ProgramEnd
// and scriptRanOut() is true. Pauses and beeps advance the manual clock at once. The printer keeps
// its pages in memory. Files are real, in the current directory (tests chdir to a scratch dir).
// With a serial port given (the in-memory fake, or a device port on a pseudo-terminal), it is
// opened by tryOpenSerial whatever the COM number maps to.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/headless_presentation.h"
#include "console/printer.h"
#include "console/serial_port.h"

namespace console {

class HeadlessConsole {
 public:
  // Throws std::invalid_argument for a script line {NAME} that names no key.
  explicit HeadlessConsole(const std::vector<std::string>& keyScript = {},
                           std::unique_ptr<SerialPort> serialPort = nullptr);

 private:
  // Kept before `con`, which owns the parts these point into.
  std::ostringstream transcript_;
  HeadlessPresentation* presentation_;
  ManualClock* clock_;
  MemoryPrinterSink* printer_;
  SerialPort* serialPort_;

 public:
  Console con;

  // Runs `body`; the exit code when it ended the run (ProgramEnd), empty when it returned.
  std::optional<int> runToEnd(const std::function<void()>& body);

  std::string row(int row) const;   // one row of the screen, trailing spaces removed
  std::vector<std::string> rows() const;
  int cursorRow() const;
  int cursorColumn() const;
  // Queues a key now, as if typed ahead of the program's next read (the queue holds 15).
  bool typeAhead(std::string key) { return presentation_->typeAhead(std::move(key)); }
  // Closes the window now, as the user would in the middle of whatever the program does.
  void closeWindow() { presentation_->closeWindow(); }
  int beeps() const { return presentation_->beeps(); }
  const std::vector<MessageBox>& boxes() const { return presentation_->boxes(); }
  const std::vector<PrinterPage>& printedPages() const { return printer_->pages; }
  const std::string& windowTitle() const { return presentation_->title(); }
  bool scriptRanOut() const { return presentation_->ranOut(); }
  // Everything the headless presentation wrote: screens, beeps and boxes, as the runner prints them.
  std::string transcript() const { return transcript_.str(); }
  ManualClock& clock() { return *clock_; }
  SerialPort* serialPort() { return serialPort_; }
};

}  // namespace console
