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
}

namespace {

struct LineCase {
  std::string line;
  std::vector<TableReading> readings;
};

TableReading Marks(std::string text) { return {std::move(text), ReadingFault::DecimalMarks}; }
TableReading Wide(std::string text) { return {std::move(text), ReadingFault::WideExponent}; }

void ExpectReadings(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) EXPECT_EQ(ReadingsOfLine(c.line), c.readings) << c.line;
}

// Lines whose numbers are their numeric fields read exactly as the fields split.
TEST(TableReadingsTest, PlainFieldsAndCommaSeparatedLinesReadAsTheirFields) {
  ExpectReadings({
      {"1 2", {{"1"}, {"2"}}},
      {"P1: 0.5 -3", {{"1"}, {"0.5"}, {"-3"}}},
      {"-.5 +-2", {{"-.5"}, {"+-2"}}},
      {"1.2.3 - +-5 1-2", {{"1.2.3"}, {"-"}, {"+-5"}, {"1-2"}}},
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
      {"13;19\x7F" "000,0", {{"13"}, Marks("19\x7F" "000,0")}},
      {"13\t15'823.9", {{"13"}, Marks("15'823.9")}},
      {"13\t15\xE2\x80\x99" "823.9", {{"13"}, Marks("15\xE2\x80\x99" "823.9")}},
      {"13\t15\x92" "823.9", {{"13"}, Marks("15\x92" "823.9")}},
      {"13 15'823.9", {{"13"}, Marks("15'823.9")}},
      {"4.00, 19 000.0", {{"4.00"}, Marks("19 000.0")}},
      // Where spaces separate the numbers, only groups that end in a decimal comma join.
      {"13 19 000,0", {{"13"}, Marks("19 000,0")}},
      {"13 19 000", {{"13"}, {"19"}, {"000"}}},
      {"13 1 000 000,5 7", {{"13"}, Marks("1 000 000,5"), {"7"}}},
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
  });
}

}  // namespace
}  // namespace morvane
