// Flow C from start-up on a raw table in a scratch directory, and what the meter will read from
// the parameter file it leaves: the readings at the table's points against the table and the .sim;
// and a fingerprint of the files for tables whose files must stay as they are.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/headless.h"
#include "curve_data/numeric_fields.h"
#include "main_program/flows.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/meter_curve.h"
#include "tests/support/scratch_directory.h"

namespace morvane::flow_c {

// Field F (from 1) of a line of one of the program's own files.
inline std::string FieldOf(const std::string& line, int F) {
  FieldPositions fields;
  fields.Scan(line);
  return fields.Field(line, F);
}

// Start-up, menu C on `base`, the decimal-point and calibration answers, a key at each page of
// the simulation, R at the send question, then Q.
inline std::vector<std::string> Keys(const std::string& METERTYPE_S, const std::string& base,
                                     const std::vector<std::string>& answers, int points) {
  std::vector<std::string> keys = {METERTYPE_S, "C", base};
  keys.insert(keys.end(), answers.begin(), answers.end());
  keys.insert(keys.end(), static_cast<std::size_t>((points - 1) / 20), "{SPACE}");
  keys.insert(keys.end(), {"R", "Q", "{SPACE}"});
  return keys;
}

// Runs the whole program with `keys` in the current directory; its transcript.
inline std::string RunProgram(const std::vector<std::string>& keys) {
  console::HeadlessConsole h(keys);
  EXPECT_EQ(h.runToEnd([&] { MainProgram(h.con); }), 0);
  EXPECT_FALSE(h.scriptRanOut());
  EXPECT_TRUE(h.boxes().empty());
  return h.transcript();
}

// One table point as the meter shows it: what the .sim promises and what the table asks.
struct PointReading {
  double meter = 0, simulated = 0, desired = 0;
};

// Decodes `base`.prm as the instrument does and reads it at every point of `base`.num, beside the
// .sim's YC and the table's reading.
struct MeterReadings {
  double outputScale = 0;  // reading per output step
  std::vector<PointReading> points;
  // The largest distance of the meter from the table's readings.
  double LargestError() const {
    double largest = 0;
    for (const PointReading& p : points) largest = std::max(largest, std::fabs(p.meter - p.desired));
    return largest;
  }
};

inline MeterReadings ReadMeterAtPoints(const std::string& base, const std::string& METERTYPE_S) {
  const MeterCurve meter =
      MeterCurve::FromParameterFile(ScratchDirectory::read(base + ".prm"), METERTYPE_S == "C" ? 32 : 4);
  const std::vector<std::string> num = Lines(ScratchDirectory::read(base + ".num"));
  const std::vector<SimulationLine> sim = ReadSimulationFile(ScratchDirectory::read(base + ".sim"));
  EXPECT_EQ(sim.size() + 2, num.size());
  MeterReadings readings{meter.outputScale, {}};
  for (std::size_t i = 0; i < sim.size() && i + 2 < num.size(); ++i) {
    const double counts = std::stod(FieldOf(num[i + 2], 2));
    readings.points.push_back({meter.Reading(counts), sim[i].simulated, sim[i].desired});
  }
  return readings;
}

// Checks, at every point of `base`.num, that the meter reads the .sim's YC (up to the rounding of
// the boundary words to whole output steps) and the table's reading within 1 count more.
// Returns the largest difference from the table.
inline double ExpectMeterReadsTableAndSimulation(const std::string& base, const std::string& METERTYPE_S) {
  const MeterReadings readings = ReadMeterAtPoints(base, METERTYPE_S);
  const double halfStep = 0.5 * readings.outputScale;
  for (std::size_t i = 0; i < readings.points.size(); ++i) {
    const PointReading& p = readings.points[i];
    EXPECT_NEAR(p.meter, p.simulated, halfStep + 1e-3) << "point " << i + 1;
    EXPECT_NEAR(p.meter, p.desired, 1 + halfStep) << "point " << i + 1;
  }
  return readings.LargestError();
}

// A short fingerprint of a file's bytes (64-bit FNV-1a), for pinning files that must not change.
inline std::string Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

}  // namespace morvane::flow_c
