// The curvature scale's downward search, started where it can first stop, against the plain
// search one DK at a time from the estimate: same scale, same spreads, same overflow boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "curve_data/segment_state.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

// Near the largest float, so the DKLIMIT cap at the end of either search never lowers DK unless
// the spread rule below replaces it.
constexpr float NO_LIMIT = 3e38f;

// The reference: from the estimate, every DK in turn until the rescaled values spread 250 (or
// the first overflow box ends the step).
void PlainDownwardSearch(Run& run, SegmentState& L) {
  // SEGD is read from index 1 to SEGMENTS; index 0 takes no part in the spread.
  const auto [lowest, highest] = std::minmax_element(L.SEGD.begin() + 1, L.SEGD.begin() + SEGMENTS + 1);
  // Estimate from the old scale: with Spread(0, 1000) and OLDDK 1, floor(1000 / 220 + 1) gives 5.
  L.DK = std::floor((static_cast<double>(*highest) - *lowest) * L.OLDDK / 220 + 1);
  // DK 0 would divide by zero, so the walk stops there. A failed rounding also ends it at the DK
  // that failed.
  while (L.DK != 0 && !run.con.stepFailed()) {
    L.DMIN = 99999;
    L.DMAX = -99999;
    for (int n = 1; n <= SEGMENTS; ++n) {
      // The checked rounding is where an out-of-range value raises the overflow box that the two
      // searches must share.
      const double rescaled = run.con.roundToInt16Checked(L.OLDDK * static_cast<double>(L.SEGD[n]) / L.DK);
      L.DMIN = std::min(L.DMIN, rescaled);
      L.DMAX = std::max(L.DMAX, rescaled);
    }
    // DMIN and DMAX keep the values of the last DK tried; Outcome compares them as well. For 0 to
    // 1000, DK 5 spreads 0..200 and DK 4 spreads 0..250, so the loop stops at 4.
    if (L.DMAX - L.DMIN >= 250) break;
    L.DK = L.DK - 1;
  }
  // The result is one above the DK where the loop stopped: 5 in the 0 to 1000 case. A spread that
  // never reaches 250 runs down to 0 and comes back as 1.
  L.DK = L.DK + 1;
}

struct Outcome {
  double DK, DMIN, DMAX;
  float DKLIMIT;
  std::vector<std::string> boxTitles;
};

std::vector<std::string> BoxTitles(const TestRun& t) {
  std::vector<std::string> titles;
  for (const auto& box : t.h.boxes()) titles.push_back(box.title);
  return titles;
}

Outcome Scale(const std::vector<float>& SEGD, double OLDDK, bool plain) {
  // Each run gets its own TestRun with 2 * SEGMENTS + 1 "{YES}" replies scripted, so each search's
  // boxes are collected apart.
  TestRun t(std::vector<std::string>(2 * SEGMENTS + 1, "{YES}"));
  t.S.N = SEGMENTS;
  auto L = std::make_unique<SegmentState>();
  std::copy(SEGD.begin(), SEGD.end(), L->SEGD.begin() + 1);
  // DK and OLDDK both start at the old scale, which is the state NEWDK is given.
  L->DK = OLDDK;
  L->OLDDK = OLDDK;
  L->DKLIMIT = NO_LIMIT;
  if (plain) {
    PlainDownwardSearch(t.run, *L);
    // These are the same values as L.SEGD[1..SEGMENTS], read from the input vector.
    const auto [lowest, highest] = std::minmax_element(SEGD.begin(), SEGD.end());
    // NEWDK's cap: its limit drops to the old scale where the values spread 255 or less.
    if (static_cast<double>(*highest) - *lowest <= 255) L->DKLIMIT = static_cast<float>(OLDDK);
    // The cap compares in single precision, after the search, as DKLIMIT is a float.
    if (static_cast<float>(L->DK) >= L->DKLIMIT) L->DK = L->DKLIMIT;
  } else {
    NEWDK(t.run, *L);
  }
  return {L->DK, L->DMIN, L->DMAX, L->DKLIMIT, BoxTitles(t)};
}

void ExpectSameScale(const std::vector<float>& SEGD, double OLDDK) {
  const Outcome plain = Scale(SEGD, OLDDK, true);
  const Outcome quick = Scale(SEGD, OLDDK, false);
  EXPECT_EQ(quick.DK, plain.DK);
  EXPECT_EQ(quick.DMIN, plain.DMIN);
  EXPECT_EQ(quick.DMAX, plain.DMAX);
  EXPECT_EQ(quick.DKLIMIT, plain.DKLIMIT);
  EXPECT_EQ(quick.boxTitles, plain.boxTitles);
}

std::vector<float> Spread(float lowest, float highest) {
  std::vector<float> values(SEGMENTS);
  for (int n = 0; n < SEGMENTS; ++n) {
    // Evenly spaced: n = 0 gives lowest and n = SEGMENTS - 1 gives highest, so every case has its
    // extremes exactly at the named ends.
    values[n] = lowest + (highest - lowest) * static_cast<float>(n) / (SEGMENTS - 1);
  }
  return values;
}

// Nineteen values at `rest` and one at `odd`.
std::vector<float> OneApart(float rest, float odd) {
  std::vector<float> values(SEGMENTS, rest);
  // Index 7 is one of the middle values, so the odd one is neither the first nor the last copied.
  values[7] = odd;
  return values;
}

struct ScaleCase {
  const char* name;
  std::vector<float> SEGD;
  double OLDDK;
};

TEST(DownwardSearchStartTest, GivesTheScaleOfThePlainSearch) {
  const ScaleCase cases[] = {
      {"a huge estimate, values around 0", Spread(-1e7f, 1e7f), 1},
      {"a huge estimate, values all positive", Spread(0, 2.5e7f), 1},
      {"a huge estimate from a large old scale", Spread(-6e4f, 4e4f), 127},
      {"a large offset: both extremes move at every few DKs", Spread(1.2e7f, 1.3e7f), 1},
      {"negative values only", Spread(-9e6f, -1e5f), 3},
      {"one value apart from nineteen equal ones", OneApart(-17, 2e6f), 5},
      {"a spread of 0", Spread(40, 40), 1},
      {"a spread that never reaches 250", Spread(-100, 100), 1},
      {"exactly 250 at DK 1", Spread(0, 250), 1},
      {"249 at DK 1", Spread(0, 249), 1},
      {"halves rounding to even at DK 4: -125.5 and 125.5 give -126 and 126", Spread(-502, 502), 1},
      {"halves rounding to even at DK 4: -124.5 and 124.5 give -124 and 124", Spread(-498, 498), 1},
      {"halves at DK 2: 124.5 gives 124 and -125.5 gives -126", Spread(-251, 249), 1},
      {"0 to 1000: 250 first at DK 4", Spread(0, 1000), 1},
      {"0 to 300: 300 first at DK 1", Spread(0, 300), 1},
      {"values that leave the 16-bit range at DK 1", Spread(30000, 30060), 2},
      {"values that leave the 16-bit range at the estimate", Spread(16500, 16600), 4},
      {"some values leave the range, the rest spread 250", Spread(32700, 32800), 1},
      {"the largest value leaves the range at DK 427, on the way down", Spread(1.39e7f, 1.4e7f), 1},
      {"the smallest value leaves the range at DK 427, on the way down", Spread(-1.4e7f, -1.39e7f), 1},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameScale(c.SEGD, c.OLDDK);
  }
}

// Whole-number curvature values of every size, as the table build gives them; in every other
// table the extremes are halves at a DK near the stop. The scales stay within reach of the
// plain search.
TEST(DownwardSearchStartTest, GivesTheScaleOfThePlainSearchOnRandomTables) {
  std::mt19937 random(20261214);
  const auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  for (int trial = 0; trial < 400; ++trial) {
    const bool halves = trial % 2 == 1;
    // Trials that place halves use OLDDK 1, so a rescaled value is just SEGD / DK and the planted
    // ties land exactly.
    const double OLDDK = halves ? 1 : std::floor(uniform(1, 128));
    // Dividing by OLDDK keeps span * OLDDK, the spread the search sees, between 1 and 1e6.
    const double span = std::pow(10.0, uniform(0, 6)) / OLDDK;
    const double centre = span * uniform(-3, 3);
    std::vector<float> SEGD(SEGMENTS);
    for (float& value : SEGD) value = static_cast<float>(std::round(centre + span * uniform(-0.5, 0.5)));
    if (halves) {
      // A DK within about 2 of span / 250, where the spread is near 250, so the ties fall close to
      // where the search stops.
      const double DK = std::max(1.0, std::round(span / 250 + uniform(-2, 2)));
      const auto [lowest, highest] = std::minmax_element(SEGD.begin(), SEGD.end());
      // The value sits half a DK above every quotient at that DK: highest 998 at DK 4 gives (250 +
      // 0.5) * 4 = 1002, which divides back to 250.5.
      const float tiedHigh = static_cast<float>((std::ceil(*highest / DK) + 0.5) * DK);
      const float tiedLow = static_cast<float>((std::floor(*lowest / DK) - 0.5) * DK);
      SEGD[0] = tiedHigh;
      SEGD[1] = tiedLow;
    }
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    ExpectSameScale(SEGD, OLDDK);
  }
}

TEST(DownwardSearchStartTest, StartsWhereTheSearchFirstStops) {
  struct StartCase {
    const char* name;
    std::vector<float> SEGD;
    double OLDDK, estimate, start;
  };
  const StartCase cases[] = {
      {"-4e9 to 4e9: 125 - -125 at 32128514", Spread(-4e9f, 4e9f), 1, 36363637, 32128514},
      {"0 to 1000: 250 at DK 4", Spread(0, 1000), 1, 5, 4},
      {"the estimate itself leaves the 16-bit range", Spread(16500, 16600), 4, 2, 2},
      {"never 250: the last DK tried is 1", Spread(-100, 100), 1, 1, 1},
      {"an estimate below 1 is left as it is", Spread(0, 1000), 1, 0, 0},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto L = std::make_unique<SegmentState>();
    std::copy(c.SEGD.begin(), c.SEGD.end(), L->SEGD.begin() + 1);
    L->OLDDK = c.OLDDK;
    L->DK = c.estimate;
    // The start is the DK where the plain loop first breaks, such as 4 for 0 to 1000 from the
    // estimate 5, not the DK + 1 that the search returns.
    EXPECT_EQ(DownwardSearchStart(*L), c.start);
  }
}

}  // namespace
}  // namespace morvane
