// Flow C on tables whose X column a logger wrote in a way the check file must not round: input
// values in amperes (1.250E-05) and a first column holding one station number, in 8-bit, UTF-8
// and UTF-16 text, on every instrument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

constexpr int POINTS = 21;

// Point i: X from 4 to 15 microamperes with four significant digits, Y a square-root flow. Below
// 16 six decimals write back a value of two decimals as it was typed: the clean export's check
// file holds its X exactly, and its translated table is the one to match.
double MicroAmperes(int i) { return 4 + 0.55 * i + 0.01 * (i % 3); }
double Y(int i) { return std::round(1000 + 8000 * std::sqrt(i / (POINTS - 1.0))) + 0.5; }

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Table(const std::string& header, const std::function<std::string(int)>& line) {
  std::string text = header + "\r\n";
  for (int i = 0; i < POINTS; ++i) text += line(i) + "\r\n";
  return text;
}

// The tables are plain ASCII: each encoding is the text's bytes as that encoding writes them.
struct Encoding {
  std::string name;
  std::function<std::string(const std::string&)> bytes;
};

const std::vector<Encoding> ENCODINGS = {
    {"8-bit", [](const std::string& text) { return text; }},
    {"UTF-8", [](const std::string& text) { return "\xEF\xBB\xBF" + text; }},
    {"UTF-16",
     [](const std::string& text) {
       std::string bytes = "\xFF\xFE";
       for (char c : text) bytes += std::string{c, '\0'};
       return bytes;
     }},
};

const std::vector<std::string> INSTRUMENTS = {"D", "W", "C"};

// The point lines of a translated table: its scale line depends on the unit of X, they do not.
std::vector<std::string> PointLines(const std::string& num) {
  std::vector<std::string> lines = Lines(num);
  lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

// What the same curve exported in microamperes, where six decimals lose nothing, with the
// calibration in microamperes, gives: every export in amperes must give the same.
struct CleanExport {
  std::vector<std::string> pointLines;
  std::string prm;
};

const CleanExport& CleanMicroampereExport(const std::string& instrument) {
  static std::map<std::string, CleanExport> made;
  CleanExport& clean = made[instrument];
  if (clean.prm.empty()) {
    ScratchDirectory dir;
    ScratchDirectory::write("t.raw", Table("uA\tReading", [](int i) {
                              return Printed("%.2f", MicroAmperes(i)) + "\t" + Printed("%.1f", Y(i));
                            }));
    flow_c::RunProgram(flow_c::Keys(instrument, "t", {"2", "4", "4000", "20", "20000"}, POINTS));
    clean = {PointLines(ScratchDirectory::read("t.num")), ScratchDirectory::read("t.prm")};
  }
  return clean;
}

// The parameter file decoded as the instrument does reads, at every point, what the .sim shows
// (up to the rounding of the boundary words to whole output steps).
void ExpectMeterReadsSimulation(const std::string& instrument) {
  const flow_c::MeterReadings readings = flow_c::ReadMeterAtPoints("t", instrument);
  ASSERT_EQ(readings.points.size(), static_cast<size_t>(POINTS));
  for (const flow_c::PointReading& p : readings.points)
    EXPECT_NEAR(p.meter, p.simulated, 0.5 * readings.outputScale + 1e-3);
}

TEST(SmallXValuesTest, AmperesInExponentFormGiveTheMicroampereTableAndTheMeterReadsIt) {
  const std::string amperes =
      Table("A\tReading", [](int i) { return Printed("%.3E", MicroAmperes(i) * 1e-6) + "\t" + Printed("%.1f", Y(i)); });
  ASSERT_EQ(amperes.substr(amperes.find("\r\n") + 2, 9), "4.000E-06");
  for (const std::string& instrument : INSTRUMENTS) {
    const CleanExport& clean = CleanMicroampereExport(instrument);
    ASSERT_EQ(clean.pointLines.size(), static_cast<size_t>(POINTS));
    for (const Encoding& encoding : ENCODINGS) {
      SCOPED_TRACE(encoding.name + ", on " + instrument);
      ScratchDirectory dir;
      ScratchDirectory::write("t.raw", encoding.bytes(amperes));
      flow_c::RunProgram(flow_c::Keys(instrument, "t", {"2", "4E-06", "4000", "2E-05", "20000"}, POINTS));
      EXPECT_EQ(flow_c::FieldOf(Lines(ScratchDirectory::read("t.dvd"))[1], 2), "0.00000456");
      EXPECT_EQ(PointLines(ScratchDirectory::read("t.num")), clean.pointLines);
      ASSERT_TRUE(std::filesystem::exists("t.prm"));
      EXPECT_EQ(ScratchDirectory::read("t.prm"), clean.prm);
      ExpectMeterReadsSimulation(instrument);
    }
  }
}

TEST(SmallXValuesTest, AStationNumberInTheFirstColumnIsNamedAndNothingIsWritten) {
  const std::string stations = Table("station,mA,reading", [](int i) {
    return "7," + Printed("%.2f", MicroAmperes(i)) + "," + Printed("%.1f", Y(i));
  });
  for (const std::string& instrument : INSTRUMENTS) {
    for (const Encoding& encoding : ENCODINGS) {
      SCOPED_TRACE(encoding.name + ", on " + instrument);
      ScratchDirectory dir;
      ScratchDirectory::write("t.raw", encoding.bytes(stations));
      const std::string shown = flow_c::RunProgram({instrument, "C", "t", "2", "{SPACE}", "Q", "{SPACE}"});
      EXPECT_NE(shown.find("   ***** All 21 points of t.raw have the same X, 7;\n"
                           "   ***** a curve cannot pass through them. Correct the .raw file:\n"
                           "   ***** X is the first number of each line, Y the second.\n"),
                std::string::npos);
      EXPECT_EQ(shown.find("Division by zero"), std::string::npos);
      EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"t.raw"});
    }
  }
}

// X values that single precision cannot hold read there as one X (infinity, or 0), but they are
// refused for what they are: the check file marks them and the translation names the cause.
TEST(SmallXValuesTest, XValuesBeyondSinglePrecisionAreRefusedWithThatCause) {
  const std::vector<std::pair<std::string, double>> cases = {{"every X above 3.4E+38", 1e39},
                                                             {"every X below 1.2E-38", 1e-50}};
  for (const auto& [name, unit] : cases) {
    const std::string table = Table("X\tReading", [unit = unit](int i) {
      return Printed("%.3E", MicroAmperes(i) * unit) + "\t" + Printed("%.1f", Y(i));
    });
    for (const std::string& instrument : INSTRUMENTS) {
      for (const Encoding& encoding : ENCODINGS) {
        SCOPED_TRACE(name + ", " + encoding.name + ", on " + instrument);
        ScratchDirectory dir;
        ScratchDirectory::write("t.raw", encoding.bytes(table));
        const std::string shown =
            flow_c::RunProgram({instrument, "C", "t", "2", "4", "4000", "20", "20000", "{SPACE}", "Q", "{SPACE}"});
        EXPECT_NE(shown.find("   ***** The table holds X values that single precision cannot hold:\n"
                             "   ***** above 3.4E+38, or below 1.2E-38 and not 0. Export X in another unit.\n"),
                  std::string::npos);
        EXPECT_EQ(shown.find("have the same X"), std::string::npos);
        EXPECT_EQ(ScratchDirectory::names(), (std::vector<std::string>{"t.dvd", "t.raw"}));
      }
    }
  }
}

}  // namespace
}  // namespace morvane
