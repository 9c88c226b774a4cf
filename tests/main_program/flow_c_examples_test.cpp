// Flow C from start-up to the parameter file on every example table (and a Pt100 table whose
// sampled tail leaves the range of the boundary words): on every instrument, the parameter
// file's 42 words alone give the readings the simulation file promises, and the table's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The raw table as text: a UTF-16 file loses its zero bytes (the examples are plain ASCII).
std::string PlainText(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c != '\0' && static_cast<unsigned char>(c) < 0x80) text += c;
  }
  return text;
}

// Each example says how to answer: "Decimal point: answer 2 (...). Calibration, for
// example: 0 and 0, 50 and 10000." Returns the decimal answer and the four calibration values.
std::vector<std::string> AnswersOf(const std::string& text) {
  std::smatch m;
  const std::regex how(R"(answer (\d).*Calibration, for example: (\S+) and (\S+), (\S+) and ([^.\s]+))");
  if (!std::regex_search(text, m, how)) return {};
  return {m[1], m[2], m[3], m[4], m[5]};
}

int PointLines(const std::string& text) {
  int points = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const char c = text[start];
    points += (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return points;
}

std::vector<std::string> Tables() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(MORVANE_EXAMPLES)) {
    if (entry.path().extension() == ".raw") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  paths.push_back(std::string(MORVANE_FIXTURES) + "/pt100_0_to_800c.raw");
  return paths;
}

TEST(FlowCExamplesTest, EveryTableOnEveryInstrumentGivesAParameterFileThatReadsAsSimulated) {
  for (const std::string& path : Tables()) {
    const std::string base = fs::path(path).stem().string();
    const std::string text = PlainText(ScratchDirectory::read(path));
    const std::vector<std::string> answers = AnswersOf(text);
    ASSERT_EQ(answers.size(), 5u) << base << ": the table's comment says how to answer its prompts";
    for (const std::string instrument : {"D", "W", "C"}) {
      SCOPED_TRACE(base + " on " + instrument);
      ScratchDirectory dir;
      fs::copy_file(path, base + ".raw");
      flow_c::RunProgram(flow_c::Keys(instrument, base, answers, PointLines(text)));
      for (const char* extension : {".dvd", ".num", ".vtb", ".sim", ".prm"}) {
        EXPECT_TRUE(fs::exists(base + extension)) << extension;
      }
      flow_c::ExpectMeterReadsTableAndSimulation(base, instrument);
    }
  }
}

// The Pt100 table's last segment used to end past sample 512, at a value above FFFF, where the
// meter read about 7903 for the 8000 of point 41.
TEST(FlowCExamplesTest, APt100TableWhoseTailLeavesTheWordsReadsItsLastPoint) {
  ScratchDirectory dir;
  fs::copy_file(std::string(MORVANE_FIXTURES) + "/pt100_0_to_800c.raw", "pt.raw");
  flow_c::RunProgram(flow_c::Keys("D", "pt", {"2", "100", "0", "400", "30000"}, 41));
  EXPECT_NE(ScratchDirectory::read("pt.prm").substr(86, 4), "FFFF");
  EXPECT_LE(flow_c::ExpectMeterReadsTableAndSimulation("pt", "D"), 1);
}

}  // namespace
}  // namespace morvane
