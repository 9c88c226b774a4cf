// The fit's scale and offset codes. Every step names its precision: the codes must come out
// digit for digit as the instrument expects them, so each rounding to single is written out.
#include "curve_data/fit_codes.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/numbers.h"

namespace morvane {
namespace {

std::string ZeroPadded(std::string text, std::size_t width) {
  while (text.size() < width) text.insert(text.begin(), '0');
  return text;
}

// The input scale: SF cut into a mantissa of six digits and a power of ten.
void DeriveInputScale(SharedState& S, const PointExtremes& e, CodesWork& w) {
  w.SF = static_cast<float>(65535.0 / (e.XMAX - e.XMIN));
  S.SCALEIN = w.SF;
  S.SCALEMUL = 1.0f;
  w.SCALEEXP = 3.0f;
  // 9.9999 and 9.99999 rounded to single.
  const float LIM = IsFiveDigitMeter(S) ? 9.9999f : 9.99999f;
  while (S.SCALEIN > LIM) {
    S.SCALEIN = S.SCALEIN / 10.0f;
    S.SCALEMUL = 10.0f * S.SCALEMUL;
    w.SCALEEXP = w.SCALEEXP + 1.0f;
    if (w.SCALEEXP > 7.0f) {
      w.exit = CodesExit::InputScaleTooLarge;
      return;
    }
  }
  while (S.SCALEIN < 1.0f) {
    S.SCALEIN = 10.0f * S.SCALEIN;
    S.SCALEMUL = S.SCALEMUL / 10.0f;
    w.SCALEEXP = w.SCALEEXP - 1.0f;
    if (w.SCALEEXP < 0.0f) {
      w.exit = CodesExit::InputScaleTooSmall;
      return;
    }
  }
  // Six digits of the seven-digit short text: the product rounded to one decimal, then cut.
  w.SCALEDIG = 100000.0f * S.SCALEIN;
  const std::string digits = console::ShortText(w.SCALEDIG).substr(1, 6);
  w.SCALEDIG = static_cast<float>(console::TextToNumber(digits));
  S.SCALEIN = w.SCALEDIG / 100000.0f;
  S.SCALEINA_S = console::HexText(w.SCALEEXP) + console::HexText(w.SCALEDIG);
}

// The input offset is formed with the full scale SF, not the shortened one.
void DeriveInputOffset(SharedState& S, const PointExtremes& e, CodesWork& w) {
  S.OFFSETIN = static_cast<float>(0.0 - e.XMIN * static_cast<double>(w.SF));
  const std::string SIGN_S = S.OFFSETIN < 0.0f ? "8" : "0";
  w.AOFFIN = std::fabs(S.OFFSETIN);
  S.OFFSETINA_S = SIGN_S + ZeroPadded(console::HexText(w.AOFFIN), 5);
}

// The largest whole part of the output scale: 1.525 rounded to single for the DPM and weight
// meter, 15 for the counter; as the part is whole, 2 or more and 16 or more are refused.
float LargestScaleWhole(const SharedState& S) { return IsFiveDigitMeter(S) ? 1.525f : 15.0f; }

// The output scale of a whole part and 4096ths.
float OutputScale(float SOINT, float SO4096) { return SOINT + SO4096 / 4096.0f; }

// A count of 4096ths that has reached 4096 is one more whole.
void CarryFullFraction(float& SOINT, float& SO4096) {
  if (SO4096 == 4096.0f) {
    SO4096 = 0.0f;
    SOINT = SOINT + 1.0f;
  }
}

void EncodeOutputScale(SharedState& S, const CodesWork& w) {
  S.SCALEOUTA_S = console::HexText(w.SOINT) + ZeroPadded(console::HexText(w.SO4096), 3);
}

// The output scale, always rounded up to the next 4096th.
void DeriveOutputScale(SharedState& S, const PointExtremes& e, CodesWork& w) {
  S.SCALEOUT = static_cast<float>((32.0 + (e.YMAX - e.YMIN)) / 65535.0);
  w.SOINT = std::floor(S.SCALEOUT);
  w.SOFRAC = S.SCALEOUT - w.SOINT;
  w.SO4096 = 1.0f + std::floor(4096.0f * w.SOFRAC);
  CarryFullFraction(w.SOINT, w.SO4096);
  S.SCALEOUT = OutputScale(w.SOINT, w.SO4096);
  if (w.SOINT > LargestScaleWhole(S)) {
    w.exit = CodesExit::DisplayReadingTooLarge;
    return;
  }
  EncodeOutputScale(S, w);
}

// The largest output offset magnitude its code holds beside the sign bit.
constexpr float LARGEST_OUTPUT_OFFSET = 32767.0f;

// The whole number of units that brings the lowest reading to at least 0 and less than a unit.
float OutputOffsetFor(double YMIN, float SCALEOUT, float unit) {
  return static_cast<float>(0.0 - std::floor(YMIN / static_cast<double>(SCALEOUT * unit)));
}

// The output offset's code: sign and magnitude.
void EncodeOutputOffset(SharedState& S, CodesWork& w) {
  w.SGNOUT = S.OFFSETOUT > 0.0f ? 1.0f : (S.OFFSETOUT < 0.0f ? -1.0f : 0.0f);
  w.AOFFOUT = std::fabs(S.OFFSETOUT);
  if (w.AOFFOUT > LARGEST_OUTPUT_OFFSET) {
    w.exit = CodesExit::OutputOffsetTooLarge;
    return;
  }
  if (w.SGNOUT == -1.0f) w.AOFFOUT = 32768.0f + w.AOFFOUT;
  S.OFFSETOUTA_S = ZeroPadded(console::HexText(w.AOFFOUT), 4);
}

// One choice of the output scale (whole part and 4096ths) and the output offset.
struct OutputChoice {
  float SOINT = 0, SO4096 = 0, OFFSETOUT = 0;
  float Scale() const { return OutputScale(SOINT, SO4096); }
};

// The output choices in order of falling resolution, from `start` through the scale raised a
// 4096th at a time with its offset formed as usual, to the largest scale; the first that `suits`
// accepts, or none.
template <typename Suits>
std::optional<OutputChoice> FirstSuitableChoice(const SharedState& S, const PointExtremes& e, OutputChoice start,
                                                Suits suits) {
  OutputChoice c = start;
  while (!suits(c)) {
    c.SO4096 = c.SO4096 + 1.0f;
    CarryFullFraction(c.SOINT, c.SO4096);
    if (c.SOINT > LargestScaleWhole(S)) return std::nullopt;
    c.OFFSETOUT = OutputOffsetFor(e.YMIN, c.Scale(), OutputOffsetUnit(S));
  }
  return c;
}

void TakeOutputChoice(SharedState& S, CodesWork& w, const OutputChoice& c) {
  w.SOINT = c.SOINT;
  w.SO4096 = c.SO4096;
  S.SCALEOUT = c.Scale();
  S.OFFSETOUT = c.OFFSETOUT;
  EncodeOutputScale(S, w);
}

// The output offset in whole units of the output divisor, held as sign and magnitude.
// Readings far from 0 over a narrow span need more units than the offset's code holds at the
// scale the span asks for; a coarser scale needs fewer, so the finest scale whose offset fits is
// taken. Where none fits, the offset stays as formed and is refused.
void DeriveOutputOffset(SharedState& S, const PointExtremes& e, CodesWork& w) {
  S.OFFSETOUT = OutputOffsetFor(e.YMIN, S.SCALEOUT, OutputOffsetUnit(S));
  if (std::fabs(S.OFFSETOUT) > LARGEST_OUTPUT_OFFSET) {
    const auto fits = [](const OutputChoice& c) { return std::fabs(c.OFFSETOUT) <= LARGEST_OUTPUT_OFFSET; };
    if (const std::optional<OutputChoice> choice = FirstSuitableChoice(S, e, {w.SOINT, w.SO4096, S.OFFSETOUT}, fits))
      TakeOutputChoice(S, w, *choice);
  }
  EncodeOutputOffset(S, w);
}

// The top reading needs room below FFFF for the curve to rise on to the end of the input range,
// where the last boundary lies, an input step or two past the largest X: with less, the curve is
// held at FFFF there and the top points read low. Two output steps is the least room the scale
// leaves a table that starts at 0: 32 readings at the counter's largest scale, just below 16.
constexpr double LEAST_TOP_ROOM = 2;

// The offset's rounding lifts the lowest reading up to a unit above 0: 4 output steps on the DPM
// and weight meter, always inside the room of 32 readings that the scale leaves above the span,
// but 32 on the counter, more than that room once the scale is above 1. Where it leaves the top
// reading too little room, the rounding is counted into the span: the codes with the best
// resolution that keep 32 readings of room above the top reading, or failing those the first
// that keep every reading within the words. Where no code can, the codes stay as formed and the
// optimization refuses the table.
void KeepReadingsWithinWords(SharedState& S, const PointExtremes& e, CodesWork& w) {
  const float unit = OutputOffsetUnit(S);
  if (LARGEST_WORD - OutputSteps(e.YMAX, S.SCALEOUT, S.OFFSETOUT, unit) >= LEAST_TOP_ROOM) return;
  const auto within = [&](const OutputChoice& c) {
    return std::fabs(c.OFFSETOUT) <= LARGEST_OUTPUT_OFFSET &&
           WithinWords(OutputSteps(e.YMIN, c.Scale(), c.OFFSETOUT, unit)) &&
           WithinWords(OutputSteps(e.YMAX, c.Scale(), c.OFFSETOUT, unit));
  };
  const auto keepsRoom = [&](const OutputChoice& c) {
    return within(c) && LARGEST_WORD - OutputSteps(e.YMAX, c.Scale(), c.OFFSETOUT, unit) >= 32.0 / c.Scale();
  };
  const OutputChoice offsetOneUnitLower{w.SOINT, w.SO4096, S.OFFSETOUT - 1.0f};
  std::optional<OutputChoice> choice = FirstSuitableChoice(S, e, offsetOneUnitLower, keepsRoom);
  if (!choice) choice = FirstSuitableChoice(S, e, offsetOneUnitLower, within);
  if (!choice) return;
  TakeOutputChoice(S, w, *choice);
  EncodeOutputOffset(S, w);
}

}  // namespace

float OutputOffsetUnit(const SharedState& S) { return IsFiveDigitMeter(S) ? 4.0f : 32.0f; }

double OutputSteps(double Y, float SCALEOUT, float OFFSETOUT, float unit) {
  return static_cast<double>(unit * OFFSETOUT) + Y / static_cast<double>(SCALEOUT);
}

bool WithinWords(double steps) { return steps >= -0.5 && steps < LARGEST_WORD + 0.5; }

PointExtremes FindExtremes(const SharedState& S) {
  const double LIM = IsFiveDigitMeter(S) ? 99999.0 : 999999.0;
  PointExtremes e{-LIM, LIM, -LIM, LIM};
  for (int I = 1; I <= S.N; ++I) {
    if (S.X[I] > e.XMAX) e.XMAX = S.X[I];
    if (S.X[I] < e.XMIN) e.XMIN = S.X[I];
    if (S.Y[I] > e.YMAX) e.YMAX = S.Y[I];
    if (S.Y[I] < e.YMIN) e.YMIN = S.Y[I];
  }
  return e;
}

CodesWork DeriveScaleCodes(SharedState& S, const PointExtremes& extremes) {
  CodesWork w;
  if (extremes.XMAX - extremes.XMIN == 0.0) {
    w.exit = CodesExit::ZeroXRange;
    return w;
  }
  DeriveInputScale(S, extremes, w);
  if (w.exit != CodesExit::None) return w;
  DeriveInputOffset(S, extremes, w);
  DeriveOutputScale(S, extremes, w);
  if (w.exit != CodesExit::None) return w;
  DeriveOutputOffset(S, extremes, w);
  if (w.exit != CodesExit::None) return w;
  KeepReadingsWithinWords(S, extremes, w);
  return w;
}

}  // namespace morvane
