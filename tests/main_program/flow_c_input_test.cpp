// Flow C from the main menu on the example tables: every prompt answered up to a written
// translated table, and every abandon path of the data input back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/flows.h"
#include "tests/main_program/flow_c_tables.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/scratch_directory.h"

namespace morvane {
namespace {

const std::string kMenuTitle = "                               M A I N    M E N U";

TEST(FlowCInputTest, EveryExampleTableRunsToATranslatedTable) {
  struct Case {
    std::string base;
    std::vector<std::string> answers;  // decimal point, low X, low value, high X, high value
    size_t points;
    std::string scale, offset, first, last;
  };
  const std::vector<Case> cases = {
      {"thermocouple_k", {"2", "0", "0", "50", "10000"}, 110, " 200", " 0",
       "  1         0.000000        0", "110     10900.000000    13606"},
      {"pt100_utf16", {"2", "0", "0", "400", "20000"}, 211, " 50", " 0",
       "  1       926.000000    -2000", "211     19524.049400     8500"},
      {"sqrt_flow", {"2", "4", "4000", "20", "20000"}, 161, " 1000", " 0",
       "  1      4000.000000        0", "161     20000.000000     2500"},
      {"horizontal_tank", {"1", "4", "4000", "20", "20000"}, 101, " 1000", " 0",
       "  1      4000.000000        0", "101     20000.000000    15708"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    std::filesystem::copy_file(std::string(MORVANE_EXAMPLES) + "/" + c.base + ".raw", c.base + ".raw");
    std::vector<std::string> keys = {"D", "C", c.base};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    console::HeadlessConsole h(keys);
    h.runToEnd([&] { MainProgram(h.con); });
    ASSERT_TRUE(std::filesystem::exists(c.base + ".num")) << c.base;
    const std::vector<std::string> num = Lines(ScratchDirectory::read(c.base + ".num"));
    ASSERT_EQ(num.size(), c.points + 2) << c.base;
    EXPECT_EQ(num[0], c.scale) << c.base;
    EXPECT_EQ(num[1], c.offset) << c.base;
    EXPECT_EQ(num[2], c.first) << c.base;
    EXPECT_EQ(num.back(), c.last) << c.base;
    const std::string dvd = ScratchDirectory::read(c.base + ".dvd");
    EXPECT_EQ(dvd.find('*'), std::string::npos) << c.base;
    EXPECT_TRUE(h.boxes().empty()) << c.base;
  }
}

TEST(FlowCInputTest, EveryAbandonReturnsToTheMenu) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;  // after D and C
    bool derived, translated;       // the files left behind
  };
  const std::vector<Case> cases = {
      {"R at the base name", {"R"}, false, false},
      {"missing table, then r", {"nosuch", "r"}, false, false},
      {"R at the decimal point", {"ex", "R"}, false, false},
      {"r after a refused decimal point", {"ex", "9", "r"}, false, false},
      {"R at the low X", {"ex", "1", "R"}, true, false},
      {"r at the low value", {"ex", "1", "0", "r"}, true, false},
      {"R at the high X", {"ex", "1", "0", "0", "R"}, true, false},
      {"R after an equal high X", {"ex", "1", "0", "0", "0", "R"}, true, false},
      {"r at the high value", {"ex", "1", "0", "0", "1", "r"}, true, false},
      {"R after a decimal point that is no number", {"ex", "2x", "R"}, false, false},
      {"R after a low X that is no number", {"ex", "1", "four", "R"}, true, false},
      {"r after a high value that is no number", {"ex", "1", "0", "0", "1", "", "r"}, true, false},
      {"R after a refused table", {"bad", "1", "0", "0", "1", "10000", "{R}"}, true, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write("ex.raw", "' example\r\n0 0\r\n1 5\r\n2 12\r\n");
    ScratchDirectory::write("bad.raw", "0 0\r\n1 5\r\n2 1.2.3\r\n");
    std::vector<std::string> keys = {"D", "C"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    console::HeadlessConsole h(keys);
    h.runToEnd([&] { MainProgram(h.con); });
    EXPECT_TRUE(h.scriptRanOut()) << c.name;
    EXPECT_EQ(h.row(13), kMenuTitle) << c.name;  // the menu waits for the next selection
    const std::string base = c.name.find("refused table") != std::string::npos ? "bad" : "ex";
    EXPECT_EQ(std::filesystem::exists(base + ".dvd"), c.derived) << c.name;
    EXPECT_EQ(std::filesystem::exists(base + ".num"), c.translated) << c.name;
    EXPECT_TRUE(h.boxes().empty()) << c.name;
  }
}

// A table with formatting errors, after an earlier run of the same name left its files: the
// refusal returns to the menu on any key, and nothing is fitted from the earlier translated table.
TEST(FlowCInputTest, ARefusedTableNeverGoesOnWithAnEarlierTranslatedTable) {
  ScratchDirectory dir;
  const std::string earlier = " 1\r\n 0\r\n  1         0.000000        0\r\n  2     10000.000000     5000\r\n";
  ScratchDirectory::write("pump.raw", "0 0\r\n1 5\r\n2 1.2.3\r\n3 4\r\n");
  ScratchDirectory::write("pump.num", earlier);
  console::HeadlessConsole h({"D", "C", "pump", "1", "0", "0", "3", "10000", "{SPACE}"});
  h.runToEnd([&] { MainProgram(h.con); });
  EXPECT_TRUE(h.scriptRanOut());
  EXPECT_EQ(h.row(13), kMenuTitle);
  EXPECT_EQ(ScratchDirectory::read("pump.num"), earlier);
  for (const char* extension : {".vtb", ".sim", ".prm"}) {
    EXPECT_FALSE(std::filesystem::exists(std::string("pump") + extension)) << extension;
  }
  EXPECT_TRUE(h.boxes().empty());
}

// A table that gives no point, or one, is refused as soon as it is read, with the count the
// user can check: no calibration question, and the files of an earlier run stay as they were.
// Two points still go through the translation to the fit, which refuses them.
TEST(FlowCInputTest, NoPointOrOnePointIsRefusedBeforeAnyQuestion) {
  struct Case {
    std::string name, table;
    int points;
    bool asked;  // the calibration questions, and the check file and translated table written
  };
  const std::vector<Case> cases = {
      {"empty", "", 0, false},
      {"header lines only", "' pump curve, 4-20 mA\r\ninput\treading\r\n", 0, false},
      {"under 16 bytes", "4 0\r\n20 5000\r\n", 0, false},  // not read at all
      {"one point", "' level\r\n12.5\t3000\r\n", 1, false},
      {"one point among comments", "' a\r\n' b\r\n0\r\n\r\n4 0\r\nend\r\n", 1, false},
      {"two points", "' level\r\n4 0\r\n20 5000\r\n", 2, true},
  };
  const std::string earlier = "earlier\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    ScratchDirectory::write("t.raw", c.table);
    ScratchDirectory::write("t.dvd", earlier);
    ScratchDirectory::write("t.num", earlier);
    std::vector<std::string> keys = {"D", "C", "t", "1"};
    if (c.asked) keys.insert(keys.end(), {"4", "0", "20", "20000"});
    keys.push_back("{SPACE}");
    console::HeadlessConsole h(keys);
    h.runToEnd([&] { MainProgram(h.con); });
    const std::string transcript = h.transcript();
    EXPECT_NE(transcript.find("   ***** A curve needs at least 4 points; the translated table holds " +
                              std::to_string(c.points) +
                              ".\n"
                              "   ***** Add points to the .raw file and create the Morvane again.\n"
                              "\n"
                              "         Hit any key to return to the menu\n"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("Low X-coordinate (input signal) value =") != std::string::npos, c.asked);
    EXPECT_EQ(ScratchDirectory::read("t.dvd") != earlier, c.asked);
    EXPECT_EQ(ScratchDirectory::read("t.num") != earlier, c.asked);
    EXPECT_EQ(ScratchDirectory::names(), (std::vector<std::string>{"t.dvd", "t.num", "t.raw"}));
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_TRUE(h.scriptRanOut());
    EXPECT_EQ(h.row(13), kMenuTitle);  // the menu waits for the next selection
    EXPECT_TRUE(h.boxes().empty());
  }
}

// Flow C up to the translation on one table: the rows of every screen shown, one after another.
std::string RunToTheTranslation(const std::string& table) {
  ScratchDirectory::write("t.raw", table);
  console::HeadlessConsole h({"D", "C", "t", "1", "0", "0", "1", "10000", "{SPACE}"});
  h.runToEnd([&] { MainProgram(h.con); });
  return h.transcript();
}

const std::string kCause =
    "   ***** The table holds decimal commas or thousands separators.\n"
    "   ***** Export with a point as decimal separator and no thousands separators.\n";

// Spreadsheet exports whose numbers hold decimal commas or thousands separators are refused with
// the cause named; tables whose commas separate fields are read as before.
TEST(FlowCInputTest, DecimalCommasAreRefusedWithTheirCauseAndCommaSeparatedTablesReadAsBefore) {
  struct Case {
    std::string name, table;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"decimal commas, tabs", "0,00\t0\r\n4,00\t408,8\r\n8,00\t500\r\n", true},
      {"decimal commas, semicolons", "0;0\r\n4,00;408,8\r\n8;500\r\n", true},
      {"thousands separators", "0\t0\r\n1,234.5\t100\r\n2000\t200\r\n", true},
      {"one decimal comma", "0;0\r\n1,5;2\r\n3;4\r\n", true},
      {"commas", "0,0\r\n4,408\r\n8,500\r\n", false},
      {"commas and spaces", "0, 0\r\n4, 408\r\n8, 500\r\n", false},
      {"tabs, commas beside no digit", "x,\ty\r\n0,\t0\r\n4\t,408\r\n8 ,\t500\r\n", false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    const std::string transcript = RunToTheTranslation(c.table);
    const std::string dvd = ScratchDirectory::read("t.dvd");
    EXPECT_EQ(transcript.find(kCause) != std::string::npos, c.refused) << c.name;
    EXPECT_EQ(dvd.find('*') != std::string::npos, c.refused) << c.name;
    if (c.refused) {
      EXPECT_FALSE(std::filesystem::exists("t.num")) << c.name;
      continue;
    }
    // Read as before: every comma separates, as a space does.
    std::string spaced = c.table;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    RunToTheTranslation(spaced);
    EXPECT_EQ(dvd, ScratchDirectory::read("t.dvd")) << c.name;
  }
}

// The UTF-16 example as a European spreadsheet exports it: every point is refused, with its cause.
TEST(FlowCInputTest, TheUtf16ExampleWithDecimalCommasIsRefusedWithItsCause) {
  ScratchDirectory dir;
  std::string table = ScratchDirectory::read(std::string(MORVANE_EXAMPLES) + "/pt100_utf16.raw");
  std::replace(table.begin(), table.end(), '.', ',');
  ScratchDirectory::write("pt.raw", table);
  console::HeadlessConsole h({"D", "C", "pt", "2", "0", "0", "400", "20000", "{SPACE}"});
  h.runToEnd([&] { MainProgram(h.con); });
  EXPECT_NE(h.transcript().find(kCause), std::string::npos);
  const std::vector<std::string> dvd = Lines(ScratchDirectory::read("pt.dvd"));
  ASSERT_EQ(dvd.size(), 211u);
  EXPECT_EQ(dvd[0], "*  1   18,520.  -200,0.");
  EXPECT_FALSE(std::filesystem::exists("pt.num"));
  EXPECT_EQ(h.row(13), kMenuTitle);
}

// A table of `points` points after a comment line: X from 0.0 in steps of 0.1, Y rising with it.
std::string TenthsTable(int points) {
  std::string table = "' " + std::to_string(points) + " points\r\n";
  for (int i = 0; i < points; ++i)
    table += std::to_string(i / 10) + "." + std::to_string(i % 10) + "\t" + std::to_string(i * i) + "\r\n";
  return table;
}

// A table of more than 240 points is announced before the calibration questions, and the
// first 240 points go on through the flow.
TEST(FlowCInputTest, MoreThan240PointsAreAnnouncedBeforeTheCalibrationQuestions) {
  ScratchDirectory dir;
  ScratchDirectory::write("big.raw", TenthsTable(300));
  console::HeadlessConsole h({"D", "C", "big", "1", "0", "0", "20", "20000"});
  h.runToEnd([&] { MainProgram(h.con); });
  const std::string transcript = h.transcript();
  const size_t announced = transcript.find("   ***** More than 240 points: only the first 240, up to X = 23.9, are used.\n");
  ASSERT_NE(announced, std::string::npos);
  EXPECT_LT(announced, transcript.find("Low X-coordinate (input signal) value ="));
  const std::vector<std::string> num = Lines(ScratchDirectory::read("big.num"));
  ASSERT_EQ(num.size(), 242u);
  EXPECT_EQ(flow_c::FieldOf(num.back(), 1), "240");
}

// A line after the 240th point that carries no point cuts nothing: it is left out and announced
// as anywhere else in the table, and a cut is announced only where a 241st point follows.
TEST(FlowCInputTest, ARowOfDashesAfterThe240thPointIsLeftOutNotCut) {
  const std::string cut = "   ***** More than 240 points: only the first 240, up to X = 23.9, are used.\n";
  const std::string leftOut = "   ***** Line 242 holds no number for X and Y; it is left out.\n";
  struct Case {
    std::string name, tail;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"240 points, then a row of dashes", "-\t-\r\n", false},
      {"a 241st point after the row", "-\t-\r\n24.0\t57600\r\n", true},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write("big.raw", TenthsTable(240) + c.tail);
    console::HeadlessConsole h({"D", "C", "big", "1", "0", "0", "20", "20000"});
    h.runToEnd([&] { MainProgram(h.con); });
    const std::string transcript = h.transcript();
    const size_t announced = transcript.find(leftOut);
    ASSERT_NE(announced, std::string::npos) << c.name;
    EXPECT_LT(announced, transcript.find("Low X-coordinate (input signal) value =")) << c.name;
    EXPECT_EQ(transcript.find(cut) != std::string::npos, c.cut) << c.name;
    EXPECT_EQ(Lines(ScratchDirectory::read("big.num")).size(), 242u) << c.name;
  }
}

// A falling or unsorted table keeps its first 240 points in file order too: the announcement
// says which, in words that hold for its order.
TEST(FlowCInputTest, TheCutOfAFallingOrUnsortedTableIsAnnouncedTruly) {
  struct Case {
    std::string name;
    int (*xTenths)(int);  // X of point i (from 0) in tenths
    std::string announced;
  };
  const std::vector<Case> cases = {
      {"falling", [](int i) { return 299 - i; },
       "   ***** More than 240 points: only the first 240 are used,\n"
       "   ***** down to X = 6.0.\n"},
      {"unsorted", [](int i) { return (i * 7) % 300; },
       "   ***** More than 240 points: only the first 240 in the file are used,\n"
       "   ***** up to X = 17.3 on line 241.\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    std::string table = "' 300 points\r\n";
    for (int i = 0; i < 300; ++i) {
      const int x = c.xTenths(i);
      table += std::to_string(x / 10) + "." + std::to_string(x % 10) + "\t" + std::to_string(x * 3) + "\r\n";
    }
    ScratchDirectory::write("big.raw", table);
    console::HeadlessConsole h({"D", "C", "big", "1", "0", "0", "20", "20000"});
    h.runToEnd([&] { MainProgram(h.con); });
    const size_t announced = h.transcript().find(c.announced);
    ASSERT_NE(announced, std::string::npos) << c.name;
    EXPECT_LT(announced, h.transcript().find("Low X-coordinate (input signal) value =")) << c.name;
    EXPECT_EQ(Lines(ScratchDirectory::read("big.num")).size(), 242u) << c.name;
  }
}

// A byte 26 ends the table where it stands: the points before it go on through the flow, and
// the mark is announced with its line before the calibration questions.
TEST(FlowCInputTest, AByte26InsideTheTableIsAnnouncedWithItsLine) {
  ScratchDirectory dir;
  ScratchDirectory::write("t.raw", "' pump\r\n0\t0\r\n1\t5\r\n2\t12\r\n\x1a" "3\t20\r\n4\t30\r\n");
  console::HeadlessConsole h({"D", "C", "t", "1", "0", "0", "2", "20000"});
  h.runToEnd([&] { MainProgram(h.con); });
  const std::string transcript = h.transcript();
  const size_t announced = transcript.find(
      "   ***** The table ends at an end-of-file mark (byte 26) in line 5;\n"
      "   ***** the text after it is not read.\n");
  ASSERT_NE(announced, std::string::npos);
  EXPECT_LT(announced, transcript.find("Low X-coordinate (input signal) value ="));
  EXPECT_EQ(Lines(ScratchDirectory::read("t.num")).size(), 5u);

  // A mark at the very end of the file takes nothing away and is not announced.
  ScratchDirectory::write("t.raw", "' pump\r\n0\t0\r\n1\t5\r\n2\t12\r\n\x1a");
  console::HeadlessConsole again({"D", "C", "t", "1", "0", "0", "2", "20000"});
  again.runToEnd([&] { MainProgram(again.con); });
  EXPECT_EQ(again.transcript().find("end-of-file mark"), std::string::npos);
}

// Lines with no number for X and Y carry no point: they are left out, and announced with the
// first of them before the calibration questions.
TEST(FlowCInputTest, LinesWithoutANumberForXAndYAreLeftOutAndAnnounced) {
  struct Case {
    std::string table, announced;
  };
  const std::vector<Case> cases = {
      {"X\tY\r\n-\t-\r\n0\t0\r\n1\t5\r\n2\t12\r\n3\t20\r\n",
       "   ***** Line 2 holds no number for X and Y; it is left out.\n"},
      {"X\tY\r\n------\t------\r\n0\t0\r\n1\t5\r\n#N/A\t#N/A\r\n2\t12\r\n3\t20\r\n",
       "   ***** 2 lines hold no number for X and Y (the first is line 2);\n"
       "   ***** they are left out.\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScratchDirectory::write("t.raw", c.table);
    console::HeadlessConsole h({"D", "C", "t", "1", "0", "0", "3", "20000"});
    h.runToEnd([&] { MainProgram(h.con); });
    const std::string transcript = h.transcript();
    const size_t announced = transcript.find(c.announced);
    ASSERT_NE(announced, std::string::npos) << c.table;
    EXPECT_LT(announced, transcript.find("Low X-coordinate (input signal) value =")) << c.table;
    EXPECT_EQ(Lines(ScratchDirectory::read("t.num")).size(), 6u) << c.table;
  }
}

// A file that is no table, a gigabyte without a line end above all, is refused at its first
// line, read no further than the reader holds: no derived check file, back to the menu.
TEST(FlowCInputTest, AFileWithoutLineEndsIsRefusedAtOnce) {
  ScratchDirectory dir;
  ScratchDirectory::write("t.raw", "1 2 3 4 5 6 7 8 9");
  std::filesystem::resize_file("t.raw", std::uintmax_t{1} << 30);  // zeros after the digits, no disk taken
  console::HeadlessConsole h({"D", "C", "t", "1", "{SPACE}"});
  h.runToEnd([&] { MainProgram(h.con); });
  EXPECT_NE(h.transcript().find("   ***** t.raw is not read: its line 1 holds more than 65536 characters.\n"
                                "   ***** Export the table as text, one point a line.\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("t.dvd"));
  EXPECT_EQ(h.row(13), kMenuTitle);
  EXPECT_TRUE(h.boxes().empty());
}

}  // namespace
}  // namespace morvane
