// Time through the Console: the 18.2 Hz tick counter read as 16 bits, the beep's step and
// pauses on the manual clock, and the wait for the next tick.
#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/console.h"
#include "console/headless.h"

namespace console {
namespace {

TEST(ConsoleTime, TicksCountFromMidnightAt18Point2PerSecondInSixteenBits) {
  const std::pair<double, uint16_t> cases[] = {
      {0.0, 0}, {1.0, 18}, {10.0, 182}, {3600.0, 65520}, {3601.0, 2}, {86399.99, 1572479 % 65536},
  };
  for (const auto& [seconds, ticks] : cases) {
    HeadlessConsole h;
    h.clock().advance(seconds);
    EXPECT_EQ(h.con.ticks16(), ticks) << seconds;
  }
  ManualClock clock(86399.0);
  clock.advance(2.0);  // past midnight the count starts again
  EXPECT_EQ(TicksSinceMidnight(clock), 18);
}

TEST(ConsoleTime, TheBeepIsCountedAndTheProgramGoesOnAQuarterSecondLater) {
  HeadlessConsole h;
  h.con.beep();
  h.con.beep();
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_DOUBLE_EQ(h.clock().now(), 0.5);
  EXPECT_NE(h.transcript().find("--- beep ---\n--- beep ---\n"), std::string::npos);
  h.con.pause(2.2);
  EXPECT_DOUBLE_EQ(h.clock().now(), 2.7);
}

TEST(ConsoleTime, WaitingForATickEndsJustAfterTheCounterMoves) {
  for (double start : {0.0, 0.01, 100.0 / 18.2 - 1e-9, 3600.0}) {
    HeadlessConsole h;
    h.clock().advance(start);
    const uint16_t before = h.con.ticks16();
    h.con.waitForTickOrByte(3);  // no port open: only the tick ends the wait
    EXPECT_EQ(static_cast<uint16_t>(h.con.ticks16() - before), 1) << start;
    EXPECT_LT(h.clock().now() - start, 1.0 / 18.2 + 1e-5) << start;
  }
}

}  // namespace
}  // namespace console
