// Flow C on tables whose readings fill the meter's range: low readings at 0 and away from it,
// negative ones, Counter spans up to 999999, over several input ranges. The meter must read every
// point from the parameter words alone as the .sim says; tables the output codes always suited
// keep their files byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

// An input range with its calibration answers (low X, its counts, high X, its counts) and the
// number of points a technician would take over it.
struct InputRange {
  const char* name;
  double from, to;
  std::vector<std::string> calibration;
  int points;
};

const InputRange MILLIAMPS{"4-20 mA", 4, 20, {"4", "4000", "20", "20000"}, 21};
const InputRange PERCENT{"0-100 %", 0, 100, {"0", "0", "100", "60000"}, 6};
const InputRange VOLTS{"0-10 V", 0, 10, {"0", "0", "10", "50000"}, 41};
const InputRange DEGREES{"-50-150 C", -50, 150, {"-50", "1000", "150", "40000"}, 11};
const InputRange* const RANGES[] = {&MILLIAMPS, &PERCENT, &VOLTS, &DEGREES};

// The shape of a table from its low reading (0) to its high one (1) over the input range.
struct Shape {
  const char* name;
  double (*at)(double);
};

const Shape STRAIGHT{"straight", [](double u) { return u; }};
const Shape ROOT{"square-root", [](double u) { return std::sqrt(u); }};
const Shape SQUARE{"square", [](double u) { return u * u; }};
const Shape LOGARITHMIC{"logarithmic", [](double u) { return std::log10(1 + 9 * u); }};
const Shape FALLING{"falling", [](double u) { return 1 - u; }};

struct RangeTable {
  Shape shape;
  double low, high;  // whole readings
  const InputRange* range;

  std::string Name() const {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.0f to %.0f over %s", shape.name, low, high, range->name);
    return text;
  }
  // The same table with every reading moved down by its low one.
  RangeTable MovedToZero() const { return {shape, 0, high - low, range}; }
};

void WriteRawTable(const RangeTable& table, const std::string& path) {
  std::string raw = "X\tY\r\n";
  const int n = table.range->points;
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / (n - 1);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f\t%.0f\r\n", table.range->from + (table.range->to - table.range->from) * u,
                  std::round(table.low + (table.high - table.low) * table.shape.at(u)));
    raw += line;
  }
  ScratchDirectory::write(path, raw);
}

// Flow C on the table under the base name "t" in the current directory; the transcript.
std::string RunFlowC(const RangeTable& table, const std::string& instrument) {
  WriteRawTable(table, "t.raw");
  std::vector<std::string> answers = {"1"};
  answers.insert(answers.end(), table.range->calibration.begin(), table.range->calibration.end());
  return flow_c::RunProgram(flow_c::Keys(instrument, "t", answers, table.range->points));
}

// The "*****" lines of a transcript, to say why a table got no parameter file.
std::string Refusal(const std::string& transcript) {
  std::string lines;
  std::size_t at = 0;
  while ((at = transcript.find("*****", at)) != std::string::npos) {
    const std::size_t end = transcript.find('\n', at);
    lines += transcript.substr(at, end - at) + "\n";
    at = end;
  }
  return lines;
}

// The largest distance of the meter from the table, for the table moved to start at 0.
double LargestErrorMovedToZero(const RangeTable& table) {
  ScratchDirectory dir;
  RunFlowC(table.MovedToZero(), "C");
  if (!std::filesystem::exists("t.prm")) return HUGE_VAL;
  return flow_c::ReadMeterAtPoints("t", "C").LargestError();
}

// Low and high readings of the Counter tables: at 0, just above it, negative and well above it,
// spans up to 999999, with and without room below FFFF once the output offset is rounded.
const double COUNTER_READINGS[][2] = {
    {0, 999999},   {10, 999000},  {37, 999999},   {-500, 999499}, {-730, 260000},
    {250, 500000}, {5000, 999000}, {123457, 999999}, {-99999, 250000}, {100, 131000},
};

// The meter reads every point as the .sim says (up to the rounding of the boundary words to whole
// output steps), and reads the table within 1 count and half an output step where the fit can
// follow the curve. Where it cannot (a square root from 0 over 20 segments), the meter reads it no
// worse than the same table moved to start at 0, whose output offset has nothing to round; the two
// differ by the words' rounding, half a step.
void ExpectCounterReadsTable(const RangeTable& table) {
  SCOPED_TRACE(table.Name());
  ScratchDirectory dir;
  const std::string transcript = RunFlowC(table, "C");
  ASSERT_TRUE(std::filesystem::exists("t.prm")) << Refusal(transcript);
  const flow_c::MeterReadings meter = flow_c::ReadMeterAtPoints("t", "C");
  const double halfStep = 0.5 * meter.outputScale;
  for (std::size_t i = 0; i < meter.points.size(); ++i) {
    // The .sim's reading is held in single precision: near 999999 its last bit is 1/16.
    const double held = 1e-3 + 2e-7 * std::fabs(meter.points[i].simulated);
    EXPECT_NEAR(meter.points[i].meter, meter.points[i].simulated, halfStep + held) << "point " << i + 1;
  }
  const double largest = meter.LargestError();
  if (largest > 1 + halfStep) {
    EXPECT_LE(largest, LargestErrorMovedToZero(table) + halfStep);
  }
}

TEST(ReadingRangeTest, EveryCounterTableReadsEachPointFromItsWordsAsTheSimulationSays) {
  const Shape shapes[] = {STRAIGHT, ROOT, SQUARE, LOGARITHMIC, FALLING};
  int index = 0;
  for (const Shape& shape : shapes) {
    for (const auto& readings : COUNTER_READINGS)
      ExpectCounterReadsTable({shape, readings[0], readings[1], RANGES[index++ % 4]});
  }
}

// The meter reads every point as the .sim says, the rounding of the boundary words to whole output
// steps apart.
void ExpectMeterReadsSimulation(const std::string& instrument) {
  const flow_c::MeterReadings meter = flow_c::ReadMeterAtPoints("t", instrument);
  for (std::size_t i = 0; i < meter.points.size(); ++i)
    EXPECT_NEAR(meter.points[i].meter, meter.points[i].simulated, 0.5 * meter.outputScale + 1e-3) << "point " << i + 1;
}

// Inputs wholly below the low calibration point put the last point a fraction of a step past the
// end of the input range, beyond the last segment boundary, where the meter goes on along the
// last segment; the point before lies in another segment.
TEST(ReadingRangeTest, APointPastTheLastBoundaryIsSimulatedOnTheLastSegment) {
  const InputRange belowCalibration{"0.31-0.69 below 4-20", 0.31, 0.69, {"4", "0", "20", "20000"}, 5};
  ScratchDirectory dir;
  RunFlowC({ROOT, 100, 20000, &belowCalibration}, "W");
  ASSERT_TRUE(std::filesystem::exists("t.prm"));
  ExpectMeterReadsSimulation("W");
}

// The meter reads every point as the .sim says and the table within 1 count and half a step.
void ExpectMeterReadsTable(const RangeTable& table, const std::string& instrument) {
  SCOPED_TRACE(table.Name() + " on " + instrument);
  ScratchDirectory dir;
  const std::string transcript = RunFlowC(table, instrument);
  ASSERT_TRUE(std::filesystem::exists("t.prm")) << Refusal(transcript);
  flow_c::ExpectMeterReadsTableAndSimulation("t", instrument);
}

// Readings far from 0 over a narrow span need a coarser output scale than their span asks for,
// or the output offset that brings them down to 0 does not fit its code.
TEST(ReadingRangeTest, NarrowReadingsFarFromZeroReadRight) {
  for (const std::string instrument : {"D", "W", "C"}) {
    ExpectMeterReadsTable({STRAIGHT, 350, 420, &MILLIAMPS}, instrument);
    ExpectMeterReadsTable({ROOT, -10500, -9500, &MILLIAMPS}, instrument);
  }
  ExpectMeterReadsTable({SQUARE, 250000, 260000, &MILLIAMPS}, "C");
}

// Three equally spaced points on a line at the start (or the end) of a table typed by hand: the
// end cubic has no curvature at the second (or last but one) point. With these calibrations the
// curvature there comes out exactly 0 on every instrument.
TEST(ReadingRangeTest, AStraightRunOfThreePointsAtAnEndReadsRight) {
  const InputRange startRange{"0-30, 20 at 30000", 0, 30, {"0", "0", "20", "30000"}, 4};
  const InputRange endRange{"0-30, 30 at 65535", 0, 30, {"0", "0", "30", "65535"}, 4};
  // Readings 100, 1100, 2100, 4288 and 100, 2288, 3288, 4288.
  const Shape straightStart{"straight start", [](double u) { return u < 1 ? u * 3000 / 4188 : 1.0; }};
  const Shape straightEnd{"straight end", [](double u) { return u > 0 ? 1 - (1 - u) * 3000 / 4188 : 0.0; }};
  for (const std::string instrument : {"D", "W", "C"}) {
    ExpectMeterReadsTable({straightStart, 100, 4288, &startRange}, instrument);
    ExpectMeterReadsTable({straightEnd, 100, 4288, &endRange}, instrument);
  }
}

// The measurement value at the low X above the one at the high X: the readings fall as the
// meter's measurement rises, a curve its segments hold as well as a rising one.
TEST(ReadingRangeTest, AFallingCalibrationReadsRight) {
  const InputRange falling{"4-20 mA falling", 4, 20, {"4", "20000", "20", "0"}, 21};
  for (const std::string instrument : {"D", "W", "C"}) {
    ExpectMeterReadsTable({STRAIGHT, 0, 10000, &falling}, instrument);
    ExpectMeterReadsTable({SQUARE, 1000, 50000, &falling}, instrument);
  }
}

struct Pinned {
  RangeTable table;
  std::string instrument;
  std::vector<std::string> dvdNumVtbSimPrm;
};

// Tables whose readings all lie well inside the words with the output codes as they are formed:
// every DPM and weight-meter table, and the Counter tables that start at 0 or leave room below FFFF.
// Their five files are what they always were.
TEST(ReadingRangeTest, TablesTheOutputCodesSuitKeepTheirFilesByteForByte) {
  const Pinned pinned[] = {
      {{STRAIGHT, 0, 99999, &MILLIAMPS}, "D",
       {"cad76f53305b332e", "0eef4e4fea009a3a", "a2750a3713869e4e", "a84101b72db47d67", "c70c5bc11fb6ceb0"}},
      {{ROOT, -500, 99000, &PERCENT}, "D",
       {"cbd547948704d57c", "81d18c1c4352b84e", "e65b21e8e0768204", "59762007925a5005", "e365312139adeeee"}},
      {{SQUARE, -20000, 50000, &VOLTS}, "D",
       {"b1eeef90b3925be8", "acae1111d2fffb40", "520051e6d0676835", "a4a46621f3828f5e", "2f4daff918ce3705"}},
      {{STRAIGHT, -31022, 99999, &DEGREES}, "D",
       {"d52b53d16826d39b", "892dcd4748e1c5ab", "1cb15cd68e82d846", "858f5c1ee1e63813", "5fcb8d4708f74191"}},
      {{LOGARITHMIC, 250, 65000, &MILLIAMPS}, "W",
       {"1ef6aeb2c46a7530", "66ebb2c6910a931f", "ddfa2b8452fc8c9c", "5ac3cb81b500617c", "14dc5f889e19bbd6"}},
      {{SQUARE, 5000, 99999, &PERCENT}, "W",
       {"49851eb95185f0e2", "e64138f6327f5af2", "fb4765fd47f30212", "43933ca13c4dbd64", "1b89f33440498eaa"}},
      {{STRAIGHT, -99999, 0, &VOLTS}, "W",
       {"29e7490897734647", "1a30476687928df6", "88aedcf8ebd1dcc2", "4403d291037cb3b8", "ad5271a147a1b539"}},
      {{ROOT, 1, 99999, &DEGREES}, "W",
       {"7cca86b0eba918a5", "c64589145ae0aff0", "e3122319e5135ef8", "13e2d486c8c9d6d9", "87a5d859e7bcf74c"}},
      {{SQUARE, 0, 999999, &MILLIAMPS}, "C",
       {"641f9bfd1b5f5a1e", "fd96f1f5229bd08c", "92943809d6cf9d92", "4459e8a8ac8d27f1", "cfe6890adf606522"}},
      {{STRAIGHT, 10, 500000, &PERCENT}, "C",
       {"a71486b5a9fdccf5", "ce618986d4263a7a", "4af2c59ed386c18e", "35fc8052a94e60a0", "3f2a1d22ba1eee70"}},
      {{ROOT, 100, 131000, &VOLTS}, "C",
       {"11458d1acacc602e", "a63ac5f041898c47", "2fab6c984d2ed508", "283dac0dc79e2524", "5a9666293bbcdf9f"}},
      {{LOGARITHMIC, -3000, 65000, &DEGREES}, "C",
       {"51076c0c3126a902", "75af38c379aa814e", "68f89451b47b9829", "1132a22b284ca9f7", "b2d15f2da09b9203"}},
      {{FALLING, 1000, 50000, &MILLIAMPS}, "C",
       {"c5efa14cf4a3b9f3", "6632f314987bd456", "876de0b7c921e24e", "57389b6dbd60b882", "3213af9adebe0137"}},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.table.Name() + " on " + p.instrument);
    ScratchDirectory dir;
    RunFlowC(p.table, p.instrument);
    const char* extensions[] = {".dvd", ".num", ".vtb", ".sim", ".prm"};
    for (int f = 0; f < 5; ++f) {
      EXPECT_EQ(flow_c::Fnv1a(ScratchDirectory::read(std::string("t") + extensions[f])), p.dvdNumVtbSimPrm[f])
          << extensions[f];
    }
  }
}

}  // namespace
}  // namespace morvane
