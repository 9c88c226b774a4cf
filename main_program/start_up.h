// The start-up of a run, from the window title to the instrument choice, before the main menu.
// Split from MainProgram so tests and benchmarks set up a shared state the same way.
#pragma once

#include <string>

#include "shared/shared_state.h"

namespace morvane {

// Window title, files closed, the text screen, the title screen and the instrument choice
// (METERTYPE$, METER$, CFGADDR$, CAPADDR$). The state it works on starts as SharedState's
// initial values set it: N = MAXPTS, COMOK and DEBUGMODE 0; the constants live beside it.
void StartUp(Run& run);

// METERTYPE$ ("D", "W" or "C") and the instrument it names: METER$, CFGADDR$, CAPADDR$.
void SetInstrument(SharedState& S, const std::string& METERTYPE_S);

}  // namespace morvane
