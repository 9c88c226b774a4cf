// Tests of the plot's numbers: the Y step search, the Y scale, the label values and texts,
// the pixel rows and columns of points and the centred title column.
#include "plot/plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/numbers.h"

namespace {

using morvane::YScale;

std::string LabelText(const char* tmpl, float value) {
  const console::TemplateValue values[] = {console::Extended{value}};
  return console::FormatTemplate(tmpl, values);
}

TEST(PlotStepSearch, FindsTheStepOrGivesUpOnValuesBeyondRounding) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double R;
    std::optional<double> D;
  };
  const Case cases[] = {
      {5000, 320},  // first pass
      {2400, 160},  // the smallest R that ends in the first pass
      {50, 3},
      {95, 5},      // 6 is found at K = 1 and passed over
      {30, 2},
      {-1, -1},     // Y values spanning less than 10 turn the axis over
      {-4.9, -1},
      {0, 0},       // R below 30: the search runs down to a step of 0
      {15, 0},
      {29.9, 0},
      {-1e300, std::nullopt},  // a step of 1 is lost in rounding: the search would never end
      {inf, std::nullopt},
      {nan, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(morvane::SearchYStep(c.R), c.D) << "R = " << c.R;
  }
}

TEST(PlotYScale, MiddleAndStepOfTheEdgeRangesAndAStepForNarrowRanges) {
  struct Case {
    double YMAX, YMIN, YMID, D;
  };
  const Case cases[] = {
      {10000, 0, 5000, 320},
      {100, 0, 50, 3},
      {190, 0, 95, 5},
      {3, 1, 0, -1},
      // The search gives 0 here: the smallest whole step that keeps the points in the frame.
      {100, 100, 100, 1},
      {10, 0, 5, 1},
      {40, 0, 20, 2},
      {59, 0, 25, 2},
      {-7, -61, -35, 2},
  };
  for (const auto& c : cases) {
    const auto scale = morvane::ChooseYScale(c.YMAX, c.YMIN);
    ASSERT_TRUE(scale) << c.YMAX << " " << c.YMIN;
    EXPECT_EQ(scale->YMID, c.YMID) << c.YMAX << " " << c.YMIN;
    EXPECT_EQ(scale->D, c.D) << c.YMAX << " " << c.YMIN;
    // Every step keeps the points of a narrow range inside the frame rows 24 to 456.
    if (c.YMAX - c.YMIN < 60 && c.D > 0) {
      EXPECT_GE(morvane::PointRow(c.YMAX, *scale), 24) << c.YMAX;
      EXPECT_LE(240 - 12 * (c.YMIN - scale->YMID) / scale->D, 456) << c.YMIN;
    }
  }
  EXPECT_FALSE(morvane::ChooseYScale(std::numeric_limits<double>::infinity(), 0));
  // Finite steps whose labels are not: the label ends, or a thousand times them, lie beyond
  // single precision.
  EXPECT_FALSE(morvane::ChooseYScale(1e39, -1e39));
  EXPECT_FALSE(morvane::ChooseYScale(1e39, 0));
  EXPECT_FALSE(morvane::ChooseYScale(1e36, 0));
  EXPECT_TRUE(morvane::ChooseYScale(1e34, 0));
}

TEST(PlotLabels, YLabelsFromBottomToTopAsPrinted) {
  struct Case {
    YScale scale;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{5000, 320}, {"   200", "  1800", "  3400", "  5000", "  6600", "  8200", "  9800"}},
      {{50, 3}, {"     5", "    20", "    35", "    50", "    65", "    80", "    95"}},
      {{95, 5}, {"    20", "    45", "    70", "    95", "   120", "   145", "   170"}},
      {{0, -1}, {"    15", "    10", "     5", "     0", "    -5", "   -10", "   -15"}},
      {{100, 1}, {"    85", "    90", "    95", "   100", "   105", "   110", "   115"}},
      // A value beyond the six places comes out in full after "%".
      {{999990, 100000}, {"%-500010", "   -10", "499990", "999990", "%1499990", "%1999990", "%2499990"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (float value : morvane::YLabelValues(c.scale)) texts.push_back(LabelText("######", value));
    EXPECT_EQ(texts, c.texts) << "YMID " << c.scale.YMID << " D " << c.scale.D;
  }
}

TEST(PlotLabels, XLabelsAreIntegerPartsOfTheSixths) {
  struct Case {
    double first, last;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {4, 20, {"      4", "      6", "     10", "     12", "     14", "     18", "     20"}},
      {-10, 5, {"    -10", "     -8", "     -5", "     -3", "     -1", "      3", "      5"}},
      {0.5, 2.25, {"      0", "      0", "      1", "      1", "      1", "      2", "      2"}},
      {20, 4, {"     20", "     17", "     15", "     12", "      9", "      7", "      4"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (float value : morvane::XLabelValues(c.first, c.last)) texts.push_back(LabelText("#######", value));
    EXPECT_EQ(texts, c.texts) << c.first << " to " << c.last;
  }
}

TEST(PlotPoints, RowsAndColumnsOfPoints) {
  struct RowCase {
    double y;
    YScale scale;
    float row;
  };
  const RowCase rows[] = {
      {0, {5000, 320}, 427.5f},   // the line drawing rounds it to 428
      {10000, {5000, 320}, 52.5f},  // and this to 52
      {0, {95, 5}, 456},          // falls at 468: held at the frame's bottom
      {190, {95, 5}, 12},         // above the frame: drawn where it falls
      {3, {0, -1}, 276},          // the upside-down axis: 3 below 1
      {1, {0, -1}, 252},
      {1, {0, 3}, 236},
  };
  for (const auto& c : rows) {
    EXPECT_EQ(morvane::PointRow(c.y, c.scale), c.row) << c.y;
  }
  struct ColumnCase {
    double x, first, span, column;
  };
  const ColumnCase columns[] = {
      {4, 4, 16, 78}, {20, 4, 16, 588}, {12, 4, 16, 333}, {5, 4, 16, 109},
      {-10, -10, 15, 78}, {5, -10, 15, 588}, {0, -10, 15, 418},
      {2, 4, 16, 14},  // a file not sorted by X: left of the frame, as computed
  };
  for (const auto& c : columns) {
    EXPECT_EQ(morvane::PointColumn(c.x, c.first, c.span), c.column) << c.x;
  }
}

TEST(PlotXSpan, SubtractsInSinglePrecision) {
  EXPECT_EQ(morvane::PlotXSpan(4, 20), 16);
  EXPECT_EQ(morvane::PlotXSpan(100000000, 100000001), 0);  // equal in single precision
  EXPECT_EQ(morvane::PlotXSpan(0.1, 0.3), static_cast<double>(0.3f - 0.1f));
}

TEST(PlotTitle, CentredColumnRoundsHalvesToEven) {
  struct Case {
    std::size_t length;
    int column;
  };
  const Case cases[] = {{7, 38}, {9, 36}, {8, 37}, {11, 36}, {1, 40}, {79, 2}, {80, 1}, {81, 1}, {200, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(morvane::TitleColumn(c.length), c.column) << c.length;
  }
}

}  // namespace
