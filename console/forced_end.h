// The last resort for a run that a close from outside (a signal, the display's loss) cannot
// reach, stuck where no console call comes: the process is ended at once, leaving no temporary
// and no lock file.
#pragma once

#include "console/finish_before_ending.h"

namespace console {

// How long after such a close a run that has not ended is ended at once: longer than a held
// transfer may keep a closed run going.
inline constexpr double ForceEndSecondsAfterClose = FinishSecondsAfterClose + 5;

// The first step of that end: removes the temporaries of the output files not finished, so that
// the earlier files stay as they were, and the lock file of a serial port still open, so that
// other programs may take it; then says on stderr that the run did not end within `seconds` of
// `cause`. The caller ends the process right after.
void PrepareForcedEnd(const char* cause, double seconds);

}  // namespace console
