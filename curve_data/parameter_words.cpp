// The 42 parameter words: code characters, curvature scale and values, segment length
// digits and boundary values, each in its hexadecimal field.
#include <cmath>
#include <string>

#include "console/numbers.h"
#include "curve_data/segment_state.h"

namespace morvane {

namespace {

std::string LastDigits(double value, std::size_t digits) {
  const std::string text = std::string(digits, '0') + console::HexText(value);
  return text.substr(text.size() - digits);
}

}  // namespace

std::string ByteField(double value) { return LastDigits(value, 2); }
std::string WordField(double value) { return LastDigits(value, 4); }

double BoundaryValue(const SampledCurve& T, float sample) {
  return std::floor(static_cast<double>(T[Ix(sample)]) + 0.5);
}

bool BoundaryStorable(const SampledCurve& T, float sample) {
  const double value = BoundaryValue(T, sample);
  return value >= 0 && value <= LARGEST_WORD;
}

// Words 1 to 42 into P$(1..42). The pass control guarantees that DK, every curvature value
// and every boundary value fit their fields.
void PackWords(const SharedState& S, SegmentState& L) {
  L.P_S[1] = S.SCALEINA_S.substr(2, 4);
  L.P_S[2] = S.OFFSETINA_S.substr(4, 2) + S.SCALEINA_S.substr(0, 2);
  L.P_S[3] = S.OFFSETINA_S.substr(0, 4);
  L.P_S[4] = S.SCALEOUTA_S;
  L.P_S[5] = S.OFFSETOUTA_S;

  L.D6 = 999;
  for (int n = 1; n <= SEGMENTS; ++n) {
    if (L.D8[n] < static_cast<float>(L.D6)) L.D6 = L.D8[n];
  }
  L.DKBYTE_S = ByteField(L.D6 < 0 ? L.DK + 128 : L.DK);
  L.D6BYTE_S = ByteField(std::fabs(L.D6));
  L.P_S[6] = L.DKBYTE_S + L.D6BYTE_S;

  for (int w = 7; w <= 16; ++w) {
    const int n = 2 * w - 13;
    L.LOBYTE_S = ByteField(static_cast<double>(L.D8[n]) - L.D6);
    L.HIBYTE_S = ByteField(static_cast<double>(L.D8[n + 1]) - L.D6);
    L.P_S[w] = L.HIBYTE_S + L.LOBYTE_S;
  }
  for (int n = 1; n <= SEGMENTS; ++n) {
    const float length = L.SEGEND[n] - L.SEGSTART[n];
    L.LENDIG_S[n] = console::HexText(std::floor(std::log(static_cast<double>(length)) * 1.442695 + 0.5));
  }
  for (int w = 17; w <= 21; ++w) {
    const int n = 4 * w - 67;
    L.P_S[w] = L.LENDIG_S[n + 3] + L.LENDIG_S[n + 2] + L.LENDIG_S[n + 1] + L.LENDIG_S[n];
  }
  L.P_S[22] = WordField(BoundaryValue(S.T, L.SEGSTART[1]));
  for (int w = 23; w <= 42; ++w) L.P_S[w] = WordField(BoundaryValue(S.T, L.SEGEND[w - 22]));
}

}  // namespace morvane
