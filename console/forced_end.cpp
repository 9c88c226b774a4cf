// The words and the clearing-up before a run is ended at once.
#include "console/forced_end.h"

#include <cerrno>
#include <cstdio>

#include "console/output_file.h"
#include "console/uucp_lock.h"

namespace console {

// The temporaries and the lock files go first: a standard error whose reader has gone could end
// the process at the message.
void PrepareForcedEnd(const char* cause, double seconds) {
  RemoveUnfinishedTemporaries();
  RemoveOwnLockFiles();
  std::fprintf(stderr, "%s: the run did not end within %g s of %s; ending it now\n", program_invocation_short_name,
               seconds, cause);
}

}  // namespace console
