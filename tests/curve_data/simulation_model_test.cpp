// Tests of the instrument model of the simulation: the decoding of the four codes, the
// segment a position falls in, one segment's chord and bow, and the reading's output scale.
#include <gtest/gtest.h>

#include <string>

#include "curve_data/segment_state.h"

namespace morvane {
namespace {

// Each case holds the four code texts as they are stored in SharedState and the five values
// DecodeCodes must return for them; the expected values are compared with exact equality.
struct CodeCase {
  std::string scaleIn, offsetIn, scaleOut, offsetOut;
  float SCALEIN, SCALEMUL, OFFSETIN, SCALEOUT, OFFSETOUT;
};

TEST(DecodeCodesTest, DecodesScalesAndSignedOffsets) {
  const CodeCase cases[] = {
      {"4186A0", "800010", "1800", "8123", 100000, 10, -16, 1.5f, -291},
      {"49FFF6", "000000", "0C38", "0000", 655350, 10, 0, 0.763671875f, 0},
      {"49FFF6", "80199A", "1860", "8020", 655350, 10, -6554, 1.5234375f, -32},
      {"0186A0", "0FFFFF", "0274", "9123", 100000, 0.001f, 1048575, 0.15332031f, -4387},
      {"3F423B", "012345", "F000", "7F64", 999995, 1, 74565, 15, 32612},
      {"1186A0", "000001", "0001", "FFFF", 100000, 0.01f, 1, 1.0f / 4096, -32767},
      {"7186A0", "000001", "0001", "0001", 100000, 10000, 1, 1.0f / 4096, 1},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.scaleIn + " " + c.offsetIn + " " + c.scaleOut + " " + c.offsetOut);
    // A fresh SharedState for each case, so no code from an earlier case can carry over into this
    // decoding.
    SharedState S;
    S.SCALEINA_S = c.scaleIn;
    S.OFFSETINA_S = c.offsetIn;
    S.SCALEOUTA_S = c.scaleOut;
    S.OFFSETOUTA_S = c.offsetOut;
    const DecodedCodes codes = DecodeCodes(S);
    EXPECT_EQ(codes.SCALEIN, c.SCALEIN);
    EXPECT_EQ(codes.SCALEMUL, c.SCALEMUL);
    EXPECT_EQ(codes.OFFSETIN, c.OFFSETIN);
    EXPECT_EQ(codes.SCALEOUT, c.SCALEOUT);
    EXPECT_EQ(codes.OFFSETOUT, c.OFFSETOUT);
  }
}

// Segments n = 1..19 are 16 samples long and follow one another from sample 0 to 304. The last
// segment then runs from 304 to 560, so the table ends past sample 512.
SegmentState TwentySegments() {
  SegmentState L;
  for (int n = 1; n <= SEGMENTS; ++n) {
    L.SEGSTART[n] = static_cast<float>(16 * (n - 1));
    L.SEGEND[n] = static_cast<float>(16 * n);
  }
  L.SEGEND[SEGMENTS] = 560;  // 256 samples, past 512
  return L;
}

// SegmentAt takes a position on the input scale, at 128 per sample. Segment 1 ends at sample 16,
// which is position 2048. That exact position still gives segment 1, and 2048.5 already gives
// segment 2. Positions below 0 fall in segment 1, and positions past the last end fall in segment
// 20.
TEST(SimulationModelTest, APositionOnABoundaryBelongsToTheSegmentThatEndsThere) {
  const SegmentState L = TwentySegments();
  EXPECT_EQ(SegmentAt(L, 0), 1);
  EXPECT_EQ(SegmentAt(L, -50), 1);
  EXPECT_EQ(SegmentAt(L, 128 * 16), 1);
  EXPECT_EQ(SegmentAt(L, 128 * 16 + 0.5f), 2);
  EXPECT_EQ(SegmentAt(L, 128 * 32), 2);
  EXPECT_EQ(SegmentAt(L, 65535), 20);
  EXPECT_EQ(SegmentAt(L, 128 * 560), 20);
  EXPECT_EQ(SegmentAt(L, 128 * 560 + 1), 20);  // past the last boundary: the last segment
}

// With DK = 3 and D8[2] = 8, the model is the chord plus 24 u (1 - u). At the middle, u = 0.5 adds
// 24 x 0.25 to 1500, and at the first quarter, u = 0.25 adds 24 x 0.1875 to 1250.
TEST(SimulationModelTest, ChordPlusBowOfTheSegmentsCurvature) {
  SegmentState L = TwentySegments();
  L.DK = 3;
  L.D8[2] = 8;
  const float start = 128 * 16, end = 128 * 32, quarter = (end - start) / 4;
  EXPECT_EQ(SegmentModel(L, 2, start, 1000, 2000), 1000);
  EXPECT_EQ(SegmentModel(L, 2, end, 1000, 2000), 2000);
  EXPECT_EQ(SegmentModel(L, 2, (start + end) / 2, 1000, 2000), 1500 + 3 * 8 / 4.0f);
  EXPECT_EQ(SegmentModel(L, 2, start + quarter, 1000, 2000), 1250 + 3 * 8 * 0.1875f);
  // Beyond the end the model extends: u = 1.25.
  EXPECT_EQ(SegmentModel(L, 2, end + quarter, 1000, 2000), 2250 - 3 * 8 * 0.3125f);
}

// With SCALEOUT 1.5 and OFFSETOUT -10, a value of 100 must read as 1.5 x 140 for meter types D and
// W, and as 1.5 x 420 for type C.
TEST(SimulationModelTest, ReadingRemovesTheOutputOffsetInTheInstrumentsUnit) {
  SharedState S;
  DecodedCodes codes;
  codes.SCALEOUT = 1.5f;
  codes.OFFSETOUT = -10;
  for (const char* meter : {"D", "W"}) {
    S.METERTYPE_S = meter;
    EXPECT_EQ(MeterReading(S, codes, 100), 1.5f * (100 + 40));
  }
  S.METERTYPE_S = "C";
  EXPECT_EQ(MeterReading(S, codes, 100), 1.5f * (100 + 320));
}

}  // namespace
}  // namespace morvane
