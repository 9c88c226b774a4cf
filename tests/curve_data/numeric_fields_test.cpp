// Tests of the numeric-field splitting shared by the table readers.
// Field runs, separators, and the positions kept from line to line.
#include "curve_data/numeric_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (const FieldSpan& span : NumericFieldSpans(line)) fields.emplace_back(line.substr(span.begin, span.end - span.begin));
  return fields;
}

TEST(NumericFieldTest, SplitsRunsOfNumberCharacters) {
  struct FieldCase {
    std::string line;
    std::vector<std::string> fields;  // every field, from 1
  };
  const std::vector<FieldCase> cases = {
      {"1 2", {"1", "2"}},
      {"1,5 2,5", {"1", "5", "2", "5"}},
      {"1E3 7", {"1", "3", "7"}},
      {"P1: 0.5 -3", {"1", "0.5", "-3"}},
      {"-.5 +-2", {"-.5", "+-2"}},
      {"1.2.3 - +-5 1-2", {"1.2.3", "-", "+-5", "1-2"}},
      {"\t1\t\t2\t", {"1", "2"}},
      {"* 7  -1.50  12.5", {"7", "-1.50", "12.5"}},
      {"\xEF\xBB\xBF" "1 2", {"1", "2"}},
      {"4,00\t408,8", {"4", "00", "408", "8"}},
      {"'abc", {}},
      {"", {}},
      {"12345", {"12345"}},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(Fields(c.line), c.fields) << c.line;
  for (char c = 0; c < 127; ++c)
    EXPECT_EQ(IsNumericChar(c), c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) << int(c);
  EXPECT_FALSE(IsNumericChar('\xB1'));
}

TEST(NumericFieldTest, PositionsOfMissingFieldsCarryOverFromEarlierLines) {
  FieldPositions fields;
  // Nothing seen yet: every field is empty.
  EXPECT_EQ(fields.Field("1 2 3", 2), "");

  const std::string first = "  1  2500.000000  40";
  fields.Scan(first);
  EXPECT_EQ(fields.Field(first, 1), "1");
  EXPECT_EQ(fields.Field(first, 2), "2500.000000");
  EXPECT_EQ(fields.Field(first, 3), "40");

  // One field only: fields 2 and 3 are read at the old positions within this line.
  const std::string shortLine = "9 abcdefghijklmnopqr";
  fields.Scan(shortLine);
  EXPECT_EQ(fields.Field(shortLine, 1), "9");
  EXPECT_EQ(fields.Field(shortLine, 2), "defghijklmn");
  EXPECT_EQ(fields.Field(shortLine, 3), "qr");
  // A field that starts inside the line but ended beyond it is cut at the line's end.
  EXPECT_EQ(fields.Field("9 abcdefghijklmnopq", 3), "q");

  // Positions beyond the end of the line give the empty text.
  fields.Scan("5");
  EXPECT_EQ(fields.Field("5", 3), "");

  // An eleventh field and later ones are passed over; the first ten are recorded.
  const std::string wide = "1 2 3 4 5 6 7 8 9 10 11 12";
  fields.Scan(wide);
  EXPECT_EQ(fields.Field(wide, 10), "10");
  EXPECT_EQ(fields.Field(wide, 11), "");
  EXPECT_EQ(fields.Field(wide, 0), "");
}

}  // namespace
}  // namespace morvane
