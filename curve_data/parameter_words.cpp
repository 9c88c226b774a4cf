// The 42 parameter words: code characters, curvature scale and values, segment length
// digits and boundary values, each in its hexadecimal field.
#include <array>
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

void PackWords(const SharedState& S, SegmentState& L) {
  L.P_S[1] = S.SCALEINA_S.substr(2, 4);
  L.P_S[2] = S.OFFSETINA_S.substr(4, 2) + S.SCALEINA_S.substr(0, 2);
  L.P_S[3] = S.OFFSETINA_S.substr(0, 4);
  L.P_S[4] = S.SCALEOUTA_S;
  L.P_S[5] = S.OFFSETOUTA_S;

  // The smallest curvature value, from which the others are stored as offsets.
  double D6 = 999;
  for (int n = 1; n <= SEGMENTS; ++n) {
    if (L.D8[n] < static_cast<float>(D6)) D6 = L.D8[n];
  }
  // DK, with 128 added when D6 is negative, beside the magnitude of D6.
  const std::string DKBYTE_S = ByteField(D6 < 0 ? L.DK + 128 : L.DK);
  const std::string D6BYTE_S = ByteField(std::fabs(D6));
  L.P_S[6] = DKBYTE_S + D6BYTE_S;

  // Two segments' offsets a word: the next segment's in the high byte, this one's in the low.
  for (int w = 7; w <= 16; ++w) {
    const int n = 2 * w - 13;
    const std::string LOBYTE_S = ByteField(static_cast<double>(L.D8[n]) - D6);
    const std::string HIBYTE_S = ByteField(static_cast<double>(L.D8[n + 1]) - D6);
    L.P_S[w] = HIBYTE_S + LOBYTE_S;
  }
  // Each segment's length exponent as one hexadecimal digit; four of them make a word.
  std::array<std::string, SEGMENTS + 1> LENDIG_S{};
  for (int n = 1; n <= SEGMENTS; ++n) {
    const float length = L.SEGEND[n] - L.SEGSTART[n];
    LENDIG_S[n] = console::HexText(std::floor(std::log(static_cast<double>(length)) * 1.442695 + 0.5));
  }
  for (int w = 17; w <= 21; ++w) {
    const int n = 4 * w - 67;
    L.P_S[w] = LENDIG_S[n + 3] + LENDIG_S[n + 2] + LENDIG_S[n + 1] + LENDIG_S[n];
  }
  L.P_S[22] = WordField(BoundaryValue(S.T, L.SEGSTART[1]));
  for (int w = 23; w <= 42; ++w) L.P_S[w] = WordField(BoundaryValue(S.T, L.SEGEND[w - 22]));
}

}  // namespace morvane
