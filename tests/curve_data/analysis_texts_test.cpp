// Tests of the data analysis's text checks: signs and points, fraction padding, the Y digit
// limit, alignment, point labels and the error form of the derived check file.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "curve_data/analysis_work.h"

namespace morvane {
namespace {

struct Point {
  std::string x, y;
};

// Runs the checks and passes of the analysis on the given points, as the analysis does.
AnalysisWork Checked(SharedState& S, const std::vector<Point>& points, std::string METERTYPE_S = "D",
                     int16_t DPPOS = 1) {
  S.N = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    S.X_S[i + 1] = points[i].x;
    S.Y_S[i + 1] = points[i].y;
  }
  S.METERTYPE_S = METERTYPE_S;
  S.DPPOS = DPPOS;
  AnalysisWork W(S.N);
  // MAXDIG is 6 when IsFiveDigitMeter holds for S and 7 otherwise, and it is set before the passes
  // run.
  W.MAXDIG = IsFiveDigitMeter(S) ? 6 : 7;
  W.YFMT_S = YTemplate(DPPOS);
  // The passes run in the analysis's own order. Signs and points are normalised before fractions
  // are padded, the texts are aligned after every check has set its marks, and NumberPoints comes
  // last so that each label shows the final PTERR.
  CheckSignsAndPoints(S, W);
  PadFractions(S, W);
  CheckYDigits(S, W);
  CheckXRange(S, W);
  CheckKeptReadings(S, W);
  AlignTexts(S, W);
  NumberPoints(W);
  return W;
}

TEST(AnalysisTextTest, SignsAndPointsAreNormalisedAndMalformedTextsMarked) {
  struct Case {
    std::string text, normalised;
    bool error;
  };
  // A single leading plus is dropped, and a point is added where there is none ("+5" becomes
  // "5."). Any other sign, or a second point, marks the text; it keeps its signs and gains a point
  // only if it had none ("1.2.3" stays as it is). A lone "-" passes as "-.".
  const std::vector<Case> cases = {
      {"5", "5.", false},          {"+5", "5.", false},   {"-.5", "-.5", false},    {"5-", "5-.", true},
      {"++5", "+5.", true},        {"-+5", "-+5.", true}, {"1.2.3", "1.2.3", true}, {"+-5", "-5.", true},
      {"-12.75", "-12.75", false}, {"0", "0.", false},    {"-", "-.", false},       {"1-2", "1-2.", true},
  };
  for (const Case& c : cases) {
    SharedState S;
    // The text stands as X of one point and as Y of another, so both columns are checked.
    const AnalysisWork W = Checked(S, {{c.text, "1"}, {"1", c.text}});
    // The normalised text replaces the raw one in S, in place.
    EXPECT_EQ(S.X_S[1], c.normalised) << c.text;
    EXPECT_EQ(S.Y_S[2], c.normalised) << c.text;
    EXPECT_EQ(W.PTERR[1] != 0, c.error) << c.text;
    EXPECT_EQ(W.PTERR[2] != 0, c.error) << c.text;
  }
}

TEST(AnalysisTextTest, SplitSignReportsTheLastErrorFoundAndThePointPosition) {
  struct Case {
    std::string text;
    float NEGSIGN, FMTERR;
    size_t P;
    std::string rest;
  };
  // Only a sign in first place is split off, and a minus sets NEGSIGN to 1. A sign further in
  // stays in the text and sets FMTERR to the code of the last error found (1, 2 or 3 here). P is
  // the 1-based place of the first point in what remains, and 0 when there is none.
  const std::vector<Case> cases = {
      {"-1.5", 1, 0, 2, "1.5"},    {"+1.5", 0, 0, 2, "1.5"},    {"1+5.", 0, 1, 4, "1+5."},
      {"1+-5.", 0, 2, 5, "1+-5."}, {"1+.5.", 0, 3, 3, "1+.5."}, {"12", 0, 0, 0, "12"},
  };
  for (const Case& c : cases) {
    // No points are needed: SplitSign changes the one text T in place and sets W's NEGSIGN and
    // FMTERR.
    AnalysisWork W(0);
    std::string T = c.text;
    EXPECT_EQ(SplitSign(W, T), c.P) << c.text;
    EXPECT_EQ(T, c.rest) << c.text;
    EXPECT_EQ(W.NEGSIGN, c.NEGSIGN) << c.text;
    EXPECT_EQ(W.FMTERR, c.FMTERR) << c.text;
  }
}

TEST(AnalysisTextTest, FractionsArePaddedToTheLongestAndTextsRightAligned) {
  SharedState S;
  // The longest X fraction is 2 digits ("3.25") and the longest Y fraction is 3 ("8.125"), so
  // every text is padded to those. Alignment then right-pads to the longest: "-4.00" is 5
  // characters, so " 1.00" gains a space, and "10.000" makes YLENMAX 6.
  AnalysisWork W = Checked(S, {{"1", "7"}, {"2.5", "8.125"}, {"3.25", "9"}, {"-4", "10"}});
  EXPECT_EQ(S.X_S[1], " 1.00");
  EXPECT_EQ(S.X_S[2], " 2.50");
  EXPECT_EQ(S.X_S[3], " 3.25");
  EXPECT_EQ(S.X_S[4], "-4.00");
  EXPECT_EQ(S.Y_S[1], " 7.000");
  EXPECT_EQ(S.Y_S[2], " 8.125");
  EXPECT_EQ(S.Y_S[3], " 9.000");
  EXPECT_EQ(S.Y_S[4], "10.000");
  EXPECT_EQ(W.XLENMAX, 5);
  EXPECT_EQ(W.YLENMAX, 6);

  // An error text counts every character after its first point (2.3) and sets the padding.
  W = Checked(S, {{"1", "1"}, {"1.2.3", "2"}});
  // X_S[1] becomes "1.000" because the error text's three characters after its point set XFRACMAX.
  // Both texts are then 5 long, so no space is added.
  EXPECT_EQ(S.X_S[1], "1.000");
  EXPECT_EQ(S.X_S[2], "1.2.3");
  EXPECT_EQ(W.XFRACMAX, 3);
}

TEST(AnalysisTextTest, YDigitLimitDependsOnTheInstrumentAndTheDecimalPoint) {
  struct Case {
    std::string meter;
    int16_t DPPOS;
    std::string y;
    bool error;
  };
  // Each case sits on one side of a limit on the digits before the point, with a leading 0 counted
  // and a sign not. With D at DPPOS 3, "-999.99" has three and passes, while "0999" has four and
  // is marked. A larger DPPOS leaves fewer, so D at 6 allows none.
  const std::vector<Case> cases = {
      {"D", 6, ".12345", false},  {"D", 6, "0.12345", true}, {"C", 1, "123456", false},  {"C", 1, "1234567", true},
      {"D", 1, "-12345", false},  {"D", 1, "123456", true},  {"W", 2, "1234.5", false},  {"W", 2, "12345.6", true},
      {"C", 6, "1.23456", false}, {"C", 6, "-12.3", true},   {"D", 3, "-999.99", false}, {"D", 3, "0999", true},
  };
  for (const Case& c : cases) {
    SharedState S;
    const AnalysisWork W = Checked(S, {{"1", c.y}}, c.meter, c.DPPOS);
    EXPECT_EQ(W.PTERR[1] != 0, c.error) << c.meter << " " << c.DPPOS << " " << c.y;
  }
}

// Point 2 is marked for its six Y digits on its own, even though point 1's malformed X already
// puts the table in error. Labels are a star or a space, then the number right-aligned in three
// columns.
TEST(AnalysisTextTest, DigitCheckAlsoMarksPointsWhenAnotherPointIsMalformed) {
  SharedState S;
  const AnalysisWork W = Checked(S, {{"1.2.3", "1"}, {"2", "123456"}, {"3", "2"}});
  EXPECT_NE(W.PTERR[1], 0);
  EXPECT_NE(W.PTERR[2], 0);
  EXPECT_EQ(W.PTERR[3], 0);
  EXPECT_EQ(W.PTNUM_S[1], "*  1");
  EXPECT_EQ(W.PTNUM_S[2], "*  2");
  EXPECT_EQ(W.PTNUM_S[3], "   3");
}

// 3.4E38 still fits a single, whose largest finite value is about 3.40282E38; 3.5E38 and the
// 41-digit negative do not.
TEST(AnalysisTextTest, XBeyondSinglePrecisionIsMarkedAsAnError) {
  SharedState S;
  const AnalysisWork W = Checked(S, {{"1", "1"},
                                     {"340000000000000000000000000000000000000", "2"},
                                     {"350000000000000000000000000000000000000", "3"},
                                     {"-9" + std::string(40, '9'), "4"}});
  EXPECT_EQ(W.PTERR[1], 0);
  EXPECT_EQ(W.PTERR[2], 0);
  EXPECT_NE(W.PTERR[3], 0);
  EXPECT_NE(W.PTERR[4], 0);
}

// Below the smallest normal single an X keeps few of its digits or none: 2E-45 would be read
// as 1.4E-45, 1E-50 as 0. The smallest normal single itself, and 0, are held.
TEST(AnalysisTextTest, XTooSmallForSinglePrecisionIsMarkedAsAnError) {
  const std::string tiny = "0." + std::string(37, '0');  // digits after it stand at 1E-38 onward
  SharedState S;
  // Point 1 is 1.1754944E-38, the smallest normal single, and is held. Points 3 to 5 are marked,
  // the negative point 4 being 1E-51.
  const AnalysisWork W = Checked(S, {{tiny + "11754944", "1"},
                                     {"0", "2"},
                                     {tiny + "0000000000000000000000000000000000000000000000000000002", "3"},
                                     {"-" + tiny + "00000000000001", "4"},
                                     {"0.00000000000000000000000000000000000001", "5"}});
  EXPECT_EQ(W.PTERR[1], 0);
  EXPECT_EQ(W.PTERR[2], 0);
  EXPECT_NE(W.PTERR[3], 0);
  EXPECT_NE(W.PTERR[4], 0);
  EXPECT_NE(W.PTERR[5], 0);
  SharedState held;
  AnalysisWork clean = Checked(held, {{tiny + "11754944", "1"}, {"0", "2"}});
  // Called again on a table already checked, CheckXRange returns true only when some X is out of
  // range; 1E-42 in beyond is below the smallest normal single.
  EXPECT_FALSE(CheckXRange(held, clean));
  AnalysisWork beyond = Checked(S, {{"1", "1"}, {tiny + "00001", "2"}});
  EXPECT_TRUE(CheckXRange(S, beyond));
}

TEST(AnalysisTextTest, DecimalCommasAndThousandsSeparatorsAreMarkedAsErrors) {
  SharedState S;
  // A comma marks its point whether it reads as a decimal comma or as a thousands separator, in X
  // ("4,00", "1,234.5") or in Y ("1,5").
  const AnalysisWork W = Checked(S, {{"4,00", "408,8"}, {"8", "500"}, {"1,234.5", "100"}, {"2", "1,5"}});
  EXPECT_EQ(W.PTNUM_S[1], "*  1");
  EXPECT_EQ(W.PTNUM_S[2], "   2");
  EXPECT_EQ(W.PTNUM_S[3], "*  3");
  EXPECT_EQ(W.PTNUM_S[4], "*  4");
  // The check file shows them as read, so that the comma is there to see.
  EXPECT_EQ(ErrorFormLine(S, W, 3), "*  3  1,234.5    100.");
}

// Every other reading the reader keeps as written is marked alike: thousands separators of
// every kind, an exponent beyond 99.
TEST(AnalysisTextTest, EveryReadingKeptAsWrittenIsMarked) {
  SharedState S;
  const AnalysisWork W = Checked(S, {{"3", "19 000,0"},
                                     {"4", "15'823.9"},
                                     {"5", "19\xA0" "000"},
                                     {"6", "19\xC2\xA0" "000"},
                                     {"1E+120", "6"},
                                     {"7", "-7"}});
  // The first five points each hold one such reading; the last is a plain negative and stays
  // unmarked.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(W.PTNUM_S[i][0], '*') << i;
  EXPECT_EQ(W.PTNUM_S[6], "   6");
  // The marked Y still gets the normalising: a point is added after ",0", then one 0 to match the
  // single fraction digit of "15'823.9".
  EXPECT_EQ(ErrorFormLine(S, W, 1), "*  1       3.  19 000,0.0");
}

TEST(AnalysisTextTest, ErrorFormLinesOfTheWorkedExample) {
  SharedState S;
  const AnalysisWork W = Checked(S, {{"1", "10.5"}, {"-2.25", "3"}, {"10", "1.2.3"}});
  ASSERT_TRUE(AnyPointInError(W));
  // Each line is the label, then X and Y, each after two spaces and right-aligned: X to 5
  // characters ("-2.25") and Y to 6 ("10.500").
  EXPECT_EQ(ErrorFormLine(S, W, 1), "   1   1.00  10.500");
  EXPECT_EQ(ErrorFormLine(S, W, 2), "   2  -2.25   3.000");
  EXPECT_EQ(ErrorFormLine(S, W, 3), "*  3  10.00   1.2.3");
}

TEST(AnalysisTextTest, LabelsAndYTemplates) {
  AnalysisWork W(240);
  // Any nonzero PTERR, 3 here, gives that point's label a star.
  W.PTERR[45] = 3;
  NumberPoints(W);
  EXPECT_EQ(W.PTNUM_S[7], "   7");
  EXPECT_EQ(W.PTNUM_S[45], "* 45");
  EXPECT_EQ(W.PTNUM_S[240], " 240");
  // YTemplate is 8 characters with DPPOS - 1 digits after the point.
  const std::vector<std::string> templates = {"#######.", "######.#", "#####.##", "####.###", "###.####", "##.#####"};
  for (int16_t DPPOS = 1; DPPOS <= 6; ++DPPOS) EXPECT_EQ(YTemplate(DPPOS), templates[DPPOS - 1]);
}

TEST(AnalysisTextTest, NoPointOrAFailedReadGivesEmptyTables) {
  // A count of 0, or a negative one from a failed read, gives W.points of 0, so the passes find
  // nothing to mark.
  for (int16_t N : std::initializer_list<int16_t>{0, -1, -2}) {
    SharedState S;
    S.N = N;
    AnalysisWork W(N);
    EXPECT_EQ(W.points, 0);
    CheckSignsAndPoints(S, W);
    PadFractions(S, W);
    EXPECT_FALSE(AnyPointInError(W));
  }
}

}  // namespace
}  // namespace morvane
