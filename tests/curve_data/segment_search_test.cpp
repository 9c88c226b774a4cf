// Tests of the segment search: the choice of each segment in a sweep, the decision after a
// sweep (acceptance, lowering, raising, halving, the end of a repeating search) and halving.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curve_data/segment_state.h"

namespace morvane {
namespace {

std::unique_ptr<SegmentState> StateWithTables(float fill, float NSEG = 8) {
  auto L = std::make_unique<SegmentState>();
  L->NSEG = NSEG;
  for (int k = 1; k <= EXPONENT_BOUND; ++k) {
    for (int j = 0; j <= 255; ++j) {
      L->M1[k][j] = fill;
      L->M2[k][j] = static_cast<float>(100 * k + j % 100);
    }
  }
  return L;
}

void SetColumn(SegmentState& L, int column, const std::vector<float>& errors) {
  for (std::size_t k = 1; k <= errors.size(); ++k) L.M1[k][column] = errors[k - 1];
}

// Only exponent k meets the criterion 5 at the start 2 x column.
void OnlyExponent(SegmentState& L, int column, int k) {
  for (int e = 1; e <= EXPONENT_BOUND; ++e) L.M1[e][column] = e == k ? 1.0f : 100.0f;
}

struct ChoiceCase {
  const char* name;
  std::vector<float> column0;
  float NSEG;
  float end;       // SEGEND(1)
  float error;     // SEGERR(1)
  float NEXTLERR;  // NEXTLERR(1)
};

TEST(SweepTest, TakesTheLongestSegmentWithinTheCriterion) {
  const ChoiceCase cases[] = {
      {"a longer exponent qualifies after a failing one", {0.5f, 7, 3, 9}, 4, 8, 3, 9},
      {"the longest exponent in use has no next", {0.5f, 7, 3, 9}, 3, 8, 3, 9999},
      {"nothing qualifies: two samples", {6, -7, 8, 9}, 4, 2, 6, 7},
      {"a negative error qualifies by magnitude", {-5, 6, -4.5f, 6}, 4, 8, -4.5f, 6},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = StateWithTables(0, c.NSEG);
    SetColumn(*L, 0, c.column0);
    L->EC2 = 5;
    int16_t N = 0;
    Sweep(*L, N);
    EXPECT_EQ(L->SEGSTART[1], 0);
    EXPECT_EQ(L->SEGEND[1], c.end);
    EXPECT_EQ(L->SEGERR[1], c.error);
    EXPECT_EQ(L->NEXTLERR[1], c.NEXTLERR);
    EXPECT_EQ(L->SEGD[1], L->M2[Ix(std::log2(c.end))][0]);
  }
}

TEST(SweepTest, EndsWithTheFirstSegmentThatReachesSample512) {
  auto L = StateWithTables(0);
  L->EC2 = 5;
  int16_t N = 0;
  Sweep(*L, N);
  EXPECT_EQ(N, 2);  // 0..256, 256..512
  EXPECT_EQ(L->SEGEND[2], 512);

  // 0..256, 256..384, ..., 508..510, then 510..766: 510 does not end the sweep.
  L = StateWithTables(100);
  const int starts[] = {0, 256, 384, 448, 480, 496, 504, 508, 510};
  const int exponents[] = {8, 7, 6, 5, 4, 3, 2, 1, 8};
  for (int s = 0; s < 9; ++s) OnlyExponent(*L, starts[s] / 2, exponents[s]);
  L->EC2 = 5;
  Sweep(*L, N);
  ASSERT_EQ(N, 9);
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(L->SEGSTART[n], starts[n - 1]);
    if (n > 1) {
      EXPECT_EQ(L->SEGSTART[n], L->SEGEND[n - 1]);
    }
  }
  EXPECT_EQ(L->SEGEND[8], 510);
  EXPECT_EQ(L->SEGEND[9], 766);
}

TEST(DecideTest, AcceptsTwentySegmentsOnTheSecondIdenticalSweepOrAtOnce) {
  auto L = StateWithTables(0);
  L->EC = 5;
  L->LASTEC = 0;
  EXPECT_EQ(Decide(*L, 20), SweepDecision::NextSweep);
  EXPECT_EQ(L->LASTEC, 5);
  EXPECT_EQ(Decide(*L, 20), SweepDecision::Accept);

  L = StateWithTables(0);
  L->EC = 5;
  L->LASTEC = 5;  // left by an earlier pass
  EXPECT_EQ(Decide(*L, 20), SweepDecision::Accept);

  L = StateWithTables(0);
  L->EC = 7;
  L->ECLOWERED = 1;
  L->ECRAISED = 1;
  EXPECT_EQ(Decide(*L, 20), SweepDecision::Accept);
  EXPECT_EQ(Decide(*L, 19), SweepDecision::Halve);
}

struct LowerCase {
  std::vector<float> errors;
  float EC;
};

TEST(DecideTest, LowersTheCriterionJustBelowTheLargestMagnitude) {
  const LowerCase cases[] = {
      {{0.1f, -0.25f, 0.2f}, 0.2499f},
      {{3, -7.5f}, 7.4999f},
      {{9999, 1}, 9999},      // above 2048 the lowering gives the value back
      {{10000, -2}, 10000},
      {{0, 0}, -0.0001f},
  };
  for (const LowerCase& c : cases) {
    auto L = StateWithTables(0);
    L->EC = 5;
    for (std::size_t i = 0; i < c.errors.size(); ++i) L->SEGERR[i + 1] = c.errors[i];
    EXPECT_EQ(Decide(*L, static_cast<int16_t>(c.errors.size())), SweepDecision::NextSweep);
    EXPECT_EQ(L->EC, c.EC);
    EXPECT_EQ(L->ECLOWERED, 1);
    EXPECT_EQ(L->ECRAISED, 0);
  }
}

TEST(DecideTest, RaisesTheCriterionToTheSmallestNextLongerError) {
  auto L = StateWithTables(0);
  L->EC = 5;
  const int16_t N = 25;
  for (int i = 1; i <= N; ++i) L->NEXTLERR[i] = static_cast<float>(9 + i % 4);
  L->NEXTLERR[17] = 6.125f;
  EXPECT_EQ(Decide(*L, N), SweepDecision::NextSweep);
  EXPECT_EQ(L->EC, 6.125f);
  EXPECT_EQ(L->ECRAISED, 1);
  EXPECT_EQ(L->ECLOWERED, 0);
}

TEST(DecideTest, ALoweringBackToAnEarlierCriterionEndsTheSearchByHalving) {
  auto L = StateWithTables(0);
  L->sweepCriteria = {5, 3000};
  L->EC = 3000;
  L->SEGERR[1] = 3000;  // the same largest error again: the sweeps would repeat for ever
  L->SEGERR[2] = 1;
  EXPECT_EQ(Decide(*L, 2), SweepDecision::Halve);

  L->sweepCriteria = {5};
  L->EC = 5;
  EXPECT_EQ(Decide(*L, 2), SweepDecision::NextSweep);
}

// Next-longer errors of 100000 or more, which only a diagnostic table file holds: the raise
// stops at 100000, and a sweep at that criterion would follow itself for ever.
TEST(DecideTest, ARaiseThatGivesBackTheSweepsOwnCriterionGivesUp) {
  auto L = StateWithTables(0);
  const int16_t N = 256;
  for (int i = 1; i <= N; ++i) L->NEXTLERR[i] = 1e6f;
  L->EC = L->EC2 = 5;
  EXPECT_EQ(Decide(*L, N), SweepDecision::NextSweep);
  EXPECT_EQ(L->EC, 100000);
  L->EC2 = L->EC;
  EXPECT_EQ(Decide(*L, N), SweepDecision::GiveUp);
}

// Segments as (start, length, error); errors and curvature values of the halves come from
// the tables, whose entries are 1000 + column (M1) and 100 k + column % 100 (M2).
struct Segment {
  float start, length, error;
};

std::unique_ptr<SegmentState> StateWithSegments(const std::vector<Segment>& segments, int16_t& N) {
  auto L = StateWithTables(0);
  for (int k = 1; k <= EXPONENT_BOUND; ++k) {
    for (int j = 0; j <= 255; ++j) L->M1[k][j] = static_cast<float>(1000 + j);
  }
  N = static_cast<int16_t>(segments.size());
  for (int n = 1; n <= N; ++n) {
    const Segment& s = segments[n - 1];
    L->SEGSTART[n] = s.start;
    L->SEGEND[n] = s.start + s.length;
    L->SEGERR[n] = s.error;
    L->SEGD[n] = -1;
  }
  return L;
}

TEST(SplitTest, HalvesTheLowestNumberedOfTheLargestErrorsLongerThanTwoSamples) {
  std::vector<Segment> segments = {{0, 2, 50}, {2, 4, -8}, {6, 4, 8}};
  for (float s = 10; s < 30; s += 2) segments.push_back({s, 2, 100});
  segments.push_back({30, 2, 1});
  for (const Segment& s : std::vector<Segment>{{32, 16, 1}, {48, 16, 1}, {64, 64, 1}, {128, 128, 1}, {256, 256, 1}}) {
    segments.push_back(s);
  }
  int16_t N = 0;
  auto L = StateWithSegments(segments, N);
  ASSERT_EQ(N, 19);
  SPLIT(*L, N);
  ASSERT_EQ(N, 20);
  EXPECT_EQ(L->SEGSTART[2], 2);
  EXPECT_EQ(L->SEGEND[2], 4);
  EXPECT_EQ(L->SEGSTART[3], 4);
  EXPECT_EQ(L->SEGEND[3], 6);
  EXPECT_EQ(L->SEGERR[2], 1001);  // exponent 1, column 1
  EXPECT_EQ(L->SEGD[2], 101);
  EXPECT_EQ(L->SEGERR[3], 1002);  // exponent 1, column 2
  EXPECT_EQ(L->SEGD[3], 102);
  EXPECT_EQ(L->SEGSTART[4], 6);
  EXPECT_EQ(L->SEGERR[4], 8);
  EXPECT_EQ(L->SEGSTART[1], 0);
  for (int n = 2; n <= 20; ++n) EXPECT_EQ(L->SEGSTART[n], L->SEGEND[n - 1]);
  EXPECT_EQ(L->SEGEND[20], 512);
}

TEST(SplitTest, NeverHalvesASegmentWhoseSecondHalfWouldStartAt512OrBeyond) {
  std::vector<Segment> segments = {{0, 256, 2}, {256, 128, 5}, {384, 16, 1}, {400, 8, 1}, {408, 8, 1}, {416, 8, 1}};
  for (float s = 424; s < 448; s += 2) segments.push_back({s, 2, 1});
  segments.push_back({448, 128, 1000});  // its middle is sample 512
  int16_t N = 0;
  auto L = StateWithSegments(segments, N);
  ASSERT_EQ(N, 19);
  SPLIT(*L, N);
  ASSERT_EQ(N, 20);
  EXPECT_EQ(L->SEGEND[2], 320);
  EXPECT_EQ(L->SEGERR[2], 1128);  // exponent 6, column 128
  EXPECT_EQ(L->SEGD[2], 628);
  EXPECT_EQ(L->SEGSTART[3], 320);
  EXPECT_EQ(L->SEGERR[3], 1160);
  EXPECT_EQ(L->SEGSTART[20], 448);
  EXPECT_EQ(L->SEGEND[20], 576);
}

TEST(SplitTest, HalvesUntilThereAreTwentyKeepingTheLastEnd) {
  int16_t N = 0;
  auto L = StateWithSegments({{0, 2, 1}, {2, 256, 3}, {258, 256, 4}}, N);
  SPLIT(*L, N);
  ASSERT_EQ(N, 20);
  EXPECT_EQ(L->SEGSTART[1], 0);
  for (int n = 1; n <= 20; ++n) {
    if (n > 1) {
      EXPECT_EQ(L->SEGSTART[n], L->SEGEND[n - 1]);
    }
    EXPECT_LT(L->SEGSTART[n], 512);
    const float length = L->SEGEND[n] - L->SEGSTART[n];
    EXPECT_EQ(std::exp2(std::round(std::log2(length))), length);
  }
  EXPECT_EQ(L->SEGEND[20], 514);
}

// No segment longer than 2 samples, or only one whose second half would start at 512: the
// halving ends short of 20 segments and leaves the table as it was.
TEST(SplitTest, ATableWithNoSegmentToHalveEndsShortOfTwenty) {
  const std::vector<std::vector<Segment>> tables = {
      {{0, 2, 5}, {2, 2, 7}, {4, 2, 1}},
      {{380, 2, 5}, {382, 2, 1}, {384, 256, 50}},
  };
  for (const std::vector<Segment>& segments : tables) {
    int16_t N = 0;
    auto L = StateWithSegments(segments, N);
    const auto before = std::make_unique<SegmentState>(*L);
    SPLIT(*L, N);
    EXPECT_EQ(N, static_cast<int16_t>(segments.size()));
    EXPECT_EQ(L->SEGSTART, before->SEGSTART);
    EXPECT_EQ(L->SEGEND, before->SEGEND);
    EXPECT_EQ(L->SEGERR, before->SEGERR);
    EXPECT_EQ(L->SEGD, before->SEGD);
  }
}

}  // namespace
}  // namespace morvane
