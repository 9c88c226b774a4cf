// The meter-link steps the main program calls. Outcomes go to COMERR and COMOK.
#pragma once

#include "main_program/shared_state.h"

namespace morvane {

void EstablishCommunications(Run& run);
void SetMorvaneMode(Run& run);
void SetLinearMode(Run& run);

}  // namespace morvane
