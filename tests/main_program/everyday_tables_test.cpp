// Flow C on the tables technicians bring: thermocouples, RTDs, thermistors, tanks, flow, load
// cells, straight lines. The meter must read every table point from the parameter file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/main_program/flow_c_tables.h"

namespace morvane {
namespace {

struct Point {
  double x, y;
};

struct Table {
  const char* name;
  std::vector<Point> points;
  int xDecimals, yDecimals;
  std::vector<std::string> calibration;  // low X, its counts, high X, its counts
};

std::vector<Point> Sampled(double from, double to, double step, const std::function<Point(double)>& at) {
  std::vector<Point> points;
  for (double v = from; v <= to + step / 2; v += step) points.push_back(at(v));
  return points;
}

// Type K thermocouple EMF in mV at t degrees C (the ITS-90 reference function above 0 C).
double TypeK(double t) {
  const double c[] = {-0.176004136860E-01, 0.389212049750E-01,  0.185587700320E-04, -0.994575928740E-07,
                      0.318409457190E-09,  -0.560728448890E-12, 0.560750590590E-15, -0.320207200030E-18,
                      0.971511471520E-22,  -0.121047212750E-25};
  double e = 0;
  for (int i = 0; i < 10; ++i) e += c[i] * std::pow(t, i);
  return e + 0.118597600000 * std::exp(-0.118343200000E-03 * (t - 126.9686) * (t - 126.9686));
}
double Pt100(double t) { return 100 * (1 + 3.9083e-3 * t - 5.775e-7 * t * t); }
// A 10 kohm NTC thermistor (beta 3950) under a 10 kohm resistor from 5 V: volts at t degrees C.
double ThermistorDivider(double t) {
  return 5 * 10 / (10 + 10 * std::exp(3950 * (1 / (t + 273.15) - 1 / 298.15)));
}
// Litres in a vertical tank of 1 m radius over a 0.5 m cone bottom, at a level in mm.
double ConeTank(double h) {
  const double hc = 500, R = 1000, pi = 3.141592653589793;
  if (h <= hc) return pi * (R * h / hc) * (R * h / hc) * h / 3 / 1e6;
  return pi * R * R * hc / 3 / 1e6 + pi * R * R * (h - hc) / 1e6;
}
// Litres in a horizontal cylinder of 1 m radius and 5 m length, at a level of h metres.
double HorizontalTank(double h) { return 5000 * (std::acos(1 - h) - (1 - h) * std::sqrt(std::max(0.0, 2 * h - h * h))); }

const std::vector<Table>& EverydayTables() {
  static const std::vector<Table> tables = {
      {"tc_k_0_1000", Sampled(0, 1000, 10, [](double t) { return Point{TypeK(t), t}; }), 3, 1, {"0", "0", "50", "10000"}},
      {"tc_k_0_1000_coarse", Sampled(0, 1000, 50, [](double t) { return Point{TypeK(t), t}; }), 3, 1, {"0", "0", "50", "10000"}},
      {"tc_k_0_500", Sampled(0, 500, 10, [](double t) { return Point{TypeK(t), t}; }), 3, 1, {"0", "0", "25", "20000"}},
      {"pt100_0_200", Sampled(0, 200, 5, [](double t) { return Point{Pt100(t), t}; }), 3, 1, {"100", "10000", "200", "20000"}},
      {"thermistor", Sampled(-20, 120, 5, [](double t) { return Point{ThermistorDivider(t), t}; }), 4, 1, {"0", "0", "5", "50000"}},
      {"sqrt_flow", Sampled(0, 40, 1, [](double i) { return Point{4 + 16 * i / 40, 250 * std::sqrt(i / 40)}; }), 2, 1, {"4", "4000", "20", "20000"}},
      {"cone_tank", Sampled(0, 3000, 100, [](double h) { return Point{h, ConeTank(h)}; }), 0, 1, {"0", "0", "3000", "30000"}},
      {"cone_tank_fine", Sampled(0, 3000, 50, [](double h) { return Point{h, ConeTank(h)}; }), 0, 1, {"0", "0", "3000", "30000"}},
      {"horizontal_tank", Sampled(0, 100, 1, [](double i) { return Point{4 + 8 * (i / 50), HorizontalTank(i / 50)}; }), 2, 0, {"4", "4000", "20", "20000"}},
      {"load_cell", Sampled(0, 10, 1, [](double i) { return Point{0.2 * i, 500 * i * (1 + 0.0002 * i - 0.00003 * i * i)}; }), 4, 1, {"0", "0", "2", "20000"}},
      {"straight_y_50x", Sampled(1, 5, 1, [](double x) { return Point{x, 50 * x}; }), 0, 0, {"0", "0", "5", "50000"}},
      {"straight_exact", Sampled(0, 8, 1, [](double i) { return Point{0.25 * i, 1000 * i}; }), 3, 0, {"0", "0", "2", "20000"}},
      {"straight_then_bending", Sampled(0, 10, 1, [](double x) { return Point{x, 50 * x + (x > 4 ? 10 * (x - 4) * (x - 4) : 0)}; }), 0, 0, {"0", "0", "10", "10000"}},
      {"bending_then_straight", Sampled(0, 10, 1, [](double x) { return Point{x, 50 * x + (x < 6 ? 10 * (6 - x) * (6 - x) : 0)}; }), 0, 0, {"0", "0", "10", "10000"}},
  };
  return tables;
}

void WriteRawTable(const Table& table, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "X\tY\r\n";
  for (const Point& p : table.points) {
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
  flow_c::RunProgram(flow_c::Keys(instrument, "t", answers, static_cast<int>(table.points.size())));
}

TEST(EverydayTablesTest, EveryTableOnEveryInstrumentReadsEachPointWithinOneCount) {
  for (const Table& table : EverydayTables()) {
    for (const std::string instrument : {"D", "W", "C"}) {
      SCOPED_TRACE(std::string(table.name) + " on " + instrument);
      ScratchDirectory dir;
      RunFlowC(table, instrument);
      ASSERT_TRUE(std::filesystem::exists("t.prm"));
      flow_c::ExpectMeterReadsTableAndSimulation("t", instrument);
    }
  }
}

std::string Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

// Where every boundary value fits its word, the five files are what they always were.
TEST(EverydayTablesTest, TablesWhoseBoundariesFitKeepTheirFilesByteForByte) {
  struct Pinned {
    const char* table;
    std::string instrument;
    std::vector<std::string> dvdNumVtbSimPrm;
  };
  const Pinned pinned[] = {
      {"tc_k_0_1000", "D", {"", "", "", "", ""}},
      {"thermistor", "D", {"", "", "", "", ""}},
      {"horizontal_tank", "W", {"", "", "", "", ""}},
      {"cone_tank", "C", {"", "", "", "", ""}},
      {"straight_y_50x", "D", {"", "", "", "", ""}},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(std::string(p.table) + " on " + p.instrument);
    ScratchDirectory dir;
    for (const Table& table : EverydayTables()) {
      if (table.name == std::string(p.table)) RunFlowC(table, p.instrument);
    }
    const char* extensions[] = {".dvd", ".num", ".vtb", ".sim", ".prm"};
    for (int f = 0; f < 5; ++f) {
      EXPECT_EQ(Fnv1a(ScratchDirectory::read(std::string("t") + extensions[f])), p.dvdNumVtbSimPrm[f])
          << extensions[f];
    }
  }
}

}  // namespace
}  // namespace morvane
