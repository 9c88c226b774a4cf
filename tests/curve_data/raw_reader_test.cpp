// Tests of the raw-input-table reader: encoding detection on every byte pattern that decides
// it, the UTF-16 and byte readers, comments, fields, the point limit and the failed reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "curve_data/curve_data.h"
#include "curve_data/raw_reader.h"
#include "tests/support/table_read_expect.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// The text as UTF-16 code units, each character one unit.
std::string Utf16(const std::string& text, bool bigEndian, bool mark) {
  std::string bytes;
  if (mark) bytes += bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

using Points = std::vector<std::pair<std::string, std::string>>;

// The bytes as the table in.raw, read into the run.
void ReadTable(TestRun& t, const std::string& bytes, int16_t XCOL = 1, int16_t YCOL = 2) {
  ScratchDirectory::write("in.raw", bytes);
  ReadRawFile(t.run, "in.raw", XCOL, YCOL);
}

// The run's points 1 to N.
Points PointsOf(const TestRun& t) {
  Points points;
  for (int i = 1; i <= t.S.N; ++i) points.emplace_back(t.S.X_S[i], t.S.Y_S[i]);
  return points;
}

// Points 1 to `points`, one a line, each X its number and each Y twice that, then `tail`.
std::string NumberedTable(int points, const std::string& tail = "") {
  std::string lines;
  for (int i = 1; i <= points; ++i) lines += std::to_string(i) + "\t" + std::to_string(2 * i) + "\r\n";
  return lines + tail;
}

TEST(TextEncodingTest, EveryDecidingBytePatternGivesItsEncoding) {
  struct Case {
    std::string name, bytes;
    int16_t encoding;
  };
  const std::string sixteen = "abcdefghijklmnop";  // no CR or LF
  const std::vector<Case> cases = {
      {"empty", "", -1},
      {"15 bytes", "1 2\r\n3 4\r\n5 6\r\n", -1},
      {"16 bytes", "1 2\r\n3 4\r\n5 6\r\n7", 1},
      {"mark FF FE", "\xFF\xFE" + sixteen, 2},
      {"mark FE FF", "\xFE\xFF" + sixteen, 3},
      {"mark EF BB BF", "\xEF\xBB\xBF" + sixteen, 4},
      {"EF BB without BF", "\xEF\xBB" "a" + sixteen, 1},
      {"LE without mark", "1\0 \0" "2\0\r\0\n\0" "3\0 \0" "4\0"s, 2},
      {"BE without mark", "\0" "1\0 \0" "2\0\r\0\n\0" "3\0 \0" "4"s, 3},
      {"LF first in a pair, 0 second", "ab\n\0cdefghijklmn"s, 2},
      {"0 first, LF second", "ab\0\ncdefghijklmn"s, 3},
      {"CR first in a pair", "ab\rdefghijklmnop", 1},
      {"CR second in a pair", "a\rcdefghijklmnop", 1},
      {"CR LF in one pair", "ab\r\nefghijklmnop", 1},
      {"line end after byte 16", sixteen + "qrst\r\n", 1},
      {"UTF-16 line end in the second block", sixteen + "\0\r"s + "xy", 3},
      {"19 bytes, odd last byte unexamined", "abc\0efghijklmnop" "ab\r"s, 1},
      {"last block 97 13 10", sixteen + "a\r\n", 1},
      {"last block of one byte", sixteen + "\r", 1},
      {"no line end at all", std::string(1000, 'a'), 1},
      {"zero bytes only", std::string(64, '\0'), 1},
      {"pair of a lone 0 and a CR in different pairs", "a\0\rbcdefghijklmno"s, 1},
  };
  for (const Case& c : cases) {
    TestRun t;
    ScratchDirectory::write("in.raw", c.bytes);
    EXPECT_EQ(DetectTextEncoding(t.run, "in.raw"), c.encoding) << c.name;
    EXPECT_EQ(t.S.ERRFLAG, 0) << c.name;
  }
}

TEST(TextEncodingTest, MissingFileGivesMinusOneAndClosesFileOne) {
  TestRun t;
  EXPECT_EQ(DetectTextEncoding(t.run, "absent.raw"), -1);
  EXPECT_EQ(t.S.ERRFLAG, 1);
  ReadRawFile(t.run, "absent.raw", 1, 2);
  EXPECT_EQ(t.S.N, -1);
  std::filesystem::create_directory("folder.raw");
  ReadRawFile(t.run, "folder.raw", 1, 2);
  EXPECT_EQ(t.S.N, -1);
  EXPECT_TRUE(t.h.boxes().empty());
}

TEST(TextEncodingTest, CodeUnitsAndBytes) {
  TestRun t;
  ScratchDirectory::write("w.bin", "A\0\0B\xB0\0\xAC\x20Z"s);
  t.h.con.open(1, "w.bin", console::FileMode::Binary);
  EXPECT_EQ(ReadCodeUnit(t.run, ENCUTF16LE), 'A');
  EXPECT_EQ(ReadCodeUnit(t.run, ENCUTF16BE), 'B');
  EXPECT_EQ(ReadCodeUnit(t.run, ENC8BIT), 0xB0);  // any code but big-endian reads little-endian
  EXPECT_EQ(ReadCodeUnit(t.run, ENCUTF16LE), 0x20AC);
  EXPECT_EQ(ReadCodeUnit(t.run, ENCUTF16LE), -1);  // an odd last byte is dropped
  t.h.con.close(1);

  t.h.con.open(1, "w.bin", console::FileMode::Binary);
  for (char expected : "A\0\0B\xB0\0\xAC\x20Z"s) EXPECT_EQ(ReadByte(t.run), static_cast<uint8_t>(expected));
  EXPECT_EQ(ReadByte(t.run), -1);
  t.h.con.close(1);
}

TEST(RawReaderTest, LinesCommentsAndFieldsGiveThePoints) {
  struct Case {
    std::string name, bytes;
    Points points;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<Case> cases = {
      {"16 bytes", "1 2\r\n3 4\r\n5 6\r\n7", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"comment and empty lines", "' 1 2\r\n\r\n   \r\n   ' 1 2\r\n\t' 1 2\r\n  8 9", {{"1", "2"}, {"8", "9"}}},
      {"mark then apostrophe", bom + "'1 2\r\n3 4\r\n5 6\r\n", {{"3", "4"}, {"5", "6"}}},
      {"mark, spaces, apostrophe", bom + "  ' Tank 7, level sensor LT-2\r\n3 4\r\n5 6\r\n", {{"3", "4"}, {"5", "6"}}},
      {"mark then a point", bom + "1 2\r\n3 4\r\n5 6\r\n", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"mark then a text line", bom + "'abcdefgh\r\n3 4\r\n", {{"3", "4"}}},
      {"comma, exponent, label", "1,5 2,5\r\n1E3 7\r\nP1: 0.5 -3\r\n-.5 +-2\r\n",
       {{"1,5", "2,5"}, {"1000", "7"}, {"1", "0.5"}, {"-.5", "+-2"}}},
      {"one field only", "10\r\nabc 20 def\r\n1.2.3 1-2 \r\n", {{"1.2.3", "1-2"}}},
      {"CR, LF, LF CR line ends", "1 2\r3 4\n5 6\n\r7 8", {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}}},
      {"byte 26 ends the file", "1 2\r\n3 4\r\n\x1a" "5 6\r\n", {{"1", "2"}, {"3", "4"}}},
      {"eleven fields", "1 2 3 4 5 6 7 8 9 10 11 12\r\n", {{"1", "2"}}},
      {"characters above 127 separate", "1\xB0" "5\xF8" "2\r\n7\xB0" "8 9 10\r\n", {{"1", "5"}, {"7", "8"}}},
      {"UTF-16 LE with mark", Utf16("1 2\r\n'3 4\r\n\r\n\r\n5 6\r\n", false, true), {{"1", "2"}, {"5", "6"}}},
      {"UTF-16 BE without mark, no last line end", Utf16("1 2\r\n3 4\r\n   5 6", true, false),
       {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"UTF-16 odd last byte", Utf16("1 2\n3 4", false, true) + "9", {{"1", "2"}, {"3", "4"}}},
      {"UTF-16 LE mark line is a comment", Utf16("' Tank 2 table, revision 3\r\n3 4\r\n", false, true), {{"3", "4"}}},
      {"UTF-16 BE mark line is a comment", Utf16("'1 2\r\n3 4\r\n", true, true), {{"3", "4"}}},
      {"UTF-16 mark, then a point", Utf16("1 2\r\n3 4\r\n", true, true), {{"1", "2"}, {"3", "4"}}},
      {"UTF-16 mark only at the start", Utf16("1 2\r\n", false, true) + "\xFF\xFE"s + Utf16("'3 4\r\n", false, false),
       {{"1", "2"}, {"3", "4"}}},
      {"UTF-16 wide characters separate", Utf16("1\r\n", false, true) + "2\0\xAC\x20" "3\0\r\0"s + Utf16("x4 5\n", false, false),
       {{"2", "3"}, {"4", "5"}}},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.bytes);
    EXPECT_EQ(PointsOf(t), c.points) << c.name;
  }
}

// Spreadsheet exports with decimal commas or thousands separators keep them in the point texts,
// in every encoding, for the analysis to refuse; comma-separated tables are read as before.
TEST(RawReaderTest, CommasBetweenDigitsOfTabOrSemicolonLinesStayInTheTexts) {
  struct Case {
    std::string name, text;
    Points points;
  };
  const std::vector<Case> cases = {
      {"decimal commas, tabs", "4,00\t408,8\r\n8,00\t500\r\n", {{"4,00", "408,8"}, {"8,00", "500"}}},
      {"decimal commas, semicolons", "4,00;408,8\r\n", {{"4,00", "408,8"}}},
      {"thousands separators", "1,234.5\t100\r\n", {{"1,234.5", "100"}}},
      {"one decimal comma", "1,5;2\r\n", {{"1,5", "2"}}},
      {"commas only", "4,408\r\n4, 408\r\n1,5,2,5\r\n", {{"4", "408"}, {"4", "408"}, {"1", "5"}}},
      {"tabs, commas beside no digit", "4,\t408\r\n,8\t, 500\r\n", {{"4", "408"}, {"8", "500"}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::pair<std::string, std::string>> encodings = {
        {"8-bit", c.text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" "' heading\r\n" + c.text},
        {"UTF-16 LE", Utf16(c.text, false, true)},
        {"UTF-16 BE", Utf16(c.text, true, false)},
    };
    for (const auto& [encoding, bytes] : encodings) {
      TestRun t;
      ReadTable(t, bytes + std::string(16, ' '));  // every table long enough to read
      EXPECT_EQ(PointsOf(t), c.points) << c.name << ", " << encoding;
    }
  }
}

TEST(RawReaderTest, FieldNumbersChooseTheColumns) {
  TestRun t;
  const std::string bytes = "*   7  -1.50  12.5\r\n    8   2.00  13.0   1.0000000\r\n";
  ReadTable(t, bytes, 2, 3);
  EXPECT_EQ(PointsOf(t), (Points{{"-1.50", "12.5"}, {"2.00", "13.0"}}));
  ReadTable(t, bytes, 3, 3);
  EXPECT_EQ(PointsOf(t), (Points{{"12.5", "12.5"}, {"13.0", "13.0"}}));
  ReadTable(t, bytes, 4, 1);
  EXPECT_EQ(PointsOf(t), (Points{{"1.0000000", "8"}}));
}

TEST(RawReaderTest, AtMost240PointsAreTakenAndOlderEntriesStay) {
  TestRun t;
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "' comment\r\n" + std::to_string(i) + "\t" + std::to_string(2 * i) + "\r\n";
  ReadTable(t, lines);
  EXPECT_EQ(t.S.N, 240);
  EXPECT_EQ(t.S.X_S[240], "240");
  EXPECT_EQ(t.S.Y_S[240], "480");

  ReadTable(t, "7 8\r\n9 10\r\n11 12\r\n");
  EXPECT_EQ(t.S.N, 3);
  EXPECT_EQ(t.S.X_S[4], "4");  // above N, as the earlier read left it

  // A UTF-16 table stops at the limit as well.
  ReadTable(t, Utf16(lines, false, true));
  EXPECT_EQ(t.S.N, 240);
  EXPECT_EQ(t.S.Y_S[240], "480");
}

// A read kept apart gives what ReadRawFile would put into the run, and leaves the run's points
// and remarks as they were.
TEST(RawReaderTest, ATableReadApartLeavesTheRunsPointsAlone) {
  TestRun t;
  ReadTable(t, "1 2\r\n3 4\r\n5 6\r\n7 8\r\n");
  const SharedState before = t.S;

  std::string other = "1 10 1,5\r\n";
  for (int i = 2; i <= 241; ++i)
    other += std::to_string(i) + " " + std::to_string(10 * i) + " " + std::to_string(i) + "\r\n";
  ScratchDirectory::write("other.dvd", other);
  const TablePoints table = ReadTablePoints(t.run, "other.dvd", 2, 3);
  EXPECT_EQ(table.N, 240);
  EXPECT_EQ(table.Y_S[1], "1,5");
  EXPECT_TRUE(table.DECIMALMARKS);
  EXPECT_EQ(table.CUTOFFX_S, "2400");
  ExpectRunHoldsRead(t.S, before);

  ReadRawFile(t.run, "other.dvd", 2, 3);
  ExpectRunHoldsRead(t.S, table);
}

// A table cut at 240 points keeps exactly what it kept before, and says where it was cut. A
// line after the 240th point that carries no point is no cut: it is left out as anywhere else.
TEST(RawReaderTest, MoreThan240PointsAreNoticedWithoutKeepingMore) {
  struct Case {
    std::string name, bytes;
    std::string CUTOFFX_S;
    int64_t NOPOINTLINE = 0;
  };
  const std::vector<Case> cases = {
      {"300 points", NumberedTable(300), "240"},
      {"241 points", NumberedTable(241), "240"},
      {"241st after comments and short lines", NumberedTable(240, "' end\r\n\r\n7\r\n241 1\r\n"), "240"},
      {"240 points, then comments and short lines", NumberedTable(240, "' end\r\n\r\n7\r\n"), ""},
      {"240 points, then a row of dashes", NumberedTable(240, "-\t-\r\n"), "", 241},
      {"a row of dashes before the 241st point", NumberedTable(240, "-\t-\r\n241\t1\r\n"), "240", 241},
      {"240 points, then a point without its Y", NumberedTable(240, "241\t-\r\n"), "240"},
      {"239 points", NumberedTable(239), ""},
      {"UTF-16, 300 points", Utf16(NumberedTable(300), false, true), "240"},
      {"UTF-16, 241st without line end", Utf16(NumberedTable(240, "241 1"), true, false), "240"},
      {"UTF-16, 240 points", Utf16(NumberedTable(240), false, true), ""},
      {"UTF-16, 240 points, then a row of dashes", Utf16(NumberedTable(240, "-\t-"), false, true), "", 241},
  };
  for (const Case& c : cases) {
    TestRun t;
    t.S.X_S[0] = "untouched";
    ReadTable(t, c.bytes);
    EXPECT_EQ(t.S.CUTOFFX_S, c.CUTOFFX_S) << c.name;
    EXPECT_EQ(t.S.NOPOINTLINE, c.NOPOINTLINE) << c.name;
    EXPECT_EQ(t.S.NONUMBERLINE, 0) << c.name;
    EXPECT_EQ(t.S.N, c.name == "239 points" ? 239 : 240) << c.name;
    EXPECT_EQ(t.S.X_S[t.S.N], std::to_string(t.S.N)) << c.name;
    EXPECT_EQ(t.S.Y_S[t.S.N], std::to_string(2 * t.S.N)) << c.name;
    EXPECT_EQ(t.S.X_S[0], "untouched") << c.name;
  }

  // Every read starts afresh.
  TestRun t;
  ReadTable(t, NumberedTable(300));
  ReadTable(t, NumberedTable(5));
  EXPECT_EQ(t.S.CUTOFFX_S, "");
}

// The point cut off is named by its line as the platform counts lines, empty ones included.
TEST(RawReaderTest, TheLastPointOfACutTableIsNamedByItsLine) {
  std::string lines = "' table\r\n\r\n";
  for (int i = 1; i <= 241; ++i) lines += std::to_string(i) + " " + std::to_string(i) + (i == 100 ? "\r\n\n\r" : "\r\n");
  for (const auto& [encoding, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"8-bit", lines}, {"UTF-16 LE", Utf16(lines, false, true)}, {"UTF-16 BE", Utf16(lines, true, false)}}) {
    TestRun t;
    ReadTable(t, bytes);
    EXPECT_EQ(t.S.CUTOFFX_S, "240") << encoding;
    EXPECT_EQ(t.S.CUTOFFLINE, 243) << encoding;  // two lines before, one empty line after point 100
  }
}

// A byte 26 ends the file; where text follows it, its line is kept for the announcement. A mark
// at the end of the file, or one followed only by blanks, takes nothing away.
TEST(RawReaderTest, AByte26BeforeTheEndOfTheTextIsNotedWithItsLine) {
  struct Case {
    std::string name, bytes;
    int16_t N;
    int64_t ENDMARKLINE;
  };
  const std::vector<Case> cases = {
      {"at the start of a line", "1 2\r\n3 4\r\n\x1a" "5 6\r\n7 8\r\n", 2, 3},
      {"inside a line", "1 2\r\n3 4\x1a" "5 6\r\n7 8\r\n", 2, 2},
      {"after LF line ends", "1 2\n3 4\n\n\x1a" "5 6\n7 8\n", 2, 4},
      {"before a comment only", "1 2\r\n3 4\r\n\x1a' the end\r\n", 2, 3},
      {"at the end", "1 2\r\n3 4\r\n5 6\r\n\x1a", 3, 0},
      {"then blanks", "1 2\r\n3 4\r\n5 6\r\n\x1a\r\n \t\x1a\x1a\r\n", 3, 0},
      {"no mark", "1 2\r\n3 4\r\n5 6\r\n7 8\r\n", 4, 0},
      {"UTF-16 reads on", Utf16("1 2\r\n3 4\r\n\x1a" "5 6\r\n", false, true), 3, 0},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.bytes);
    EXPECT_EQ(t.S.N, c.N) << c.name;
    EXPECT_EQ(t.S.ENDMARKLINE, c.ENDMARKLINE) << c.name;
    EXPECT_TRUE(t.h.boxes().empty()) << c.name;
  }
}

// A minus sign and an en dash reach the readings in every encoding: UTF-16 keeps them apart from
// the other characters above 255, which still read as 127.
TEST(RawReaderTest, MinusSignsAndDashesReachTheReadingsInEveryEncoding) {
  const std::string wideMinus = "\x12\x22"s, wideDash = "\x13\x20"s, wideEuro = "\xAC\x20"s;  // LE units
  struct Case {
    std::string name, bytes;
    Points points;
  };
  const std::vector<Case> cases = {
      {"UTF-8", "\xEF\xBB\xBF" "4\t\xE2\x88\x92" "9000\r\n5\t\xE2\x80\x93" "8000\r\n6\t" "7000\r\n",
       {{"4", "-9000"}, {"5", "-8000"}, {"6", "7000"}}},
      {"8-bit", "4\t\x96" "9000\r\n5\t" "8000\r\n6\t" "7000\r\n", {{"4", "-9000"}, {"5", "8000"}, {"6", "7000"}}},
      {"UTF-16", Utf16("4\t", false, true) + wideMinus + Utf16("9000\r\n5\t", false, false) + wideDash +
                     Utf16("8000\r\n6\t", false, false) + wideEuro + Utf16("7000\r\n", false, false),
       {{"4", "-9000"}, {"5", "-8000"}, {"6", "7000"}}},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.bytes);
    EXPECT_EQ(PointsOf(t), c.points) << c.name;
  }
  // A UTF-16 line is as long as its characters, however the reading holds them.
  TestRun t;
  std::string line = Utf16("1 ", false, true);
  for (size_t k = 2; k + 3 <= LONGEST_LINE; k += 3) line += wideMinus + Utf16("5 ", false, false);
  ReadTable(t, line + Utf16("\r\n3 4\r\n", false, false));
  EXPECT_EQ(t.S.LONGLINE, 0);
  EXPECT_EQ(t.S.N, 2);
  EXPECT_EQ(t.S.Y_S[1], "-5");
}

// A line with no number in its X and Y cells carries no point and is left out; one with a number
// in only one of them stops the reading, for the table's refusal.
TEST(RawReaderTest, CellsWithoutANumberLeaveTheLineOutOrStopTheReading) {
  struct Case {
    std::string name, text;
    int16_t N;
    int64_t NONUMBERLINE;
    std::string NONUMBER_S;
    int64_t NOPOINTLINE, NOPOINTLINES;
  };
  const std::vector<Case> cases = {
      {"clean", "1\t2\r\n3\t4\r\n", 2, 0, "", 0, 0},
      {"a dash for Y", "1\t2\r\n3\t-\r\n5\t6\r\n", 1, 2, "-", 0, 0},
      {"a point for X", "1\t2\r\n.\t4\r\n", 1, 2, ".", 0, 0},
      {"a spreadsheet error", "' heading\r\n1;2\r\n3;#DIV/0!\r\n", 1, 3, "#DIV/0!", 0, 0},
      {"no number in both", "-\t-\r\n1\t2\r\n------\t------\r\n#N/A\t#N/A\r\n3\t4\r\n", 2, 0, "", 1, 3},
      {"in a column not read", "1\t2\t-\r\n3\t4\t#N/A\r\n", 2, 0, "", 0, 0},
      {"a line with one cell", "1\t2\r\n-\r\n3\t4\r\n", 2, 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.text + std::string(16, ' '));
    EXPECT_EQ(t.S.N, c.N) << c.name;
    EXPECT_EQ(t.S.NONUMBERLINE, c.NONUMBERLINE) << c.name;
    EXPECT_EQ(t.S.NONUMBER_S, c.NONUMBER_S) << c.name;
    EXPECT_EQ(t.S.NOPOINTLINE, c.NOPOINTLINE) << c.name;
    EXPECT_EQ(t.S.NOPOINTLINES, c.NOPOINTLINES) << c.name;
  }
}

// Whole numbers with a point as thousands separator are noted where a semicolon column shows them.
TEST(RawReaderTest, PointsAsThousandsSeparatorsAreNotedWhereTheColumnShowsThem) {
  struct Case {
    std::string name, text;
    int64_t POINTGROUPLINE;
    std::string POINTGROUP_S;
  };
  const std::vector<Case> cases = {
      {"rising", "X;Y\r\n4;500\r\n8;1.250\r\n12;2.000\r\n16;19.000\r\n", 3, "1.250"},
      {"falling", "4;19.000\r\n8;2.000\r\n12;500\r\n", 1, "19.000"},
      {"in X", "250;4\r\n1.250;8\r\n20.000;12\r\n", 2, "1.250"},
      {"decimals in order", "4;0.5\r\n8;1.250\r\n12;2.000\r\n", 0, ""},
      {"three places, no whole number", "4;1.500\r\n8;1.250\r\n12;2.000\r\n", 0, ""},
      {"a whole number of 1000 or more", "4;500\r\n8;1.250\r\n12;1500\r\n16;1.000\r\n", 0, ""},
      {"two places", "4;500\r\n8;1.25\r\n12;2.000\r\n", 0, ""},
      {"in order neither way", "4;500\r\n8;1.250\r\n12;300\r\n16;2.000\r\n", 0, ""},
      {"tabs", "4\t500\r\n8\t1.250\r\n12\t2.000\r\n", 0, ""},
      // The analysis sorts the points, so where the other column's order tells the two readings
      // apart, the order of the lines says nothing.
      {"decimals added at the end", "X;Y\r\n0;0\r\n5;500\r\n10;1000\r\n1.250;125\r\n2.500;250\r\n3.750;375\r\n", 0,
       ""},
      {"decimals added at the end, in Y", "0;0\r\n500;5\r\n1000;10\r\n125;1.250\r\n250;2.500\r\n", 0, ""},
      {"points for thousands with a point added at the end", "1;500\r\n3;1.250\r\n4;2.000\r\n5;2.750\r\n2;875\r\n",
       2, "1.250"},
      // Where the other column's order tells nothing, the file's order decides.
      {"both columns with points for thousands", "500;100\r\n1.000;1.250\r\n1.500;2.500\r\n2.000;3.750\r\n", 2,
       "1.000"},
      {"decimals added at the end, a curve that turns back", "0;0\r\n5;500\r\n10;1000\r\n1.250;900\r\n2.500;800\r\n",
       4, "1.250"},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.text + std::string(16, ' '));
    EXPECT_EQ(t.S.POINTGROUPLINE, c.POINTGROUPLINE) << c.name;
    EXPECT_EQ(t.S.POINTGROUP_S, c.POINTGROUP_S) << c.name;
  }
}

// A line longer than the reader holds stops the reading there, in every encoding: the points
// before it stay, nothing after it is read, and the file is never read whole.
TEST(RawReaderTest, ALineLongerThanTheReaderHoldsStopsTheReading) {
  const std::string longest(LONGEST_LINE - 2, '7');  // "3 " and this: the longest line held
  struct Case {
    std::string name, bytes;
    int16_t N;
    int64_t LONGLINE;
  };
  const std::vector<Case> cases = {
      {"the longest line held", "1 2\r\n3 " + longest + "\r\n5 6\r\n", 3, 0},
      {"one character more", "1 2\r\n3 " + longest + "7\r\n5 6\r\n", 1, 2},
      {"no line end at all", std::string(4 * LONGEST_LINE, '1'), 0, 1},
      {"no line end, spaces", std::string(3 * LONGEST_LINE, ' ') + "1 2\r\n", 0, 1},
      {"UTF-16, one character more", Utf16("1 2\r\n\r\n3 " + longest + "7\r\n5 6\r\n", false, true), 1, 3},
      {"UTF-16 without mark, no line end", Utf16(std::string(4 * LONGEST_LINE, '1'), false, false), 0, 1},
      // A byte-order mark counts toward the first line's length: three characters in UTF-8, one
      // in UTF-16, as many as the file's encoding gives it.
      {"UTF-8, the mark and a line three shorter", "\xEF\xBB\xBF" "3 " + longest.substr(3) + "\r\n5 6\r\n", 2, 0},
      {"UTF-8, the mark and a line two shorter", "\xEF\xBB\xBF" "3 " + longest.substr(2) + "\r\n5 6\r\n", 0, 1},
      {"UTF-16, the mark and a line one shorter", Utf16("3 " + longest.substr(1) + "\r\n5 6\r\n", false, true), 2, 0},
      {"UTF-16, the mark and the longest line", Utf16("3 " + longest + "\r\n5 6\r\n", true, true), 0, 1},
      {"UTF-16 without mark, the longest line", Utf16("3 " + longest + "\r\n5 6\r\n", true, false), 2, 0},
      {"UTF-16, the mark on a line of its own", Utf16("\r\n3 " + longest + "\r\n5 6\r\n", false, true), 2, 0},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.bytes);
    EXPECT_EQ(t.S.N, c.N) << c.name;
    EXPECT_EQ(t.S.LONGLINE, c.LONGLINE) << c.name;
    if (c.N == 3) {
      EXPECT_EQ(t.S.Y_S[2], longest) << c.name;
    }
  }
}

// The encoding scan stops where the longest line held would have ended: a file without line
// ends is not read to its end.
TEST(TextEncodingTest, TheScanForALineEndStopsBeyondTheLongestLine) {
  TestRun t;
  const size_t window = 2 * (LONGEST_LINE + 1);
  ScratchDirectory::write("in.raw", std::string(window + 64, 'a') + "\0\n"s);
  EXPECT_EQ(DetectTextEncoding(t.run, "in.raw"), ENC8BIT);
  ScratchDirectory::write("in.raw", std::string(window - 2, 'a') + "\0\n"s);
  EXPECT_EQ(DetectTextEncoding(t.run, "in.raw"), ENCUTF16BE);
}

// What the reader kept as written is noted for the refusal, but only for the points taken.
TEST(RawReaderTest, ReadingsKeptAsWrittenAreNotedForThePointsTaken) {
  struct Case {
    std::string name, text;
    bool DECIMALMARKS, WIDEEXPONENT;
  };
  const std::vector<Case> cases = {
      {"clean", "1\t2\r\n3\t4\r\n", false, false},
      {"read forms", "1\t1.5E+03\r\n3,\"4,000.5\"\r\n", false, false},
      {"a decimal comma", "1\t2\r\n3\t4,5\r\n", true, false},
      {"a thousands separator", "1\t2\r\n3\t4 000\r\n", true, false},
      {"a wide exponent", "1\t2E+100\r\n", false, true},
      {"both", "1,5\t2E+100\r\n", true, true},
      {"in a column not read", "1\t2\t3,5\t4E+100\r\n", false, false},
  };
  for (const Case& c : cases) {
    TestRun t;
    ReadTable(t, c.text + std::string(16, ' '));
    EXPECT_EQ(t.S.DECIMALMARKS, c.DECIMALMARKS) << c.name;
    EXPECT_EQ(t.S.WIDEEXPONENT, c.WIDEEXPONENT) << c.name;
  }
  // Beyond the 240 points taken nothing is noted.
  TestRun t;
  ReadTable(t, NumberedTable(240, "241\t1,5\r\n"));
  EXPECT_EQ(t.S.CUTOFFX_S, "240");
  EXPECT_FALSE(t.S.DECIMALMARKS);
}

// A table line in each encoding a table comes in; nothing where Windows-1252 has no character
// for one of its own.
std::vector<std::pair<std::string, std::string>> Encodings(const std::u32string& text) {
  std::string utf8, utf16le = "\xFF\xFE", utf16be;
  std::optional<std::string> windows1252 = "";
  for (char32_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    }
    utf16le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    utf16be += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    const char32_t byte = c == U'\u2013' ? 0x96 : c == U'\u2019' ? 0x92 : c;
    if (windows1252 && byte <= 0xFF && (byte < 0x80 || byte >= 0xA0 || c != byte)) {
      *windows1252 += static_cast<char>(byte);
    } else {
      windows1252.reset();
    }
  }
  std::vector<std::pair<std::string, std::string>> encodings = {
      {"UTF-8", utf8}, {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8}, {"UTF-16 LE", utf16le}, {"UTF-16 BE", utf16be}};
  if (windows1252) encodings.emplace_back("Windows-1252", *windows1252);
  return encodings;
}

// A space of any kind before a minus sign, a thousands space between digits and any other space
// read alike in every encoding: one table of characters serves them all.
TEST(RawReaderTest, SpacesAndSignsReadAlikeInEveryEncoding) {
  struct Case {
    std::u32string line;
    std::string X, Y;  // both empty: the reading is kept for its thousands separator
  };
  const std::vector<Case> cases = {
      {U"4\t\u00A0\u2212200.0", "4", "-200.0"},
      {U"4\t\u00A0\u2013200.0", "4", "-200.0"},
      {U"4\t\u2007\u2212200.0", "4", "-200.0"},
      {U"4\t\u2009\u2212200.0", "4", "-200.0"},
      {U"4\t\u202F\u2212200.0", "4", "-200.0"},
      {U"4 \u3000\u2013200.0", "4", "-200.0"},
      {U"4\t\u2019\u2013200.0", "4", "-200.0"},
      {U"4\u3000250", "4", "250"},
      {U"4\u2002250", "4", "250"},
      {U"4\t19\u2192000", "4", "19"},
      {U"4\t1\u00A0000.0", "", ""},
      {U"4\t1\u2007000.0", "", ""},
      {U"4\t1\u2009000.0", "", ""},
      {U"4\t1\u202F000.0", "", ""},
      {U"4\t1\u2019000.0", "", ""},
      {U"4\t1\u3000000.0", "", ""},
  };
  for (const Case& c : cases) {
    for (const auto& [encoding, bytes] : Encodings(U"' a heading long enough to read\r\n" + c.line + U"\r\n")) {
      SCOPED_TRACE(encoding + ", line " + std::to_string(&c - cases.data() + 1));
      TestRun t;
      ReadTable(t, bytes);
      ASSERT_EQ(t.S.N, 1);
      EXPECT_EQ(t.S.DECIMALMARKS, c.X.empty());
      if (!c.X.empty()) {
        EXPECT_EQ(PointsOf(t), (Points{{c.X, c.Y}}));
      }
    }
  }
}

// A point whose X or Y is written in parentheses stops the reading, for the table's refusal; a
// number in parentheses in a column not read changes nothing.
TEST(RawReaderTest, AnXOrYInParenthesesStopsTheReading) {
  struct Case {
    std::string name, text;
    int16_t N;
    int64_t PARENLINE;
    std::string PAREN_S;
  };
  const std::vector<Case> cases = {
      {"a marked value", "' certificate\r\n4\t200\r\n5\t(250)\r\n6\t300\r\n", 1, 3, "(250)"},
      {"a header of tags", "FT (101)\tFI (101)\r\n4\t200\r\n", 0, 1, "(101)"},
      {"an accounting negative in X", "(4.5);200\r\n5;250\r\n", 0, 1, "(4.5)"},
      {"a column of uncertainties", "4\t200\t(0.05)\r\n5\t250\t(0.05)\r\n", 2, 0, ""},
      {"a commented line", "4\t200\r\n' 5\t(250)\r\n6\t300\r\n", 2, 0, ""},
  };
  TestRun t;
  for (const Case& c : cases) {
    ScratchDirectory::write("in.raw", c.text + std::string(16, ' '));
    const TablePoints table = ReadTablePoints(t.run, "in.raw", 1, 2);
    EXPECT_EQ(std::tie(table.N, table.PARENLINE, table.PAREN_S), std::tie(c.N, c.PARENLINE, c.PAREN_S)) << c.name;
  }
}

}  // namespace
}  // namespace morvane
