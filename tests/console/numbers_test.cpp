// Table tests of reading numbers, short number text, hexadecimal text and integer rounding,
// with the worked values of the program's steps (calibration answers, codes, listings).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "console/numbers.h"

namespace console {
namespace {

struct ReadCase {
  const char* text;
  Extended expected;
};

TEST(TextToNumber, ReadsTheNumberAtTheStartOfTheText) {
  const ReadCase cases[] = {
      // stops at the first character that cannot continue the number
      {"1,234", 1}, {"5-", 5}, {"1.2.3", 1.2L}, {"12.50 x", 12.5L}, {"P1", 0},
      // spaces and tabs count nowhere, also inside the digits and the exponent
      {"1 2", 12}, {"\t5", 5}, {" - 1 . 5 E + 2 ", -150}, {"1E3 7", 1e37L},
      // a text that does not begin with a number, the empty text included
      {"A", 0}, {"", 0}, {" R", 0}, {"+", 0}, {".", 0}, {"-.", 0}, {"E5", 0}, {"+-2", 0},
      // signs, points and exponents
      {"-.5", -0.5L}, {".5", 0.5L}, {"45.", 45}, {"040", 40}, {"-050", -50}, {"+7", 7},
      {"1E10", 1e10L}, {"1D3", 1000}, {"1d-2", 0.01L}, {"2.5e+1", 25}, {"1E", 1}, {"1E+", 1},
      {"1.E2", 100},
      // typed answers of the decimal-point and calibration prompts
      {"4", 4}, {"3.6", 3.6L}, {"6.5", 6.5L}, {"65537", 65537}, {"70000", 70000},
      {"0.100000001", 0.100000001L}, {"12.000000", 12},
      // characters 13 to 29 of a fit-file sample line, and its characters 6 to 11
      {"      1234.5677", 1234.5677L}, {" 640  ", 640},
      // short number texts read back, exponent forms included
      {"-.03125", -0.03125L}, {" 1.234568E+07", 12345680}, {" 1D+16", 1e16L},
      // the prefixed integers of the code decoding and the configuration bytes
      {"&H1186A0", 1148576}, {"&H100010", 1048592}, {"&H800", 2048}, {"&H123", 291},
      {"&H4A", 74}, {"&h1f", 31}, {"&HFFFF", 65535}, {"&HFFFFFFFF", 4294967295.0L},
      {"&H4G", 4}, {"&H", 0}, {"&HZ", 0}, {"&O17", 15}, {"&O18", 1}, {"&B101", 5},
      {"&B102", 2}, {"&X12", 0}, {"-&H10", 0}, {"& H 1 0", 16},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToNumber(c.text), c.expected);
  }
}

TEST(TextToNumber, GivesTheNearestExtendedValue) {
  // Accumulating digit by digit in extended precision misses these by one unit.
  const ReadCase cases[] = {
      {"0.1", 0.1L},
      {"9007199254740993", 9007199254740993.0L},
      {"18446744073709551617", 18446744073709551617.0L},  // a tie, to the even mantissa
      {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
      {"1e-4940", 1e-4940L},
      {"&H1FFFFFFFFFFFFFFFFF", 590295810358705651711.0L},  // 69 bits, rounds up
      {"&B1111111111111111111111111111111111111111111111111111111111111111", 18446744073709551615.0L},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToNumber(c.text), c.expected);
  }
  // Calibration values equal once rounded to single.
  EXPECT_EQ(static_cast<float>(TextToNumber("0.1")), static_cast<float>(TextToNumber("0.100000001")));
  const std::string longFraction = "0." + std::string(400, '0') + "1E401";
  EXPECT_EQ(TextToNumber(longFraction), 1);
}

TEST(TextToNumber, OutOfRangeAndZeroes) {
  EXPECT_EQ(TextToNumber("1E5000"), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(TextToNumber("-1E99999999999999999999"), -std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(TextToNumber("1E-5000"), 0);
  EXPECT_EQ(TextToNumber("0E99999999999999999999"), 0);
  for (const char* zero : {"-0", "-0.000", "-0E5", "-1E-5000"}) {
    SCOPED_TRACE(zero);
    EXPECT_FALSE(std::signbit(TextToNumber(zero)));
  }
}

TEST(TypedNumber, AnAnswerIsANumberOnlyWhenItIsReadToItsEnd) {
  const ReadCase numbers[] = {
      {"4", 4}, {"  20 ", 20}, {"\t-50\t", -50}, {"+7", 7}, {"-.5", -0.5L}, {"45.", 45}, {"040", 40},
      {"0.69", 0.69L}, {"1E10", 1e10L}, {"1d-2", 0.01L}, {"2.5e+1", 25}, {"1E5000", TextToNumber("1E5000")},
  };
  for (const ReadCase& c : numbers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TypedNumber(c.text), std::optional<Extended>(c.expected));
  }
  for (const char* text : {"", "   ", "four", "A", "R", " R", "1O0", "12abc", "4,0", "1.2.3", "1 2", "- 5",
                           "1E", "1E+", "1E3 7", ".", "-", "+-2", "&H10", "4\"", "20 mA"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TypedNumber(text), std::nullopt);
  }
}

struct SingleCase {
  float value;
  const char* expected;
};

TEST(ShortText, SingleKeepsSevenSignificantDigits) {
  const SingleCase cases[] = {
      // the input scale digits: 100000 x SCALEIN before its characters 2 to 7 are taken
      {123456.94f, " 123456.9"}, {123456.96f, " 123457"}, {100000.0f * 6.5535f, " 655350"},
      {100000.0f * 9.99995041f, " 999995.1"}, {100000.0f * 9.99999046f, " 999999.1"},
      // header lines of the translated table, list items of the diagnostic table file
      {10000.0f, " 10000"}, {1250.0f, " 1250"}, {-0.03125f, "-.03125"}, {17.0f, " 17"},
      {-32768.0f, "-32768"}, {0.0f, " 0"}, {-0.0f, " 0"},
      // no zero before the point; trailing zeros dropped
      {0.5f, " .5"}, {-0.5f, "-.5"}, {0.1f, " .1"}, {2.5f, " 2.5"}, {0.2499f, " .2499"},
      {1.0f / 3.0f, " .3333333"}, {-2.0f / 3.0f, "-.6666667"},
      // the first dropped digit of the exact value decides, 5 rounding away from zero
      {1234567.5f, " 1234568"}, {1234568.5f, " 1234569"}, {-1234568.5f, "-1234569"},
      {9999999.0f, " 9999999"},
      // fixed while it needs at most 7 positions, else the exponent form
      {10000000.0f, " 1E+07"}, {12345678.0f, " 1.234568E+07"}, {-1.5e10f, "-1.5E+10"},
      {1e-7f, " .0000001"}, {1.5e-8f, " 1.5E-08"}, {0.0012345f, " .0012345"}, {0.00123456f, " 1.23456E-03"},
      {0.001234567f, " 1.234567E-03"}, {3.4028235e38f, " 3.402823E+38"},
      {1.4e-45f, " 1.401298E-45"},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ShortText(c.value), c.expected);
  }
}

struct DoubleCase {
  double value;
  const char* expected;
};

TEST(ShortText, DoubleKeepsSixteenSignificantDigits) {
  const DoubleCase cases[] = {
      {1.0, " 1"}, {10000.0, " 10000"}, {2500.0, " 2500"}, {-0.0, " 0"},
      {0.1, " .1"}, {0.1 + 0.2, " .3"}, {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"}, {-2.5e-5, "-.000025"},
      {1234567890123456.0, " 1234567890123456"},
      // a 16th digit of 9 gives way to 15 digits
      {1.0 - std::ldexp(1.0, -53), " 1"}, {0.9999999999999, " .9999999999999"},
      {2.9999999999999991, " 3"}, {123456789.0123459, " 123456789.012346"},
      // the exponent form, with the letter D
      {1e16, " 1D+16"}, {12345678901234567.0, " 1.234567890123457D+16"}, {1e-20, " 1D-20"},
      {-1.5e300, "-1.5D+300"}, {0.001 / 3.0, " 3.333333333333333D-04"},
      {1.7976931348623157e308, " 1.797693134862316D+308"},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ShortText(c.value), c.expected);
  }
}

TEST(ShortText, IntegersAndValuesWithoutDigits) {
  EXPECT_EQ(ShortText(int32_t{0}), " 0");
  EXPECT_EQ(ShortText(int32_t{-5000}), "-5000");
  EXPECT_EQ(ShortText(int32_t{2147483647}), " 2147483647");
  EXPECT_EQ(ShortText(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(ShortText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(ShortText(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(ShortText(std::numeric_limits<double>::quiet_NaN()), " NAN");
}

struct HexCase {
  Extended value;
  const char* expected;
};

TEST(HexText, RoundsHalvesToEvenAndDropsLeadingZeros) {
  const HexCase cases[] = {
      // the scale and offset codes: 49FFF6, 80199A, 0C38, 8020, 7F64, 186D, 3F423B, 0186A0
      {4, "4"}, {655350, "9FFF6"}, {6553.50048828125L, "199A"}, {3128, "C38"}, {0, "0"},
      {32800, "8020"}, {32612, "7F64"}, {2157, "86D"}, {999995, "F423B"}, {999999, "F423F"},
      {100000, "186A0"}, {65535, "FFFF"}, {1048576, "100000"}, {4294967296.0L, "100000000"},
      // parameter words and bytes: 8503, 0D0A; a curve value at the top of the range
      {5 + 128, "85"}, {13, "D"}, {10, "A"}, {11, "B"}, {65535.4L, "FFFF"}, {65535.5L, "10000"},
      {0.49L, "0"}, {71, "47"},
      // halves to even
      {0.5L, "0"}, {1.5L, "2"}, {2.5L, "2"}, {-0.4L, "0"}, {-0.5L, "0"},
      // negatives in two's complement, 16 bits while they fit, then 32, then 64
      {-1, "FFFF"}, {-1.5L, "FFFE"}, {-32768, "8000"}, {-32769, "FFFF7FFF"},
      {-2147483648.0L, "80000000"}, {-2147483649.0L, "FFFFFFFF7FFFFFFF"},
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(HexText(c.value), c.expected);
  }
  EXPECT_EQ(HexText(std::numeric_limits<Extended>::infinity()), "");
  EXPECT_EQ(HexText(std::numeric_limits<Extended>::quiet_NaN()), "");
}

struct RoundCase {
  Extended value;
  int32_t expected;
};

TEST(RoundToInt32, HalvesToEvenAndZeroOutsideTheRange) {
  const RoundCase cases[] = {
      // the translation offset, the plot title column, the word count of a transfer
      {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {37.5L, 38},
      {0.25L, 0}, {0.5L, 0}, {0.75L, 1}, {1.25L, 1}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4},
      {-0.5L, 0}, {-1.5L, -2}, {-3.6L, -4},
      {2147483647.4L, 2147483647}, {2147483647.5L, 0}, {-2147483648.5L, -2147483648},
      {-2147483649.0L, 0}, {1e10L, 0}, {-1e10L, 0},
      {std::numeric_limits<Extended>::infinity(), 0}, {std::numeric_limits<Extended>::quiet_NaN(), 0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(RoundToInt32(c.value), c.expected);
  }
}

struct AnswerCase {
  const char* answer;
  int16_t expected;
};

TEST(RoundToInt16, DecimalPointAnswersKeepTheLowSixteenBits) {
  // The answer read, rounded to single, then stored in a 16-bit integer without a check.
  const AnswerCase cases[] = {
      {"4", 4}, {"3.6", 4}, {"2.5", 2}, {"6.5", 6}, {"0.5", 0}, {"0", 0}, {"7", 7}, {"", 0},
      {"A", 0}, {"65537", 1}, {"70000", 4464}, {"1E10", 0}, {"32768", -32768},
      {"-32769", 32767}, {"-1", -1},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(RoundToInt16(static_cast<float>(TextToNumber(c.answer))), c.expected);
  }
}

TEST(CheckedRoundToInt16, EmptyOutsideTheSixteenBitRange) {
  const struct {
    Extended value;
    std::optional<int16_t> expected;
  } cases[] = {
      {-32768.5L, -32768}, {-32768.6L, std::nullopt}, {32767.4L, 32767}, {32767.5L, std::nullopt},
      {32766.5L, 32766}, {-2.5L, -2}, {1e10L, std::nullopt},
      {std::numeric_limits<Extended>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(CheckedRoundToInt16(c.value), c.expected);
  }
}

TEST(IntegerPart, RoundsDown) {
  const struct {
    Extended value;
    Extended expected;
  } cases[] = {
      // the curvature value: integer part of q + 0.5, so 2.5 gives 3 and -2.5 gives -2
      {2.5L + 0.5L, 3}, {-2.5L + 0.5L, -2}, {-2.5L, -3}, {2.9L, 2}, {-0.1L, -1},
      {1.5234375L, 1}, {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(IntegerPart(c.value), c.expected);
  }
}

}  // namespace
}  // namespace console
