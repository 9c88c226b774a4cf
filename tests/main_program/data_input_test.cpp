// Tests of the data input flows: the base-name, decimal-point and calibration prompts, their
// refusals and abandon paths, and the files each step leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "main_program/flows.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

// Matches a whole screen row exactly, where transcript().find also matches part of a row or text
// across rows.
bool Shows(const TestRun& t, const std::string& text) {
  for (const std::string& row : t.h.rows()) {
    if (row == text) return true;
  }
  return false;
}

// Four points with X evenly spaced by 10, used where only a readable table is needed.
const std::string kTable = "0 0\r\n10 3\r\n20 9\r\n30 20\r\n";

// nosuch.raw does not exist and folder.raw is a directory, so each is refused with a beep, two in
// all, before t is taken with X in column 1 and Y in column 2.
TEST(TextFileInputTest, MissingTableIsReportedUntilAnExistingOneIsNamed) {
  TestRun t({"nosuch", "folder", "t"});
  ScratchDirectory::write("t.raw", kTable);
  std::filesystem::create_directory("folder.raw");
  TextFileInput(t.run);
  EXPECT_EQ(t.S.BASEFILE_S, "t");
  EXPECT_EQ(t.S.XCOL, 1);
  EXPECT_EQ(t.S.YCOL, 2);
  EXPECT_EQ(t.S.ERRFLAG, 0);
  EXPECT_EQ(t.h.beeps(), 2);
  EXPECT_EQ(t.h.row(2), "");  // the screen is cleared for the next step
  EXPECT_NE(t.h.transcript().find("   ***** The file nosuch.raw cannot be found in the current"), std::string::npos);
  EXPECT_NE(t.h.transcript().find("   ***** The file folder.raw cannot be found in the current"), std::string::npos);
}

// R typed after the message abandons the input with no base name and ERRFLAG still 0, leaving the
// title on row 2.
TEST(TextFileInputTest, RAbandonsAfterTheMessage) {
  TestRun t({"nosuch", "r"});
  TextFileInput(t.run);
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.S.ERRFLAG, 0);
  EXPECT_EQ(t.h.row(2), "                              Text File Input");
  EXPECT_TRUE(Shows(t, "   ***** The file nosuch.raw cannot be found in the current"));
  EXPECT_TRUE(Shows(t, "   ***** directory. Please enter a different base file name."));
}

// Answers are rounded half to even before the 1 to 6 check: 3.6 gives 4, 2.5 gives 2, 6.5 gives 6
// and 0.5 gives 0; 65537 is taken as 1 and 70000 refused, which fits a reduction modulo 65536
// (70000 leaves 4464).
TEST(PrepareRawDataTest, DecimalPointAnswers) {
  struct Case {
    std::string answer;
    int16_t DPPOS;  // 0: refused
  };
  const std::vector<Case> cases = {
      {"4", 4},  {"3.6", 4}, {"2.5", 2}, {"6.5", 6},    {"65537", 1}, {"1", 1},
      {"0.5", 0}, {"0", 0},  {"7", 0},   {"", 0},       {"A", 0},     {"70000", 0},
      {"1E10", 0}, {"-1", 0},
  };
  for (const Case& c : cases) {
    // The trailing r abandons after a refusal; an accepted answer writes t.dvd with no beep.
    TestRun t({c.answer, "r"});
    ScratchDirectory::write("t.raw", kTable);
    t.S.XCOL = 1;
    t.S.YCOL = 2;
    PrepareRawData(t.run);
    if (c.DPPOS != 0) {
      EXPECT_EQ(t.S.DPPOS, c.DPPOS) << c.answer;
      EXPECT_EQ(t.S.BASEFILE_S, "t") << c.answer;
      EXPECT_TRUE(std::filesystem::exists("t.dvd")) << c.answer;
      EXPECT_EQ(t.h.beeps(), 0) << c.answer;
    } else {
      EXPECT_EQ(t.S.BASEFILE_S, "") << c.answer;
      EXPECT_FALSE(std::filesystem::exists("t.dvd")) << c.answer;
      EXPECT_EQ(t.h.beeps(), 1) << c.answer;
      EXPECT_TRUE(Shows(t, "   ***** DP position must be 1 to 6")) << c.answer;
    }
  }
}

// The header line is not read as a point. With X evenly spaced the differences are of Y alone, row
// by row: Y 0, 3, 9, 20 gives first differences 3, 6, 11, second 3, 5 and third 2, and a column
// holds 0 until enough rows precede it.
TEST(PrepareRawDataTest, EvenlySpacedXGivesPlainDifferencesOfY) {
  TestRun t({"3"});
  ScratchDirectory::write("t.raw", "' level\tvolume\r\n0 0\r\n10 3\r\n20 9\r\n30 20\r\n");
  t.S.XCOL = 1;
  t.S.YCOL = 2;
  PrepareRawData(t.run);
  EXPECT_EQ(t.S.DIFFAXIS_S.str(), "X");
  EXPECT_EQ(t.S.PLAINDIFF, 1);
  EXPECT_EQ(ScratchDirectory::read("t.dvd"),
            "   1       0.000000      0.00      0.0000000      0.0000000      0.0000000\r\n"
            "   2      10.000000      3.00      3.0000000      0.0000000      0.0000000\r\n"
            "   3      20.000000      9.00      6.0000000      3.0000000      0.0000000\r\n"
            "   4      30.000000     20.00     11.0000000      5.0000000      2.0000000\r\n");
}

// Nothing read gives no derived file to translate: the flow ends after the message and a key.
TEST(PrepareRawDataTest, UnreadableTablesAreRefusedWithoutADerivedFile) {
  // An empty table and a one-point table both end with N at -1; the {x} key answers the message,
  // so the script is used up exactly and only t.raw remains.
  for (const std::string& bytes : {std::string(""), std::string("1 2\r\n")}) {
    TestRun t({"1", "{x}"});
    ScratchDirectory::write("t.raw", bytes);
    PrepareRawData(t.run);
    EXPECT_EQ(t.S.N, -1);
    EXPECT_EQ(t.S.BASEFILE_S, "");
    EXPECT_TRUE(Shows(t, "   ***** A curve needs at least 4 points; the translated table holds 0."));
    EXPECT_FALSE(t.h.scriptRanOut());
    EXPECT_EQ(t.Files(), std::vector<std::string>{"t.raw"});
  }
}

// A first column that holds one value (a station number) gives no X range: the flow ends with
// that value named before anything is written, as the X is read, however it is written.
TEST(PrepareRawDataTest, OneXForEveryPointIsRefusedNamingIt) {
  // X is compared as a number, so 2.5, 2.50 and +2.5 are one value, and 1.000E-05 and 1E-5 are
  // named as 0.00001; the message counts the points read.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"7,4.00,1000\r\n7,4.80,1200\r\n7,5.60,1500\r\n7,6.40,1900\r\n",
       "   ***** All 4 points of t.raw have the same X, 7;"},
      {"2.5 1\r\n2.50 2\r\n+2.5 3\r\n", "   ***** All 3 points of t.raw have the same X, 2.5;"},
      {"1.000E-05\t1\r\n1E-5\t2\r\n", "   ***** All 2 points of t.raw have the same X, 0.00001;"},
  };
  for (const auto& [table, named] : cases) {
    TestRun t({"1", "{x}"});
    ScratchDirectory::write("t.raw", table);
    t.S.XCOL = 1;
    t.S.YCOL = 2;
    PrepareRawData(t.run);
    EXPECT_TRUE(Shows(t, named)) << table;
    EXPECT_TRUE(Shows(t, "   ***** a curve cannot pass through them. Correct the .raw file:")) << table;
    EXPECT_TRUE(Shows(t, "   ***** X is the first number of each line, Y the second.")) << table;
    EXPECT_EQ(t.S.BASEFILE_S, "") << table;
    EXPECT_FALSE(t.h.scriptRanOut()) << table;
    EXPECT_EQ(t.Files(), std::vector<std::string>{"t.raw"}) << table;
  }
}

// One X that differs, or X values the reader kept as written, leave the table to the analysis.
TEST(PrepareRawDataTest, XValuesThatAreNotAllOneAreAnalysed) {
  // A single 8 among the sevens is enough to go on; only t.dvd is added, as this test calls
  // PrepareRawData alone and no translation is asked for.
  for (const std::string table : {"7 1\r\n7 2\r\n8 3\r\n7 4\r\n", "1,5;1\r\n1,5;2\r\n1,5;3\r\n"}) {
    TestRun t({"1"});
    ScratchDirectory::write("t.raw", table);
    t.S.XCOL = 1;
    t.S.YCOL = 2;
    PrepareRawData(t.run);
    EXPECT_EQ(t.S.BASEFILE_S, "t") << table;
    EXPECT_EQ(t.Files(), (std::vector<std::string>{"t.dvd", "t.raw"})) << table;
  }
}

// A derived check file of two points for the translation prompts.
const std::string kDerived =
    "   1       0.000000      0.00      0.0000000      0.0000000      0.0000000\r\n"
    "   2       1.000000      1.00      1.0000000      0.0000000      0.0000000\r\n";

// With no t.dvd in the directory the translation beeps once, sets ERRFLAG to 1 and shows the
// report on rows 4 and 5 under the title; one key, {x}, then returns to the menu.
TEST(AskTranslationTest, MissingDerivedFileAbandonsAfterOneKey) {
  TestRun t({"{x}"});
  AskTranslation(t.run);
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.S.ERRFLAG, 1);
  EXPECT_EQ(t.h.beeps(), 1);
  EXPECT_EQ(t.h.row(2), "                              Translate Input Data");
  EXPECT_EQ(t.h.row(3), "");
  EXPECT_EQ(t.h.row(4), "   ***** The file t.dvd was not successfully created");
  EXPECT_EQ(t.h.row(5), "   ***** and cannot be found.");
  EXPECT_EQ(t.h.row(6), "");
  EXPECT_EQ(t.h.row(7), "         Hit any key to return to the menu");
  EXPECT_FALSE(t.h.scriptRanOut());
}

// For each prompt in turn the keys are the answers before it followed by R or r, so at 0 abandons
// at the low X and at 3 at the high measurement value; none of them writes t.num.
TEST(AskTranslationTest, RAtEachCalibrationPromptAbandons) {
  const std::vector<std::string> answers = {"0", "0", "1", "10000"};
  for (size_t at = 0; at < answers.size(); ++at) {
    for (const std::string r : {"R", "r"}) {
      std::vector<std::string> keys(answers.begin(), answers.begin() + static_cast<long>(at));
      keys.push_back(r);
      TestRun t(keys);
      ScratchDirectory::write("t.dvd", kDerived);
      AskTranslation(t.run);
      EXPECT_EQ(t.S.BASEFILE_S, "") << at;
      EXPECT_FALSE(std::filesystem::exists("t.num")) << at;
      EXPECT_FALSE(t.h.scriptRanOut()) << at;
    }
  }
}

// 0.100000001 rounds to the same single-precision value as 0.1, so the high X is refused once and
// 0 taken instead: SCALE = 10000 / (0 - 0.1) = -100000 and OFFSET = 0 + 100000 * 0.1 = 10000, so X
// 0 and 1 translate to 10000 and -90000, and the Y values 0.00 and 1.00 lose their points as 0 and
// 100.
TEST(AskTranslationTest, HighXEqualToLowXInSingleIsAskedAgain) {
  TestRun t({"0.1", "0", "0.100000001", "0", "10000"});
  ScratchDirectory::write("t.dvd", kDerived);
  AskTranslation(t.run);
  EXPECT_EQ(t.h.beeps(), 1);
  const std::string transcript = t.h.transcript();
  EXPECT_NE(transcript.find("   ***** The high X coordinate value cannot be the same"), std::string::npos);
  EXPECT_NE(transcript.find("   ***** as the low X coordinate value. Enter a new"), std::string::npos);
  EXPECT_NE(transcript.find("   ***** X coordinate value or 'R' to return to the menu."), std::string::npos);
  EXPECT_EQ(t.S.XHIGH, 0);
  EXPECT_EQ(t.S.BASEFILE_S, "t");
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            "-100000\r\n 10000\r\n  1     10000.000000        0\r\n  2    -90000.000000      100\r\n");
}

// Equal measurement values would translate every point to one count; the high one is asked
// again, under its answer, before anything is written.
TEST(AskTranslationTest, HighMeasurementValueEqualToTheLowOneInSingleIsAskedAgain) {
  // 4000.0001 also rounds to 4000 in single precision, so after the refusal 20000 is taken: SCALE
  // = (20000 - 4000) / (20 - 4) = 1000 and OFFSET = 4000 - 1000 * 4 = 0, giving X 0 and 1 the
  // values 0 and 1000.
  TestRun t({"4", "4000", "20", "4000.0001", "20000"});
  ScratchDirectory::write("t.dvd", kDerived);
  AskTranslation(t.run);
  EXPECT_EQ(t.h.beeps(), 1);
  EXPECT_NE(t.h.transcript().find("   Hign equivalent measurement value  = 4000.0001\n\n"
                                  "   ***** The high equivalent measurement value cannot be\n"
                                  "   ***** the same as the low equivalent measurement value.\n"
                                  "   ***** Enter a new value or 'R' to return to the menu.\n"
                                  "   Hign equivalent measurement value  =\n"),
            std::string::npos)
      << t.h.transcript();
  EXPECT_EQ(t.S.MHIGH, 20000);
  EXPECT_EQ(t.S.BASEFILE_S, "t");
  // t.num holds the scale line, the offset line, then one translated line per point.
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            " 1000\r\n 0\r\n  1         0.000000        0\r\n  2      1000.000000      100\r\n");
}

// 4, 0, 20, 20000 gives SCALE 1250 and OFFSET -5000, so X 0 becomes -5000 and X 1 becomes -5000 +
// 1250 = -3750; each answer is echoed after its prompt.
TEST(AskTranslationTest, PromptsAndTranslatedTable) {
  TestRun t({"4", "0", "20", "20000"});
  ScratchDirectory::write("t.dvd", kDerived);
  AskTranslation(t.run);
  EXPECT_EQ(t.S.XLOW, 4);
  EXPECT_EQ(t.S.MHIGH, 20000);
  EXPECT_EQ(ScratchDirectory::read("t.num"),
            " 1250\r\n-5000\r\n  1     -5000.000000        0\r\n  2     -3750.000000      100\r\n");
  const std::string transcript = t.h.transcript();
  EXPECT_NE(transcript.find("   Low X-coordinate (input signal) value = 4"), std::string::npos);
  EXPECT_NE(transcript.find("   Low equivalent measurement value = 0"), std::string::npos);
  EXPECT_NE(transcript.find("   Hign X-coordinate (input signal) value = 20"), std::string::npos);
  EXPECT_TRUE(Shows(t, "   Hign equivalent measurement value  = 20000"));
  EXPECT_TRUE(Shows(t, "   The translated file is t.num"));
  EXPECT_TRUE(Shows(t, "   Wait while translating file t.dvd to file t.num"));
  EXPECT_TRUE(Shows(t, "   <<< Done translating >>>"));
}

// A table cut at 240 points is announced above the calibration questions, whose answers
// must lie among the points taken.
TEST(AskTranslationTest, ACutTableIsAnnouncedBeforeTheCalibrationQuestions) {
  // With CUTOFFX_S set the notice takes row 1 with one beep and pushes the paragraph to row 3;
  // with it empty, row 1 stays blank and the paragraph starts on row 2. R ends each run at the
  // first prompt.
  struct Case {
    std::string CUTOFFX_S, firstRow;
    int paragraphRow, beeps;
  };
  const std::vector<Case> cases = {
      {"23.9", "   ***** More than 240 points: only the first 240, up to X = 23.9, are used.", 3, 1},
      {"", "", 2, 0},
  };
  for (const Case& c : cases) {
    TestRun t({"R"});
    ScratchDirectory::write("t.dvd", kDerived);
    t.S.CUTOFFX_S = c.CUTOFFX_S;
    AskTranslation(t.run);
    EXPECT_EQ(t.h.row(1), c.firstRow) << c.CUTOFFX_S;
    EXPECT_EQ(t.h.row(c.paragraphRow), "   It is necessary to enter two X-coordinate input signal values of the") << c.CUTOFFX_S;
    EXPECT_EQ(t.h.beeps(), c.beeps) << c.CUTOFFX_S;
    EXPECT_FALSE(t.h.scriptRanOut()) << c.CUTOFFX_S;
  }
}

}  // namespace
}  // namespace morvane
