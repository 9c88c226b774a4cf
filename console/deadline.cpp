// The monotonic deadline of a device wait, turned into poll() time-outs.
// Rounds up: a wait handed a partial millisecond must still reach its deadline.
#include "console/deadline.h"

#include <limits>

namespace console {

int Deadline::pollMilliseconds(Clock::time_point now) const {
  if (passed(now)) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - now).count();
  return left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(left);
}

}  // namespace console
