// Tests of the sorted form of the derived check file: differences, slopes and slope
// reciprocals, the line layout, and the layout of an infinite or undefined difference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "curve_data/analysis_work.h"

namespace morvane {
namespace {

// Sorted values straight into the work tables, as the sort leaves them.
AnalysisWork Sorted(const std::vector<float>& xs, const std::vector<float>& ys, int16_t DPPOS = 3) {
  AnalysisWork W(static_cast<int16_t>(xs.size()));
  W.YFMT_S = YTemplate(DPPOS);
  for (size_t i = 0; i < xs.size(); ++i) {
    W.XSORT[i + 1] = xs[i];
    W.YSORT[i + 1] = ys[i];
  }
  NumberPoints(W);
  return W;
}

TEST(AnalysisDifferencesTest, SortedLinesOfTheWorkedExample) {
  SharedState S;
  S.DIFFAXIS_S = "X";
  S.PLAINDIFF = 1;
  AnalysisWork W = Sorted({0, 1, 2, 3}, {0, 10, 25, 45});
  ComputeDifferences(S, W);
  const std::vector<std::string> lines = {
      "   1       0.000000      0.00      0.0000000      0.0000000      0.0000000",
      "   2       1.000000     10.00     10.0000000      0.0000000      0.0000000",
      "   3       2.000000     25.00     15.0000000      5.0000000      0.0000000",
      "   4       3.000000     45.00     20.0000000      5.0000000      0.0000000",
  };
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(SortedFormLine(W, i), lines[i - 1]);
    EXPECT_EQ(SortedFormLine(W, i).size(), 74u);
  }
}

TEST(AnalysisDifferencesTest, AxisAndPlainFlagChooseTheFirstDifference) {
  struct Case {
    std::string DIFFAXIS_S;
    int16_t PLAINDIFF;
    float DIF1;  // of position 2, from (1, 10) to (3, 14)
  };
  const std::vector<Case> cases = {
      {"X", 1, 4}, {"X", 0, 2}, {"Y", 1, 2}, {"Y", 0, 0.5f}, {"Y", 7, 2}, {"\0", 0, 0.5f},
  };
  for (const Case& c : cases) {
    SharedState S;
    S.DIFFAXIS_S = c.DIFFAXIS_S;
    S.PLAINDIFF = c.PLAINDIFF;
    AnalysisWork W = Sorted({1, 3}, {10, 14});
    ComputeDifferences(S, W);
    EXPECT_EQ(W.DIF1[2], c.DIF1) << c.DIFFAXIS_S << c.PLAINDIFF;
    EXPECT_EQ(W.DIF1[1], 0);
  }
}

TEST(AnalysisDifferencesTest, DifferencesAreTakenInSinglePrecision) {
  SharedState S;
  S.DIFFAXIS_S = "X";
  S.PLAINDIFF = 0;
  AnalysisWork W = Sorted({0, 3, 6, 9}, {0, 1, 3, 6});
  ComputeDifferences(S, W);
  EXPECT_EQ(W.DIF1[2], 1.0f / 3.0f);
  EXPECT_EQ(W.DIF1[3], 2.0f / 3.0f);
  EXPECT_EQ(W.DIF2[3], 2.0f / 3.0f - 1.0f / 3.0f);
  EXPECT_EQ(W.DIF3[4], (3.0f / 3.0f - 2.0f / 3.0f) - (2.0f / 3.0f - 1.0f / 3.0f));
}

TEST(AnalysisDifferencesTest, ZeroDivisorGivesAWordInTheFieldAndKeepsXAndY) {
  SharedState S;
  S.DIFFAXIS_S = "X";
  S.PLAINDIFF = 0;
  // Same X twice: the slope is infinite; then infinite minus infinite is undefined.
  AnalysisWork W = Sorted({1, 1, 2, 2}, {10, 12, 13, 11});
  ComputeDifferences(S, W);
  EXPECT_TRUE(std::isinf(W.DIF1[2]));
  EXPECT_EQ(SortedFormLine(W, 2),
            "   2       1.000000     12.00       Infinity      0.0000000      0.0000000");
  EXPECT_EQ(SortedFormLine(W, 3),
            "   3       2.000000     13.00      1.0000000      -Infinity      0.0000000");
  EXPECT_EQ(SortedFormLine(W, 4),
            "   4       2.000000     11.00      -Infinity      -Infinity      Undefined");
  // Zero over zero.
  W = Sorted({5, 5}, {7, 7});
  ComputeDifferences(S, W);
  EXPECT_EQ(SortedFormLine(W, 2),
            "   2       5.000000      7.00      Undefined      0.0000000      0.0000000");
}

// Six fraction digits unless an X would then read back as another value: the column keeps the
// digits of small values (amperes), and only as many as the smallest of them needs.
TEST(AnalysisDifferencesTest, XColumnKeepsTheDigitsEachXNeeds) {
  struct Case {
    std::string name;
    std::vector<float> xs;
    size_t fraction;
  };
  const std::vector<Case> cases = {
      {"whole numbers", {0, 10, 20, 30}, 6},
      {"six decimals", {0.000001f, 0.123456f, 15.999999f}, 6},
      {"trailing zeros beyond six", {1.5f, 2.25f}, 6},
      {"large values with many digits", {1234.1234f, 16.1234567f, -99999.99f}, 6},
      {"amperes", {4e-6f, 1.25e-5f, 2e-5f}, 7},
      {"negative amperes", {-4.81e-6f, 0}, 8},
      {"seven decimals below 16", {1.1234567f, 3}, 7},
      {"picoamperes", {3.3e-12f, 5e-12f}, 13},
  };
  for (const Case& c : cases) {
    AnalysisWork W = Sorted(c.xs, std::vector<float>(c.xs.size(), 0));
    EXPECT_EQ(XTemplate(W), "#######." + std::string(c.fraction, '#')) << c.name;
  }
}

TEST(AnalysisDifferencesTest, AWiderXColumnLengthensTheLineAndKeepsItsFields) {
  SharedState S;
  S.DIFFAXIS_S = "X";
  S.PLAINDIFF = 1;
  AnalysisWork W = Sorted({4e-6f, 1.25e-5f}, {40, 125});
  W.XFMT_S = XTemplate(W);
  ComputeDifferences(S, W);
  EXPECT_EQ(SortedFormLine(W, 1), "   1       0.0000040     40.00      0.0000000      0.0000000      0.0000000");
  EXPECT_EQ(SortedFormLine(W, 2), "   2       0.0000125    125.00     85.0000000      0.0000000      0.0000000");
}

}  // namespace
}  // namespace morvane
