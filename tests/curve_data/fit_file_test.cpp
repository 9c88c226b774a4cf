// Tests of the fit file's sample lines: their columns, and that both numbers read back through
// the item rules the segment optimization uses, on short and long index numbers alike.
#include "curve_data/fit_file.h"

#include <gtest/gtest.h>

#include <string>

#include "console/numbers.h"

namespace {

// What the segment optimization does with a sample line: read it as a file item (leading and
// trailing spaces dropped), then take the numbers in characters 6 to 11 and 13 to 29.
struct ReadBack {
  float V, T;
};
ReadBack ReadAsItem(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t last = line.find_last_not_of(" \t");
  const std::string item = first == std::string::npos ? "" : line.substr(first, last - first + 1);
  const auto characters = [&](std::size_t from, std::size_t to) {
    return from > item.size() ? std::string() : item.substr(from - 1, to - from + 1);
  };
  return {static_cast<float>(console::TextToNumber(characters(6, 11))),
          static_cast<float>(console::TextToNumber(characters(13, 29)))};
}

TEST(FitFileSampleLine, LaysOutIndexPositionAndValueInFixedColumns) {
  struct Case {
    float k, V, T;
    std::string line;
  };
  const Case cases[] = {
      {0, 0, 0, "  0       0            0.0000 "},
      {5, 640, 1234.5625f, "  5     640         1234.5625 "},
      {99, 12672, -3.25f, " 99   12672           -3.2500 "},
      {768, 98304, 65535.0625f, "768   98304        65535.0625 "},
      // The value is rounded from its single-precision digits: 1234.5678 is 1234.56774...
      {10, 1280, 1234.5678f, " 10    1280         1234.5677 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const std::string line = morvane::FitFileSampleLine(c.k, c.V, c.T);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 30u);
  }
}

TEST(FitFileSampleLine, ReadsBackThroughTheItemRulesForValuesOfUpToTenIntegerPositions) {
  const float values[] = {0.0f,       0.0625f,        -0.0625f,       1234.5625f,   -98765.25f,
                          123456784.0f, -123456792.0f, 999999936.0f, 65535.9375f};
  for (int k : {0, 1, 9, 10, 11, 99, 100, 101, 511, 766, 767, 768}) {
    for (float T : values) {
      SCOPED_TRACE(testing::Message() << "k = " << k << ", T = " << T);
      const float V = 128.0f * static_cast<float>(k);
      const ReadBack back = ReadAsItem(morvane::FitFileSampleLine(static_cast<float>(k), V, T));
      EXPECT_EQ(back.V, V);
      EXPECT_EQ(back.T, T);
    }
  }
}

TEST(FitFileSampleLine, ValueTooWideForItsFieldIsPrintedInFullAfterAPercentSign) {
  const std::string line = morvane::FitFileSampleLine(3, 384, 8796093022208.0f);  // 2^43
  EXPECT_EQ(line, "  3     384 %8796093022208.0000 ");
}

}  // namespace
