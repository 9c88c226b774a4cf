// Flow C from the main menu on the example tables: every prompt answered up to a written
// translated table, and every abandon path of the data input back to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/flows.h"
#include "tests/support/scratch_directory.h"

namespace morvane {
namespace {

const std::string kMenuTitle = "                               M A I N    M E N U";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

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

}  // namespace
}  // namespace morvane
