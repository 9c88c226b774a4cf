// The main menu: its screen for each instrument, the selection rules with the diagnostic
// switch, refused selections, help and Q.
#include <gtest/gtest.h>

#include "main_program/flows.h"
#include "main_program/start_up.h"
#include "tests/main_program/expected_screens.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

TEST(MainMenu, ShowsTheMenuForEachInstrument) {
  for (const auto& [METERTYPE_S, METER_S] :
       {std::pair{"D", "DPM"}, std::pair{"W", "Weight Meter"}, std::pair{"C", "Counter"}}) {
    ScriptedRun run({});
    SetInstrument(run.S, METERTYPE_S);
    run.run([](auto& r) { MainMenu(r); });
    const std::vector<Rows> screens = run.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], MenuScreen(METER_S));
    // After the menu is drawn, the cursor waits at row 23, column 29, where the selection is
    // typed.
    EXPECT_EQ(run.h.cursorRow(), 23);
    EXPECT_EQ(run.h.cursorColumn(), 29);
  }
}

enum class Outcome { Refused, RunsFlow, Help, Quits };

// The typed selection, DEBUGMODE before and after it, and where it led.
struct SelectionCase {
  std::string typed;
  int16_t debugBefore, debugAfter;
  Outcome outcome;
};

TEST(MainMenu, SelectionRulesAndTheDiagnosticSwitch) {
  // Only the first character selects, and a leading space refuses. A second character of '+' or
  // '-' sets or clears DEBUGMODE even when the selection is refused, as with "X+" and " +". Any
  // other second character leaves DEBUGMODE as it was, as with "CS". Characters after the switch
  // are ignored, as with "c+x".
  const std::vector<SelectionCase> cases = {
      {"c", 0, 0, Outcome::RunsFlow},   {"C+", 0, 1, Outcome::RunsFlow}, {"c-", 1, 0, Outcome::RunsFlow},
      {"CS", 1, 1, Outcome::RunsFlow},  {"CS", 0, 0, Outcome::RunsFlow}, {"c+x", 0, 1, Outcome::RunsFlow},
      {"s", 0, 0, Outcome::RunsFlow},   {"M", 0, 0, Outcome::RunsFlow},  {"l", 0, 0, Outcome::RunsFlow},
      {"p", 0, 0, Outcome::RunsFlow},   {"h", 0, 0, Outcome::Help},      {"H+", 0, 1, Outcome::Help},
      {"Q-", 1, 0, Outcome::Quits},     {"q", 1, 1, Outcome::Quits},     {"X+", 0, 1, Outcome::Refused},
      {"x-", 1, 0, Outcome::Refused},   {" C", 0, 0, Outcome::Refused},  {" +", 0, 1, Outcome::Refused},
      {"", 1, 1, Outcome::Refused},     {"A", 0, 0, Outcome::Refused},   {"R", 0, 0, Outcome::Refused},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    // "{SPACE}" gives a key to whatever the selection shows next, such as the quit prompt.
    ScriptedRun run({c.typed, "{SPACE}"});
    SetInstrument(run.S, "D");
    run.S.DEBUGMODE = c.debugBefore;
    // COMERR starts at 99 so that a refusal is seen to clear it to 0.
    run.S.COMERR = 99;
    const std::optional<int> exitCode = run.run([](auto& r) { MainMenu(r); });
    EXPECT_EQ(run.S.DEBUGMODE, c.debugAfter);
    const std::vector<Shown> shown = run.shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows, MenuScreen("DPM"));
    switch (c.outcome) {
      case Outcome::Refused:
        EXPECT_EQ(run.S.COMERR, 0);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[1].kind, Shown::Kind::Beep);
        EXPECT_EQ(shown[2].rows, MenuScreen("DPM"));  // redrawn whole, header included
        break;
      case Outcome::RunsFlow:
        // Only checks that some other screen follows; which flow runs is not checked here.
        EXPECT_NE(shown[1].rows, MenuScreen("DPM"));
        break;
      case Outcome::Help:
        EXPECT_EQ(shown[1].kind, Shown::Kind::Screen);
        EXPECT_EQ(shown[1].rows[4], "                               H E L P   M E N U");
        break;
      case Outcome::Quits:
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(run.h.scriptRanOut());
        // Quitting leaves the "Press any key" row, and the "{SPACE}" answers it before the script
        // runs out.
        EXPECT_EQ(shown.back().rows[24], "Press any key to continue");
        break;
    }
  }
}

TEST(MainMenu, HelpReturnsToTheMenu) {
  ScriptedRun run({"h", "r"});
  SetInstrument(run.S, "C");
  run.run([](auto& r) { MainMenu(r); });
  const std::vector<Rows> screens = run.screens();
  // The three screens are the menu, the help menu, and the menu redrawn once R leaves the help.
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[2], MenuScreen("Counter"));
}

}  // namespace
}  // namespace morvane::scripted
