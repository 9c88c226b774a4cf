// Flow C on one table as spreadsheets in several locales export it, in 8-bit, UTF-8 and UTF-16
// text, on every instrument: each export gives the translated table of the clean tab export, or
// is refused with its cause named and no parameters written.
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

// The value with one decimal, its thousands grouped by `group` and its decimal mark `point`.
std::string Grouped(double value, const std::string& group, const std::string& point) {
  const std::string plain = Printed("%.1f", value);
  std::string whole = plain.substr(0, plain.find('.'));
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), group);
  return whole + point + plain.substr(plain.find('.') + 1);
}

std::string X2(int i) { return Printed("%.2f", X(i)); }
std::string X2Comma(int i) {
  std::string x = X2(i);
  x[x.find('.')] = ',';
  return x;
}
std::string Y1(int i) { return Printed("%.1f", Y(i)); }

struct Export {
  std::string name;
  std::string header;
  std::function<std::string(int)> line;  // point i, without its line end
  bool refused;                          // else read as the clean tab export
};

const std::string NBSP = "\xC2\xA0", NNBSP = "\xE2\x80\xAF";  // UTF-8, as the tests write them

const std::vector<Export> EXPORTS = {
    {"tab (the clean export)", "X\tY", [](int i) { return X2(i) + "\t" + Y1(i); }, false},
    {"commas", "X,Y", [](int i) { return X2(i) + "," + Y1(i); }, false},
    {"commas and spaces", "X, Y", [](int i) { return X2(i) + ", " + Y1(i); }, false},
    {"semicolons", "X;Y", [](int i) { return X2(i) + ";" + Y1(i); }, false},
    {"spaces", "X Y", [](int i) { return X2(i) + " " + Y1(i); }, false},
    {"commas, a tab after some lines", "X,Y",
     [](int i) { return X2(i) + "," + Y1(i) + (i % 3 == 0 ? "\t" : ""); }, false},
    {"commas, a semicolon after every line", "X,Y;", [](int i) { return X2(i) + "," + Y1(i) + ";"; }, false},
    {"commas, a notes column", "X,Y,notes",
     [](int i) { return X2(i) + "," + Y1(i) + ",checked; ok"; }, false},
    {"quoted, comma groups", "\"X\",\"Y\"",
     [](int i) { return "\"" + X2(i) + "\",\"" + Grouped(Y(i), ",", ".") + "\""; }, false},
    {"commas, Y quoted with comma groups", "X,Y", [](int i) { return X2(i) + ",\"" + Grouped(Y(i), ",", ".") + "\""; },
     false},
    {"tab, exponents", "X\tY",
     [](int i) { return Printed("%.2E", X(i)) + "\t" + Printed("%.4E", Y(i)); }, false},
    {"semicolons, small e", "X;Y", [](int i) { return X2(i) + ";" + Printed("%.4e", Y(i)); }, false},
    {"tab, decimal commas", "X\tY", [](int i) { return X2Comma(i) + "\t" + Grouped(Y(i), "", ","); }, true},
    {"tab, comma groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), ",", "."); }, true},
    {"tab, space groups", "X\tY", [](int i) { return X2Comma(i) + "\t" + Grouped(Y(i), " ", ","); }, true},
    {"semicolons, no-break space groups", "X;Y",
     [](int i) { return X2Comma(i) + ";" + Grouped(Y(i), NBSP, ","); }, true},
    {"semicolons, narrow no-break space groups", "X;Y",
     [](int i) { return X2Comma(i) + ";" + Grouped(Y(i), NNBSP, ","); }, true},
    {"tab, apostrophe groups", "X\tY", [](int i) { return X2(i) + "\t" + Grouped(Y(i), "'", "."); }, true},
    {"spaces, decimal commas", "X Y", [](int i) { return X2Comma(i) + " " + Grouped(Y(i), "", ","); }, true},
    {"spaces, point groups", "X Y", [](int i) { return X2Comma(i) + " " + Grouped(Y(i), ".", ","); }, true},
    {"quoted, decimal commas", "\"X\";\"Y\"",
     [](int i) { return "\"" + X2Comma(i) + "\";\"" + Grouped(Y(i), "", ",") + "\""; }, true},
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

const std::vector<std::string> ANSWERS = {"2", "4", "4000", "20", "20000"};  // XXXXX.X, 4-20 mA

// The translated table of the clean tab export on the instrument, made once.
const std::string& CleanTranslatedTable(const std::string& instrument) {
  static std::map<std::string, std::string> made;
  std::string& num = made[instrument];
  if (num.empty()) {
    ScratchDirectory dir;
    ScratchDirectory::write("t.raw", Table(EXPORTS[0]));
    flow_c::RunProgram(flow_c::Keys(instrument, "t", ANSWERS, POINTS));
    num = ScratchDirectory::read("t.num");
  }
  return num;
}

const std::string kCause =
    "   ***** The table holds decimal commas or thousands separators.\n"
    "   ***** Export with a point as decimal separator and no thousands separators.\n";

TEST(SpreadsheetExportsTest, EachExportIsReadAsTheCleanTableOrRefusedWithItsCause) {
  for (const std::string instrument : {"D", "W", "C"}) {
    const std::string& clean = CleanTranslatedTable(instrument);
    ASSERT_EQ(flow_c::FieldOf(Lines(clean).back(), 3), "90005");
    for (const Export& e : EXPORTS) {
      for (const Encoding& encoding : ENCODINGS) {
        const std::optional<std::string> bytes = encoding.bytes(Table(e));
        if (!bytes) continue;
        SCOPED_TRACE(e.name + ", " + encoding.name + ", on " + instrument);
        ScratchDirectory dir;
        ScratchDirectory::write("t.raw", *bytes);
        if (e.refused) {
          std::vector<std::string> keys = {instrument, "C", "t"};
          keys.insert(keys.end(), ANSWERS.begin(), ANSWERS.end());
          keys.insert(keys.end(), {"{SPACE}", "Q", "{SPACE}"});
          EXPECT_NE(flow_c::RunProgram(keys).find(kCause), std::string::npos);
          EXPECT_FALSE(std::filesystem::exists("t.num"));
          EXPECT_FALSE(std::filesystem::exists("t.prm"));
        } else {
          flow_c::RunProgram(flow_c::Keys(instrument, "t", ANSWERS, POINTS));
          EXPECT_EQ(ScratchDirectory::read("t.num"), clean);
          EXPECT_TRUE(std::filesystem::exists("t.prm"));
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvane
