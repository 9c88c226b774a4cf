// The Console's printer output.
// Text and line ends go to the page layout, stamped with the clock for the idle page-out.
#include "console/console_state.h"

namespace console {

void Console::printerText(std::string_view text) {
  state_->checkpoint();
  state_->printer.text(text, state_->parts.clock->now());
}

void Console::printerLine(std::string_view text) {
  state_->checkpoint();
  const double now = state_->parts.clock->now();
  state_->printer.text(text, now);
  state_->printer.endLine(now);
}

}  // namespace console
