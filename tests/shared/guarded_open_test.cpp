// The guarded open records a failure in ERRFLAG or COMERR without a report; an unguarded open
// of a missing file goes to the unhandled-error report.
#include "shared/guarded_open.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

TEST(GuardedOpen, RecordsWhetherTheFileOpened) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "present" : "missing");
    ScratchDirectory directory;
    if (present) ScratchDirectory::write("pump.prm", "0123\r\n");
    ScriptedRun run({});
    run.S.ERRFLAG = present ? 1 : 0;  // the open sets it afresh either way
    std::string line;
    run.run([&](auto& r) {
      OpenGuarded(r, 1, "pump.prm", console::FileMode::Input);
      if (r.S.ERRFLAG == 0) line = r.con.inputLine(1);
    });
    EXPECT_EQ(run.S.ERRFLAG, present ? 0 : 1);
    EXPECT_EQ(line, present ? "0123" : "");
    EXPECT_TRUE(run.h.boxes().empty());
  }
}

TEST(GuardedOpen, AFailedPortOpenKeepsItsErrorNumber) {
  ScriptedRun run({});  // no serial port at all
  run.run([](auto& r) { OpenPortGuarded(r, 3, 1); });
  EXPECT_EQ(run.S.COMERR, 68);
  EXPECT_TRUE(run.h.boxes().empty());
}

TEST(GuardedOpen, AnUnguardedOpenOfAMissingFileIsReported) {
  for (const std::string answer : {"{YES}", "{NO}"}) {
    SCOPED_TRACE(answer);
    ScratchDirectory directory;
    ScriptedRun run({answer});
    bool wentOn = false;
    const std::optional<int> exitCode = run.run([&](auto& r) {
      r.con.open(1, "pump.prm", console::FileMode::Input);
      wentOn = true;
    });
    ASSERT_EQ(run.h.boxes().size(), 1u);
    EXPECT_EQ(run.h.boxes()[0].title, "Unhandled Error #53");
    EXPECT_NE(run.h.boxes()[0].text.find("File not found"), std::string::npos);
    EXPECT_EQ(wentOn, answer == "{YES}");
    EXPECT_EQ(exitCode.has_value(), answer == "{NO}");
    EXPECT_EQ(run.h.row(25), "");  // no closing prompt after No
  }
}

}  // namespace
}  // namespace morvane::scripted
