// A fit file made by hand for the segment optimization's tests: four codes and the sampled
// curve, and points that lie on that curve as the instrument reads it.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "console/numbers.h"
#include "shared/shared_state.h"
#include "tests/support/scratch_directory.h"

// The DPM codes of an input scale of 65.535 steps a count (0 to 1000 counts cover the
// 16-bit input scale), no input offset, an output scale of 1 and no output offset.
struct FitCodes {
  std::string SCALEINA = "49FFF6", OFFSETINA = "000000", SCALEOUTA = "1000", OFFSETOUTA = "0000";
};

// A gently bending curve over the input scale, in output steps.
inline double Bend(double position) {
  const double s = position / 65536;
  return 2000 + 50000 * s + 9000 * s * s - 3000 * s * s * s;
}

// Writes `name`.vtb with the sample lines of curve(128 k), k = 0 to 768.
inline void WriteFitFile(const std::string& name, const std::function<double(double)>& curve,
                         const FitCodes& codes = {}) {
  std::string text =
      codes.SCALEINA + "\r\n" + codes.OFFSETINA + "\r\n" + codes.SCALEOUTA + "\r\n" + codes.OFFSETOUTA + "\r\n";
  for (int k = 0; k <= 768; ++k) {
    const std::array<console::TemplateValue, 3> values{console::Extended(k),
                                                       console::Extended(128.0f * static_cast<float>(k)),
                                                       console::Extended(static_cast<float>(curve(128.0 * k)))};
    text += console::FormatTemplate("###  ###### ############.#### ", values) + "\r\n";
  }
  ScratchDirectory::write(name + ".vtb", text);
}

// NPTS points from 0 to 1000 counts, evenly spaced, with the readings the curve gives there
// (output scale 1, no offsets); the translation was 1 count per input unit.
inline void SetPointsOnCurve(morvane::SharedState& S, int NPTS, const std::function<double(double)>& curve) {
  S.NPTS = static_cast<int16_t>(NPTS);
  S.N = S.NPTS;
  S.SCALE = 1;
  S.OFFSET = 0;
  for (int i = 1; i <= NPTS; ++i) {
    S.X[i] = 1000.0 * (i - 1) / (NPTS - 1);
    S.Y[i] = std::round(curve(S.X[i] * 65.535));
  }
}
