// How well one segment of the sampled curve fits a chord plus a parabolic bow, and the
// error and curvature tables of every possible segment that the search chooses from.
#include <cmath>

#include "curve_data/segment_state.h"

namespace morvane {

int Ix(float index) { return static_cast<int>(std::lrint(index)); }

// The whole-number curvature value whose bow passes closest to the middle sample.
void SEGFIT(SegmentState& L, const SampledCurve& T) {
  L.IMID = static_cast<int16_t>(std::floor((L.I1 + static_cast<float>(L.I0)) * 0.5f));
  L.UFRAC = static_cast<float>(L.IMID - L.I0) / (L.I1 - static_cast<float>(L.I0));
  L.TLIN = T[L.I0] * (1.0f - L.UFRAC) + L.UFRAC * T[Ix(L.I1)];
  L.DMID = static_cast<double>((T[L.IMID] - L.TLIN) / ((1.0f - L.UFRAC) * L.UFRAC));
  L.DMID = std::floor(L.DMID / L.DK + 0.5);
}

// The signed largest error over the inner samples for the curvature value DTRY; recorded in
// T8ERR, J8ERR and D8BEST only when strictly smaller in magnitude than T8ERR already is.
void EVAL(SegmentState& L, const SampledCurve& T) {
  L.EMAX = 0;
  L.TSTART = T[L.I0];
  L.TEND = T[Ix(L.I1)];
  L.SEGLEN = static_cast<int16_t>(Ix(L.I1 - static_cast<float>(L.I0)));
  const int last = Ix(L.I1 - 1.0f);
  for (int i = L.I0 + 1; i <= last; ++i) {
    L.UFRAC = static_cast<float>(static_cast<long double>(i - L.I0) / static_cast<long double>(L.SEGLEN));
    L.UREST = 1.0f - L.UFRAC;
    L.TLIN = L.TSTART * L.UREST + L.UFRAC * L.TEND;
    L.TFIT =
        static_cast<float>(static_cast<double>(L.TLIN) +
                           ((L.DK * L.DTRY) * static_cast<double>(L.UFRAC)) * static_cast<double>(L.UREST));
    L.ERRI = T[i] - L.TFIT;
    if (std::fabs(L.ERRI) > std::fabs(L.EMAX)) {
      L.EMAX = L.ERRI;
      L.JMAX = static_cast<int16_t>(i);
    }
  }
  if (std::fabs(L.EMAX) < std::fabs(L.T8ERR)) {
    L.T8ERR = L.EMAX;
    L.J8ERR = L.JMAX;
    L.D8BEST = L.DTRY;
  }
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
