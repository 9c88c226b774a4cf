// The messages that stop a step: the key back to the menu, whether the flow is abandoned, and
// where a long file name lands in the two missing-file texts.
#include "shared/step_messages.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

// The indent that every message line carries on screen; the stop routines are passed their lines
// without it.
const std::string Margin = "   ";
// The prompt stands six columns further in than the message lines and is 42 characters long, so
// the cursor is expected at column 43.
const std::string KeyPrompt = Margin + "      Hit any key to return to the menu";

// One way of stopping a step, and the beeps, screen rows and base name it must leave behind.
struct StopCase {
  std::string name;
  std::function<void(Run&)> stop;
  int beeps;
  Rows rows;
  std::string BASEFILE_S;  // as the stop leaves it, from "pump"
};

void AbandonWithTwoLines(Run& r) { AbandonStep(r, {"***** first", "***** second"}); }
void ReturnWithTwoLines(Run& r) { ReturnToMenu(r, {"***** first", "***** second"}); }

TEST(StepStops, ShowTheLinesWaitForOneKeyAndEmptyTheBaseNameOnlyWhenAbandoning) {
  // A blank row, each passed line with the margin, another blank row, then the prompt. The stops
  // that are passed no lines show only the blank row and the prompt, and they do not beep.
  const Rows message = {"", Margin + "***** first", Margin + "***** second", "", KeyPrompt};
  const std::vector<StopCase> cases = {
      {"abandon with lines", AbandonWithTwoLines, 1, message, ""},
      {"return with lines", ReturnWithTwoLines, 1, message, "pump"},
      {"abandon after the step's own message", [](auto& r) { AbandonStep(r); }, 0, {"", KeyPrompt}, ""},
      {"return after the step's own message", [](auto& r) { ReturnToMenu(r); }, 0, {"", KeyPrompt}, "pump"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The single scripted key that the stop waits for; it is expected back in KEY_S as "X".
    ScriptedRun run({"{x}"});
    run.S.BASEFILE_S = "pump";
    // No value means the body returned by itself, rather than the run ending.
    ASSERT_EQ(run.run(c.stop), std::nullopt);
    EXPECT_EQ(run.h.beeps(), c.beeps);
    EXPECT_EQ(run.rowsInUse(), c.rows);
    // The cursor stays on the prompt's row, just after its text: row 5 and column 43 when two
    // lines are shown.
    EXPECT_EQ(run.h.cursorRow(), static_cast<int>(c.rows.size()));
    EXPECT_EQ(run.h.cursorColumn(), static_cast<int>(KeyPrompt.size()) + 1);
    EXPECT_EQ(run.S.KEY_S, "X");
    EXPECT_EQ(run.S.BASEFILE_S, c.BASEFILE_S);
  }
}

struct MissingFileCase {
  std::string name;
  std::string FILENAME_S;
  NameItem item;
  Rows firstRows;  // the rows of the line that names the file
};

// A name of 70 characters fits after "***** The file " only on a row of its own.
const std::string LongBase(70, 'n');

// `rest` is the text that follows the name, so both reports share the same four cases.
std::vector<MissingFileCase> MissingFileCases(const std::string& rest) {
  // The unbroken line is 18 + 74 = 92 characters before `rest`, so it splits at column 80.
  const std::string joined = Margin + "***** The file " + LongBase + ".prm" + rest;
  return {
      {"short, joined", "pump.prm", NameItem::Joined, {Margin + "***** The file pump.prm" + rest}},
      {"short, apart", "pump.prm", NameItem::Apart, {Margin + "***** The file pump.prm" + rest}},
      {"long, joined: wraps at the edge",
       LongBase + ".prm",
       NameItem::Joined,
       {joined.substr(0, 80), joined.substr(80)}},
      {"long, apart: the name moves whole",
       LongBase + ".prm",
       NameItem::Apart,
       {Margin + "***** The file", LongBase, ".prm" + rest}},
  };
}

TEST(MissingFileTexts, NotCreatedPrintsTheNameJoinedOrAsAnItemOfItsOwn) {
  for (const MissingFileCase& c : MissingFileCases(" was not successfully created")) {
    SCOPED_TRACE(c.name);
    ScriptedRun run({});
    run.run([&](auto& r) { ReportFileNotCreated(r, c.FILENAME_S, c.item); });
    // Only the not-created text starts with a blank row.
    Rows expected = {""};
    expected.insert(expected.end(), c.firstRows.begin(), c.firstRows.end());
    expected.push_back(Margin + "***** and cannot be found.");
    EXPECT_EQ(run.rowsInUse(), expected);
    EXPECT_EQ(run.h.beeps(), 1);
  }
}

TEST(MissingFileTexts, NotFoundPrintsTheNameJoinedOrAsAnItemOfItsOwnAndTheCauses) {
  for (const MissingFileCase& c : MissingFileCases(" cannot be found in the current directory.")) {
    SCOPED_TRACE(c.name);
    ScriptedRun run({});
    run.run([&](auto& r) { ReportFileNotFound(r, c.FILENAME_S, c.item); });
    // The not-found text begins directly with the name line.
    Rows expected = c.firstRows;
    expected.insert(expected.end(),
                    {Margin + "***** Possible causes are:", "", Margin + "      1. It was never successfully created.",
                     Margin + "      2. It was created and accidentally erased.",
                     Margin + "      3. It was created under a different common base file name."});
    EXPECT_EQ(run.rowsInUse(), expected);
    EXPECT_EQ(run.h.beeps(), 1);
  }
}

}  // namespace
}  // namespace morvane::scripted
