// Flow C of the main menu: the steps from the raw input table to the parameter file, and its
// closing send and mode questions, callable alone.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// The five steps from the raw input table to the parameter file; an empty BASEFILE$ after a
// step ends the flow. Then AskSendAndMode.
void CreateMorvane(Run& run);

// "Send Morvane parameters to ...?": Y opens the parameter file as file 1 (a missing file is
// reported) and sends it; N goes on; R ends the flow. Unless the send failed (COMERR not 0):
// "Put ... in Morvane mode?", where Y switches the instrument.
void AskSendAndMode(Run& run);

}  // namespace morvane
