// The text screen through the Console: the wrap rule, scrolling with a fixed bottom row, print
// zones, numbers with their space, placing the cursor, colours and the graphics text grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/graphics_screen.h"
#include "console/headless.h"
#include "console/screen_model.h"

namespace console {
namespace {

TEST(ConsoleScreen, AnItemThatDoesNotFitTheRestOfTheRowStartsOnTheNextRow) {
  struct Case {
    int startColumn;
    std::string item;
    std::vector<std::string> rows;  // rows 1.. after the print
    int row, column;                // the cursor afterwards
  };
  const std::string x11(11, 'x'), x12(12, 'x'), x85(85, 'y');
  const Case cases[] = {
      {70, x11, {std::string(69, ' ') + x11, ""}, 2, 1},  // ends exactly in column 80
      {70, x12, {"", x12}, 2, 13},                         // one too many: next row
      {1, x85, {std::string(80, 'y'), "yyyyy"}, 2, 6},     // longer than a row: wraps
      {5, x85, {"", std::string(80, 'y'), "yyyyy"}, 3, 6}, // to column 1 first, then wraps
      {80, "", {""}, 1, 80},                               // an empty item moves nothing
  };
  for (const Case& c : cases) {
    HeadlessConsole h;
    h.con.locate(1, c.startColumn);
    h.con.print(c.item);
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(h.row(static_cast<int>(r) + 1), c.rows[r]) << c.startColumn << " " << c.item.size();
    EXPECT_EQ(h.cursorRow(), c.row) << c.item.size();
    EXPECT_EQ(h.cursorColumn(), c.column) << c.item.size();
  }
}

TEST(ConsoleScreen, AFullRowFollowedByANewLineLeavesNoEmptyRow) {
  HeadlessConsole h;
  h.con.printLine(std::string(80, '-'));
  h.con.printLine("next");
  EXPECT_EQ(h.row(1), std::string(80, '-'));
  EXPECT_EQ(h.row(2), "next");
  EXPECT_EQ(h.cursorRow(), 3);
}

TEST(ConsoleScreen, RowsOneToTwentyFourScrollAndTheBottomRowStays) {
  HeadlessConsole h;
  h.con.locate(25, 1);
  h.con.print("bottom");
  h.con.locate(1, 1);
  for (int line = 1; line <= 30; ++line) h.con.printLine("line " + std::to_string(line));
  EXPECT_EQ(h.row(1), "line 8");
  EXPECT_EQ(h.row(23), "line 30");
  EXPECT_EQ(h.row(24), "");        // the last line's new line scrolled once more...
  EXPECT_EQ(h.row(25), "bottom");  // ...and no scroll touched the bottom row
  EXPECT_EQ(h.cursorRow(), 24);

  // A new line on the bottom row keeps the cursor there, in column 1; nothing scrolls.
  h.con.locate(25, 10);
  h.con.newLine();
  EXPECT_EQ(h.cursorRow(), 25);
  EXPECT_EQ(h.cursorColumn(), 1);
  EXPECT_EQ(h.row(1), "line 8");
}

TEST(ConsoleScreen, PrintZonesStartEveryFourteenColumnsUpToColumn57) {
  const std::pair<int, std::pair<int, int>> cases[] = {
      {1, {1, 15}}, {14, {1, 15}}, {15, {1, 29}}, {30, {1, 43}}, {56, {1, 57}}, {57, {2, 1}}, {80, {2, 1}},
  };
  for (const auto& [start, expected] : cases) {
    HeadlessConsole h;
    h.con.locate(1, start);
    h.con.nextPrintZone();
    EXPECT_EQ(std::make_pair(h.cursorRow(), h.cursorColumn()), expected) << start;
  }
  HeadlessConsole h;
  h.con.print("A");
  h.con.nextPrintZone();
  h.con.print("B");
  h.con.nextPrintZone();
  h.con.print("C");
  EXPECT_EQ(h.row(1), "A             B             C");
}

TEST(ConsoleScreen, NumbersArePrintedWithTheirTrailingSpace) {
  HeadlessConsole h;
  h.con.print(1.5f);
  h.con.print(-2.25);
  h.con.print(int32_t{7});
  h.con.print("|");
  EXPECT_EQ(h.row(1), " 1.5 -2.25  7 |");
}

TEST(ConsoleScreen, PlacingTheCursorOutsideTheScreenIsAnIllegalFunctionCall) {
  const std::pair<int, int> outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}};
  for (const auto& [row, column] : outside) {
    HeadlessConsole h({"{YES}"});
    h.con.locate(3, 4);
    const int line = __LINE__ + 1;
    h.con.locate(row, column);
    ASSERT_EQ(h.boxes().size(), 1u) << row << "," << column;
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #5");
    EXPECT_EQ(h.boxes()[0].text,
              "Line: " + std::to_string(line) + " (in main module)\nIllegal function call\nContinue?");
    EXPECT_EQ(std::make_pair(h.cursorRow(), h.cursorColumn()), std::make_pair(3, 4));  // abandoned
  }
  HeadlessConsole h;
  h.con.locate(25, 80);  // the bottom row is usable with the key line off
  EXPECT_TRUE(h.boxes().empty());
}

TEST(ConsoleScreen, ClearingFillsWithTheCurrentColoursAndHomesTheCursor) {
  HeadlessConsole h;
  h.con.setPalette(1, 255, 255, 255);
  h.con.setColors(0, 1);
  h.con.locate(10, 10);
  h.con.print("x");
  h.con.clearScreen();
  const ScreenModel& screen = h.con.screen();
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 0, 1}));
  EXPECT_EQ(screen.cell(10, 10), (Cell{' ', 0, 1}));
  EXPECT_EQ(screen.paletteColour(1), (Rgb{255, 255, 255}));
  EXPECT_EQ(std::make_pair(h.cursorRow(), h.cursorColumn()), std::make_pair(1, 1));
  h.con.print("k");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'k', 0, 1}));
}

TEST(ConsoleScreen, ColoursOutsideTheirRangeAreIllegal) {
  const std::pair<int, int> illegal[] = {{32, 0}, {-1, 0}, {0, 16}, {0, -1}};
  for (const auto& [foreground, background] : illegal) {
    HeadlessConsole h({"{YES}"});
    h.con.setColors(foreground, background);
    ASSERT_EQ(h.boxes().size(), 1u) << foreground << "," << background;
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #5");
    EXPECT_EQ(h.con.screen().foreground(), 7);
  }
}

TEST(ConsoleScreen, EveryChangeMovesTheGenerationSoAPresentationRedrawsOnlyThen) {
  HeadlessConsole h;
  const ScreenModel& screen = h.con.screen();
  uint64_t seen = screen.generation();
  const auto changedSince = [&] {
    const bool changed = screen.generation() != seen;
    seen = screen.generation();
    return changed;
  };
  h.con.print("a");
  EXPECT_TRUE(changedSince());
  EXPECT_FALSE(changedSince());
  h.con.locate(2, 2);
  EXPECT_TRUE(changedSince());
  h.con.setColors(1, 2);
  EXPECT_TRUE(changedSince());
  (void)h.con.row();
  EXPECT_FALSE(changedSince());
}

TEST(ConsoleScreen, TheGraphicsScreenHasAThirtyRowGridWhoseCellsArePainted) {
  HeadlessConsole h({"{YES}"});
  h.con.print("text");
  h.con.setScreenMode(ScreenMode::Graphics);
  const ScreenModel& screen = h.con.screen();
  EXPECT_EQ(screen.rows(), 30);
  EXPECT_EQ(h.row(1), "");  // switching cleared the screen
  h.con.locate(30, 1);
  EXPECT_TRUE(h.boxes().empty());
  h.con.locate(2, 3);
  h.con.print(std::string(1, '\xdb'));  // the full block: every pixel of the cell in the foreground
  const GraphicsScreen& graphics = screen.graphics();
  EXPECT_EQ(graphics.pixel(2 * 8, 1 * 16), 1);
  EXPECT_EQ(graphics.pixel(3 * 8 - 1, 2 * 16 - 1), 1);
  EXPECT_EQ(graphics.pixel(3 * 8, 1 * 16), 0);  // the next cell is untouched
  EXPECT_EQ(h.row(2), "  \xdb");
  h.con.setScreenMode(ScreenMode::Text);
  EXPECT_EQ(screen.rows(), 25);
}

}  // namespace
}  // namespace console
