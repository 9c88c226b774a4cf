// How well one segment of the sampled curve fits a chord plus a parabolic bow, and the
// error and curvature tables of every possible segment that the search chooses from.
#include <cmath>

#include "curve_data/segment_state.h"

namespace morvane {

int Ix(float index) { return static_cast<int>(std::lrint(index)); }

void SEGFIT(SegmentState& L, const SampledCurve& T) {
  const auto IMID = static_cast<int16_t>(std::floor((L.I1 + static_cast<float>(L.I0)) * 0.5f));
  const float UFRAC = static_cast<float>(IMID - L.I0) / (L.I1 - static_cast<float>(L.I0));
  const float TLIN = T[L.I0] * (1.0f - UFRAC) + UFRAC * T[Ix(L.I1)];  // the chord there
  L.DMID = static_cast<double>((T[IMID] - TLIN) / ((1.0f - UFRAC) * UFRAC));
  L.DMID = std::floor(L.DMID / L.DK + 0.5);
}

// Returns the signed largest error over the inner samples for the curvature value DTRY; it is
// recorded in T8ERR, J8ERR and D8BEST only when strictly smaller in magnitude than T8ERR already is.
float EVAL(SegmentState& L, const SampledCurve& T) {
  float EMAX = 0;
  const float TSTART = T[L.I0];
  const float TEND = T[Ix(L.I1)];
  const auto SEGLEN = static_cast<int16_t>(Ix(L.I1 - static_cast<float>(L.I0)));
  const int last = Ix(L.I1 - 1.0f);
  for (int i = L.I0 + 1; i <= last; ++i) {
    // The sample's fraction along the segment and the rest, the chord there, the fitted
    // value (chord plus bow) and its error.
    const float UFRAC = static_cast<float>(static_cast<long double>(i - L.I0) / static_cast<long double>(SEGLEN));
    const float UREST = 1.0f - UFRAC;
    const float TLIN = TSTART * UREST + UFRAC * TEND;
    const float TFIT = static_cast<float>(static_cast<double>(TLIN) +
                                          ((L.DK * L.DTRY) * static_cast<double>(UFRAC)) * static_cast<double>(UREST));
    const float ERRI = T[i] - TFIT;
    if (std::fabs(ERRI) > std::fabs(EMAX)) {
      EMAX = ERRI;
      L.JMAX = static_cast<int16_t>(i);
    }
  }
  if (std::fabs(EMAX) < std::fabs(L.T8ERR)) {
    L.T8ERR = EMAX;
    L.J8ERR = L.JMAX;
    L.D8BEST = L.DTRY;
  }
  return EMAX;
}

// M1(k, j): the signed largest error of the segment from sample 2j of 2^k samples with its
// own curvature value, 9999 when that value lies outside -510..510, 10000 when no error
// below 10000 was found; M2(k, j): that curvature value.
void BuildErrorTables(SegmentState& L, const SampledCurve& T) {
  for (L.JCOL = 0; L.JCOL <= 255; ++L.JCOL) {
    for (L.KEXP = 1; L.KEXP <= L.NSEG; L.KEXP += 1) {
      const int k = Ix(L.KEXP);
      L.I0 = static_cast<int16_t>(2 * L.JCOL);
      L.I1 = static_cast<float>(L.I0) + P2(k);
      SEGFIT(L, T);
      L.DTRY = L.DMID;
      L.T8ERR = NO_ERROR_BELOW;
      EVAL(L, T);
      if (std::fabs(L.DMID) > 510) L.T8ERR = GIVE_UP;
      L.M1[k][L.JCOL] = L.T8ERR;
      L.M2[k][L.JCOL] = static_cast<float>(L.DMID);
    }
  }
}

}  // namespace morvane
