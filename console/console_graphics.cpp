// The Console's graphics calls: lines, boxes, block copies and exclusive-or puts on the
// graphics screen's pixels. Coordinates are rounded halves to even; nothing off the screen is drawn.
#include "console/console_state.h"

namespace console {

void Console::drawLine(double x1, double y1, double x2, double y2, int colour) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.graphics().drawLine(x1, y1, x2, y2, colour);
}

void Console::fillBox(double x1, double y1, double x2, double y2, int colour) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.graphics().fillBox(x1, y1, x2, y2, colour);
}

PixelBlock Console::copyBlock(double x1, double y1, double x2, double y2) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  return state_->screen.graphics().copyBlock(x1, y1, x2, y2);
}

void Console::putXor(double x, double y, const PixelBlock& block) {
  state_->checkpoint();
  auto lock = state_->lockScreen();
  state_->screen.graphics().putXor(x, y, block);
}

}  // namespace console
