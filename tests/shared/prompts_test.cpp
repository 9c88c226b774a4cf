// The prompt and screen routines: word wrapping, the base-name prompt, keys and answers,
// the key-press pauses and the text screen.
#include "shared/prompts.h"

#include <gtest/gtest.h>

#include "console/screen_model.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

// Three spaces that the prompt routines print before each line of text; every expected row below
// is built from it.
const std::string Margin = "   ";

// Rows as printed, trailing spaces kept where they matter.
std::string RowAsPrinted(const ScriptedRun& run, int row) { return run.h.con.screen().rowText(row); }

// One PrintWrapped case: the text goes into S.TEXT_S, STAY is passed to the call, and the row and
// column give where the cursor must end.
struct WrapCase {
  std::string name;
  std::string TEXT_S;
  // With 0 the text ends with a new line; any other value in these cases leaves the cursor just
  // after the last word (row 4, column 10 after the six-letter last line).
  int16_t STAY;
  Rows rows;  // from row 1; each exactly as printed, padded to 80 columns when compared
  int cursorRow, cursorColumn;
};

std::string Repeat(char c, int count) { return std::string(count, c); }

TEST(PrintWrapped, BreaksAtTheLastSpaceWithinALineAndLeavesTheCursor) {
  // 73 letters put the only space at position 74, the last place a 74-character line can break at.
  const std::string word73 = Repeat('a', 73);
  const std::vector<WrapCase> cases = {
      {"empty text ends with one new line", "", 0, {}, 2, 1},
      {"spaces only print nothing", "     ", 0, {}, 2, 1},
      {"spaces only, staying, do not move", "     ", 1, {}, 1, 1},
      {"surrounding spaces dropped", "   hello  ", 0, {"", Margin + "hello"}, 3, 1},
      {"inner spaces kept", "a  b   c", 0, {"", Margin + "a  b   c"}, 3, 1},
      {"exactly 74 characters on one line", Repeat('x', 40) + " " + Repeat('y', 33), 0,
       {"", Margin + Repeat('x', 40) + " " + Repeat('y', 33)}, 3, 1},
      {"75 characters, the only space at 74", word73 + " z", 0, {"", Margin + word73, Margin + "z"}, 4, 1},
      {"break at the last space at or before 74", Repeat('x', 30) + " " + Repeat('y', 42) + " zz tail", 0,
       {"", Margin + Repeat('x', 30) + " " + Repeat('y', 42), Margin + "zz tail"}, 4, 1},
      {"a break among several spaces keeps all but the last", Repeat('a', 70) + "   " + Repeat('b', 10), 0,
       {"", Margin + Repeat('a', 70) + "  ", Margin + Repeat('b', 10)}, 4, 1},
      {"staying leaves the cursor after the last word", "hello world", 1, {"", Margin + "hello world"}, 2, 15},
      {"a word longer than a line is cut after 74 characters", Repeat('w', 100) + " end", 0,
       {"", Margin + Repeat('w', 74), Margin + Repeat('w', 26) + " end"}, 4, 1},
      {"a last word longer than a line is cut too", "start " + Repeat('w', 80), 2,
       {"", Margin + "start", Margin + Repeat('w', 74), Margin + Repeat('w', 6)}, 4, 10},
      {"a word of exactly 74 characters followed by more", Repeat('v', 74) + " more", 0,
       {"", Margin + Repeat('v', 74), Margin + "more"}, 4, 1},
  };
  // Each case gets a new ScriptedRun, so printing starts on row 1 with the cursor at column 1.
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun run({});
    run.S.TEXT_S = c.TEXT_S;
    // std::nullopt here means the routine returned without ending the run.
    ASSERT_EQ(run.run([&](auto& r) { PrintWrapped(r, c.STAY); }), std::nullopt);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string expected = c.rows[i];
      // rowText gives the whole 80-column row, so padding the expected text also checks the
      // trailing spaces a break among several spaces keeps.
      expected.resize(80, ' ');
      EXPECT_EQ(RowAsPrinted(run, static_cast<int>(i) + 1), expected) << "row " << i + 1;
    }
    // An empty or all-space text leaves only blank rows, which rowsInUse does not count, so zero
    // is expected even when the cursor has moved to row 2.
    EXPECT_EQ(run.rowsInUse().size(), c.rows.empty() ? 0 : c.rows.size());
    EXPECT_EQ(run.h.cursorRow(), c.cursorRow);
    EXPECT_EQ(run.h.cursorColumn(), c.cursorColumn);
    // Wrapping must leave S.TEXT_S as it was given.
    EXPECT_EQ(run.S.TEXT_S, c.TEXT_S);
  }
}

TEST(PrintWrapped, FollowsTheMarginWidth) {
  // The text width is 80 less two margins, here 60: the 66 characters break at the space after the
  // 55 a's.
  const std::string margin = Repeat(' ', 10);  // 60 columns of text
  EXPECT_EQ(WrappedLines(Repeat('a', 55) + " " + Repeat('b', 10), margin),
            (std::vector<std::string>{margin + Repeat('a', 55), margin + Repeat('b', 10)}));
}

// Letters come back upper-cased; PGUP, PGDN and F1 come back as two characters, a NUL followed by
// a code.
TEST(GetKey, UpperCasesLettersAndPassesOtherKeysUnchanged) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{a}", "A"}, {"{A}", "A"}, {"{r}", "R"}, {"{z}", "Z"}, {"{1}", "1"},
      {"{ENTER}", "\r"}, {"{ESC}", "\x1b"},
      {"{PGUP}", std::string{'\0', char(73)}}, {"{PGDN}", std::string{'\0', char(81)}},
      {"{F1}", std::string{'\0', char(59)}},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    ScriptedRun run({key});
    std::string got;
    run.run([&](auto& r) { got = GetKey(r); });
    EXPECT_EQ(got, expected);
  }
}

TEST(PromptInput, PrintsThePromptAndUpperCasesTheAnswerUntrimmed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" d ", " D "}, {"", ""}, {"Abc xyz 9", "ABC XYZ 9"}, {"c+", "C+"},
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed);
    ScriptedRun run({typed});
    std::string got;
    run.run([&](auto& r) { got = PromptInput(r, "Answer > "); });
    EXPECT_EQ(got, expected);
    std::string shown = "Answer > " + typed;
    // rowsInUse gives rows without trailing spaces, so the expected prompt row is trimmed the same
    // way, while the returned answer keeps its spaces.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(run.rowsInUse(), Rows{shown});
    // Entering the answer ends the line, leaving the cursor at the start of row 2.
    EXPECT_EQ(run.h.cursorRow(), 2);
    EXPECT_EQ(run.h.cursorColumn(), 1);
  }
}

// The lines typed, in order; the name returned; and the beeps, one for each line refused.
struct BaseNameCase {
  std::vector<std::string> typed;
  std::string result;
  int beeps;
};

// A lone R in either case, after trimming, returns an empty name; "Rx" is an ordinary name, and
// "r.raw" is refused before "r" is read.
TEST(AskBaseName, TrimsSpacesRefusesEmptyAndDottedNamesAndTakesRAsReturn) {
  const std::vector<BaseNameCase> cases = {
      {{"  pump  "}, "pump", 0},
      {{"Pump"}, "Pump", 0},
      {{"pump.raw", "pump"}, "pump", 1},
      {{"", "pump"}, "pump", 1},
      {{"    ", "pump"}, "pump", 1},
      {{".", "", "my pump"}, "my pump", 2},
      {{" r "}, "", 0},
      {{"R"}, "", 0},
      {{"Rx"}, "Rx", 0},
      {{"r.raw", "r"}, "", 1},
  };
  for (const BaseNameCase& c : cases) {
    SCOPED_TRACE(c.typed.front());
    ScriptedRun run(c.typed);
    // The starting value shows whether AskBaseName returned at all, since an empty result is
    // itself valid.
    std::string got = "unset";
    ASSERT_EQ(run.run([&](auto& r) { got = AskBaseName(r, "Name?"); }), std::nullopt);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(run.h.beeps(), c.beeps);
  }
}

// A refusal prints its message, then a blank row and the question again; the typed answer is shown
// after the ">".
TEST(AskBaseName, ShowsEachRefusalAndAsksAgainAfterAnEmptyLine) {
  ScriptedRun run({"", "x.y", "pump"});
  run.run([](auto& r) { AskBaseName(r, "Enter the name"); });
  const std::string ask = "     (or 'R' to return to the menu) >";
  EXPECT_EQ(run.rowsInUse(), (Rows{
                                 "",
                                 "   Enter the name",
                                 ask,
                                 "   ***** No name entered *****",
                                 "",
                                 "   Enter the name",
                                 ask + " x.y",
                                 "   ***** Do not enter extension *****",
                                 "",
                                 "   Enter the name",
                                 ask + " pump",
                             }));
}

TEST(AskInputBaseName, AsksForTheInputFile) {
  ScriptedRun run({"pump"});
  std::string got;
  run.run([&](auto& r) { got = AskInputBaseName(r); });
  EXPECT_EQ(got, "pump");
  EXPECT_EQ(run.h.row(2), "   Enter the base file name of the input file (ommit the .raw extension)");
}

// Only R, in either case, empties BASEFILE_S; ordinary, Enter and extended keys all leave it as
// set.
TEST(KeyPauses, ContinueOrReturnEmptiesTheBaseNameOnlyForR) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"{r}", true}, {"{R}", true}, {"{x}", false}, {"{ENTER}", false}, {"{PGDN}", false},
  };
  for (const auto& [key, abandons] : cases) {
    SCOPED_TRACE(key);
    ScriptedRun run({key});
    run.S.BASEFILE_S = "pump";
    run.run([](auto& r) { ContinueOrReturn(r); });
    EXPECT_EQ(run.S.BASEFILE_S, abandons ? "" : "pump");
    EXPECT_EQ(run.rowsInUse(), (Rows{"", "   Press 'R' to return to the menu, or any other key to continue"}));
    // The prompt fills row 2 and the cursor moves on to row 3.
    EXPECT_EQ(run.h.cursorRow(), 3);
  }
}

// HitAnyKey keeps the key, upper-cased, in S.KEY_S, and unlike ContinueOrReturn it leaves
// BASEFILE_S alone when R is pressed.
TEST(KeyPauses, HitAnyKeyTakesAnyKey) {
  ScriptedRun run({"{r}"});
  run.S.BASEFILE_S = "pump";
  run.run([](auto& r) { HitAnyKey(r); });
  EXPECT_EQ(run.S.KEY_S, "R");
  EXPECT_EQ(run.S.BASEFILE_S, "pump");
  EXPECT_EQ(run.rowsInUse(), (Rows{"", "   Hit any key to continue"}));
  EXPECT_EQ(run.h.cursorRow(), 3);
}

TEST(ScreenModes, TextScreenIsBlackOnWhiteClearedWithoutKeyLabels) {
  ScriptedRun run({});
  // Going through the graphics screen first checks that SetTextScreen resets the mode; the printed
  // "x" checks that clearing removes the text.
  run.run([](auto& r) {
    SetGraphicsScreen(r);
    SetTextScreen(r);
    r.con.print("x");
    r.con.clearScreen();
  });
  const console::ScreenModel& screen = run.h.con.screen();
  EXPECT_EQ(screen.mode(), console::ScreenMode::Text);
  // Palette entry 1 becomes white, so foreground 0 on background 1 gives the black-on-white
  // screen.
  EXPECT_EQ(screen.paletteColour(1), (console::Rgb{255, 255, 255}));
  EXPECT_EQ(screen.foreground(), 0);
  EXPECT_EQ(screen.background(), 1);
  EXPECT_FALSE(screen.functionKeyLine());
  // A cleared cell takes the current colours: a space in colour 0 on 1.
  EXPECT_EQ(screen.cell(1, 1), (console::Cell{' ', 0, 1}));
  EXPECT_EQ(run.h.cursorRow(), 1);
  EXPECT_EQ(run.h.cursorColumn(), 1);
}

TEST(ScreenModes, GraphicsScreenHasThirtyTextRows) {
  ScriptedRun run({});
  run.run([](auto& r) { SetGraphicsScreen(r); });
  EXPECT_EQ(run.h.con.screen().mode(), console::ScreenMode::Graphics);
  // The graphics screen keeps 30 text rows, which the row checks of the plot title rely on.
  EXPECT_EQ(run.h.con.screen().rows(), 30);
}

}  // namespace
}  // namespace morvane::scripted
