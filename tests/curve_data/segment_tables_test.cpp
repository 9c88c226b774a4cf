// Tests of one segment's fit and evaluation and of the error and curvature tables:
// rounding of the curvature value, ties and equal errors, and the two table marks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "curve_data/segment_state.h"

namespace morvane {
namespace {

std::unique_ptr<SegmentState> FreshState(double DK = 1, float NSEG = 8) {
  auto L = std::make_unique<SegmentState>();
  L->DK = DK;
  L->NSEG = NSEG;
  return L;
}

struct MidCase {
  float middle;  // T(1) of the segment 0..2 with both ends at 0
  double DK;
  double expected;
};

TEST(SegfitTest, RoundsTheMiddleCurvatureHalvesUpwards) {
  const MidCase cases[] = {
      {0.625f, 1, 3},     // 4 x 0.625 = 2.5 gives 3
      {-0.625f, 1, -2},   // -2.5 gives -2
      {1.25f, 2, 3},      // 5 / 2 = 2.5
      {-1.25f, 2, -2},
      {0.6f, 1, 2},       // 2.4
      {-0.65f, 1, -3},    // -2.6
      {127.5f, 1, 510},
      {0, 3, 0},
  };
  for (const MidCase& c : cases) {
    SCOPED_TRACE(c.middle);
    auto L = FreshState(c.DK);
    SampledCurve T{};
    T[1] = c.middle;
    L->I0 = 0;
    L->I1 = 2;
    SEGFIT(*L, T);
    EXPECT_EQ(L->DMID, c.expected);
  }
}

TEST(SegfitTest, ReadsTheCurveAtTheMiddleSampleOnly) {
  // The segment 10..26 on a flat curve but for its middle sample 18 and large values beside it.
  auto L = FreshState();
  SampledCurve T{};
  T[17] = 1000;
  T[18] = 2.5f;
  T[19] = -1000;
  L->I0 = 10;
  L->I1 = 26;
  SEGFIT(*L, T);
  EXPECT_EQ(L->DMID, 10);  // 2.5 / (0.5 x 0.5)
}

TEST(SegfitTest, FindsTheCurvatureOfAnExactBowAndEvalSeesNoError) {
  // A segment of 16 samples from 10 to 26 whose curve is a chord from 100 to 180 plus the
  // bow of curvature 24 with DK = 2.
  auto L = FreshState(2);
  SampledCurve T{};
  for (int i = 10; i <= 26; ++i) {
    const double u = (i - 10) / 16.0;
    T[i] = static_cast<float>(100 * (1 - u) + 180 * u + 2 * 24 * u * (1 - u));
  }
  L->I0 = 10;
  L->I1 = 26;
  SEGFIT(*L, T);
  EXPECT_EQ(L->DMID, 24);
  L->DTRY = L->DMID;
  L->T8ERR = 10000;
  EXPECT_LT(std::fabs(EVAL(*L, T)), 1e-4f);
  EXPECT_LT(std::fabs(L->T8ERR), 1e-4f);
  EXPECT_EQ(L->D8BEST, 24);
}

struct EvalCase {
  const char* name;
  std::array<float, 5> curve;  // T(0..4); the segment is 0..4 with DTRY = 0
  float T8ERRbefore;
  float EMAX;
  int16_t JMAX;
  bool records;
  float T8ERRafter;
  int16_t J8ERR;  // after; 77 is the value left by an earlier evaluation
};

TEST(EvalTest, KeepsTheFirstLargestErrorAndRecordsOnlyAStrictImprovement) {
  const EvalCase cases[] = {
      {"all inner errors 0", {5, 5, 5, 5, 5}, 3, 0, 77, true, 0, 77},
      {"first of equal magnitudes wins", {0, 3, 1, -3, 0}, 10000, 3, 1, true, 3, 1},
      {"negative largest", {0, 1, -4, 2, 0}, 10000, -4, 2, true, -4, 2},
      {"equal to T8ERR records nothing", {0, 1, -4, 2, 0}, 4, -4, 2, false, 4, 77},
      {"equal to a negative T8ERR records nothing", {0, 1, -4, 2, 0}, -4, -4, 2, false, -4, 77},
      {"larger than T8ERR records nothing", {0, 0, 6, 0, 0}, 5, 6, 2, false, 5, 77},
  };
  for (const EvalCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = FreshState();
    SampledCurve T{};
    std::copy(c.curve.begin(), c.curve.end(), T.begin());
    L->I0 = 0;
    L->I1 = 4;
    L->DTRY = 0;
    L->D8BEST = 99;
    L->JMAX = 77;
    L->J8ERR = 77;
    L->T8ERR = c.T8ERRbefore;
    EXPECT_EQ(EVAL(*L, T), c.EMAX);
    EXPECT_EQ(L->JMAX, c.JMAX);
    EXPECT_EQ(L->T8ERR, c.T8ERRafter);
    EXPECT_EQ(L->J8ERR, c.J8ERR);
    EXPECT_EQ(L->D8BEST, c.records ? 0 : 99);
  }
}

TEST(EvalTest, ASegmentOfTwoSamplesErrsOnlyByTheRoundingOfItsCurvature) {
  for (const double DK : {1.0, 3.0, 8.0}) {
    for (float middle = -20; middle <= 20; middle += 0.37f) {
      auto L = FreshState(DK);
      SampledCurve T{};
      T[41] = middle;
      L->I0 = 40;
      L->I1 = 42;
      SEGFIT(*L, T);
      L->DTRY = L->DMID;
      L->T8ERR = 10000;
      EVAL(*L, T);
      EXPECT_LE(std::fabs(L->T8ERR), DK / 8 + 1e-5) << DK << " " << middle;
    }
  }
}

struct MarkCase {
  const char* name;
  int start;            // sample of the segment start (column start / 2)
  int exponent;
  std::array<float, 5> curve;  // T(start .. start + 4)
  float M1;
  float M2;
};

TEST(TableBuildTest, MarksCurvatureOutOfRangeAndErrorsOfTenThousand) {
  const MarkCase cases[] = {
      {"curvature 510 keeps its error", 100, 1, {0, 127.5f, 0, 0, 0}, 0, 510},
      {"curvature 511 is marked", 100, 1, {0, 127.75f, 0, 0, 0}, 9999, 511},
      {"curvature -510 keeps its error", 100, 1, {0, -127.5f, 0, 0, 0}, 0, -510},
      {"curvature -511 is marked", 100, 1, {0, -127.75f, 0, 0, 0}, 9999, -511},
      {"an error of exactly 10000", 200, 2, {0, 10000, 0, 0, 0}, 10000, 0},
      {"an error of exactly -10000", 200, 2, {0, -10000, 0, 0, 0}, 10000, 0},
      {"an error just below 10000", 200, 2, {0, 9999.5f, 0, 0, 0}, 9999.5f, 0},
      {"the range mark wins over the error mark", 300, 2, {0, 10000, 1000, 0, 0}, 9999, 4000},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = FreshState(1, 2);
    SampledCurve T{};
    std::copy(c.curve.begin(), c.curve.end(), T.begin() + c.start);
    BuildErrorTables(*L, T);
    EXPECT_EQ(L->M1[c.exponent][c.start / 2], c.M1);
    EXPECT_EQ(L->M2[c.exponent][c.start / 2], c.M2);
  }
}

TEST(TableBuildTest, FillsRowsUpToNsegOfColumnsUpTo255Only) {
  auto L = FreshState(1, 3);
  L->M1[4][0] = 42;  // a row above NSEG keeps what it held
  SampledCurve T{};
  for (int i = 0; i <= CURVE_BOUND; ++i) T[i] = static_cast<float>(i % 7);
  BuildErrorTables(*L, T);
  EXPECT_EQ(L->M1[4][0], 42);
  EXPECT_NE(L->M1[3][255], 0);  // the segment 510..518 has errors
  for (int k = 0; k <= EXPONENT_BOUND; ++k) {
    for (int j = 256; j <= COLUMN_BOUND; ++j) ASSERT_EQ(L->M1[k][j], 0);
  }
  for (int j = 0; j <= COLUMN_BOUND; ++j) ASSERT_EQ(L->M1[0][j], 0);
}

}  // namespace
}  // namespace morvane
