// A hold on the end of the run: a transfer that a closed window must not cut (a parameter load
// whose two halves must both reach the instrument) holds one while it runs.
#pragma once

#include "console/console.h"

namespace console {

// How long a hold keeps the run going once the window is closed: more than the longest
// transfer to a sound instrument (about 7 s), so that a stuck one still ends soon.
inline constexpr double FinishSecondsAfterClose = 15;

// While one lives, a closed window does not end the run at the next console call: the calls
// work as before (a pause still sleeps, a receive wait still waits, nothing spins) until the
// last hold is released; the run then ends at the next console call. The window closed for
// FinishSecondsAfterClose, or a wait for a key (no key can come), ends it even under a hold.
// Taking a hold when the window is already closed ends the run at once.
class Console::FinishBeforeEnding {
 public:
  explicit FinishBeforeEnding(Console& con);
  ~FinishBeforeEnding();
  FinishBeforeEnding(const FinishBeforeEnding&) = delete;
  FinishBeforeEnding& operator=(const FinishBeforeEnding&) = delete;

 private:
  Console& con_;
};

}  // namespace console
