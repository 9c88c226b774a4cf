// The segment search: sweeps that take, at each start, the longest segment whose error meets
// the criterion, with the criterion lowered or raised until a sweep gives 20 segments.
#include <algorithm>
#include <cmath>

#include "curve_data/segment_state.h"

namespace morvane {

void Sweep(SegmentState& L, int16_t& N) {
  N = 1;
  L.I0 = 0;
  for (;;) {
    L.JCOL = static_cast<int16_t>(L.I0 / 2);
    float KBEST = 1;
    for (L.KEXP = 1; L.KEXP <= L.NSEG; L.KEXP += 1) {
      if (std::fabs(L.M1[Ix(L.KEXP)][L.JCOL]) <= L.EC2) KBEST = L.KEXP;
    }
    L.KEXP = KBEST;
    const int k = Ix(L.KEXP);
    L.NEXTLERR[N] = L.KEXP < L.NSEG ? std::fabs(L.M1[k + 1][L.JCOL]) : GIVE_UP;
    L.I1 = static_cast<float>(L.I0) + P2(k);
    L.T8ERR = L.M1[k][L.JCOL];
    L.SEGERR[N] = L.T8ERR;
    L.SEGSTART[N] = L.I0;
    L.SEGEND[N] = L.I1;
    L.SEGD[N] = L.M2[k][L.JCOL];
    if (L.I1 >= LAST_SAMPLE) return;
    L.I0 = static_cast<int16_t>(Ix(L.I1));
    ++N;
  }
}

// After a sweep of N segments: accept, halve, give up, or set the criterion of the next sweep.
// A lowered criterion that an earlier sweep of this search already used would repeat the
// same sweeps for ever; the search then ends by halving the sweep it has. A raise can give
// back the sweep's own criterion only when no next-longer error lies below 100000, which no
// table build writes (only a diagnostic table file holds such errors): the same sweep would
// follow for ever, and the search gives up.
SweepDecision Decide(SegmentState& L, int16_t N) {
  const bool bothAdjusted = L.ECLOWERED == 1 && L.ECRAISED == 1;
  if (N == SEGMENTS) {
    if (L.EC == L.LASTEC || bothAdjusted) return SweepDecision::Accept;
    L.LASTEC = L.EC;
    return SweepDecision::NextSweep;
  }
  if (N < SEGMENTS) {
    if (bothAdjusted) return SweepDecision::Halve;
    float ECNEW = 0;
    for (int i = 1; i <= N; ++i) {
      if (std::fabs(L.SEGERR[i]) > ECNEW) ECNEW = std::fabs(L.SEGERR[i]);
    }
    L.EC = static_cast<float>(static_cast<double>(ECNEW) - 0.0001);
    L.ECLOWERED = 1;
    if (std::ranges::find(L.sweepCriteria, L.EC) != L.sweepCriteria.end()) return SweepDecision::Halve;
    return SweepDecision::NextSweep;
  }
  float ECNEW = 100000;
  for (int i = 1; i <= N; ++i) {
    if (L.NEXTLERR[i] < ECNEW) ECNEW = L.NEXTLERR[i];
  }
  L.EC = ECNEW;
  L.ECRAISED = 1;
  if (L.EC == L.EC2) return SweepDecision::GiveUp;
  return SweepDecision::NextSweep;
}

namespace {

// A segment may be halved when it is longer than 2 samples and its second half would still
// start below sample 512, inside the filled columns of the tables.
bool Halvable(const SegmentState& L, int s) {
  const float length = L.SEGEND[s] - L.SEGSTART[s];
  return length > 2 && L.SEGSTART[s] + length / 2 < LAST_SAMPLE;
}

}  // namespace

// Halves the segment of largest error magnitude (the lowest number among equals) until there
// are 20. The last segment's end stays where the sweep left it. A table in which no segment
// may be halved ends the halving short of 20 segments, a search that failed. No sweep leaves
// such a table: of fewer than 20 segments that reach sample 512, one before the last is
// longer than 2 samples and ends below 512.
void SPLIT(SegmentState& L, int16_t& N) {
  // The error magnitudes, sorted largest first, and their segment numbers.
  SegmentState::SegmentTable AERR{}, IDX{};
  while (N < SEGMENTS) {
    for (int i = 1; i <= N; ++i) {
      AERR[i] = std::fabs(L.SEGERR[i]);
      IDX[i] = static_cast<float>(i);
    }
    float SWAPFLAG = 0;
    do {
      SWAPFLAG = 0;
      for (int i = 1; i <= N - 1; ++i) {
        if (AERR[i] < AERR[i + 1]) {
          std::swap(AERR[i], AERR[i + 1]);
          std::swap(IDX[i], IDX[i + 1]);
          SWAPFLAG = 1;
        }
      }
    } while (SWAPFLAG == 1);
    int16_t SPOS = 1, SSEG = 0;  // the sort position tried for halving, and its segment number
    for (; SPOS <= N; ++SPOS) {
      SSEG = static_cast<int16_t>(Ix(IDX[SPOS]));
      if (Halvable(L, SSEG)) break;
    }
    if (SPOS > N) return;
    for (int i = N; i >= SSEG; --i) {
      L.SEGERR[i + 1] = L.SEGERR[i];
      L.SEGSTART[i + 1] = L.SEGSTART[i];
      L.SEGEND[i + 1] = L.SEGEND[i];
      L.SEGD[i + 1] = L.SEGD[i];
    }
    const int s = SSEG;
    const double HALF = static_cast<double>((L.SEGEND[s] - L.SEGSTART[s]) / 2);
    L.SEGEND[s + 1] = L.SEGEND[s];
    L.SEGEND[s] = static_cast<float>(HALF + static_cast<double>(L.SEGSTART[s]));
    L.SEGSTART[s + 1] = L.SEGEND[s];
    L.I0 = static_cast<int16_t>(Ix(L.SEGSTART[s]));
    L.I1 = L.SEGEND[s];
    L.JCOL = static_cast<int16_t>(L.I0 / 2);
    // The length is halved down to 1 to find the halves' exponent.
    float HLEN = L.I1 - static_cast<float>(L.I0);
    L.KEXP = 0;
    do {
      HLEN = HLEN / 2;
      L.KEXP += 1;
    } while (HLEN > 1);
    const int k = Ix(L.KEXP);
    L.SEGERR[s] = L.M1[k][L.JCOL];
    L.SEGD[s] = L.M2[k][L.JCOL];
    L.I0 = static_cast<int16_t>(Ix(L.SEGSTART[s + 1]));
    L.JCOL = static_cast<int16_t>(L.I0 / 2);
    L.SEGERR[s + 1] = L.M1[k][L.JCOL];
    L.SEGD[s + 1] = L.M2[k][L.JCOL];
    ++N;
  }
}

}  // namespace morvane
