// The Console's construction, the checkpoint every call passes, and the end of a run.
// Every call first passes the checkpoint, so a closed window ends the run, leaving no cut file.
#include "console/console_state.h"
#include "console/finish_before_ending.h"

namespace console {

Console::State::State(Parts&& parts_)
    : parts(std::move(parts_)), printer(std::move(parts.printer)) {}

void Console::State::checkpoint() {
  if (keys.closed() && !endHeldOff()) endRun(WindowClosedExitCode);
  printer.checkIdle(parts.clock->now());
}

// The time allowed counts from the first call that finds the window closed under a hold.
bool Console::State::endHeldOff() {
  if (endHolds == 0) return false;
  const double now = parts.clock->now();
  if (!closeSeenWhileHeld) closeSeenWhileHeld = now;
  return now - *closeSeenWhileHeld < FinishSecondsAfterClose;
}

Console::FinishBeforeEnding::FinishBeforeEnding(Console& con) : con_(con) {
  con_.state_->checkpoint();
  ++con_.state_->endHolds;
}

Console::FinishBeforeEnding::~FinishBeforeEnding() { --con_.state_->endHolds; }

bool Console::closeRequested() const { return state_->keys.closed(); }

std::optional<std::string> Console::State::waitForKey() {
  for (;;) {
    const std::optional<double> pageDue = printer.secondsUntilIdle(parts.clock->now());
    std::optional<std::string> key = pageDue ? keys.waitPopFor(*pageDue) : keys.waitPop();
    if (key || keys.closed()) return key;
    printer.checkIdle(parts.clock->now());
  }
}

void Console::State::discardFilesAndClosePort() {
  files.discardAll();
  closeSerialPort();
}

void Console::State::closeSerialPort() {
  if (serialNumber == 0) return;
  if (parts.serialPort) parts.serialPort->close();
  serialNumber = 0;
  parts.clock->serialPortOpen(false);
}

void Console::State::endRun(int exitCode) {
  discardFilesAndClosePort();
  printer.flush();
  throw ProgramEnd{exitCode};
}

Console::Console(Parts parts) : state_(std::make_unique<State>(std::move(parts))) {
  state_->parts.presentation->attach(state_->screen, state_->keys);
}

Console::~Console() {
  state_->discardFilesAndClosePort();
  state_->printer.flush();
}

const ScreenModel& Console::screen() const { return state_->screen; }

}  // namespace console
