// The Console's failures and the end of a run: the unhandled-error report, fatal errors, the
// program end.
#include <string>

#include "console/console_state.h"

namespace console {

void Console::raise(int errorNumber, std::source_location where) {
  State& s = *state_;
  s.checkpoint();
  if (s.stepFailure != 0) return;
  const std::string title = "Unhandled Error #" + std::to_string(errorNumber);
  const std::string text = "Line: " + std::to_string(where.line()) + " (in main module)\n" +
                           std::string(ErrorText(errorNumber)) + "\nContinue?";
  const bool goOn = s.parts.presentation->askYesNo(title, text);
  s.checkpoint();  // a window closed while the box was up ends the run as a closed window
  if (!goOn) s.endRun(FailureExitCode);
  s.stepFailure = errorNumber;
}

void Console::beginStep() { state_->stepFailure = 0; }

bool Console::stepFailed() const { return state_->stepFailure != 0; }

void Console::fatal(std::string_view title, std::string_view text) {
  state_->parts.presentation->tell(title, text);
  state_->endRun(FailureExitCode);
}

void Console::endProgram() {
  State& s = *state_;
  closeAll();  // passes the checkpoint first
  {
    // The keys waiting are dropped before the prompt can be seen, so that a key pressed once it
    // shows always counts, however late this thread gets to run.
    auto lock = s.lockScreen();
    s.keys.clear();
    s.screen.moveTo(s.screen.rows(), 1);
    s.screen.printItem("Press any key to continue");
  }
  waitKey();
  s.endRun(0);
}

}  // namespace console
