// The instrument's reading through the finished segments: its scale and offset codes
// decoded, and one segment's chord and bow at a position of the input scale.
#include <algorithm>
#include <cmath>
#include <string>

#include "console/numbers.h"
#include "curve_data/fit_codes.h"
#include "curve_data/segment_state.h"

namespace morvane {

namespace {

using console::Extended;
using console::TextToNumber;

Extended HexDigit(const std::string& code) { return TextToNumber("&H" + code.substr(0, 1)); }
Extended HexRest(const std::string& code, std::string_view prefix) {
  return TextToNumber(std::string(prefix) + code.substr(std::min<std::size_t>(1, code.size())));
}
bool SignBit(Extended digit) { return (static_cast<int>(digit) & 8) != 0; }

}  // namespace

// The segment whose end is the first at or beyond XM. Past the last boundary the meter goes on
// along the last segment, whatever segment the point before lay in.
int16_t SegmentAt(const SegmentState& L, float XM) {
  for (int j = 1; j < SEGMENTS; ++j) {
    if (128.0f * L.SEGEND[j] >= XM) return static_cast<int16_t>(j);
  }
  return SEGMENTS;
}

// A point's position on the instrument's 16-bit input scale, from its measurement counts.
float InputScalePosition(const DecodedCodes& codes, double X) {
  return static_cast<float>(static_cast<double>(codes.OFFSETIN) +
                            ((X * static_cast<double>(codes.SCALEIN)) * 0.00001) * static_cast<double>(codes.SCALEMUL));
}

// The codes as the instrument applies them: input scale digits and power of ten, signed
// input offset, output scale in 4096ths, signed output offset.
DecodedCodes DecodeCodes(const SharedState& S) {
  DecodedCodes codes;
  codes.SCALEIN = static_cast<float>(HexRest(S.SCALEINA_S, "&H1") - 1048576);
  codes.SCALEMUL = static_cast<float>(std::pow(Extended(10), HexDigit(S.SCALEINA_S) + 2 - 5));
  const Extended offsetIn = HexRest(S.OFFSETINA_S, "&H1") - 1048576;
  codes.OFFSETIN = static_cast<float>(SignBit(HexDigit(S.OFFSETINA_S)) ? -offsetIn : offsetIn);
  codes.SCALEOUT = static_cast<float>(HexDigit(S.SCALEOUTA_S) + HexRest(S.SCALEOUTA_S, "&H") / 4096);
  const Extended outDigit = HexDigit(S.OFFSETOUTA_S);
  const Extended offsetOut = HexRest(S.OFFSETOUTA_S, "&H") + 4096 * std::fmod(outDigit, Extended(8));
  codes.OFFSETOUT = static_cast<float>(SignBit(outDigit) ? -offsetOut : offsetOut);
  return codes;
}

// Segment s's chord from Tstart to Tend plus its bow, at the input-scale position XM.
float SegmentModel(const SegmentState& L, int s, float XM, float Tstart, float Tend) {
  const float a = L.SEGSTART[s];
  const float b = L.SEGEND[s];
  const float UFRAC = (XM - 128.0f * a) / (128.0f * (b - a));
  const float chord = Tstart + UFRAC * (Tend - Tstart);
  const double bow = static_cast<double>(1.0f - UFRAC) *
                     ((static_cast<double>(L.D8[s]) * L.DK) * static_cast<double>(UFRAC));
  return static_cast<float>(static_cast<double>(chord) + bow);
}

float MeterReading(const SharedState& S, const DecodedCodes& codes, float TFIT) {
  return codes.SCALEOUT * (TFIT - codes.OFFSETOUT * OutputOffsetUnit(S));
}

}  // namespace morvane
