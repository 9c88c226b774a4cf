// The steps the main menu runs. Each works on the run's shared state and reports through it
// (an empty BASEFILE$ abandons flow C; COMERR holds the link's outcome).
#pragma once

#include "shared/shared_state.h"

namespace console {
class Console;
}

namespace morvane {

[[noreturn]] void MainProgram(console::Console& con);
[[noreturn]] void MainMenu(Run& run);

// Flow C: data input.
void TextFileInput(Run& run);
void PrepareRawData(Run& run);
void AskTranslation(Run& run);
// Flows C and S: parameters to the instrument.
void StoreCurveParameters(Run& run);
// Sends BASEFILE$ + ".prm", which the caller has opened as file 1 (flow C's send question, or
// StoreCurveParameters for menu S); reads its two lines and closes it.
void SendParameters(Run& run);
// Menu H.
void HelpMenu(Run& run);

}  // namespace morvane
