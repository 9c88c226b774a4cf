// The start-up of a run, from the constants to the instrument choice, before the main menu.
// Split from MainProgram so a test can run it on a shared state of its own.
#pragma once

#include "main_program/shared_state.h"

namespace morvane {

// Window title, files closed, constants, the text screen, the title screen and the
// instrument choice (METERTYPE$, METER$, CFGADDR$, CAPADDR$).
void StartUp(Run& run);

}  // namespace morvane
