// Tests of the per-segment curvature search and of the checks on a finished segment table:
// the stepping rules, the jump test and the curvature values' fit in their words.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "curve_data/segment_state.h"

namespace morvane {
namespace {

struct StepCase {
  const char* name;
  std::vector<float> curve;  // T(0..length)
  double DK;
  float SEGD;                // the segment's mid-sample value
  float D8;
};

TEST(OptimizeCurvatureTest, StepsWhileTheLargestErrorStrictlyFalls) {
  const StepCase cases[] = {
      // Errors 3 - 0.1875 D at samples 1 and 3, -0.25 D at 2: upwards to 7, never down.
      {"the first step up improves", {0, 3, 0, 3, 0}, 1, 0, 7},
      {"the first step up brings nothing: downwards", {0, -3, 0, -3, 0}, 1, 0, -7},
      {"no step improves: the mid value", {0, 0, 0}, 1, 0, 0},
      // Error -0.125 at D = 1; D = 0 gives +0.125, equal in magnitude: the search stops.
      {"an equal error ends the search", {0, 0.125f, 0}, 1, 1, 1},
      {"steps of DK", {0, 6, 0, 6, 0}, 2, 0, 7},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = std::make_unique<SegmentState>();
    L->DK = c.DK;
    L->D8BEST = 55;
    SampledCurve T{};
    std::copy(c.curve.begin(), c.curve.end(), T.begin() + 40);
    L->SEGSTART[3] = 40;
    L->SEGEND[3] = 40 + static_cast<float>(c.curve.size() - 1);
    L->SEGD[3] = c.SEGD;
    OptimizeCurvature(*L, T, 3);
    EXPECT_EQ(L->D8[3], c.D8);
    EXPECT_EQ(L->DMID, c.SEGD);
  }
}

TEST(OptimizeCurvatureTest, WithNothingRecordedTakesTheValueLastRecorded) {
  // Every trial errs by 1000 or more: nothing is recorded, and the segment takes the value
  // that the segment before it left.
  auto L = std::make_unique<SegmentState>();
  L->DK = 1;
  L->D8BEST = 12;
  SampledCurve T{};
  T[1] = 5000;
  L->SEGSTART[1] = 0;
  L->SEGEND[1] = 4;
  L->SEGD[1] = 0;
  OptimizeCurvature(*L, T, 1);
  EXPECT_EQ(L->D8[1], 12);
}

struct JumpCase {
  const char* name;
  int segment;  // the segment in which the curve steps by `rise`
  float rise;
  bool jump;
};

TEST(JumpTest, FindsRisesAbove32767BetweenTheEndsOfSegmentsTwoTo19) {
  const JumpCase cases[] = {
      {"exactly 32767", 5, 32767, false},
      {"above 32767", 5, 32768, true},
      {"a fall above 32767", 5, -32768, true},
      {"segment 2", 2, 40000, true},
      {"segment 19", 19, 40000, true},
      {"segment 1 is not tested", 1, 60000, false},
      {"segment 20 is not tested", 20, 60000, false},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentState L;
    SampledCurve T{};
    for (int n = 1; n <= SEGMENTS; ++n) {
      L.SEGSTART[n] = static_cast<float>(16 * (n - 1));
      L.SEGEND[n] = static_cast<float>(16 * n);
    }
    L.SEGEND[SEGMENTS] = 512;
    // A step of `rise` inside the segment: flat before it and after it.
    for (int i = Ix(L.SEGEND[c.segment]); i <= CURVE_BOUND; ++i) T[i] = c.rise;
    EXPECT_EQ(JumpFound(L, T), c.jump);
  }
}

struct BoundsCase {
  const char* name;
  float smallest, largest;
  bool fits;
};

TEST(CurvatureFitsTest, KeepsTheSmallestWithinAByteAndEveryValueWithinAByteAboveIt) {
  const BoundsCase cases[] = {
      {"smallest -255", -255, 0, true},
      {"smallest 255", 255, 510, true},
      {"largest 510 with smallest 255", 255, 510, true},
      {"smallest -256", -256, 0, false},
      {"smallest 256: every value above 255", 256, 300, false},
      {"largest 511", 300, 511, false},
      // The bounds alone let these through; the words could not hold the differences.
      {"difference 256", -100, 156, false},
      {"smallest -255 with largest 510", -255, 510, false},
      {"difference 255", -100, 155, true},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentState L;
    for (int n = 1; n <= SEGMENTS; ++n) L.D8[n] = (c.smallest + c.largest) / 2;
    L.D8[4] = c.largest;
    L.D8[17] = c.smallest;
    EXPECT_EQ(CurvatureFits(L), c.fits);
    EXPECT_EQ(L.DMIN, c.smallest);
    EXPECT_EQ(L.DMAX, c.largest);
  }
}

}  // namespace
}  // namespace morvane
