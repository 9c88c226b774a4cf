// Flow C on the tables technicians bring: thermocouples, RTDs, thermistors, tanks, flow, load
// cells, straight lines. The meter must read every table point from the parameter file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

struct Point {
  double x, y;
};

// Type K thermocouple EMF in mV at t degrees C (the ITS-90 reference function above 0 C).
double TypeK(double t) {
  const double c[] = {-0.176004136860E-01, 0.389212049750E-01,  0.185587700320E-04, -0.994575928740E-07,
                      0.318409457190E-09,  -0.560728448890E-12, 0.560750590590E-15, -0.320207200030E-18,
                      0.971511471520E-22,  -0.121047212750E-25};
  double e = 0;
  for (int i = 0; i < 10; ++i) e += c[i] * std::pow(t, i);
  return e + 0.118597600000 * std::exp(-0.118343200000E-03 * (t - 126.9686) * (t - 126.9686));
}
Point Thermocouple(double t) { return {TypeK(t), t}; }
Point Pt100(double t) { return {100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t), t}; }
// A 10 kohm NTC thermistor (beta 3950) under a 10 kohm resistor from 5 V: volts at t degrees C.
Point Thermistor(double t) { return {5 * 10 / (10 + 10 * std::exp(3950 * (1 / (t + 273.15) - 1 / 298.15))), t}; }
// 0 to 250 m3/h from 4 to 20 mA of differential pressure.
Point SquareRootFlow(double i) { return {4 + 16 * i / 40, 250 * std::sqrt(i / 40)}; }
// Litres in a vertical tank of 1 m radius over a 0.5 m cone bottom, at a level in mm.
Point ConeTank(double h) {
  const double hc = 500, R = 1000, pi = 3.141592653589793;
  if (h <= hc) return {h, pi * (R * h / hc) * (R * h / hc) * h / 3 / 1e6};
  return {h, pi * R * R * hc / 3 / 1e6 + pi * R * R * (h - hc) / 1e6};
}
// Litres in a horizontal cylinder of 1 m radius and 5 m length, 4 to 12 mA from empty to full.
Point HorizontalTank(double i) {
  const double h = i / 50;
  return {4 + 8 * h, 5000 * (std::acos(1 - h) - (1 - h) * std::sqrt(std::max(0.0, 2 * h - h * h)))};
}
// kg against mV/V, slightly bent.
Point LoadCell(double i) { return {0.2 * i, 500 * i * (1 + 0.0002 * i - 0.00003 * i * i)}; }
Point Fifty(double x) { return {x, 50 * x}; }
Point ExactlyStraight(double i) { return {0.25 * i, 1000 * i}; }
Point StraightThenBending(double x) { return {x, 50 * x + (x > 4 ? 10 * (x - 4) * (x - 4) : 0)}; }
Point BendingThenStraight(double x) { return {x, 50 * x + (x < 6 ? 10 * (6 - x) * (6 - x) : 0)}; }

struct Table {
  const char* name;
  double from, to, step;  // the argument of `at` for each point
  Point (*at)(double);
  int xDecimals, yDecimals;
  std::vector<std::string> calibration;  // low X, its counts, high X, its counts
};

const Table EVERYDAY_TABLES[] = {
    {"tc_k_0_1000", 0, 1000, 10, Thermocouple, 3, 1, {"0", "0", "50", "10000"}},
    {"tc_k_0_1000_coarse", 0, 1000, 50, Thermocouple, 3, 1, {"0", "0", "50", "10000"}},
    {"tc_k_0_500", 0, 500, 10, Thermocouple, 3, 1, {"0", "0", "25", "20000"}},
    {"pt100_0_200", 0, 200, 5, Pt100, 3, 1, {"100", "10000", "200", "20000"}},
    {"thermistor", -20, 120, 5, Thermistor, 4, 1, {"0", "0", "5", "50000"}},
    {"sqrt_flow", 0, 40, 1, SquareRootFlow, 2, 1, {"4", "4000", "20", "20000"}},
    {"cone_tank", 0, 3000, 100, ConeTank, 0, 1, {"0", "0", "3000", "30000"}},
    {"cone_tank_fine", 0, 3000, 50, ConeTank, 0, 1, {"0", "0", "3000", "30000"}},
    {"horizontal_tank", 0, 100, 1, HorizontalTank, 2, 0, {"4", "4000", "20", "20000"}},
    {"load_cell", 0, 10, 1, LoadCell, 4, 1, {"0", "0", "2", "20000"}},
    {"straight_y_50x", 1, 5, 1, Fifty, 0, 0, {"0", "0", "5", "50000"}},
    {"straight_exact", 0, 8, 1, ExactlyStraight, 3, 0, {"0", "0", "2", "20000"}},
    {"straight_then_bending", 0, 10, 1, StraightThenBending, 0, 0, {"0", "0", "10", "10000"}},
    {"bending_then_straight", 0, 10, 1, BendingThenStraight, 0, 0, {"0", "0", "10", "10000"}},
};

int Points(const Table& table) { return static_cast<int>(std::lround((table.to - table.from) / table.step)) + 1; }

void WriteRawTable(const Table& table, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "X\tY\r\n";
  for (int i = 0; i < Points(table); ++i) {
    const Point p = table.at(table.from + i * table.step);
    char line[64];
    std::snprintf(line, sizeof line, "%.*f\t%.*f\r\n", table.xDecimals, p.x, table.yDecimals, p.y);
    out << line;
  }
}

// Runs flow C on the table under the base name "t" in the current directory.
void RunFlowC(const Table& table, const std::string& instrument) {
  WriteRawTable(table, "t.raw");
  std::vector<std::string> answers = {std::to_string(table.yDecimals + 1)};
  answers.insert(answers.end(), table.calibration.begin(), table.calibration.end());
  flow_c::RunProgram(flow_c::Keys(instrument, "t", answers, Points(table)));
}

TEST(EverydayTablesTest, EveryTableOnEveryInstrumentReadsEachPointWithinOneCount) {
  for (const Table& table : EVERYDAY_TABLES) {
    for (const std::string instrument : {"D", "W", "C"}) {
      SCOPED_TRACE(std::string(table.name) + " on " + instrument);
      ScratchDirectory dir;
      RunFlowC(table, instrument);
      ASSERT_TRUE(std::filesystem::exists("t.prm"));
      flow_c::ExpectMeterReadsTableAndSimulation("t", instrument);
    }
  }
}

// Where every boundary value fits its word, the five files are what they always were.
TEST(EverydayTablesTest, TablesWhoseBoundariesFitKeepTheirFilesByteForByte) {
  struct Pinned {
    const char* table;
    std::string instrument;
    std::vector<std::string> dvdNumVtbSimPrm;
  };
  const Pinned pinned[] = {
      {"tc_k_0_1000",
       "D",
       {"4e572bacb56d8fba", "336c388767e70c4c", "ebef00de4c53fce8", "9f48d9d1c632a5b7", "43d45b309ede9621"}},
      {"thermistor",
       "D",
       {"5e59cd3ff0be6e5c", "c6d6af6d01164839", "6a673416c4b47da8", "53f300014fe646f2", "f5b5a01a2013c3eb"}},
      {"horizontal_tank",
       "W",
       {"30e4558b81020824", "9c07c2cd50d204c2", "875f8a02753e4878", "3053bf63408c8768", "67b2aadaaf76e387"}},
      {"cone_tank",
       "C",
       {"9c7488124e5e01fa", "3bc2a9bf0493b3ae", "7830a724ded50b1e", "704c13ac446e1a33", "d84c99b37fb9aa6e"}},
      {"straight_y_50x",
       "D",
       {"dcf63575a3d97b25", "5e6e3c986cc5b2bc", "ed28b859d0222d3f", "57eeab57966ea622", "9e234c578932202e"}},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(std::string(p.table) + " on " + p.instrument);
    ScratchDirectory dir;
    for (const Table& table : EVERYDAY_TABLES) {
      if (table.name == std::string(p.table)) RunFlowC(table, p.instrument);
    }
    const char* extensions[] = {".dvd", ".num", ".vtb", ".sim", ".prm"};
    for (int f = 0; f < 5; ++f) {
      EXPECT_EQ(flow_c::Fnv1a(ScratchDirectory::read(std::string("t") + extensions[f])), p.dvdNumVtbSimPrm[f])
          << extensions[f];
    }
  }
}

// A counter from -99999 to 948393 spans 1048392 readings, close to the most its output scale can
// take (about 1048500): no output offset, a whole number of units of 32 steps, then brings both
// ends within the words. Nothing is written and nothing is offered.
TEST(EverydayTablesTest, AReadingNoCodeCanHoldEndsTheFlowWithoutParameters) {
  ScratchDirectory dir;
  std::string raw = "X\tY\r\n";
  for (int i = 0; i <= 24; ++i) raw += std::to_string(i) + "\t" + std::to_string(-99999 + 43683 * i) + "\r\n";
  ScratchDirectory::write("t.raw", raw);
  const std::string transcript =
      flow_c::RunProgram({"C", "C", "t", "1", "0", "0", "24", "24000", "{SPACE}", "Q", "{SPACE}"});
  EXPECT_NE(transcript.find("   ***** The reading of point 25, 948393, lies beyond the range\n"
                            "   ***** 0000 to FFFF of the Counter's segment boundary values,\n"
                            "   ***** so no parameters can show it.\n"
                            "   ***** No simulation or parameter file was written.\n"),
            std::string::npos);
  EXPECT_EQ(transcript.find("Send Morvane parameters"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("t.sim"));
  EXPECT_FALSE(std::filesystem::exists("t.prm"));
}

}  // namespace
}  // namespace morvane
