// The closing questions of flow C: sending the parameters and the Morvane mode, their
// refusals, and the report of a missing parameter file.
#include "main_program/create_flow.h"

#include <gtest/gtest.h>

#include "main_program/start_up.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

// The two refusals differ only in a comma, so each question's refusal is matched by its own text.
const std::string Send = "   Send Morvane parameters to DPM (Y/N)? >";
const std::string Mode = "   Put DPM in Morvane mode (Y/N)? >";
const std::string SendRefused = "   ***** Expecting Y, N, OR R";
const std::string ModeRefused = "   ***** Expecting Y, N OR R";

// typed holds the answers in order, rows the screen rows in use afterwards and beeps the number of
// beeps expected.
struct QuestionCase {
  std::string name;
  std::vector<std::string> typed;
  Rows rows;
  int beeps;
};

// Only a single Y, N or R in either case is taken: yes, a leading space, an empty answer, x and nn
// are refused with one beep each, so the last case counts five; R at the send question ends the
// flow before the mode is asked.
TEST(AskSendAndMode, AsksUntilYNOrRAndSkipsAsAnswered) {
  const std::vector<QuestionCase> cases = {
      {"R at the send question ends the flow", {"r"}, {"", Send + " r"}, 0},
      {"N skips the send and asks for the mode", {"n", "n"}, {"", Send + " n", "", Mode + " n"}, 0},
      {"R at the mode question", {"N", "R"}, {"", Send + " N", "", Mode + " R"}, 0},
      {"answers other than Y, N or R are refused",
       {"yes", " n", "", "N", "x", "nn", "r"},
       {"", Send + " yes", SendRefused, "", Send + "  n", SendRefused, "", Send, SendRefused, "", Send + " N",
        "", Mode + " x", ModeRefused, "", Mode + " nn", ModeRefused, "", Mode + " r"},
       5},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts in an empty directory, so no pump.prm is found by accident.
    ScratchDirectory directory;
    ScriptedRun run(c.typed);
    SetInstrument(run.S, "D");
    run.S.BASEFILE_S = "pump";
    EXPECT_EQ(run.run([](auto& r) { AskSendAndMode(r); }), std::nullopt);
    EXPECT_EQ(run.rowsInUse(), c.rows);
    EXPECT_EQ(run.h.beeps(), c.beeps);
    // Answering the questions leaves the base name as it was.
    EXPECT_EQ(run.S.BASEFILE_S, "pump");
  }
}

TEST(AskSendAndMode, NamesTheInstrument) {
  ScriptedRun run({"n", "n"});
  SetInstrument(run.S, "C");
  run.run([](auto& r) { AskSendAndMode(r); });
  EXPECT_EQ(run.rowsInUse(), (Rows{"", "   Send Morvane parameters to Counter (Y/N)? > n", "",
                                   "   Put Counter in Morvane mode (Y/N)? > n"}));
}

// With no pump.prm, Y at the send question shows the report and waits for one key, {x}, kept as X
// in KEY_S; the cursor stops at row 7, column 43, just after the 42 characters of the key prompt,
// with ERRFLAG set and no box shown.
TEST(AskSendAndMode, AMissingParameterFileIsReportedAndEndsTheFlow) {
  ScratchDirectory directory;
  ScriptedRun run({"y", "{x}"});
  SetInstrument(run.S, "D");
  run.S.BASEFILE_S = "pump";
  EXPECT_EQ(run.run([](auto& r) { AskSendAndMode(r); }), std::nullopt);
  EXPECT_EQ(run.rowsInUse(), (Rows{
                                 "",
                                 Send + " y",
                                 "",
                                 "   ***** The file pump.prm was not successfully created",
                                 "   ***** and cannot be found.",
                                 "",
                                 "         Hit any key to return to the menu",
                             }));
  EXPECT_EQ(run.h.cursorRow(), 7);
  EXPECT_EQ(run.h.cursorColumn(), 43);
  EXPECT_EQ(run.h.beeps(), 1);
  EXPECT_EQ(run.S.ERRFLAG, 1);
  EXPECT_TRUE(run.h.boxes().empty());
  EXPECT_EQ(run.S.KEY_S, "X");
}

}  // namespace
}  // namespace morvane::scripted
