// Tests of the translation as a whole: the translated table byte for byte, the refusal of a
// marked derived check file, and derived check files that only an editor could have made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curve_data/curve_data.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

// Calibrates, opens the derived check file as file 1 and translates it.
void Translate(TestRun& t, const std::string& dvd, float XLOW, float MLOW, float XHIGH, float MHIGH) {
  ScratchDirectory::write("t.dvd", dvd);
  t.S.XLOW = XLOW;
  t.S.MLOW = MLOW;
  t.S.XHIGH = XHIGH;
  t.S.MHIGH = MHIGH;
  t.h.con.open(1, "t.dvd", console::FileMode::Input);
  TranslateInputData(t.run, 2, 3);
}

TEST(TranslationFileTest, TranslatedTableOfTheWorkedExample) {
  TestRun t;
  Translate(t,
            "   1       1.000000      0.40      0.0000000      0.0000000      0.0000000\r\n"
            "   2       2.000000      1.00      0.6000000      0.0000000      0.0000000\r\n",
            0, 0, 1, 2500);
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            " 2500\r\n"
            " 0\r\n"
            "  1      2500.000000       40\r\n"
            "  2      5000.000000      100\r\n");
  EXPECT_EQ(t.S.N, 2);
  EXPECT_EQ(t.S.X_S[2], " 5000");
  EXPECT_EQ(t.S.Y_S[1], "040");
  EXPECT_EQ(t.h.row(t.h.cursorRow() - 1), "   <<< Done translating >>>");
  EXPECT_EQ(t.S.BASEFILE_S, "t");
}

TEST(TranslationFileTest, FourToTwentyMilliampereCalibration) {
  TestRun t;
  Translate(t, "   1       4.000000      0.00\r\n   2      12.000000     -0.50\r\n   3      20.000000    200.00\r\n",
            4, 0, 20, 20000);
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            " 1250\r\n"
            "-5000\r\n"
            "  1         0.000000        0\r\n"
            "  2     10000.000000      -50\r\n"
            "  3     20000.000000    20000\r\n");
}

TEST(TranslationFileTest, MarkedFileIsRefusedAndNothingWritten) {
  for (const std::string key : {"x", "r", "ENTER"}) {
    TestRun t({"{" + key + "}"});
    ScratchDirectory::write("t.num", "earlier table\r\n");
    Translate(t, "   1  1.00  2.0\r\n*  2  1.2.3  3.0\r\n   3  4.00  5.0\r\n", 0, 0, 1, 10000);
    EXPECT_EQ(ScratchDirectory::read("t.num"), "earlier table\r\n");
    EXPECT_EQ(t.S.X_S[1], "1.00");  // lines before the mark were read
    // Every key ends the flow: the earlier table must not be taken for this one.
    EXPECT_EQ(t.S.BASEFILE_S, "") << key;
    EXPECT_FALSE(t.h.scriptRanOut()) << key;
    EXPECT_EQ(t.h.row(2), "   An asterisk was discovered in the 1st character position of one of the");
    EXPECT_EQ(t.h.row(t.h.cursorRow()), "         Hit any key to return to the menu");
    EXPECT_EQ(t.h.row(t.h.cursorRow() - 1), "");
    // File 1 is closed: it can be opened again.
    EXPECT_EQ(t.h.con.tryOpen(1, "t.dvd", console::FileMode::Input), 0);
  }
}

// A spreadsheet export is mended by exporting it again: the refusal names what the reader kept as
// written in lines of its own.
TEST(TranslationFileTest, ReadingsKeptAsWrittenAreNamedAsTheCause) {
  const std::string marks = "   ***** The table holds decimal commas or thousands separators.";
  const std::string marksExport = "   ***** Export with a point as decimal separator and no thousands separators.";
  const std::string exponent = "   ***** The table holds numbers whose exponent lies beyond 99 (as 1E+120).";
  const std::string exponentExport = "   ***** Export the numbers in plain form, without exponents.";
  const std::string beyond = "   ***** The table holds X values that single precision cannot hold:";
  const std::string beyondExport = "   ***** above 3.4E+38, or below 1.2E-38 and not 0. Export X in another unit.";
  struct Case {
    std::string name, dvd;
    bool DECIMALMARKS, WIDEEXPONENT;
    std::vector<std::string> named;  // the rows above the blank row before "Hit any key"
    bool XBEYONDSINGLE = false;
  };
  const std::vector<Case> cases = {
      {"decimal comma", "*  1  4,00.  408,8.\r\n   2  8.00  500.0\r\n", true, false, {marks, marksExport}},
      {"wide exponent", "*  1  1E+120.  1.\r\n", false, true, {exponent, exponentExport}},
      {"both", "*  1  1E+120.  1,5.\r\n", true, true, {marks, marksExport, exponent, exponentExport}},
      {"other errors only", "   1  1.00  2.0\r\n*  2  1.2.3  3.0\r\n", false, false, {}},
      {"X beyond single", "*  1  0." + std::string(40, '0') + "1  1.\r\n", false, false, {beyond, beyondExport}, true},
  };
  for (const Case& c : cases) {
    TestRun t({"{x}"});
    t.S.DECIMALMARKS = c.DECIMALMARKS;
    t.S.WIDEEXPONENT = c.WIDEEXPONENT;
    t.S.XBEYONDSINGLE = c.XBEYONDSINGLE;
    Translate(t, c.dvd, 0, 0, 1, 10000);
    EXPECT_FALSE(std::filesystem::exists("t.num")) << c.name;
    EXPECT_EQ(t.S.BASEFILE_S, "") << c.name;
    const int hit = t.h.cursorRow();
    EXPECT_EQ(t.h.row(hit), "         Hit any key to return to the menu") << c.name;
    const int named = static_cast<int>(c.named.size());
    for (int k = 0; k < named; ++k) EXPECT_EQ(t.h.row(hit - 1 - named + k), c.named[static_cast<size_t>(k)]) << c.name;
    if (named > 0) {
      EXPECT_EQ(t.h.row(hit - 2 - named), "") << c.name;
      EXPECT_EQ(t.h.beeps(), 1) << c.name;
    } else {
      EXPECT_TRUE(t.h.row(hit - 2).ends_with(" file without formatting errors.")) << c.name;
      EXPECT_EQ(t.h.beeps(), 0) << c.name;
    }
    EXPECT_EQ(t.h.con.tryOpen(1, "t.dvd", console::FileMode::Input), 0) << c.name;
  }
}

TEST(TranslationFileTest, EmptyFileGivesTheHeaderLinesOnly) {
  TestRun t;
  Translate(t, "", 0, 0, 3, 10000);
  EXPECT_EQ(ScratchDirectory::read("t.num"), " 3333.333\r\n 0\r\n");
  EXPECT_EQ(t.S.N, 0);
}

TEST(TranslationFileTest, EditedFilesStayWithinTheTables) {
  TestRun t;
  // A line with more than ten fields, then a line with fewer than three: its Y is read at
  // the positions the line before left, within its own text.
  Translate(t, "  1  2  3  4  5  6  7  8  9 10 11 12 13\r\n  2  4\r\n  3  6  9\r\n", 0, 0, 1, 1);
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            " 1\r\n 0\r\n"
            "  1         2.000000        3\r\n"
            "  2         4.000000        0\r\n"
            "  3         6.000000        9\r\n");

  // More lines than the table holds: the first 240 are kept, with a report; a mark further on
  // still refuses the file.
  std::string lines;
  for (int i = 1; i <= 250; ++i) lines += "  " + std::to_string(i) + "  " + std::to_string(i) + ".0  1.0\r\n";
  Translate(t, lines, 0, 0, 1, 1);
  EXPECT_EQ(t.S.N, 240);
  const std::string num = ScratchDirectory::read("t.num");
  EXPECT_NE(num.find("240       240.000000       10\r\n"), std::string::npos);
  EXPECT_EQ(num.find("241 "), std::string::npos);
  EXPECT_EQ(t.h.beeps(), 1);
  bool reported = false;
  for (const std::string& row : t.h.rows()) {
    reported |= row == "   ***** The file t.dvd holds more than 240 points;";
  }
  EXPECT_TRUE(reported);

  TestRun marked({"{x}"});
  Translate(marked, lines + "*251  1.0  1.0\r\n", 0, 0, 1, 1);
  EXPECT_FALSE(std::filesystem::exists("t.num"));
}

}  // namespace
}  // namespace morvane
