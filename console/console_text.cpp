// The Console's text output: printing with wrap, scroll and print zones, cursor, colours, modes.
// Every change takes the screen lock, so the window thread never draws a half-made change.
#include "console/console_state.h"

namespace console {
namespace {

// Both ends are included: InRange(25, 1, 25) is true.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

void Console::print(std::string_view item) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.printItem(item);
}

void Console::printLine(std::string_view item) {
  // The item and its new line are made under one lock, so the window thread never draws the item
  // without the move to the next row.
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.printItem(item);
  state_->screen.newLine();
}

void Console::newLine() {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.newLine();
}

void Console::nextPrintZone() {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.nextPrintZone();
}

void Console::locate(int row, int column, std::source_location where) {
  state_->checkpoint();
  // rows() depends on the mode: locate(30, 1) passes on the graphics screen's 30-row grid but
  // raises error 5 on the 25-row text screen.
  if (!InRange(row, 1, state_->screen.rows()) || !InRange(column, 1, ScreenModel::Columns)) {
    // The report is raised before any screen lock is taken, so the window can still draw while the
    // box waits for an answer.
    raise(error::IllegalFunctionCall, where);
    return;
  }
  auto lock = state_->lockScreen();
  state_->screen.moveTo(row, column);
}

// This reads the cursor with no checkpoint and no lock.
int Console::row() const { return state_->screen.cursorRow(); }

int Console::column() const { return state_->screen.cursorColumn(); }

void Console::clearScreen() {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.clear();
}

void Console::setColors(int foreground, int background, std::source_location where) {
  state_->checkpoint();
  const bool text = state_->screen.mode() == ScreenMode::Text;
  // On the text screen, (31, 15) passes; on the graphics screen, (2, 0) raises error 5 and the
  // colours stay as they were.
  if (!InRange(foreground, 0, text ? 31 : 1) || !InRange(background, 0, text ? 15 : 1)) {
    raise(error::IllegalFunctionCall, where);
    return;
  }
  auto lock = state_->lockScreen();
  state_->screen.setColors(foreground, background);
}

void Console::setPalette(int entry, uint8_t red, uint8_t green, uint8_t blue, std::source_location where) {
  state_->checkpoint();
  // The text screen accepts entries up to PaletteSize - 1; the graphics screen accepts only
  // entries 0 and 1.
  const int lastEntry = state_->screen.mode() == ScreenMode::Text ? ScreenModel::PaletteSize - 1 : 1;
  if (!InRange(entry, 0, lastEntry)) {
    raise(error::IllegalFunctionCall, where);
    return;
  }
  auto lock = state_->lockScreen();
  state_->screen.setPalette(entry, Rgb{red, green, blue});
}

void Console::setFunctionKeyLine(bool shown) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.setFunctionKeyLine(shown);
}

void Console::setScreenMode(ScreenMode mode) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  // setMode clears the screen, and doing it under the lock means the window never shows the new
  // mode with the old contents.
  state_->screen.setMode(mode);
}

void Console::setWindowTitle(std::string_view title) {
  state_->checkpoint();
  // The title goes straight to the presentation, not into the screen model, so the screen lock is
  // not taken.
  state_->parts.presentation->setTitle(title);
}

}  // namespace console
