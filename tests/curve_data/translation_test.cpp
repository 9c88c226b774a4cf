// Tests of the translation's arithmetic and layout: scale and offset from the calibration
// points, the translated X, the Y without its point, and the point lines of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/numbers.h"
#include "curve_data/translation.h"

namespace morvane {
namespace {

// The expected lines follow SCALE = (MHIGH - MLOW) / (XHIGH - XLOW) and OFFSET = MLOW - SCALE *
// XLOW rounded half to even: 4, 0, 20, 20000 gives 20000 / 16 = 1250 and 0 - 1250 * 4 = -5000, and
// the swapped points 20, 0, 4, 20000 give -1250 and 25000.
TEST(TranslationTest, ScaleAndOffsetFromTheCalibrationPoints) {
  struct Case {
    float XLOW, MLOW, XHIGH, MHIGH;
    std::string scaleLine, offsetLine;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 10000, " 10000", " 0"},
      {4, 0, 20, 20000, " 1250", "-5000"},
      {0, 2.5f, 1, 3.5f, " 1", " 2"},     // an offset of 2.5 rounds to 2
      {0, 3.5f, 1, 4.5f, " 1", " 4"},     // 3.5 rounds to 4
      {0, -2.5f, 1, -1.5f, " 1", "-2"},   // -2.5 rounds to -2
      {0, 0, 3, 10000, " 3333.333", " 0"},
      {20, 0, 4, 20000, "-1250", " 25000"},
  };
  for (const Case& c : cases) {
    SharedState S;
    S.XLOW = c.XLOW;
    S.MLOW = c.MLOW;
    S.XHIGH = c.XHIGH;
    S.MHIGH = c.MHIGH;
    ComputeTranslation(S);
    // ShortText writes a positive value with a leading space and a negative one with its sign, so
    // the sign position is compared too; the two X values name the failing case.
    EXPECT_EQ(console::ShortText(S.SCALE), c.scaleLine) << c.XLOW << " " << c.XHIGH;
    EXPECT_EQ(console::ShortText(S.OFFSET), c.offsetLine) << c.XLOW << " " << c.XHIGH;
  }
}

// The float SCALE is widened before multiplying, so 0.1f times 3 keeps the float's error as
// .3000000044703484; the result drops the leading zero, leading spaces in the X text are accepted,
// and an empty X text acts as zero, leaving only the OFFSET of 7.
TEST(TranslationTest, XIsScaledInExtendedPrecisionAndKeptAsDoubleText) {
  struct Case {
    float SCALE;
    int32_t OFFSET;
    std::string xText, translated;
  };
  const std::vector<Case> cases = {
      {1250, -5000, "12.000000", " 10000"},
      {2500, 0, "1.000000", " 2500"},
      {2500, 0, "  -0.400000", "-1000"},
      {0.1f, 0, "3", " .3000000044703484"},
      {10000, 0, "0.000001", " .01"},
      {3, 7, "", " 7"},
  };
  for (const Case& c : cases) {
    SharedState S;
    S.SCALE = c.SCALE;
    S.OFFSET = c.OFFSET;
    EXPECT_EQ(TranslatedX(S, c.xText), c.translated) << c.xText;
  }
}

TEST(TranslationTest, YLosesItsFirstDecimalPoint) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12.50", "1250"}, {".5", "5"}, {"45.", "45"}, {"-0.50", "-050"}, {"150", "150"},
      {"   1.25", "   125"}, {"1.2.3", "12.3"},
  };
  for (const auto& [y, expected] : cases) EXPECT_EQ(WithoutPoint(y), expected) << y;
}

// Each line is 29 characters: the point number right-aligned in 3, X with six decimals in 17 and Y
// without leading zeros in 9, so 040 prints as 40 and .3000000044703484 as 0.300000.
TEST(TranslationTest, PointLinesOfTheTranslatedTable) {
  EXPECT_EQ(TranslatedLine(1, " 2500", "040"), "  1      2500.000000       40");
  EXPECT_EQ(TranslatedLine(2, " 5000", "100"), "  2      5000.000000      100");
  EXPECT_EQ(TranslatedLine(7, "-12.5", "-050"), "  7       -12.500000      -50");
  EXPECT_EQ(TranslatedLine(45, " .3000000044703484", "1"), " 45         0.300000        1");
  EXPECT_EQ(TranslatedLine(240, " 65535", "999999"), "240     65535.000000   999999");
  EXPECT_EQ(TranslatedLine(1, " 2500", "040").size(), 29u);
}

}  // namespace
}  // namespace morvane
