// Opening a file that must be a regular one, without waiting, and writing a whole text to it.
// Every file the program names (numbered files, the printer's file) is opened through here.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace console {

// Opens `path` with `flags` (O_RDONLY, or O_WRONLY with O_CREAT, O_APPEND, ...) non-blocking, so
// that a pipe without a writer or a reader cannot hold the open, and keeps it only when it is a
// regular file; the descriptor then reads and writes blocking as usual. -1 with errno set when
// it fails: EISDIR for a folder, ENXIO for anything else that is not a regular file (a pipe, a
// device, a socket).
int OpenRegularFile(const std::string& path, int flags);

// Writes all of `text` at the descriptor's position, through short writes and interruptions;
// false (errno set) at the first failure.
bool WriteAll(int fd, std::string_view text);

}  // namespace console
