// The start-up of a run, from the constants to the instrument choice, before the main menu.
// Split from MainProgram so tests and benchmarks set up a shared state the same way.
#pragma once

#include <string>

#include "shared/shared_state.h"

namespace morvane {

// Window title, files closed, constants, the text screen, the title screen and the
// instrument choice (METERTYPE$, METER$, CFGADDR$, CAPADDR$).
void StartUp(Run& run);

// The constants every run starts with: array bounds, revision, margin, text encodings,
// colours, the link's wait; set by StartUp before the title screen.
void SetStartUpConstants(SharedState& S);

// METERTYPE$ ("D", "W" or "C") and the instrument it names: METER$, CFGADDR$, CAPADDR$.
void SetInstrument(SharedState& S, const std::string& METERTYPE_S);

}  // namespace morvane
