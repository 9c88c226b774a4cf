// Flow C from start-up to the parameter file on every example table (and a Pt100 table whose
// last boundary value is capped): every file written, and the parameter file's 42 words alone
// give the readings the simulation file promises, or the warning says where they do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "console/headless.h"
#include "curve_data/numeric_fields.h"
#include "main_program/flows.h"
#include "tests/support/meter_curve.h"
#include "tests/support/scratch_directory.h"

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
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

// What the capped-boundary warning says, when it was shown.
struct Warning {
  double from = 0, to = 0, difference = 0;
};

std::optional<Warning> WarningOf(const std::string& transcript) {
  std::smatch m;
  const std::regex said(R"(for inputs from (\S+)\n   \*\*\*\*\* to (\S+), by as much as (\S+) \(at input)");
  if (!std::regex_search(transcript, m, said)) return std::nullopt;
  return Warning{std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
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

TEST(FlowCExamplesTest, EveryTableRunsToAParameterFileThatGivesTheSimulatedReadings) {
  for (const std::string& path : Tables()) {
    const std::string base = fs::path(path).stem().string();
    SCOPED_TRACE(base);
    ScratchDirectory dir;
    fs::copy_file(path, base + ".raw");
    const std::string text = PlainText(ScratchDirectory::read(base + ".raw"));
    const std::vector<std::string> answers = AnswersOf(text);
    ASSERT_EQ(answers.size(), 5u) << "the table's comment says how to answer its prompts";
    const int points = PointLines(text);

    std::vector<std::string> keys = {"D", "C", base};
    keys.insert(keys.end(), answers.begin(), answers.end());
    keys.insert(keys.end(), static_cast<std::size_t>((points - 1) / 20), "{SPACE}");
    // The warning's key when there is one; otherwise a refused answer to the send question.
    keys.insert(keys.end(), {"{SPACE}", "R", "R", "Q", "{SPACE}"});
    console::HeadlessConsole h(keys);
    EXPECT_EQ(h.runToEnd([&] { MainProgram(h.con); }), 0);
    EXPECT_FALSE(h.scriptRanOut());
    EXPECT_TRUE(h.boxes().empty());
    for (const char* extension : {".dvd", ".num", ".vtb", ".sim", ".prm"}) {
      EXPECT_TRUE(fs::exists(base + extension)) << extension;
    }

    const std::vector<std::string> num = Lines(ScratchDirectory::read(base + ".num"));
    const std::vector<SimulationLine> sim = ReadSimulationFile(ScratchDirectory::read(base + ".sim"));
    ASSERT_EQ(sim.size(), static_cast<std::size_t>(points));
    ASSERT_EQ(num.size(), static_cast<std::size_t>(points) + 2);
    const MeterCurve meter = MeterCurve::FromParameterFile(ScratchDirectory::read(base + ".prm"), 4);
    const std::optional<Warning> warning = WarningOf(h.transcript());
    double largest = 0;
    for (int i = 0; i < points; ++i) {
      const double counts = std::stod(NumericField(num[static_cast<std::size_t>(i) + 2], 2));
      const double difference = std::fabs(meter.Reading(counts) - sim[static_cast<std::size_t>(i)].simulated);
      const bool warned = warning && sim[i].input >= warning->from - 1e-3 && sim[i].input <= warning->to + 1e-3;
      // Beyond the warned inputs the words give the simulated reading, up to the rounding of
      // the boundary values to whole output steps.
      if (warned) {
        largest = std::max(largest, difference);
      } else {
        EXPECT_LE(difference, 0.5 * meter.outputScale + 1e-3) << "point " << i + 1;
      }
    }
    if (warning) {
      EXPECT_NEAR(largest, warning->difference, 0.5 * meter.outputScale + 1e-2);
    }
  }
}

// The answers an example suggests are the ones a technician copies: on every instrument they
// must keep the curve within the boundary values the meter can store.
TEST(FlowCExamplesTest, EveryExampleWithItsSuggestedAnswersStaysWithinTheMetersRange) {
  for (const std::string& path : Tables()) {
    if (path.rfind(MORVANE_EXAMPLES, 0) != 0) continue;
    const std::string base = fs::path(path).stem().string();
    const std::string text = PlainText(ScratchDirectory::read(path));
    const std::vector<std::string> answers = AnswersOf(text);
    ASSERT_EQ(answers.size(), 5u) << base;
    for (const std::string instrument : {"D", "W", "C"}) {
      SCOPED_TRACE(base + " on " + instrument);
      ScratchDirectory dir;
      fs::copy_file(path, base + ".raw");
      std::vector<std::string> keys = {instrument, "C", base};
      keys.insert(keys.end(), answers.begin(), answers.end());
      keys.insert(keys.end(), static_cast<std::size_t>((PointLines(text) - 1) / 20), "{SPACE}");
      keys.insert(keys.end(), {"R", "Q", "{SPACE}"});
      console::HeadlessConsole h(keys);
      EXPECT_EQ(h.runToEnd([&] { MainProgram(h.con); }), 0);
      EXPECT_FALSE(h.scriptRanOut());
      EXPECT_TRUE(fs::exists(base + ".prm"));
      EXPECT_EQ(h.transcript().find("leaves the range 0000 to FFFF"), std::string::npos);
    }
  }
}

TEST(FlowCExamplesTest, APt100TableWhoseLastBoundaryIsCappedIsReportedWithTheMetersReading) {
  ScratchDirectory dir;
  fs::copy_file(std::string(MORVANE_FIXTURES) + "/pt100_0_to_800c.raw", "pt.raw");
  console::HeadlessConsole h({"D", "C", "pt", "2", "100", "0", "400", "30000", "{SPACE}", "{SPACE}", "{SPACE}",
                              "R", "Q", "{SPACE}"});
  h.runToEnd([&] { MainProgram(h.con); });
  EXPECT_FALSE(h.scriptRanOut());
  EXPECT_EQ(ScratchDirectory::read("pt.prm").substr(86, 4), "FFFF");
  EXPECT_NE(ScratchDirectory::read("pt.sim").find(" 41  X=    375.70401  Y=   8000.00000  YC=   7999.99414"),
            std::string::npos);
  EXPECT_NE(h.transcript().find("   ***** The curve leaves the range 0000 to FFFF of the segment boundary\n"
                                "   ***** values, and the DPM stores the nearest limit instead.\n"
                                "   ***** Its readings differ from the simulation for inputs from 371.4009\n"
                                "   ***** to 375.704, by as much as 97.13525 (at input 375.704:\n"
                                "   ***** 7902.859 instead of 7999.994).\n"),
            std::string::npos);
}

}  // namespace
}  // namespace morvane
