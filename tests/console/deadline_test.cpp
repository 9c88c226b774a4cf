// Tests of the monotonic deadline arithmetic behind the serial port's waits.
// Made-up time points: no real waiting.
#include "console/deadline.h"

#include <gtest/gtest.h>

namespace console {
namespace {

using namespace std::chrono_literals;

TEST(Deadline, PollTimeoutRoundsUpAndStopsAtZero) {
  const Deadline::Clock::time_point start{};
  const Deadline deadline(start, 1000ms);
  struct Case {
    Deadline::Clock::duration elapsed;
    int expected;
  };
  for (const Case& c : {Case{0ms, 1000}, Case{1us, 1000}, Case{999ms, 1}, Case{999999us, 1},
                        Case{1000ms, 0}, Case{5s, 0}}) {
    EXPECT_EQ(deadline.pollMilliseconds(start + c.elapsed), c.expected)
        << std::chrono::duration_cast<std::chrono::microseconds>(c.elapsed).count() << " us";
    EXPECT_EQ(deadline.passed(start + c.elapsed), c.expected == 0);
  }
}

}  // namespace
}  // namespace console
