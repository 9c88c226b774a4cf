// The Console's private state: its parts and the models they share. Only the Console's own
// source files include this.
#pragma once

#include <mutex>
#include <optional>
#include <source_location>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/key_queue.h"
#include "console/numbered_files.h"
#include "console/printer.h"
#include "console/screen_model.h"

namespace console {

struct Console::State {
  explicit State(Parts&& parts);

  Parts parts;
  ScreenModel screen;
  KeyQueue keys;
  NumberedFiles files;
  Printer printer;
  int serialNumber = 0;  // the file number the serial port is open under, 0 when closed
  SerialOpenFailure serialOpenFailure;  // of the last failed tryOpenSerial
  int stepFailure = 0;   // the platform error the current step has failed with, 0 while none
  int endHolds = 0;      // FinishBeforeEnding objects alive
  std::optional<double> closeSeenWhileHeld;  // clock time a hold first found the window closed

  // Every console call starts here: ends the run when the window was closed (and no hold keeps
  // it going), and finishes an idle printer page.
  void checkpoint();
  // True while a FinishBeforeEnding lives and the window has not been closed for longer than
  // FinishSecondsAfterClose.
  bool endHeldOff();
  // Discards the files not closed yet (the earlier files stay), closes the port, prints the
  // pending printer page, and ends the run.
  [[noreturn]] void endRun(int exitCode);
  void discardFilesAndClosePort();
  // Opens `device` as the serial port under file `number`: 0, or the platform error number,
  // with the port's reason kept in serialOpenFailure when it gave one.
  int openSerial(int number, const std::string& device);
  // Closes the serial port if it is open, and tells the clock.
  void closeSerialPort();
  // Blocks until a key comes, printing an open printer page when it falls due meanwhile; empty
  // when the window was closed.
  std::optional<std::string> waitForKey();
  std::unique_lock<std::mutex> lockScreen() { return std::unique_lock(screen.mutex()); }
};

// Exit code of a run ended by No in the unhandled-error report or by a fatal error.
inline constexpr int FailureExitCode = 1;
// Exit code of a run ended by closing its window.
inline constexpr int WindowClosedExitCode = 0;

}  // namespace console
