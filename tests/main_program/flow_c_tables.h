// Flow C from start-up on a raw table in a scratch directory, and what the meter will read from
// the parameter file it leaves: the readings at the table's points against the table and the .sim.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Decodes `base`.prm as the instrument does and checks, at every point of `base`.num, that the
// meter reads the .sim's YC (up to the rounding of the boundary words to whole output steps)
// and the table's reading within 1 count more. Returns the largest difference from the table.
inline double ExpectMeterReadsTableAndSimulation(const std::string& base, const std::string& METERTYPE_S) {
  const MeterCurve meter =
      MeterCurve::FromParameterFile(ScratchDirectory::read(base + ".prm"), METERTYPE_S == "C" ? 32 : 4);
  const std::vector<std::string> num = Lines(ScratchDirectory::read(base + ".num"));
  const std::vector<SimulationLine> sim = ReadSimulationFile(ScratchDirectory::read(base + ".sim"));
  EXPECT_EQ(sim.size() + 2, num.size());
  const double halfStep = 0.5 * meter.outputScale;
  double largest = 0;
  for (std::size_t i = 0; i < sim.size() && i + 2 < num.size(); ++i) {
    const double counts = std::stod(FieldOf(num[i + 2], 2));
    const double reading = meter.Reading(counts);
    EXPECT_NEAR(reading, sim[i].simulated, halfStep + 1e-3) << "point " << i + 1;
    EXPECT_NEAR(reading, sim[i].desired, 1 + halfStep) << "point " << i + 1;
    largest = std::max(largest, std::fabs(reading - sim[i].desired));
  }
  return largest;
}

}  // namespace morvane::flow_c
