// The range 0000 to FFFF of the segment boundary words: the check of a finished segment table,
// the table points no segments can reach, and the sampled curve held within that range.
#include <algorithm>

#include "curve_data/fit_codes.h"
#include "curve_data/fit_file.h"
#include "curve_data/segment_state.h"

namespace morvane {

bool BoundariesStorable(const SegmentState& L, const SampledCurve& T) {
  if (!BoundaryStorable(T, L.SEGSTART[1])) return false;
  for (int n = 1; n <= SEGMENTS; ++n) {
    if (!BoundaryStorable(T, L.SEGEND[n])) return false;
  }
  return true;
}

int16_t PointBeyondWords(const SharedState& S) {
  const DecodedCodes codes = DecodeCodes(S);
  for (int16_t I = 1; I <= S.NPTS; ++I) {
    if (!WithinWords(OutputSteps(S.Y[I], codes.SCALEOUT, codes.OFFSETOUT, OutputOffsetUnit(S)))) return I;
  }
  return 0;
}

void HoldCurveWithinWords(SampledCurve& T) {
  for (int i = 0; i <= FIT_FILE_LAST_SAMPLE; ++i) T[i] = std::clamp(T[i], 0.0f, LARGEST_WORD);
}

}  // namespace morvane
