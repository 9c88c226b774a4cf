// The fit's scale and offset codes. Every step names its precision: the codes must come out
// digit for digit as the instrument expects them, so each rounding to single is written out.
#include "curve_data/fit_codes.h"

#include <cmath>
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

// The output scale, always rounded up to the next 4096th.
void DeriveOutputScale(SharedState& S, const PointExtremes& e, CodesWork& w) {
  S.SCALEOUT = static_cast<float>((32.0 + (e.YMAX - e.YMIN)) / 65535.0);
  w.SOINT = std::floor(S.SCALEOUT);
  w.SOFRAC = S.SCALEOUT - w.SOINT;
  w.SO4096 = 1.0f + std::floor(4096.0f * w.SOFRAC);
  if (w.SO4096 == 4096.0f) {
    w.SO4096 = 0.0f;
    w.SOINT = w.SOINT + 1.0f;
  }
  S.SCALEOUT = w.SOINT + w.SO4096 / 4096.0f;
  const std::string FRAC_S = ZeroPadded(console::HexText(w.SO4096), 3);
  // 1.525 rounded to single; as SOINT is whole, the limits mean 2 or more and 16 or more.
  const float LIM = IsFiveDigitMeter(S) ? 1.525f : 15.0f;
  if (w.SOINT > LIM) {
    w.exit = CodesExit::DisplayReadingTooLarge;
    return;
  }
  S.SCALEOUTA_S = console::HexText(w.SOINT) + FRAC_S;
}

// The output offset in whole units of the output divisor, held as sign and magnitude.
void DeriveOutputOffset(SharedState& S, const PointExtremes& e, CodesWork& w) {
  const float LIM = IsFiveDigitMeter(S) ? 4.0f : 32.0f;
  const float unit = S.SCALEOUT * LIM;
  S.OFFSETOUT = static_cast<float>(0.0 - std::floor(e.YMIN / static_cast<double>(unit)));
  w.SGNOUT = S.OFFSETOUT > 0.0f ? 1.0f : (S.OFFSETOUT < 0.0f ? -1.0f : 0.0f);
  w.AOFFOUT = std::fabs(S.OFFSETOUT);
  if (w.AOFFOUT > 32767.0f) {
    w.exit = CodesExit::OutputOffsetTooLarge;
    return;
  }
  if (w.SGNOUT == -1.0f) w.AOFFOUT = 32768.0f + w.AOFFOUT;
  S.OFFSETOUTA_S = ZeroPadded(console::HexText(w.AOFFOUT), 4);
}

}  // namespace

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
  return w;
}

}  // namespace morvane
