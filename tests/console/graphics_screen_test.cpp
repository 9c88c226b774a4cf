// Tests of the graphics screen model: lines, boxes, block copies, exclusive-or puts, text cells.
// Pictures are compared as the set of lit pixels, so a failure names the pixels that differ.
#include "console/graphics_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/font.h"

namespace {

using console::GraphicsScreen;
using Pixels = std::set<std::pair<int, int>>;  // (x, y) of every lit pixel

Pixels LitPixels(const GraphicsScreen& screen) {
  Pixels lit;
  for (int y = 0; y < GraphicsScreen::Height; ++y) {
    for (int x = 0; x < GraphicsScreen::Width; ++x) {
      if (screen.pixel(x, y)) lit.insert({x, y});
    }
  }
  return lit;
}

struct LineCase {
  const char* what;
  double x1, y1, x2, y2;
  Pixels expected;
};

TEST(GraphicsScreenLine, DrawsBothEndpointsRoundsHalvesToEvenAndClipsAtTheEdges) {
  const LineCase cases[] = {
      {"single point", 5, 7, 5, 7, {{5, 7}}},
      {"horizontal, both ends", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {"vertical, drawn upwards", 1, 4, 1, 1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow: the step falls at the middle", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"427.5 rounds to 428 and 52.5 to 52", 10, 427.5, 10.5, 428.4, {{10, 428}}},
      {"52.5 rounds to 52", 2.5, 52.5, 3.5, 52.5, {{2, 52}, {3, 52}, {4, 52}}},
      {"0.5 rounds to 0, 1.5 to 2", 0.5, 1.5, 0.5, 1.5, {{0, 2}}},
      {"below a half rounds down, above up", 3.49, 3.51, 3.49, 3.51, {{3, 4}}},
      {"left part off the screen", -3, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {"right and bottom edges", 637, 479, 645, 479, {{637, 479}, {638, 479}, {639, 479}}},
      {"bottom edge, vertical", 639, 477, 639, 900, {{639, 477}, {639, 478}, {639, 479}}},
      {"wholly off the screen", -10, -10, -1, -5, {}},
      {"far-off end keeps the slope", 0, 0, 4000000000.0, 1000000000.0,
       [] {
         Pixels p;
         for (int x = 0; x < 640; ++x) p.insert({x, (x + 2) / 4});  // the offset x / 4, rounded halves up
         return p;
       }()},
      {"not a number draws nothing", 0, 0, std::nan(""), 5, {}},
  };
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.drawLine(c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(LitPixels(screen), c.expected) << c.what;
  }
}

TEST(GraphicsScreenLine, ColourZeroClearsAndEveryChangeAdvancesTheGeneration) {
  GraphicsScreen screen;
  const auto before = screen.generation();
  screen.fillBox(0, 0, 3, 0, 1);
  screen.drawLine(1, 0, 2, 0, 0);
  EXPECT_EQ(LitPixels(screen), (Pixels{{0, 0}, {3, 0}}));
  EXPECT_GT(screen.generation(), before);
  screen.clear();
  EXPECT_EQ(LitPixels(screen), Pixels{});
}

TEST(GraphicsScreenBox, FillsBetweenCornersGivenEitherWayAndClips) {
  struct BoxCase {
    const char* what;
    double x1, y1, x2, y2;
    Pixels expected;
  };
  const BoxCase cases[] = {
      {"one pixel wide (a plot tick)", 78, 457, 78, 460, {{78, 457}, {78, 458}, {78, 459}, {78, 460}}},
      {"corners swapped", 2, 2, 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {"rounded corners", 0.5, 0.5, 1.5, 0.4, {{0, 0}, {1, 0}, {2, 0}}},
      {"clipped at the top-left", -5, -5, 0, 1, {{0, 0}, {0, 1}}},
      {"clipped at the bottom-right", 639, 479, 700, 900, {{639, 479}}},
  };
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.fillBox(c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(LitPixels(screen), c.expected) << c.what;
  }
}

TEST(GraphicsScreenBlock, CopyIncludesBothCornersAndXorPutToggles) {
  GraphicsScreen screen;
  screen.drawLine(0, 0, 58, 0, 1);   // top row of a label block
  screen.drawLine(58, 11, 58, 11, 1);  // its bottom-right corner
  const console::PixelBlock block = screen.copyBlock(0, 0, 58, 11);
  ASSERT_EQ(block.width, 59);
  ASSERT_EQ(block.height, 12);
  EXPECT_EQ(block.pixels[0], 1);
  EXPECT_EQ(block.pixels[58], 1);
  EXPECT_EQ(block.pixels[11 * 59 + 58], 1);
  EXPECT_EQ(block.pixels[11 * 59 + 57], 0);

  GraphicsScreen target;
  target.drawLine(100, 200, 110, 200, 1);  // where the block's top row lands: those pixels clear
  target.putXor(100, 200, block);
  Pixels expected;
  for (int x = 111; x <= 158; ++x) expected.insert({x, 200});
  expected.insert({158, 211});
  EXPECT_EQ(LitPixels(target), expected);
  target.putXor(100, 200, block);  // a second put restores the screen
  Pixels restored;
  for (int x = 100; x <= 110; ++x) restored.insert({x, 200});
  EXPECT_EQ(LitPixels(target), restored);
}

TEST(GraphicsScreenBlock, CornersInAnyOrderOffScreenPixelsAndClippedPuts) {
  GraphicsScreen screen;
  screen.drawLine(76, 24, 76, 455, 1);
  const auto column = screen.copyBlock(76, 455, 76, 0);  // a one-pixel column, corners reversed
  ASSERT_EQ(column.width, 1);
  ASSERT_EQ(column.height, 456);
  EXPECT_EQ(column.pixels[23], 0);
  EXPECT_EQ(column.pixels[24], 1);
  EXPECT_EQ(column.pixels[455], 1);

  const auto edge = screen.copyBlock(-1, 454, 0, 455);  // pixels left of the screen come as 0
  EXPECT_EQ(edge.width, 2);
  EXPECT_EQ(edge.pixels, (std::vector<uint8_t>{0, 0, 0, 0}));

  GraphicsScreen target;
  console::PixelBlock square{2, 2, {1, 1, 1, 1}};
  target.putXor(638.5, 478.5, square);  // rounds to (638, 478); nothing falls off but is cut
  target.putXor(639, -1, square);
  EXPECT_EQ(LitPixels(target), (Pixels{{638, 478}, {639, 478}, {638, 479}, {639, 479}, {639, 0}}));
}

TEST(GraphicsScreenText, CellsPaintTheirWholeEightBySixteenPixels) {
  struct CellCase {
    int row, column;
    uint8_t code;
  };
  const CellCase cases[] = {{1, 1, 'A'}, {30, 80, 0xDB}, {15, 40, 0xC4}, {2, 3, ' '}};
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.fillBox(0, 0, 639, 479, 1);  // the background colour must overwrite the whole cell
    screen.drawCell(c.row, c.column, c.code, 1, 0);
    const int left = 8 * (c.column - 1), top = 16 * (c.row - 1);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int ink = (console::PcFont[c.code][y] >> (7 - x)) & 1;
        ASSERT_EQ(screen.pixel(left + x, top + y), ink) << int(c.code) << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(screen.pixel(left - 1, top), left > 0 ? 1 : 0);  // neighbours untouched
    EXPECT_EQ(screen.pixel(left + 8, top), left + 8 < 640 ? 1 : 0);
  }
  GraphicsScreen screen;
  screen.drawCell(31, 1, 0xDB, 1, 0);  // outside the 80 x 30 grid: nothing
  screen.drawCell(1, 81, 0xDB, 1, 0);
  EXPECT_EQ(LitPixels(screen), Pixels{});
}

TEST(PcFont, HoldsThePcCharacterSet) {
  auto inkCount = [](uint8_t code) {
    int count = 0;
    for (uint8_t row : console::PcFont[code]) count += __builtin_popcount(row);
    return count;
  };
  EXPECT_EQ(inkCount(0), 0);
  EXPECT_EQ(inkCount(' '), 0);
  EXPECT_EQ(inkCount(255), 0);
  EXPECT_EQ(inkCount(0xDB), 128);  // the full block
  const std::array<uint8_t, 16> horizontalBar = {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(console::PcFont[0xC4], horizontalBar);  // single horizontal box line
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(console::PcFont[0xDC][row], row < 8 ? 0 : 0xFF) << row;  // lower half block
    EXPECT_EQ(console::PcFont[0xDD][row], 0xF0) << row;                 // left half block
  }
  for (int code = 1; code < 256; ++code) {
    if (code == ' ' || code == 255) continue;
    EXPECT_GT(inkCount(static_cast<uint8_t>(code)), 0) << code;
  }
  EXPECT_NE(console::PcFont['A'], console::PcFont[0x8E]);  // A and A with diaeresis differ
}

// The plot moves its axis labels as the top 12 pixel rows of their cells: every character a
// label can hold lies in rows 2 to 11, as in the PC character set, and loses nothing.
TEST(PcFont, LabelCharactersLieInTheTopTwelveRows) {
  for (const char c : std::string("0123456789-.%INF")) {
    const auto& glyph = console::PcFont[static_cast<uint8_t>(c)];
    int first = -1, last = -1;
    for (int row = 0; row < 16; ++row) {
      if (glyph[row] == 0) continue;
      if (first < 0) first = row;
      last = row;
    }
    EXPECT_GE(first, 2) << c;
    EXPECT_LE(last, 11) << c;
  }
  for (const char c : std::string("0123456789ABCDEFGHIJKLMNOPRSTUVWXYZ")) {
    EXPECT_NE(console::PcFont[static_cast<uint8_t>(c)][2], 0) << c << ": capitals and digits start at row 2";
    EXPECT_NE(console::PcFont[static_cast<uint8_t>(c)][11], 0) << c << ": and end at row 11";
  }
}

}  // namespace
