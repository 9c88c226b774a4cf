// The hold on the end of the run: a closed window lets a held transfer finish, and the run ends
// at the first call after it; the hold is bounded, and no key can be waited for under it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/finish_before_ending.h"
#include "console/headless.h"

namespace console {
namespace {

// Inside the hold, closing the window does not stop the run, so the pause and "finished" still
// happen; the run ends with exit code 0 at the first call after the hold.
TEST(FinishBeforeEnding, AClosedWindowEndsTheRunAtTheFirstCallAfterTheHold) {
  HeadlessConsole h;
  const std::optional<int> exitCode = h.runToEnd([&] {
    {
      const Console::FinishBeforeEnding hold(h.con);
      h.closeWindow();
      h.con.pause(2);
      h.con.print("finished");
    }
    // This call comes after the hold is released, so the run ends here and " after" never reaches
    // the screen.
    h.con.print(" after");
  });
  EXPECT_EQ(exitCode, 0) << "the exit code of a closed window";
  EXPECT_EQ(h.row(1), "finished");
  EXPECT_EQ(h.clock().now(), 2.0) << "the pause took its time";
}

TEST(FinishBeforeEnding, TheRunEndsAnywayOnTheBoundAtAKeyWaitOrWhenTheWindowWasClosedFirst) {
  struct Case {
    const char* what;
    std::function<void(HeadlessConsole&)> body;
    double endsAt;  // clock time
  };
  const Case cases[] = {
      {"held for longer than the bound",
       [](HeadlessConsole& h) {
         const Console::FinishBeforeEnding hold(h.con);
         h.closeWindow();
         // The pauses add up to one second past the bound, so the second pause runs to the end and
         // the run ends at the print, which is why the clock reads FinishSecondsAfterClose + 1.
         h.con.pause(FinishSecondsAfterClose - 1);
         h.con.pause(2);
         h.con.print("late");
       },
       FinishSecondsAfterClose + 1},
      {"a key waited for",
       [](HeadlessConsole& h) {
         const Console::FinishBeforeEnding hold(h.con);
         h.closeWindow();
         h.con.pause(1);
         // A key wait under a hold ends the run at once, so the clock stays at 1.
         h.con.waitKey();
         h.con.print("late");
       },
       1},
      {"a hold taken once the window is closed",
       [](HeadlessConsole& h) {
         h.closeWindow();
         // The window is already closed when this hold is taken, so the run ends before anything
         // is printed, with the clock at 0.
         const Console::FinishBeforeEnding hold(h.con);
         h.con.print("late");
       },
       0},
  };
  for (const Case& c : cases) {
    HeadlessConsole h;
    EXPECT_EQ(h.runToEnd([&] { c.body(h); }), 0) << c.what;
    EXPECT_EQ(h.row(1), "") << c.what;
    EXPECT_EQ(h.clock().now(), c.endsAt) << c.what;
  }
}

TEST(FinishBeforeEnding, HoldsNestAndAnOpenWindowIsNotAffected) {
  HeadlessConsole h;
  const std::optional<int> exitCode = h.runToEnd([&] {
    {
      const Console::FinishBeforeEnding outer(h.con);
      { const Console::FinishBeforeEnding inner(h.con); }
      h.con.print("a");
      h.closeWindow();
      h.con.print("b");
    }
    // This is the first call after the outer hold with the window closed, so the run ends here and
    // row 1 keeps only "ab".
    h.con.print("c");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(h.row(1), "ab");
}

}  // namespace
}  // namespace console
