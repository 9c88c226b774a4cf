// The per-segment curvature values and the tests a finished segment table must pass: no
// rise too large between segment ends, and curvature values that fit their parameter words.
#include <cmath>

#include "curve_data/segment_state.h"

namespace morvane {

bool JumpFound(const SegmentState& L, const SampledCurve& T) {
  for (int n = 2; n <= 19; ++n) {
    if (std::fabs(T[Ix(L.SEGEND[n])] - T[Ix(L.SEGEND[n - 1])]) > 32767) return true;
  }
  return false;
}

void OptimizeCurvature(SegmentState& L, const SampledCurve& T, int n) {
  L.T8ERR = 1000;
  L.I0 = static_cast<int16_t>(Ix(L.SEGSTART[n]));
  L.I1 = L.SEGEND[n];
  L.DMID = L.SEGD[n];
  float STP = 1;    // the step: +1, then -1 when the first step upwards did not improve it
  float MOVED = 0;  // 1 once a step improved it
  L.DTRY = L.DMID;
  EVAL(L, T);
  for (;;) {
    L.DTRY = L.DTRY + STP;
    EVAL(L, T);
    if (L.D8BEST == L.DTRY) {
      MOVED = 1;
    } else if (MOVED == 0 && STP == 1) {
      L.DTRY = L.DMID;
      STP = -1;
    } else {
      break;
    }
  }
  L.D8[n] = static_cast<float>(L.D8BEST);
}

bool CurvatureFits(SegmentState& L) {
  L.DMIN = 999;
  L.DMAX = -999;
  for (int n = 1; n <= SEGMENTS; ++n) {
    if (L.D8[n] < L.DMIN) L.DMIN = L.D8[n];
    if (L.D8[n] > L.DMAX) L.DMAX = L.D8[n];
  }
  return !(L.DMIN < -255 || L.DMIN > 255 || L.DMAX > 510 || L.DMAX - L.DMIN > 255);
}

}  // namespace morvane
