// Tests of the packing of the 42 parameter words: the code words, the curvature scale and
// values, the length digits and the boundary values with their limits 0000 and FFFF.
#include <gtest/gtest.h>

#include <memory>

#include "curve_data/segment_state.h"

namespace morvane {
namespace {

// Segments 1 to 4 of 4, 4, 8 and 16 samples, the other 16 of 32: 0..544.
struct Packing {
  SharedState S;
  std::unique_ptr<SegmentState> L = std::make_unique<SegmentState>();

  Packing() {
    S.SCALEINA_S = "4186A0";
    S.OFFSETINA_S = "800010";
    S.SCALEOUTA_S = "1800";
    S.OFFSETOUTA_S = "8123";
    const float lengths[] = {4, 4, 8, 16};
    float start = 0;
    for (int n = 1; n <= SEGMENTS; ++n) {
      L->SEGSTART[n] = start;
      start += n <= 4 ? lengths[n - 1] : 32;
      L->SEGEND[n] = start;
    }
    for (int i = 0; i <= CURVE_BOUND; ++i) S.T[i] = static_cast<float>(100 * i);
    L->DK = 5;
  }
  std::string Word(int w) {
    PackWords(S, *L);
    return L->P_S[w];
  }
};

TEST(ParameterWordsTest, CodeWordsTakeTheCodeCharactersByPosition) {
  Packing p;
  PackWords(p.S, *p.L);
  EXPECT_EQ(p.L->P_S[1], "86A0");
  EXPECT_EQ(p.L->P_S[2], "1041");
  EXPECT_EQ(p.L->P_S[3], "8000");
  EXPECT_EQ(p.L->P_S[4], "1800");
  EXPECT_EQ(p.L->P_S[5], "8123");
}

struct CurvatureCase {
  const char* name;
  float D8[3];  // segments 1, 2 and 3; the others take the value of segment 3
  std::string word6, word7, word8;
};

TEST(ParameterWordsTest, CurvatureScaleAndValuesAsTheirDifferencesFromTheSmallest) {
  const CurvatureCase cases[] = {
      {"smallest -3", {7, 10, -3}, "8503", "0D0A", "0000"},
      {"smallest 3", {13, 16, 3}, "0503", "0D0A", "0000"},
      {"smallest -255", {0, -255, 0}, "85FF", "00FF", "FFFF"},
      {"smallest 255", {255, 510, 300}, "05FF", "FF00", "2D2D"},
      {"smallest 0", {0, 255, 0}, "0500", "FF00", "0000"},
  };
  for (const CurvatureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Packing p;
    for (int n = 1; n <= SEGMENTS; ++n) p.L->D8[n] = n <= 3 ? c.D8[n - 1] : c.D8[2];
    PackWords(p.S, *p.L);
    EXPECT_EQ(p.L->P_S[6], c.word6);
    EXPECT_EQ(p.L->P_S[7], c.word7);
    EXPECT_EQ(p.L->P_S[8], c.word8);
  }
}

TEST(ParameterWordsTest, LengthDigitsFourToAWordLastSegmentFirst) {
  Packing p;
  PackWords(p.S, *p.L);
  EXPECT_EQ(p.L->P_S[17], "4322");
  EXPECT_EQ(p.L->P_S[18], "5555");
  EXPECT_EQ(p.L->P_S[21], "5555");
  for (int k = 1; k <= 8; ++k) {
    p.L->SEGSTART[1] = 0;
    p.L->SEGEND[1] = static_cast<float>(1 << k);
    PackWords(p.S, *p.L);
    EXPECT_EQ(p.L->P_S[17], "432" + std::to_string(k));  // segment 1's digit comes last
  }
}

struct BoundaryCase {
  const char* name;
  int word;     // 22: the start of segment 1; 23 to 42: the end of segment word - 22
  float value;  // the curve there
  std::string expected;  // empty: no word can hold it, and the passes never pack it
};

TEST(ParameterWordsTest, BoundaryValuesRoundHalvesUpWithin0000ToFFFF) {
  const BoundaryCase cases[] = {
      {"65535.4 rounds to 65535", 27, 65535.4f, "FFFF"},
      {"65535.5 rounds to 65536", 27, 65535.5f, ""},
      {"far above", 42, 200000, ""},
      {"0.49 at the start", 22, 0.49f, "0000"},
      {"1234.5 rounds up", 30, 1234.5f, "04D3"},
      {"1233.5 rounds up", 30, 1233.5f, "04D2"},
      {"-0.5 rounds to 0", 23, -0.5f, "0000"},
      {"below 0", 23, -2, ""},
      {"the start above FFFF", 22, 70000, ""},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Packing p;
    const float sample = c.word == 22 ? p.L->SEGSTART[1] : p.L->SEGEND[c.word - 22];
    p.S.T[Ix(sample)] = c.value;
    EXPECT_EQ(BoundaryStorable(p.S.T, sample), !c.expected.empty());
    if (!c.expected.empty()) {
      EXPECT_EQ(p.Word(c.word), c.expected);
    }
  }
}

}  // namespace
}  // namespace morvane
