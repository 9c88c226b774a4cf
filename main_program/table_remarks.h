// What the create flow tells about a raw table the reader could not take as it stands: a table
// cut at MAXPTS points or at a byte 26 is announced; one with an over-long line is refused.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// Before the calibration questions, whose answers must lie among the points taken: which
// points a cut table keeps, and where a byte 26 ended the file. Nothing for a whole table.
void AnnounceTableCuts(Run& run);

// Right after the reading: a line too long to hold ends the flow with its cause (BASEFILE$
// emptied, after a key). False, with nothing shown, when every line was held.
bool RefuseOverlongLine(Run& run);

}  // namespace morvane
