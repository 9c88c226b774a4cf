// The platform error numbers that the machine's own failures (errno) stand for.
// The numbered files use them for every open, read and write that fails.
#pragma once

#include "console/console.h"

namespace console {

// The error number of a failed open of `name` in `mode` (53 "File not found" for a missing file
// to read, 76 "Path not found" for a missing directory, 70, 75, 64, ...).
int OpenError(int errnoValue, std::string_view name, FileMode mode);
// The error number of a failed read or write (61 "Disk full", else 57 "Device I/O error").
int TransferError(int errnoValue);

}  // namespace console
