// Flow C on a few tables as spreadsheets in several locales export them, in 8-bit, UTF-8 and
// UTF-16 text, on every instrument: each export gives the translated table of the clean tab
// export, or is refused with its cause named and no parameters written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

constexpr int POINTS = 21;

// Point i: X from 4.00 to 20.00 mA, Y a square-root flow from 1000.5 to 9000.5 (every reading at
// least 1000, every one with a decimal: the forms of thousands and decimal separators all show).
double X(int i) { return 4 + 0.8 * i; }
double Y(int i) { return std::round(1000 + 8000 * std::sqrt(i / (POINTS - 1.0))) + 0.5; }

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Whole digits with their thousands grouped by `group`.
std::string GroupedDigits(std::string whole, const std::string& group) {
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), group);
  return whole;
}

// The value with one decimal, its thousands grouped by `group` and its decimal mark `point`.
std::string Grouped(double value, const std::string& group, const std::string& point) {
  const std::string plain = Printed("%.1f", value);
  return GroupedDigits(plain.substr(0, plain.find('.')), group) + point + plain.substr(plain.find('.') + 1);
}

std::string X2(int i) { return Printed("%.2f", X(i)); }
std::string X2Comma(int i) {
  std::string x = X2(i);
  x[x.find('.')] = ',';
  return x;
}
std::string Y1(int i) { return Printed("%.1f", Y(i)); }

// The readings' magnitudes as an export for a negative table writes them, from -9000.5 to -1000.5.
std::string NegativeY(int i) { return Printed("%.1f", 10001 - Y(i)); }

// Whole readings from 500 to 19000 at X = 0 to 20, some below 1000 and some above.
std::string WholeY(int i) { return Printed("%.0f", std::round(500 + 18500 * std::sqrt(i / (POINTS - 1.0)))); }

// X from 0 to 20 mA in steps of 2, then the X between them added below with three decimals (1.250
// to 19.250), as points are added to a finished table; whole readings from 500 to 19000.
double AddedX(int i) { return i <= 10 ? 2 * i : 2 * (i - 11) + 1.25; }
std::string AddedXText(int i) { return i <= 10 ? std::to_string(2 * i) : Printed("%.3f", AddedX(i)); }
std::string AddedY(int i) { return Printed("%.0f", std::round(500 + 18500 * std::sqrt(AddedX(i) / 20))); }

const std::string kCause =
    "   ***** The table holds decimal commas or thousands separators.\n"
    "   ***** Export with a point as decimal separator and no thousands separators.\n";

// The refusal of a table whose line `line` holds `cell` where a number belongs.
std::string ForANumber(int line, const std::string& cell) {
  return "   ***** t.raw is not read: its line " + std::to_string(line) + " holds " + cell + " for a number.\n";
}

std::string NoNumberCause(const std::string& cell) {
  return ForANumber(9, cell) + "   ***** Fill in the number, or start the line with ' to leave it out.\n";
}

std::string ParenthesesCause(int line, const std::string& number) {
  return ForANumber(line, number) +
         "   ***** A number in parentheses may be a negative or a marked value: write a\n"
         "   ***** negative with a minus sign; start a line that is not a point with '.\n";
}

struct Export {
  std::string name;
  std::string header;
  std::function<std::string(int)> line;  // point i, without its line end
  std::string refusal;                   // the cause shown; empty: read as the clean tab export
  std::string encoding = "";             // the one encoding it is written in; empty: every one
};

const std::string NBSP = "\xC2\xA0", NNBSP = "\xE2\x80\xAF";  // UTF-8, as the tests write them
const std::string THIN = "\xE2\x80\x89", MINUS = "\xE2\x88\x92", DASH = "\xE2\x80\x93";
const std::string FIGURE = "\xE2\x80\x87", IDEOGRAPHIC = "\xE3\x80\x80";
const std::string CP1252_DASH = "\xC2\x96";  // written in 8-bit as the Windows code page's en dash

std::string FortranExponent(double value, const char* format) {
  std::string text = Printed(format, value);
  text[text.find('E')] = 'D';
  return text;
}

const std::vector<Export> EXPORTS = {
    {"tab (the clean export)", "X\tY", [](int i) { return X2(i) + "\t" + Y1(i); }, ""},
    {"commas", "X,Y", [](int i) { return X2(i) + "," + Y1(i); }, ""},
    {"commas and spaces", "X, Y", [](int i) { return X2(i) + ", " + Y1(i); }, ""},
    {"semicolons", "X;Y", [](int i) { return X2(i) + ";" + Y1(i); }, ""},
    {"spaces", "X Y", [](int i) { return X2(i) + " " + Y1(i); }, ""},
    {"commas, a tab after some lines", "X,Y",
     [](int i) { return X2(i) + "," + Y1(i) + (i % 3 == 0 ? "\t" : ""); }, ""},
    {"commas, a semicolon after every line", "X,Y;", [](int i) { return X2(i) + "," + Y1(i) + ";"; }, ""},
    {"commas, a notes column", "X,Y,notes",
     [](int i) { return X2(i) + "," + Y1(i) + ",checked; ok"; }, ""},
    {"quoted, comma groups", "\"X\",\"Y\"",
     [](int i) { return "\"" + X2(i) + "\",\"" + Grouped(Y(i), ",", ".") + "\""; }, ""},
    {"commas, Y quoted with comma groups", "X,Y", [](int i) { return X2(i) + ",\"" + Grouped(Y(i), ",", ".") + "\""; },
     ""},
    {"tab, exponents", "X\tY",
     [](int i) { return Printed("%.2E", X(i)) + "\t" + Printed("%.4E", Y(i)); }, ""},
    {"semicolons, small e", "X;Y", [](int i) { return X2(i) + ";" + Printed("%.4e", Y(i)); }, ""},
    {"tab, decimal commas", "X\tY", [](int i) { return X2Comma(i) + "\t" + Grouped(Y(i), "", ","); }, kCause},
    {"tab, comma groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), ",", "."); }, kCause},
    {"tab, space groups", "X\tY", [](int i) { return X2Comma(i) + "\t" + Grouped(Y(i), " ", ","); }, kCause},
    {"semicolons, no-break space groups", "X;Y",
     [](int i) { return X2Comma(i) + ";" + Grouped(Y(i), NBSP, ","); }, kCause},
    {"semicolons, narrow no-break space groups", "X;Y",
     [](int i) { return X2Comma(i) + ";" + Grouped(Y(i), NNBSP, ","); }, kCause},
    {"tab, apostrophe groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), "'", "."); }, kCause},
    {"spaces, decimal commas", "X Y", [](int i) { return X2Comma(i) + " " + Grouped(Y(i), "", ","); }, kCause},
    {"spaces, point groups", "X Y", [](int i) { return X2Comma(i) + " " + Grouped(Y(i), ".", ","); }, kCause},
    {"quoted, decimal commas", "\"X\";\"Y\"",
     [](int i) { return "\"" + X2Comma(i) + "\";\"" + Grouped(Y(i), "", ",") + "\""; }, kCause},
    {"tab, a comment heading", "' Tank 2 table, revision 3", [](int i) { return X2(i) + "\t" + Y1(i); }, ""},
    {"tab, a rule of dashes", "------\t------", [](int i) { return X2(i) + "\t" + Y1(i); }, ""},
    {"tab, Fortran exponents", "X\tY",
     [](int i) { return FortranExponent(X(i), "%.4E") + "\t" + FortranExponent(Y(i), "%.5E"); }, ""},
    {"commas and spaces, bare comma groups", "X, Y", [](int i) { return X2(i) + ", " + Grouped(Y(i), ",", "."); },
     kCause},
    {"tab, thin space groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), THIN, "."); }, kCause},
    {"tab, a dash for a reading", "X\tY", [](int i) { return X2(i) + "\t" + (i == 7 ? "-" : Y1(i)); },
     NoNumberCause("-")},
    {"semicolons, a spreadsheet error", "X;Y", [](int i) { return X2(i) + ";" + (i == 7 ? "#DIV/0!" : Y1(i)); },
     NoNumberCause("#DIV/0!")},
    {"tab, figure space groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), FIGURE, "."); }, kCause},
    {"ideographic spaces", "X" + IDEOGRAPHIC + "Y", [](int i) { return X2(i) + IDEOGRAPHIC + Y1(i); }, ""},
    {"tab, a certificate's value in parentheses", "X\tY",
     [](int i) { return X2(i) + "\t" + (i == 7 ? "(" + Y1(i) + ")" : Y1(i)); }, ParenthesesCause(9, "(5733.5)")},
    {"tab, a heading of tags in parentheses", "FT (101)\tFI (101)", [](int i) { return X2(i) + "\t" + Y1(i); },
     ParenthesesCause(1, "(101)")},
    {"tab, a column of uncertainties in parentheses", "X\tY\tU",
     [](int i) { return X2(i) + "\t" + Y1(i) + "\t(0.05)"; }, ""},
};

const std::vector<Export> NEGATIVE_EXPORTS = {
    {"tab (the clean export)", "X\tY", [](int i) { return X2(i) + "\t-" + NegativeY(i); }, ""},
    {"tab, minus signs", "X\tY", [](int i) { return X2(i) + "\t" + MINUS + NegativeY(i); }, ""},
    {"semicolons, en dashes", "X;Y", [](int i) { return X2(i) + ";" + DASH + NegativeY(i); }, ""},
    {"tab, en dashes", "X\tY", [](int i) { return X2(i) + "\t" + CP1252_DASH + NegativeY(i); }, "", "8-bit"},
    {"tab, parentheses", "X\tY", [](int i) { return X2(i) + "\t(" + NegativeY(i) + ")"; },
     ParenthesesCause(2, "(9000.5)")},
    {"commas, quoted parentheses with comma groups", "X,Y",
     [](int i) { return X2(i) + ",\"(" + Grouped(10001 - Y(i), ",", ".") + ")\""; }, ParenthesesCause(2, "(9,000.5)")},
    {"tab, no-break spaces before minus signs", "X\tY", [](int i) { return X2(i) + "\t" + NBSP + MINUS + NegativeY(i); },
     ""},
    {"tab, no-break spaces before en dashes", "X\tY",
     [](int i) { return X2(i) + "\t" + NBSP + CP1252_DASH + NegativeY(i); }, "", "8-bit"},
    {"tab, thin spaces before minus signs", "X\tY", [](int i) { return X2(i) + "\t" + THIN + MINUS + NegativeY(i); },
     ""},
    {"tab, minus signs in exponent forms", "X\tY",
     [](int i) { return Printed("%.2E", X(i)) + "\t" + MINUS + Printed("%.4E", 10001 - Y(i)); }, ""},
};

const std::vector<Export> WHOLE_EXPORTS = {
    {"tab (the clean export)", "X\tY", [](int i) { return std::to_string(i) + "\t" + WholeY(i); }, ""},
    {"semicolons", "X;Y", [](int i) { return std::to_string(i) + ";" + WholeY(i); }, ""},
    {"semicolons, point groups", "X;Y",
     [](int i) { return std::to_string(i) + ";" + GroupedDigits(WholeY(i), "."); },
     "   ***** t.raw is not read: its line 3 holds 4.637, a point for thousands.\n" + kCause},
};

const std::vector<Export> ADDED_EXPORTS = {
    {"tab (the clean export)", "X\tY", [](int i) { return AddedXText(i) + "\t" + AddedY(i); }, ""},
    {"semicolons", "X;Y", [](int i) { return AddedXText(i) + ";" + AddedY(i); }, ""},
    {"commas", "X,Y", [](int i) { return AddedXText(i) + "," + AddedY(i); }, ""},
};

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (size_t p = 0; p < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[p]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[p + k]) & 0x3F);
    points.push_back(point);
    p += static_cast<size_t>(length);
  }
  return points;
}

struct Encoding {
  std::string name;
  // The file's bytes for UTF-8 text; nothing when a character cannot be written in it.
  std::function<std::optional<std::string>(const std::string&)> bytes;
};

const std::vector<Encoding> ENCODINGS = {
    {"8-bit",
     [](const std::string& text) -> std::optional<std::string> {
       std::string bytes;
       for (char32_t c : CodePoints(text)) {
         if (c > 0xFF) return std::nullopt;
         bytes += static_cast<char>(c);
       }
       return bytes;
     }},
    {"UTF-8", [](const std::string& text) -> std::optional<std::string> { return "\xEF\xBB\xBF" + text; }},
    {"UTF-16", [](const std::string& text) -> std::optional<std::string> {
       std::string bytes = "\xFF\xFE";
       for (char32_t c : CodePoints(text)) {
         bytes += static_cast<char>(c & 0xFF);
         bytes += static_cast<char>(c >> 8);
       }
       return bytes;
     }},
};

std::string Table(const Export& e) {
  std::string text = e.header + "\r\n";
  for (int i = 0; i < POINTS; ++i) text += e.line(i) + "\r\n";
  return text;
}

// A table's exports, the first its clean tab export, and the answers that translate it.
struct Family {
  std::string name;
  const std::vector<Export>& exports;
  std::vector<std::string> ANSWERS;
  std::string lastY;  // the translated table's last reading
};

const std::vector<Family> FAMILIES = {
    {"readings of 1000.5 to 9000.5", EXPORTS, {"2", "4", "4000", "20", "20000"}, "90005"},  // XXXXX.X, 4-20 mA
    {"readings of -9000.5 to -1000.5", NEGATIVE_EXPORTS, {"2", "4", "4000", "20", "20000"}, "-10005"},
    {"whole readings of 500 to 19000", WHOLE_EXPORTS, {"1", "0", "0", "20", "20000"}, "19000"},  // XXXXXX., 0-20
    {"whole readings, X with three decimals added at the end", ADDED_EXPORTS, {"1", "0", "0", "20", "20000"}, "19000"},
};

// The translated table of the family's clean tab export on the instrument, made once.
const std::string& CleanTranslatedTable(const Family& family, const std::string& instrument) {
  static std::map<std::string, std::string> made;
  std::string& num = made[family.name + instrument];
  if (num.empty()) {
    ScratchDirectory dir;
    ScratchDirectory::write("t.raw", Table(family.exports[0]));
    flow_c::RunProgram(flow_c::Keys(instrument, "t", family.ANSWERS, POINTS));
    num = ScratchDirectory::read("t.num");
  }
  return num;
}

// The keys of a refused run: a table refused as it is read takes a key after the decimal point;
// one refused at its translation takes every answer first.
std::vector<std::string> RefusedRunKeys(const std::string& instrument, const Family& family, const Export& e) {
  std::vector<std::string> keys = {instrument, "C", "t"};
  const bool onReading = e.refusal.find(" is not read: ") != std::string::npos;
  keys.insert(keys.end(), family.ANSWERS.begin(), onReading ? family.ANSWERS.begin() + 1 : family.ANSWERS.end());
  keys.insert(keys.end(), {"{SPACE}", "Q", "{SPACE}"});
  return keys;
}

TEST(SpreadsheetExportsTest, EachExportIsReadAsTheCleanTableOrRefusedWithItsCause) {
  for (const std::string instrument : {"D", "W", "C"}) {
    for (const Family& family : FAMILIES) {
      const std::string& clean = CleanTranslatedTable(family, instrument);
      ASSERT_EQ(flow_c::FieldOf(Lines(clean).back(), 3), family.lastY) << family.name;
      for (const Export& e : family.exports) {
        for (const Encoding& encoding : ENCODINGS) {
          if (!e.encoding.empty() && e.encoding != encoding.name) continue;
          const std::optional<std::string> bytes = encoding.bytes(Table(e));
          if (!bytes) continue;
          SCOPED_TRACE(family.name + ": " + e.name + ", " + encoding.name + ", on " + instrument);
          ScratchDirectory dir;
          ScratchDirectory::write("t.raw", *bytes);
          if (!e.refusal.empty()) {
            EXPECT_NE(flow_c::RunProgram(RefusedRunKeys(instrument, family, e)).find(e.refusal), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists("t.num"));
            EXPECT_FALSE(std::filesystem::exists("t.prm"));
          } else {
            flow_c::RunProgram(flow_c::Keys(instrument, "t", family.ANSWERS, POINTS));
            EXPECT_EQ(ScratchDirectory::read("t.num"), clean);
            EXPECT_TRUE(std::filesystem::exists("t.prm"));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvane
