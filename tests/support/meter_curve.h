// The instrument's curve rebuilt from the two lines of a parameter file alone, written apart
// from the program's own decoding, so that a test can check the readings a .sim promises.
#pragma once

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct MeterCurve {
  double inputScale = 0;    // input-scale steps per measurement count
  double inputOffset = 0;   // input-scale steps
  double outputScale = 0;   // reading per output step
  double outputOffset = 0;  // output steps
  double DK = 0;
  std::array<int, 21> curvature{};     // per segment 1..20
  std::array<int, 21> start{}, end{};  // sample indexes
  std::array<double, 21> boundary{};   // [0]: the start of segment 1; [n]: the end of segment n

  // The word w (1..42) of the file's two lines: line 1 holds words 21..1, line 2 words 42..22.
  static std::string Word(const std::string& line1, const std::string& line2, int w) {
    return w <= 21 ? line1.substr(4 * (21 - w), 4) : line2.substr(4 * (42 - w), 4);
  }
  static long Hex(const std::string& digits) { return std::stol(digits, nullptr, 16); }

  // `unit` is the output offset's unit: 4 for the DPM and weight meter, 32 for the counter.
  static MeterCurve FromParameterFile(const std::string& prm, double unit) {
    std::istringstream in(prm);
    std::string line1, line2;
    std::getline(in, line1);
    std::getline(in, line2);
    if (!line1.empty() && line1.back() == '\r') line1.pop_back();
    if (!line2.empty() && line2.back() == '\r') line2.pop_back();
    auto word = [&](int w) { return Word(line1, line2, w); };

    MeterCurve m;
    const std::string scaleIn = word(2).substr(2, 2) + word(1);
    const std::string offsetIn = word(3) + word(2).substr(0, 2);
    m.inputScale = static_cast<double>(Hex(scaleIn.substr(1))) * std::pow(10.0, Hex(scaleIn.substr(0, 1)) - 8);
    m.inputOffset = static_cast<double>(Hex(offsetIn.substr(1)) * (Hex(offsetIn.substr(0, 1)) & 8 ? -1 : 1));
    m.outputScale =
        static_cast<double>(Hex(word(4).substr(0, 1))) + static_cast<double>(Hex(word(4).substr(1))) / 4096.0;
    const long offsetOut = Hex(word(5));
    m.outputOffset = static_cast<double>((offsetOut & 0x7FFF) * (offsetOut & 0x8000 ? -1 : 1)) * unit;

    const long scaleWord = Hex(word(6));
    const int smallest = static_cast<int>(scaleWord & 0xFF) * (scaleWord & 0x8000 ? -1 : 1);
    m.DK = static_cast<double>((scaleWord >> 8) & 0x7F);
    for (int n = 1; n <= 20; ++n) {
      const long pair = Hex(word(7 + (n - 1) / 2));
      m.curvature[n] = static_cast<int>((n % 2 == 1 ? pair : pair >> 8) & 0xFF) + smallest;
      const std::string digits = word(17 + (n - 1) / 4);
      const int exponent = static_cast<int>(Hex(digits.substr(3 - (n - 1) % 4, 1)));
      m.start[n] = n == 1 ? 0 : m.end[n - 1];
      m.end[n] = m.start[n] + (1 << exponent);
    }
    for (int n = 0; n <= 20; ++n) m.boundary[n] = static_cast<double>(Hex(word(22 + n)));
    return m;
  }

  // The reading at an input of `counts` measurement counts.
  double Reading(double counts) const {
    const double position = inputOffset + counts * inputScale;
    int n = 1;
    while (n < 20 && 128.0 * end[n] < position) ++n;
    const double u = (position - 128.0 * start[n]) / (128.0 * (end[n] - start[n]));
    const double curve = boundary[n - 1] + u * (boundary[n] - boundary[n - 1]) + DK * curvature[n] * u * (1 - u);
    return outputScale * (curve - outputOffset);
  }
};

// One line of a simulation file read back by its numeric fields.
struct SimulationLine {
  double input = 0, desired = 0, simulated = 0, error = 0;
};

inline std::vector<SimulationLine> ReadSimulationFile(const std::string& text) {
  std::vector<SimulationLine> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    SimulationLine l;
    int number = 0;
    if (std::sscanf(line.c_str(), " %d X=%lf Y=%lf YC=%lf Y ERR=%lf", &number, &l.input, &l.desired, &l.simulated,
                    &l.error) == 5) {
      lines.push_back(l);
    }
  }
  return lines;
}
