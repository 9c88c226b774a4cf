// The guarded open: a file whose absence is expected, or the serial port, opened with a
// failure handler in force for that one open only. The failure is recorded, never reported.
#pragma once

#include <string_view>

#include "console/console.h"
#include "shared/shared_state.h"

namespace morvane {

// The handlers: a failed file open sets ERRFLAG = 1 whatever the error; a failed port open
// keeps the platform's error number in COMERR.
void FileErrorHandler(Run& run, int errorNumber);
void ComErrorHandler(Run& run, int errorNumber);

// ERRFLAG = 0, then opens file `number` (which the caller has closed); ERRFLAG = 1 when the
// open fails. The caller reports the failure itself.
void OpenGuarded(Run& run, int number, std::string_view name, console::FileMode mode);

// Opens serial port COM`comPort` as file `number`; a failure leaves its error number in COMERR
// (which the caller has cleared) and the caller reports it.
void OpenPortGuarded(Run& run, int number, int comPort);

}  // namespace morvane
