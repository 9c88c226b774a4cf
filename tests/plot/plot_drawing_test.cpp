// Pixel tests of the plot picture on the headless console's graphics screen: frame, ticks,
// grid lines, dotted grid, label blocks of both axes, the curve's rounding and the title.
#include "plot/plot_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/graphics_screen.h"
#include "console/headless.h"
#include "console/screen_model.h"

namespace {

using console::GraphicsScreen;
using morvane::PlotPoints;
using morvane::YScale;
using Pixels = std::set<std::pair<int, int>>;  // (x, y) of lit pixels

PlotPoints Points(const std::vector<std::pair<double, double>>& xy) {
  PlotPoints points;
  for (const auto& [x, y] : xy) {
    ++points.N;
    points.XT[points.N] = x;
    points.YT[points.N] = y;
  }
  return points;
}

// Draws the plot as the flow does: the scale from the points' Y range and the span of X.
struct Picture {
  console::HeadlessConsole h;
  Picture(const std::string& title, const PlotPoints& points, std::optional<YScale> scale = std::nullopt) {
    if (!scale) {
      double YMAX = -999999, YMIN = 999999;
      for (int i = 1; i <= points.N; ++i) {
        YMAX = std::max(YMAX, points.YT[i]);
        YMIN = std::min(YMIN, points.YT[i]);
      }
      scale = morvane::ChooseYScale(YMAX, YMIN);
    }
    h.con.setScreenMode(console::ScreenMode::Graphics);
    morvane::DrawPlot(h.con, title, points, *scale,
                      morvane::PlotXSpan(points.XT[1], points.XT[points.N]));
  }
  const GraphicsScreen& screen() const { return h.con.screen().graphics(); }
  int at(int x, int y) const { return screen().pixel(x, y); }
  Pixels lit(int left, int top, int right, int bottom) const {
    Pixels p;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (at(x, y)) p.insert({x, y});
    return p;
  }
};

// Points far above the screen: the picture then holds only the frame, grid, ticks and labels.
const PlotPoints OffScreenCurve = Points({{0, 1e6}, {16, 1e6}});
const YScale EdgeScale{5000, 320};

bool IsDottedColumn(int x) { return x >= 95 && (x - 95) % 17 == 0; }
bool IsGridColumn(int x) { return x >= 78 && (x - 78) % 85 == 0 && x <= 588; }

TEST(PlotPicture, FrameLinesTicksAndHorizontalGrid) {
  const Picture picture("abc.sim", OffScreenCurve, EdgeScale);

  Pixels bottom, top;
  for (int x = 72; x <= 588; ++x) {
    bottom.insert({x, 456});
    // The dots of the vertical grid clear the top frame line, except where a grid line runs.
    if (!IsDottedColumn(x) || IsGridColumn(x)) top.insert({x, 24});
  }
  EXPECT_EQ(picture.lit(0, 456, 639, 456), bottom);
  EXPECT_EQ(picture.lit(0, 24, 639, 24), top);

  // The Y axis and the ticks left of it: long ticks from column 60 on the seven labelled rows,
  // short ones from column 73 every 12 rows, the frame lines from column 72.
  Pixels axisAndTicks;
  for (int y = 24; y <= 456; ++y) axisAndTicks.insert({77, y});
  for (int row = 24; row <= 456; row += 12) {
    const int from = row == 24 || row == 456 ? 72 : (row % 60 == 0 ? 60 : 73);
    for (int x = from; x <= 77; ++x) axisAndTicks.insert({x, row});
  }
  EXPECT_EQ(picture.lit(59, 0, 77, 479), axisAndTicks);

  for (int row = 60; row <= 420; row += 60) {
    Pixels grid;
    for (int x = 60; x <= 588; ++x)
      if (x < 78 || !IsDottedColumn(x) || IsGridColumn(x)) grid.insert({x, row});
    EXPECT_EQ(picture.lit(59, row, 639, row), grid) << "row " << row;
  }
}

TEST(PlotPicture, VerticalGridDotsAndXTicks) {
  const Picture picture("abc.sim", OffScreenCurve, EdgeScale);

  for (int x = 78; x <= 588; x += 85) {
    Pixels line;
    for (int y = 24; y <= 460; ++y) line.insert({x, y});
    EXPECT_EQ(picture.lit(x, 17, x, 463), line) << "grid column " << x;
  }
  for (int x = 95; x <= 588; x += 17) {
    if (IsGridColumn(x)) continue;
    Pixels dots;
    for (int y = 36; y <= 444; y += 12)
      if (y % 60 != 0) dots.insert({x, y});  // a dot meeting a grid line clears it
    for (int y = 456; y <= 460; ++y) dots.insert({x, y});  // bottom frame line and the tick
    EXPECT_EQ(picture.lit(x, 16, x, 463), dots) << "dotted column " << x;  // below the title
  }
  Pixels ticks;
  for (int x = 78; x <= 588; x += 17)
    for (int y = 457; y <= 460; ++y) ticks.insert({x, y});
  EXPECT_EQ(picture.lit(0, 457, 639, 460), ticks);
}

// The pixels a label leaves: its text printed from the top-left cell, the top 12 rows of a
// 59-pixel-wide block.
console::PixelBlock LabelBlock(const std::string& text) {
  GraphicsScreen cells;
  for (std::size_t i = 0; i < text.size(); ++i)
    cells.drawCell(1, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]), 1, 0);
  return cells.copyBlock(0, 0, 58, 11);
}

console::PixelBlock BlockAt(const Picture& picture, int left, int top) {
  return picture.screen().copyBlock(left, top, left + 58, top + 11);
}

TEST(PlotPicture, LabelBlocksOfTheEdgeRanges) {
  struct Case {
    const char* what;
    PlotPoints points;
    std::vector<std::string> yLabels, xLabels;  // bottom to top, left to right
  };
  const Case cases[] = {
      {"Y 0 to 10000", Points({{0, 0}, {8, 10000}, {16, 5000}}),
       {"   200", "  1800", "  3400", "  5000", "  6600", "  8200", "  9800"},
       {"      0", "      2", "      6", "      8", "     10", "     14", "     16"}},
      {"Y 0 to 100, X 4 to 20", Points({{4, 0}, {12, 100}, {20, 50}}),
       {"     5", "    20", "    35", "    50", "    65", "    80", "    95"},
       {"      4", "      6", "     10", "     12", "     14", "     18", "     20"}},
      {"Y 0 to 190, X -10 to 5", Points({{-10, 0}, {0, 190}, {5, 20}}),
       {"    20", "    45", "    70", "    95", "   120", "   145", "   170"},
       {"    -10", "     -8", "     -5", "     -3", "     -1", "      3", "      5"}},
      {"Y 1 and 3: the axis turned over", Points({{4, 1}, {20, 3}}),
       {"    15", "    10", "     5", "     0", "    -5", "   -10", "   -15"},
       {"      4", "      6", "     10", "     12", "     14", "     18", "     20"}},
  };
  for (const auto& c : cases) {
    const Picture picture("edge.num", c.points);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(BlockAt(picture, 0, 414 - 60 * k).pixels, LabelBlock(c.yLabels[k]).pixels)
          << c.what << ", Y label " << k;
      EXPECT_EQ(BlockAt(picture, 39 + 85 * k, 464).pixels, LabelBlock(c.xLabels[k]).pixels)
          << c.what << ", X label " << k;
    }
    // Nothing of the labels is left in the top-left text cells.
    EXPECT_EQ(picture.lit(0, 0, 58, 15), Pixels{}) << c.what;
  }
}

TEST(PlotPicture, CurveEndsRoundHalvesToEvenAndColumnsRoundDown) {
  // Y 0 is at row 427.5 (drawn at 428), Y 10000 at 52.5 (drawn at 52); X 4 of 0 to 16 is at
  // column 78 + INT(127.5) = 205.
  const Picture picture("curve.sim", Points({{0, 0}, {4, 0}, {8, 5000}, {12, 10000}, {16, 10000}}));
  const struct {
    int x, y, lit;
  } pixels[] = {
      {150, 427, 0}, {150, 428, 1}, {150, 429, 0},  // first segment, row 428
      {205, 428, 1}, {206, 428, 0},                 // it ends in column 205
      {333, 240, 1},                                // the middle point
      {500, 51, 0},  {500, 52, 1},  {500, 53, 0},   // last segment, row 52
      {587, 52, 1},  {589, 52, 0},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(picture.at(p.x, p.y), p.lit) << p.x << ", " << p.y;
  }

  // Only the bottom is held: a point above the frame is drawn where it falls (row 12).
  const Picture above("above.sim", Points({{-10, 0}, {0, 190}, {5, 190}}));
  EXPECT_EQ(above.lit(500, 0, 500, 23), (Pixels{{500, 12}}));
}

TEST(PlotPicture, TitleIsCentredAndALongOneIsCopiedIntoTheDots) {
  const Picture picture("abc.sim", OffScreenCurve, EdgeScale);
  EXPECT_EQ(picture.h.row(1), std::string(37, ' ') + "abc.sim");

  // A title reaching column 76 puts its pixels of that column into every dotted column.
  const std::string longName = std::string(72, 'W') + ".sim";
  const Picture longTitle(longName, OffScreenCurve, EdgeScale);
  GraphicsScreen title;
  for (std::size_t i = 0; i < longName.size(); ++i)
    title.drawCell(1, 3 + static_cast<int>(i), static_cast<uint8_t>(longName[i]), 1, 0);
  int titlePixelsInColumn76 = 0;
  for (int y = 0; y <= 15; ++y) {
    titlePixelsInColumn76 += title.pixel(76, y);
    for (int x : {95, 112, 146, 571}) {
      EXPECT_EQ(longTitle.at(x, y), title.pixel(x, y) ^ title.pixel(76, y)) << x << ", " << y;
    }
  }
  EXPECT_GT(titlePixelsInColumn76, 0);
}

}  // namespace
