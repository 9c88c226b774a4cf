// Tests of the spacing analysis of the raw points and of the decimal-point answer.
// Which axis counts as evenly spaced, and when the derived check file holds slopes.
#include "curve_data/spacing_analysis.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace morvane {
namespace {

// N is taken from the count of X texts, and the points go into indexes 1..N, leaving index 0
// unset. ys must have at least as many entries as xs.
void SetPoints(SharedState& S, const std::vector<std::string>& xs, const std::vector<std::string>& ys) {
  S.N = static_cast<int16_t>(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    S.X_S[i + 1] = xs[i];
    S.Y_S[i + 1] = ys[i];
  }
}

// When both axes are evenly spaced, Y is chosen. With fewer than two points the result is Y with
// PLAINDIFF 0. A step far above the other axis's range makes that other axis the choice. When
// neither axis is evenly spaced, the axis with the smaller relative spread is chosen, and Y wins a
// tie.
TEST(SpacingAnalysisTest, EvenSpacingAndSpreadChooseTheAxis) {
  struct Case {
    std::string name;
    std::vector<std::string> xs, ys;
    std::string DIFFAXIS_S;
    int16_t PLAINDIFF;
  };
  const std::vector<Case> cases = {
      {"even X", {"0", "10", "20", "30"}, {"0", "3", "9", "20"}, "X", 1},
      {"both even", {"0", "10", "20"}, {"5", "7", "9"}, "Y", 1},
      {"two points", {"1", "4"}, {"2", "9"}, "Y", 1},
      {"one point", {"1"}, {"2"}, "Y", 0},
      {"no point", {}, {}, "Y", 0},
      {"huge Y step", {"0", "10"}, {"0", "200000"}, "X", 1},
      {"huge X step", {"0", "2000000"}, {"0", "1"}, "Y", 1},
      {"X spread larger", {"0", "1", "3", "6"}, {"0", "10", "20", "31"}, "Y", 0},
      {"X spread smaller", {"0", "10", "20", "31"}, {"0", "1", "3", "6"}, "X", 0},
      {"equal spreads", {"0", "1", "3"}, {"0", "1", "3"}, "Y", 0},
      {"texts as read", {"+1.00", "2.00", "3.00"}, {"1", "5", "6"}, "X", 1},
  };
  for (const Case& c : cases) {
    SharedState S;
    SetPoints(S, c.xs, c.ys);
    AnalyzeSpacing(S);
    EXPECT_EQ(S.DIFFAXIS_S.str(), c.DIFFAXIS_S) << c.name;
    EXPECT_EQ(S.PLAINDIFF, c.PLAINDIFF) << c.name;
  }
}

// The smallest X difference starts at 1000000 and the smallest Y difference at 100000, so one
// difference above those bounds leaves the minimum at the bound. Each deviation is the range of
// the differences divided by their mean: X has range 2 and mean 2, giving 1, and Y has range 1 and
// mean 31/3, giving 3/31.
TEST(SpacingAnalysisTest, TrackingStartsFromTheFixedBounds) {
  SharedState S;
  SetPoints(S, {"0", "10"}, {"0", "200000"});
  SpacingMeasures m = AnalyzeSpacing(S);
  EXPECT_EQ(m.XMIN, 10);
  EXPECT_EQ(m.XMAX, 10);
  EXPECT_EQ(m.YMAX, 200000);
  EXPECT_EQ(m.YMIN, 100000);

  SetPoints(S, {"0", "2000000"}, {"0", "1"});
  m = AnalyzeSpacing(S);
  EXPECT_EQ(m.XMIN, 1000000);
  EXPECT_EQ(m.XMAX, 2000000);

  // X differences 1, 2, 3 and Y differences 10, 10, 11.
  SetPoints(S, {"0", "1", "3", "6"}, {"0", "10", "20", "31"});
  m = AnalyzeSpacing(S);
  EXPECT_EQ(m.SDX, 6);
  EXPECT_EQ(m.SDY, 31);
  EXPECT_EQ(m.XDEV, 1);
  EXPECT_EQ(m.YDEV, 3.0 / 31.0);
  EXPECT_EQ(S.DIFFAXIS_S.str(), "Y");
}

// A negative N gives the same result as no points at all: Y with PLAINDIFF 0.
TEST(SpacingAnalysisTest, FailedReadsGiveNoDifferenceAndY) {
  for (int16_t N : std::initializer_list<int16_t>{-1, -2}) {
    SharedState S;
    S.N = N;
    AnalyzeSpacing(S);
    EXPECT_EQ(S.DIFFAXIS_S.str(), "Y");
    EXPECT_EQ(S.PLAINDIFF, 0);
  }
}

// A halfway answer rounds to the even neighbour, so 2.5 gives 2 and 3.6 gives 4. Results wrap at
// 65536, so 70000 gives 4464. Surrounding spaces are allowed, and a value too large to represent,
// such as 1E10, gives 0.
TEST(SpacingAnalysisTest, DecimalPointAnswers) {
  const std::vector<std::pair<std::string, int16_t>> cases = {
      {"4", 4},     {"3.6", 4},  {"2.5", 2},  {"6.5", 6},      {"0.5", 0},
      {"0", 0},     {"7", 7},    {"", 0},     {"A", 0},        {"65537", 1},
      {"70000", 4464}, {"1E10", 0}, {" 3 ", 3}, {"-1", -1},
      // an answer that is not wholly a number is no code, whatever its start reads as
      {"1,5", 0},   {"4A", 0},   {"1O", 0},   {"3 4", 0},
  };
  for (const auto& [answer, code] : cases) EXPECT_EQ(DecimalPointCode(answer), code) << answer;
}

}  // namespace
}  // namespace morvane
