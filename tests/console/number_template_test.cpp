// Table tests of number templates: the lines of the program's files and listings as they
// must come out, and the rules for rounding, signs, overflow and running out of values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/numbers.h"

namespace console {
namespace {

// One row of a table test: the case name labels a failure, the values fill the template's fields
// in order, and the whole output must equal the expected string, trailing spaces included.
struct TemplateCase {
  const char* name;
  std::string tmpl;
  std::vector<TemplateValue> values;
  std::string expected;
};

// Single passes a value already rounded to float, so a field shows the float's stored value:
// 1234.5678f comes out as 1234.5677, while Wide(0.1) shows the double's binary digits,
// 0.10000000000000000555.
TemplateValue Text(const char* text) { return std::string(text); }
TemplateValue Single(float value) { return Extended{value}; }
TemplateValue Wide(double value) { return Extended{value}; }

// All cases share one EXPECT_EQ line, so the scoped trace puts each case's name on its failure
// report.
void ExpectLayouts(const std::vector<TemplateCase>& cases) {
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatTemplate(c.tmpl, c.values), c.expected);
  }
}

// Each expected string is split into adjacent literals, one per field or run of text, which the
// compiler joins; the split shows where each field starts. Traced on the first case: the four-wide
// text field pads "  1" to "  1 ", "#######.######" gives 2500 seven integer and six fraction
// positions, "   2500.000000", and "#######" gives "     40".
TEST(FormatTemplate, LinesOfTheProgramsFiles) {
  // A four-character text field followed by five number fields, each taking one of the six values
  // below.
  const std::string sortedForm =
      "\\  \\ #######.######  #####.##  #####.#######  #####.#######  #####.#######";
  const std::string simulation =
      " ###  X=#######.#####  Y=#######.#####  YC=#######.#####  Y ERR=#####.#####";
  ExpectLayouts({
      {"translated table point line", "\\  \\  #######.######  #######",
       {Text("  1"), Extended{2500}, Extended{40}},
       "  1 " "  " "   2500.000000" "  " "     40"},
      {"translated point from its calibration: 12 x 1250 - 5000", "\\  \\  #######.######  #######",
       {Text("240"), TextToNumber("12.000000") * 1250.0L + -5000.0L, TextToNumber("-050")},
       "240 " "  " "  10000.000000" "  " "    -50"},
      {"derived check file, sorted form, fourth line", sortedForm,
       {Text("   4"), Single(3), Single(45), Single(20), Single(5), Single(0)},
       "   4" " " "      3.000000" "  " "   45.00" "  " "   20.0000000" "  " "    5.0000000"
       "  " "    0.0000000"},
      {"fit file sample line", "###  ###### ############.#### ",
       {Single(5), Single(640), Single(1234.5678f)},
       "  5" "  " "   640" " " "        1234.5677" " "},
      {"fit file sample line, negative curve value", "###  ###### ############.#### ",
       {Single(768), Single(98304), Single(-12.5f)},
       "768" "  " " 98304" " " "         -12.5000" " "},
      {"simulation line", simulation,
       {Single(1), Single(0.5f), Wide(1250), Single(1250.25f), Wide(0.25)},
       " " "  1" "  X=" "      0.50000" "  Y=" "   1250.00000" "  YC=" "   1250.25000"
       "  Y ERR=" "    0.25000"},
      {"simulation error of -12.5", "#####.#####", {Wide(-12.5)}, "  -12.50000"},
      {"parameter words in the diagnostic listing", "\\  \\         \\  \\",
       {Text("8503"), Text("0D0A")}, "8503         0D0A"},
      {"derived Y column, one integer position set aside", "#######.",
       {Single(12)}, "     12."},
      {"derived Y column with five decimals", "##.#####", {Single(0.12345f)}, " 0.12345"},
  });
}

// Any character that is not a digit position or a text field is copied as it stands; a point
// counts only beside a digit position, so "DK." stays text. When the values outnumber the fields,
// the template runs again from its start, as the four values on one line show.
TEST(FormatTemplate, DiagnosticListingsCopyEveryOtherCharacter) {
  ExpectLayouts({
      {"a point that is not beside a digit position is text",
       "CALC'D NEW DK. OLD VALUE WAS ###   NEW VALUE IS ###", {Extended{1}, Extended{2}},
       "CALC'D NEW DK. OLD VALUE WAS   1   NEW VALUE IS   2"},
      {"commas and minus signs are text",
       "DA OUTSIDE ALLOWABLE BOUNDS, DK INCREASED TO ### AND NEW PASS", {Extended{7}},
       "DA OUTSIDE ALLOWABLE BOUNDS, DK INCREASED TO   7 AND NEW PASS"},
      {"end second derivatives", "YN-1''=####.######  YN''=####.######",
       {Wide(-1.5), Wide(2)}, "YN-1''=  -1.500000  YN''=   2.000000"},
      {"the two-field template used twice on one line", "Y1''=####.######  Y2''=####.######",
       {Wide(1), Wide(2), Wide(2), Wide(3)},
       "Y1''=   1.000000  Y2''=   2.000000Y1''=   2.000000  Y2''=   3.000000"},
      {"ratio", "J=####.####", {Single(0.25f)}, "J=   0.2500"},
      {"segment row", "###  ###  ###  ###  ######.#  ####.#####  #####",
       {Extended{1}, Extended{0}, Extended{32}, Extended{32}, Single(4096.25f), Single(-0.03125f),
        Single(17)},
       "  1" "  " "  0" "  " " 32" "  " " 32" "  " "  4096.3" "  " "  -0.03125" "  " "   17"},
      {"transformed point", "###  X = ######.#####  Y = ######.#####",
       {Single(3), Wide(384), Wide(-0.000004)},
       "  3  X =    384.00000  Y =     -0.00000"},
  });
}

TEST(FormatTemplate, RoundsTheExactStoredValueAtTheLastPosition) {
  ExpectLayouts({
      // 1234.5678 is stored in single as 1234.5677490234375
      {"first dropped digit 4", "####.####", {Single(1234.5678f)}, "1234.5677"},
      {"first dropped digit 5 of the exact value", "#.##", {Wide(0.125)}, "0.13"},
      {"0.015 is stored just below", "#.##", {Wide(0.015)}, "0.01"},
      {"0.035 is stored just above", "#.##", {Wide(0.035)}, "0.04"},
      {"negative values round away from zero", "##.##", {Wide(-0.125)}, "-0.13"},
      {"whole numbers", "######", {Single(2.5f)}, "     3"},
      {"whole numbers, negative", "######", {Single(-2.5f)}, "    -3"},
      {"below one half", "###", {Single(0.4f)}, "  0"},
      {"carry into a new integer digit", "##.#", {Wide(9.96)}, "10.0"},
      {"carry makes the value too wide", "#.#", {Wide(9.96)}, "%10.0"},
      {"extended value", "#.####################", {TextToNumber("0.1")},
       "0.10000000000000000000"},
      {"double value shows its binary digits", "#.####################", {Wide(0.1)},
       "0.10000000000000000555"},
  });
}

// A minus sign needs an integer position; with one position, -0.5 in "#.##" gives up the leading
// zero and comes out as "-.50".
TEST(FormatTemplate, SignsAndTheZeroBeforeThePoint) {
  ExpectLayouts({
      {"zero before the point when a position is free", "##.##", {Wide(0.5)}, " 0.50"},
      {"minus sign and zero", "##.##", {Wide(-0.5)}, "-0.50"},
      {"the minus sign takes the only position", "#.##", {Wide(-0.5)}, "-.50"},
      {"no integer positions", ".##", {Wide(0.5)}, ".50"},
      {"zero", "###.#", {Extended{0}}, "  0.0"},
      {"negative zero prints as zero", "###.#", {Extended{-0.0L}}, "  0.0"},
      {"a negative value rounding to zero keeps its sign", "##.##", {Wide(-0.001)}, "-0.00"},
      {"fraction positions always filled", "####.######", {Extended{2}}, "   2.000000"},
      {"no fraction positions; a half goes away from zero, not to even", "#####",
       {Single(4096.5f)}, " 4097"},
  });
}

// A value that does not fit is written in full after a percent sign and pushes the rest of the
// line right instead of being cut; 99999.999994 still fits "#####.#####" because it rounds down to
// 99999.99999.
TEST(FormatTemplate, TooWideNumbersComeOutInFullAfterPercent) {
  ExpectLayouts({
      {"simulation error of 100000", "#####.#####", {Wide(100000)}, "%100000.00000"},
      {"simulation error of -10000", "#####.#####", {Wide(-10000)}, "%-10000.00000"},
      {"largest error that fits", "#####.#####", {Wide(99999.999994)}, "99999.99999"},
      {"negative that fits", "#####.#####", {Wide(-9999.99999)}, "-9999.99999"},
      {"rest of the line moves right", "###  ###### ", {Extended{1}, Extended{1234567}},
       "  1  %1234567 "},
      {"with a fraction", "###.#", {Wide(-12345.678)}, "%-12345.7"},
      {"minus sign without a position", ".##", {Wide(-0.5)}, "%-.50"},
      {"infinite", "#####.#######", {Single(std::numeric_limits<float>::infinity())}, "%INF"},
      {"negative infinite", "#####.#######", {Single(-std::numeric_limits<float>::infinity())},
       "%-INF"},
      {"undefined", "###.##", {Wide(std::numeric_limits<double>::quiet_NaN())}, "%NAN"},
      {"a value far out of any field", "#.#", {Single(3.4028235e38f)},
       "%340282346638528859811704183484516925440.0"},
  });
}

TEST(FormatTemplate, TextFields) {
  ExpectLayouts({
      {"padded with spaces", "[\\  \\]", {Text("7")}, "[7   ]"},
      {"cut", "[\\  \\]", {Text("ABCDEF")}, "[ABCD]"},
      {"two backslashes make a field of two", "[\\\\]", {Text("XYZ")}, "[XY]"},
      {"empty text", "[\\ \\]", {Text("")}, "[   ]"},
      {"a backslash without its partner is text", "a\\b ###", {Extended{5}}, "a\\b   5"},
  });
}

// Output stops at the first field with no value left, extra values restart the template, and a
// template without fields is written once whatever the values.
TEST(FormatTemplate, ValuesRunningOutOrLeftOver) {
  // Three number fields; with a single value the output ends just before the second field, at "  X
  // = ".
  const std::string point = "###  X = ######.#####  Y = ######.#####";
  ExpectLayouts({
      {"stops at the first field without a value", point, {Extended{1}}, "  1  X = "},
      {"no values: only the text before the first field", "A= ###", {}, "A= "},
      {"all values: the text after the last field too", "J=#.# ;", {Wide(0.5)}, "J=0.5 ;"},
      {"more values: the template starts again", "<###>", {Extended{1}, Extended{2}, Extended{3}},
       "<  1><  2><  3>"},
      {"starts again and stops inside", "a#b#c", {Extended{1}, Extended{2}, Extended{3}},
       "a1b2ca3b"},
      {"a template without fields is output once", "--- More ---", {Extended{1}, Extended{2}},
       "--- More ---"},
  });
}

// Values are converted to the field's kind: " 12.25" is read as 12.25 and, as an exact half,
// rounds away to "  12.3"; -2.5 becomes its short text "-2.5", padded to the six-wide field.
TEST(FormatTemplate, ValuesOfTheOtherKind) {
  ExpectLayouts({
      {"a text in a number field reads as its number", "####.#", {Text(" 12.25")}, "  12.3"},
      {"a number in a text field is its short text", "\\    \\", {Extended{-2.5L}}, "-2.5  "},
  });
}

}  // namespace
}  // namespace console
