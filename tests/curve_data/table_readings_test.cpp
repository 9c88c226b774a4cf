// Tests of the readings of a raw-table line: what separates its numbers, the forms read as the
// number a spreadsheet meant, and those kept as written to refuse the table.
#include "curve_data/table_readings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvane {

bool operator==(const TableReading& a, const TableReading& b) { return a.text == b.text && a.fault == b.fault; }

void PrintTo(const TableReading& r, std::ostream* out) {
  *out << '"' << r.text << '"';
  if (r.fault == ReadingFault::DecimalMarks) *out << " (decimal marks)";
  if (r.fault == ReadingFault::WideExponent) *out << " (wide exponent)";
  if (r.fault == ReadingFault::NoNumber) *out << " (no number)";
  if (r.fault == ReadingFault::Parenthesized) *out << " (parenthesized)";
}

namespace {

struct LineCase {
  std::string line;
  std::vector<TableReading> readings;
};

TableReading Marks(std::string text) { return {std::move(text), ReadingFault::DecimalMarks}; }
TableReading Wide(std::string text) { return {std::move(text), ReadingFault::WideExponent}; }
TableReading NoNumber(std::string text) { return {std::move(text), ReadingFault::NoNumber}; }
TableReading Parens(std::string text) { return {std::move(text), ReadingFault::Parenthesized}; }

void ExpectReadings(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) EXPECT_EQ(ReadingsOfLine(c.line).readings, c.readings) << c.line;
}

// Lines whose numbers are their numeric fields read exactly as the fields split.
TEST(TableReadingsTest, PlainFieldsAndCommaSeparatedLinesReadAsTheirFields) {
  ExpectReadings({
      {"1 2", {{"1"}, {"2"}}},
      {"P1: 0.5 -3", {{"1"}, {"0.5"}, {"-3"}}},
      {"-.5 +-2", {{"-.5"}, {"+-2"}}},
      {"1.2.3 -5 +-5 1-2", {{"1.2.3"}, {"-5"}, {"+-5"}, {"1-2"}}},
      {"0,0", {{"0"}, {"0"}}},
      {"4,408", {{"4"}, {"408"}}},
      {"4, 408", {{"4"}, {"408"}}},
      {"1,5,2,5", {{"1"}, {"5"}, {"2"}, {"5"}}},
      {"1, 2 3", {{"1"}, {"2"}, {"3"}}},
      {"4,\t408", {{"4"}, {"408"}}},
      {",8\t, 500", {{"8"}, {"500"}}},
      {"level,\tvolume,\t1, 2\t,3\t4,\t5.,6\t7,.8", {{"1"}, {"2"}, {"3"}, {"4"}, {"5."}, {"6"}, {"7"}, {".8"}}},
      {"100 200 300", {{"100"}, {"200"}, {"300"}}},
      {"13 000 5", {{"13"}, {"000"}, {"5"}}},
      {"1234\xA0" "567", {{"1234"}, {"567"}}},
      {"1E5.5 3", {{"1"}, {"5.5"}, {"3"}}},
      {"TE5 6", {{"5"}, {"6"}}},
      {"1.2.3E5 1", {{"1.2.3"}, {"5"}, {"1"}}},
      {"", {}},
  });
}

// A comma between digits is a field separator where commas separate the line's numbers, even
// with a tab or semicolon elsewhere in the line, and part of its number where tabs, semicolons
// or spaces separate them.
TEST(TableReadingsTest, ACommaBetweenDigitsBelongsToItsNumberOnlyWhereItSeparatesNone) {
  ExpectReadings({
      {"1.5,2.5\t", {{"1.5"}, {"2.5"}}},
      {"1.5,2.5;", {{"1.5"}, {"2.5"}}},
      {"1.5,2.5,checked; ok", {{"1.5"}, {"2.5"}}},
      {"1.5,2.5,checked; 3 ok", {{"1.5"}, {"2.5"}, {"3"}}},
      {"1.5,2.5,checked;3;4", {{"1.5"}, {"2.5"}, {"3"}, {"4"}}},
      {"\t7,5", {{"7"}, {"5"}}},
      {"4\t5\t21,5", {{"4"}, {"5"}, Marks("21,5")}},
      {"4,00\t408,8", {Marks("4,00"), Marks("408,8")}},
      {"4,00;408,8", {Marks("4,00"), Marks("408,8")}},
      {"1,234.5\t100", {Marks("1,234.5"), {"100"}}},
      {"1,5;2", {Marks("1,5"), {"2"}}},
      {"-1,234,567;+0,5;", {Marks("-1,234,567"), Marks("+0,5")}},
      {"4 4000,5", {{"4"}, Marks("4000,5")}},
      {"4 1.234,5", {{"4"}, Marks("1.234,5")}},
      {"1,5 2,5", {Marks("1,5"), Marks("2,5")}},
      {"1,234.5 100", {Marks("1,234.5"), {"100"}}},
      {"1,2 3", {Marks("1,2"), {"3"}}},
  });
}

// A space (where spaces do not separate the numbers), a no-break space or an apostrophe before a
// group of three digits is a thousands separator; the number is kept as written.
TEST(TableReadingsTest, ThousandsSeparatorsKeepTheirNumberAsWritten) {
  ExpectReadings({
      {"13\t19 000,0", {{"13"}, Marks("19 000,0")}},
      {"19 000,0\t13", {Marks("19 000,0"), {"13"}}},
      {"13\t19 000", {{"13"}, Marks("19 000")}},
      {"13\t1 234 567,5", {{"13"}, Marks("1 234 567,5")}},
      {"13;-19 000.5", {{"13"}, Marks("-19 000.5")}},
      {"13;19\xA0" "000,0", {{"13"}, Marks("19\xA0" "000,0")}},
      {"13;19\xC2\xA0" "000,0", {{"13"}, Marks("19\xC2\xA0" "000,0")}},
      {"13;19\xE2\x80\xAF" "000,0", {{"13"}, Marks("19\xE2\x80\xAF" "000,0")}},
      {"13\t15'823.9", {{"13"}, Marks("15'823.9")}},
      {"13\t15\xE2\x80\x99" "823.9", {{"13"}, Marks("15\xE2\x80\x99" "823.9")}},
      {"13\t15\x92" "823.9", {{"13"}, Marks("15\x92" "823.9")}},
      {"13 15'823.9", {{"13"}, Marks("15'823.9")}},
      {"4.00, 19 000.0", {{"4.00"}, Marks("19 000.0")}},
      // Where spaces separate the numbers, only groups that end in a decimal comma join.
      {"13 19 000,0", {{"13"}, Marks("19 000,0")}},
      {"13 19 000", {{"13"}, {"19"}, {"000"}}},
      {"13 1 000 000,5 7", {{"13"}, Marks("1 000 000,5"), {"7"}}},
      {"5 600,5", {{"5"}, Marks("600,5")}},
      {"1 000,5 13", {{"1"}, Marks("000,5"), {"13"}}},
      {"13 1 000 000 7,5", {{"13"}, {"1"}, {"000"}, {"000"}, Marks("7,5")}},
      // Three digits must follow the separator, and at most three stand before the first.
      {"13\t5 1000", {{"13"}, {"5"}, {"1000"}}},
      {"13\t1234 567", {{"13"}, {"1234"}, {"567"}}},
      {"13\t1 23", {{"13"}, {"1"}, {"23"}}},
  });
}

// Quotes hold one cell: a point decimal with comma groups of three is certain and read; any
// other comma or separator in a quoted number leaves it as written.
TEST(TableReadingsTest, AQuotedNumberWithCommaGroupsAndAPointIsRead) {
  ExpectReadings({
      {"13,\"19,000.0\"", {{"13"}, {"19000.0"}}},
      {"\"13\",\"-1,234,567.25\"", {{"13"}, {"-1234567.25"}}},
      {"13\t\"19,000.0\"", {{"13"}, {"19000.0"}}},
      {"\"1,000.5\";\"2,000.25\"", {{"1000.5"}, {"2000.25"}}},
      {"13,\"19000.0\"", {{"13"}, {"19000.0"}}},
      {"13,\"19,000\"", {{"13"}, Marks("19,000")}},
      {"13,\"1,5\"", {{"13"}, Marks("1,5")}},
      {"13,\"19,00.0\"", {{"13"}, Marks("19,00.0")}},
      {"13,\"1234,567.0\"", {{"13"}, Marks("1234,567.0")}},
      {"13,\"19,000.\"", {{"13"}, Marks("19,000.")}},
      {"13,\"19 000.0\"", {{"13"}, Marks("19 000.0")}},
      {"\"4,00\";\"408,8\"", {Marks("4,00"), Marks("408,8")}},
      // A quote without a partner quotes nothing.
      {"13,\"19,000.0", {{"13"}, {"19"}, {"000.0"}}},
  });
}

// An exponent form is written out as a wide enough column shows the same value.
TEST(TableReadingsTest, ExponentFormsAreWrittenOut) {
  ExpectReadings({
      {"13\t1.3975E+04", {{"13"}, {"13975"}}},
      {"13,1.3975E+04", {{"13"}, {"13975"}}},
      {"1E3 7", {{"1000"}, {"7"}}},
      {"-2.5e-3;+1.5E+01", {{"-0.0025"}, {"15"}}},
      {"1.E5 0E0", {{"100000"}, {"0"}}},
      {"1.23450E+002 -0.0E+00", {{"123.45"}, {"0"}}},
      {".5E1 1.39755E4", {{"5"}, {"13975.5"}}},
      {"1E+099 5", {{"1" + std::string(99, '0')}, {"5"}}},
      {"1E-99 5", {{"0." + std::string(98, '0') + "1"}, {"5"}}},
      {"1E+120 5", {Wide("1E+120"), {"5"}}},
      {"1E-0100\t5", {Wide("1E-0100"), {"5"}}},
      {"1,3975E+04\t5", {Marks("1,3975E+04"), {"5"}}},
      // Fortran's D only in the form Fortran writes: a point before it, a sign after it.
      {"13\t1.5000D+03", {{"13"}, {"1500"}}},
      {"1.5d-03;7", {{"0.0015"}, {"7"}}},
      {"1.5000D+100 7", {Wide("1.5000D+100"), {"7"}}},
      {"12D4 7", {{"12"}, {"4"}, {"7"}}},
      {"1.5D3 7", {{"1.5"}, {"3"}, {"7"}}},
  });
}

// A minus sign or an en dash is a minus where a sign stands: before a number, after a separator
// or an exponent's letter. Between two digits it joins a range into one field, as a hyphen does;
// after a letter it separates.
TEST(TableReadingsTest, AMinusSignOrEnDashBeforeANumberIsAMinus) {
  const std::string minus = "\xE2\x88\x92", dash = "\xE2\x80\x93";
  ExpectReadings({
      {"4\t" + minus + "9000.5", {{"4"}, {"-9000.5"}}},
      {minus + "4;" + dash + ".5", {{"-4"}, {"-.5"}}},
      {"4, \x96" "9000", {{"4"}, {"-9000"}}},
      {"4 " + minus + "9000", {{"4"}, {"-9000"}}},
      {"4\t1.5E" + minus + "03", {{"4"}, {"0.0015"}}},
      {"4\t\"" + minus + "1,500.5\"", {{"4"}, {"-1500.5"}}},
      {"4" + dash + "20 mA\t7", {{"4-20"}, {"7"}}},
      {"0" + minus + "100\t7", {{"0-100"}, {"7"}}},
      {"4\x96" "20;7", {{"4-20"}, {"7"}}},
      {"4" + dash + " 20", {{"4"}, {"20"}}},
      {"LT" + dash + "2\t7", {{"2"}, {"7"}}},
      {"4\t" + minus + " 9000", {{"4"}, {"9000"}}},
      {"4\t\xE2\x80\x96" "9", {{"4"}, {"9"}}},  // the last byte of another UTF-8 character
      {"4\t\xB0\x96" "9", {{"4"}, {"9"}}},
  });
}

// Parentheses mark a negative amount to accounting and a reference value to a certificate: a
// number in them is kept as written, with its parentheses, whatever its form.
TEST(TableReadingsTest, ANumberInParenthesesIsKeptWithThem) {
  ExpectReadings({
      {"13\t(1500.0)", {{"13"}, Parens("(1500.0)")}},
      {"(4);(.5)", {Parens("(4)"), Parens("(.5)")}},
      {"13,\"(1,500.0)\"", {{"13"}, Parens("(1,500.0)")}},
      {"13\t(1.5E+03)", {{"13"}, Parens("(1.5E+03)")}},
      {"13\t(0.0)", {{"13"}, Parens("(0.0)")}},
      {"13\t(-5)", {{"13"}, Parens("(-5)")}},
      {"13\t(\xE2\x88\x92" "5)", {{"13"}, Parens("(-5)")}},
      {"13\t(1.500,0)", {{"13"}, Parens("(1.500,0)")}},
      {"FT (101)\tFI (101)", {Parens("(101)"), Parens("(101)")}},
      {"4\t250\t(0.05)", {{"4"}, {"250"}, Parens("(0.05)")}},
      {"f(15)\t7", {{"15"}, {"7"}}},
      {"13\t(15\t7)", {{"13"}, {"15"}, {"7"}}},
      {"13\t(-)", {{"13"}, NoNumber("-")}},
  });
}

// Where a comma and a space separate the numbers, a bare comma before "000" is a thousands
// separator: no number of its own starts so. Other bare commas there, and every comma where
// commas alone separate, still separate.
TEST(TableReadingsTest, ABareCommaBeforeThreeZerosInACommaAndSpaceLineIsAThousandsSeparator) {
  ExpectReadings({
      {"4.00, 19,000.0", {{"4.00"}, Marks("19,000.0")}},
      {"4.00, 1,000,000", {{"4.00"}, Marks("1,000,000")}},
      {"19,000.0, 4.00", {Marks("19,000.0"), {"4.00"}}},
      {"4.00, 19,500.0", {{"4.00"}, {"19"}, {"500.0"}}},
      {"4.00, 19,0001", {{"4.00"}, {"19"}, {"0001"}}},
      {"4.00,19,000.0", {{"4.00"}, {"19"}, {"000.0"}}},
      {"4,000", {{"4"}, {"000"}}},
  });
}

// The spaces locales write between thousands (no-break, figure, thin, narrow no-break) are
// thousands separators wherever they stand between groups, in UTF-8 as in 8-bit text.
TEST(TableReadingsTest, EveryThousandsSpaceSeparatesThousands) {
  for (const std::string space : {"\xA0", "\xC2\xA0", "\xE2\x80\x87", "\xE2\x80\x89", "\xE2\x80\xAF"}) {
    ExpectReadings({
        {"13\t19" + space + "000,0", {{"13"}, Marks("19" + space + "000,0")}},
        {"13 19" + space + "000.5", {{"13"}, Marks("19" + space + "000.5")}},
        {"1" + space + "000.0 4", {Marks("1" + space + "000.0"), {"4"}}},
        {"4;1" + space + "234" + space + "567", {{"4"}, Marks("1" + space + "234" + space + "567")}},
        {"1234" + space + "567", {{"1234"}, {"567"}}},
    });
  }
}

// Every other space stands as an ASCII space does: it separates the numbers of a line, and
// between groups where tabs separate them it is a thousands separator.
TEST(TableReadingsTest, OtherSpacesStandAsTheAsciiSpace) {
  for (const std::string space : {"\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x88", "\xE2\x81\x9F", "\xE3\x80\x80"}) {
    ExpectReadings({
        {"4" + space + "250", {{"4"}, {"250"}}},
        {"4" + space + "250" + space + "7", {{"4"}, {"250"}, {"7"}}},
        {"13" + space + "19 000,0", {{"13"}, Marks("19 000,0")}},
        {"13\t19" + space + "000", {{"13"}, Marks("19" + space + "000")}},
    });
  }
}

// Any space before a minus sign or an en dash parts it from what stands before, as an ASCII
// space does: tab, no-break space, "-200.0" is a negative reading, in UTF-8 and 8-bit text.
TEST(TableReadingsTest, AMinusSignAfterAnySpaceIsAMinus) {
  const std::vector<std::string> spaces = {"\xA0",         "\xC2\xA0",     "\xE2\x80\x80", "\xE2\x80\x83",
                                           "\xE2\x80\x87", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF",
                                           "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (const std::string& space : spaces) {
    for (const std::string sign : {"\xE2\x88\x92", "\xE2\x80\x93", "\x96"}) {
      ExpectReadings({
          {"4\t" + space + sign + "200.0", {{"4"}, {"-200.0"}}},
          {space + sign + "200.0\t4", {{"-200.0"}, {"4"}}},
          {"4" + space + sign + ".5", {{"4"}, {"-.5"}}},
      });
    }
  }
  // An apostrophe of any kind parts a sign as the ASCII one does.
  ExpectReadings({
      {"4\t'\xE2\x88\x92" "9", {{"4"}, {"-9"}}},
      {"4\t\xE2\x80\x99\xE2\x88\x92" "9", {{"4"}, {"-9"}}},
      {"4\t\x92\x96" "9", {{"4"}, {"-9"}}},
  });
}

// A cell without a digit, or a spreadsheet's error cell, is one reading that holds no number.
TEST(TableReadingsTest, ACellWithoutANumberIsAReadingOfItsOwn) {
  ExpectReadings({
      {"4\t-", {{"4"}, NoNumber("-")}},
      {". +\t5", {NoNumber("."), NoNumber("+"), {"5"}}},
      {"4\t#DIV/0!", {{"4"}, NoNumber("#DIV/0!")}},
      {"4;#N/A;5", {{"4"}, NoNumber("#N/A"), {"5"}}},
      {"4;#NV;#VALUE!;#NAME?", {{"4"}, NoNumber("#NV"), NoNumber("#VALUE!"), NoNumber("#NAME?")}},
      {"4,Err:502", {{"4"}, NoNumber("Err:502")}},
      {"4\t#SPILL!\t#GETTING_DATA", {{"4"}, NoNumber("#SPILL!")}},
      {"#TODO 5 6", {{"5"}, {"6"}}},
      {"Point #1: 4 5", {{"1"}, {"4"}, {"5"}}},
      {"A#DIV/0! 5", {{"0"}, {"5"}}},
      {"Err:5021 5", {{"5021"}, {"5"}}},
  });
}

TEST(TableReadingsTest, TheLineTellsWhetherSemicolonsSeparateItsNumbers) {
  EXPECT_TRUE(ReadingsOfLine("4;500").semicolons);
  EXPECT_TRUE(ReadingsOfLine("\"4\";\"1.250\";").semicolons);
  EXPECT_FALSE(ReadingsOfLine("4\t500").semicolons);
  EXPECT_FALSE(ReadingsOfLine("4,500;").semicolons);
}

}  // namespace
}  // namespace morvane
