// The Console's graphics: lines, boxes, block copies and exclusive-or puts on the graphics screen.
// Each checks the screen mode and the block's place, then draws into the screen model.
#include "console/console_state.h"

namespace console {

void Console::drawLine(double x1, double y1, double x2, double y2, int colour, std::source_location where) {
  state_->checkpoint();
  if (state_->screen.mode() != ScreenMode::Graphics) return raise(error::IllegalFunctionCall, where);
  auto lock = state_->lockScreen();
  state_->screen.graphics().drawLine(x1, y1, x2, y2, colour);
}

void Console::fillBox(double x1, double y1, double x2, double y2, int colour, std::source_location where) {
  state_->checkpoint();
  if (state_->screen.mode() != ScreenMode::Graphics) return raise(error::IllegalFunctionCall, where);
  auto lock = state_->lockScreen();
  state_->screen.graphics().fillBox(x1, y1, x2, y2, colour);
}

PixelBlock Console::copyBlock(double x1, double y1, double x2, double y2, std::source_location where) {
  state_->checkpoint();
  if (state_->screen.mode() != ScreenMode::Graphics || !GraphicsScreen::OnScreen(x1, y1) ||
      !GraphicsScreen::OnScreen(x2, y2)) {
    raise(error::IllegalFunctionCall, where);
    return {};
  }
  auto lock = state_->lockScreen();
  return state_->screen.graphics().copyBlock(x1, y1, x2, y2);
}

void Console::putXor(double x, double y, const PixelBlock& block, std::source_location where) {
  state_->checkpoint();
  if (state_->screen.mode() != ScreenMode::Graphics || !GraphicsScreen::OnScreen(x, y, block.width, block.height)) {
    return raise(error::IllegalFunctionCall, where);
  }
  auto lock = state_->lockScreen();
  state_->screen.graphics().putXor(x, y, block);
}

}  // namespace console
