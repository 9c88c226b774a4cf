// Tests of the data analysis as a whole: the derived check file byte for byte in its error
// form and its sorted form, the sort's screen output, and tables with no point at all.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "curve_data/curve_data.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

using Points = std::vector<std::pair<std::string, std::string>>;

// The texts go in from index 1, and the decimal place and the difference choices are set in S for
// AnalyzeRawData to read.
void SetPoints(TestRun& t, const Points& points, int16_t DPPOS, const std::string& DIFFAXIS_S, int16_t PLAINDIFF) {
  t.S.N = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    t.S.X_S[i + 1] = points[i].first;
    t.S.Y_S[i + 1] = points[i].second;
  }
  t.S.DPPOS = DPPOS;
  t.S.DIFFAXIS_S = DIFFAXIS_S;
  t.S.PLAINDIFF = PLAINDIFF;
}

// True when any screen row holds the text anywhere in it, so a test need not know which row a
// message lands on.
bool ScreenHas(const TestRun& t, const std::string& text) {
  for (const std::string& row : t.h.rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(DataAnalysisTest, ErrorFormListsThePointsAsReadWithMarks) {
  TestRun t;
  // Point 3's Y "1.2.3" has two points, so the file takes the error form and the sort never runs.
  SetPoints(t, {{"1", "10.5"}, {"-2.25", "3"}, {"10", "1.2.3"}}, 1, "Y", 0);
  AnalyzeRawData(t.run);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1   1.00  10.500\r\n"
            "   2  -2.25   3.000\r\n"
            "*  3  10.00   1.2.3\r\n");
  EXPECT_EQ(t.h.row(2), "   File t.dvd is complete, but data formatting errors were found. These");
  EXPECT_FALSE(ScreenHas(t, "--- Sorting ---"));
  EXPECT_EQ(t.S.X_S[1], " 1.00");  // the normalised texts stay, in input order
  EXPECT_EQ(t.S.Y_S[3], " 1.2.3");
}

TEST(DataAnalysisTest, SortedFormOfTheWorkedExample) {
  TestRun t;
  // The Xs come in as 2, 0, 3, 1. Once sorted, with X as the axis and PLAINDIFF 1, the first
  // differences are the Y steps 10, 15 and 20.
  SetPoints(t, {{"2", "25"}, {"0", "0"}, {"3", "45"}, {"1", "10"}}, 3, "X", 1);
  AnalyzeRawData(t.run);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1       0.000000      0.00      0.0000000      0.0000000      0.0000000\r\n"
            "   2       1.000000     10.00     10.0000000      0.0000000      0.0000000\r\n"
            "   3       2.000000     25.00     15.0000000      5.0000000      0.0000000\r\n"
            "   4       3.000000     45.00     20.0000000      5.0000000      0.0000000\r\n");
  EXPECT_TRUE(ScreenHas(t, "   --- Sorting ---"));
  EXPECT_TRUE(ScreenHas(t, "   Data sorted. The first differences or slopes"));
  // Exchanges at positions 1 and 3, then 2; each overwrites the last at row 15, column 15.
  EXPECT_EQ(t.h.row(15), std::string(15, ' ') + "2");
  EXPECT_EQ(t.S.X_S[1], "2.");  // input order kept
}

TEST(DataAnalysisTest, SortKeepsTheInputOrderOfEqualSingleKeys) {
  // As singles both Xs read as 1.0, so their keys tie, and Ys 5 and 6 keep their input order after
  // the 0.5 point.
  TestRun t({}, "C");
  SetPoints(t, {{"1.00000001", "5"}, {"1.00000002", "6"}, {"0.5", "-7"}}, 1, "Y", 1);
  AnalyzeRawData(t.run);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1       0.500000       -7.      0.0000000      0.0000000      0.0000000\r\n"
            "   2       1.000000        5.      0.5000000      0.0000000      0.0000000\r\n"
            "   3       1.000000        6.      0.0000000     -0.5000000      0.0000000\r\n");
}

TEST(DataAnalysisTest, SinglePointAndZeroDivisor) {
  TestRun t;
  // A single point has nothing to exchange, so row 15 stays empty; DPPOS 2 gives the Y one
  // fraction digit.
  SetPoints(t, {{"4", "1.5"}}, 2, "Y", 0);
  AnalyzeRawData(t.run);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1       4.000000       1.5      0.0000000      0.0000000      0.0000000\r\n");
  EXPECT_EQ(t.h.row(15), "");  // no exchange

  // Equal Xs with X as the axis and PLAINDIFF 0 divide by zero. The slope field reads Infinity,
  // and no message box opens.
  SetPoints(t, {{"1", "2"}, {"1", "3"}}, 2, "X", 0);
  AnalyzeRawData(t.run);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1       1.000000       2.0      0.0000000      0.0000000      0.0000000\r\n"
            "   2       1.000000       3.0       Infinity      0.0000000      0.0000000\r\n");
  EXPECT_TRUE(t.h.boxes().empty());
}

TEST(DataAnalysisTest, NoPointGivesAnEmptySortedFile) {
  // A count of 0 or below still runs every stage: the old t.dvd is truncated to nothing, and both
  // messages appear.
  for (int16_t N : std::initializer_list<int16_t>{0, -1, -2}) {
    TestRun t;
    t.S.N = N;
    t.S.DPPOS = 1;
    ScratchDirectory::write("t.dvd", "old contents\r\n");
    AnalyzeRawData(t.run);
    EXPECT_EQ(ScratchDirectory::read("t.dvd"), "") << N;
    EXPECT_TRUE(ScreenHas(t, "   Data analysis is complete and no data formatting errors were found.")) << N;
    EXPECT_TRUE(ScreenHas(t, "   --- Sorting ---")) << N;
    EXPECT_TRUE(ScreenHas(t, "   Data sorted.")) << N;
  }
}

TEST(DataAnalysisTest, TooManyDigitsAndHugeXAreMarked) {
  TestRun t({}, "W");
  // 12345 passes and 123456 is marked for its digits; 4E40 is beyond single range, so only point 1
  // starts unmarked.
  SetPoints(t, {{"1", "12345"}, {"2", "123456"}, {"4" + std::string(40, '0'), "1"}}, 1, "Y", 0);
  AnalyzeRawData(t.run);
  const std::string dvd = ScratchDirectory::read("t.dvd");
  EXPECT_EQ(dvd.substr(0, 4), "   1");
  EXPECT_NE(dvd.find("\r\n*  2"), std::string::npos);
  EXPECT_NE(dvd.find("\r\n*  3"), std::string::npos);
}

}  // namespace
}  // namespace morvane
