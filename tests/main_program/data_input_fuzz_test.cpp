// Odd tables through the whole data input: binary, empty, huge and oddly encoded files must
// never crash, raise an error box, or write anything but the data set's own files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "main_program/flows.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// The fixed seed makes each case repeat the same bytes; with no alphabet each byte is the low
// eight bits of a draw, otherwise a draw picks an alphabet character by remainder, and since a
// string_view carries its length the alphabet may hold NUL characters.
std::string RandomBytes(size_t size, unsigned seed, std::string_view alphabet = {}) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    const auto pick = static_cast<unsigned>(random());
    c = alphabet.empty() ? static_cast<char>(pick & 0xFF) : alphabet[pick % alphabet.size()];
  }
  return bytes;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The keys give a decimal point position of 1, the calibration 0, 0, 1, 10000, and {x} for any key
// a refusal waits on.
TEST(DataInputFuzzTest, OddTablesStayWithinTheDataSetsFiles) {
  struct Case {
    std::string name, bytes;
    // A line longer than the reader holds, or one X for every point: refused before any file is
    // written.
    bool refusedUnwritten = false;
  };
  const std::vector<Case> cases = {
      {"random bytes", RandomBytes(4000, 1)},
      {"random short", RandomBytes(17, 2)},
      {"random number characters", RandomBytes(6000, 3, "+-.0123456789 \t\r\n,E'")},
      {"random UTF-16", "\xFF\xFE" + RandomBytes(3001, 4, "1\0 \0.\0-\0\r\0\n\0\xAC\x20"s)},
      {"all 0xFF", std::string(300, '\xFF')},
      {"zeros", std::string(300, '\0')},
      {"line ends only", Repeated("\r\n", 500)},
      {"one huge line", Repeated("1 ", 100000), true},
      {"one long line", Repeated("1 ", 30000)},
      {"huge digit fields", std::string(20000, '9') + " " + std::string(20000, '9') + "\r\n1 2\r\n"},
      {"long fraction", "1." + std::string(50000, '5') + " 2\r\n3 4\r\n"},
      {"many lines", Repeated("1.5 2.5\r\n-3 4e5\r\n", 5000)},
      {"signs and points only", Repeated("- .\r\n+ -\r\n. +\r\n", 20)},
      {"same X everywhere", Repeated("7 1\r\n", 30), true},
      {"same Y everywhere", "1 7\r\n2 7\r\n4 7\r\n8 7\r\n"},
      {"byte 26 first", "\x1a" + Repeated("1 2\r\n", 10)},
  };
  for (const Case& c : cases) {
    TestRun t({"1", "0", "0", "1", "10000", "{x}"});
    ScratchDirectory::write("t.raw", c.bytes);
    PrepareRawData(t.run);
    // N stays between -1, nothing read, and 240, the most points taken, whatever the bytes.
    EXPECT_GE(t.S.N, -1) << c.name;
    EXPECT_LE(t.S.N, 240) << c.name;
    // A refused case leaves no base name, no file but t.raw and no error box.
    if (c.refusedUnwritten) {
      EXPECT_EQ(t.S.BASEFILE_S, "") << c.name;
      EXPECT_EQ(t.Files(), std::vector<std::string>{"t.raw"}) << c.name;
      EXPECT_TRUE(t.h.boxes().empty()) << c.name;
      continue;
    }
    if (t.S.N < 2) {  // too few points: refused before anything is written
      EXPECT_TRUE(t.h.boxes().empty()) << c.name;
      EXPECT_EQ(t.S.BASEFILE_S, "") << c.name;
      EXPECT_EQ(t.Files(), std::vector<std::string>{"t.raw"}) << c.name;
      continue;
    }
    // A table of two or more points goes on to the translation, which must end without a box and
    // with t as the base name.
    AskTranslation(t.run);
    EXPECT_TRUE(t.h.boxes().empty()) << c.name;
    EXPECT_EQ(t.S.BASEFILE_S, "t") << c.name;
    const std::vector<std::string> files = t.Files();
    // A '*' in t.dvd is taken as a derived file the translation refuses, so only t.dvd and t.raw
    // are then expected; otherwise t.num must join them and nothing else.
    const bool refused = ScratchDirectory::read("t.dvd").find('*') != std::string::npos;
    const std::vector<std::string> expected =
        refused ? std::vector<std::string>{"t.dvd", "t.raw"} : std::vector<std::string>{"t.dvd", "t.num", "t.raw"};
    EXPECT_EQ(files, expected) << c.name;
  }
}

}  // namespace
}  // namespace morvane
