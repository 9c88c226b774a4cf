// The data analysis's text checks and normalisation: signs, decimal points, fraction digits,
// the Y digit limit, alignment and the point labels of the derived check file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "console/numbers.h"
#include "curve_data/analysis_work.h"
#include "curve_data/curve_data.h"
#include "curve_data/numeric_fields.h"

namespace morvane {

namespace {

// Pads on the left only; a text as wide as `width` or wider comes back uncut, so "7" at width 3
// becomes "  7".
std::string RightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Pass 1 for one text: gives its fraction count and notes an error in PTERR(i).
int32_t CheckOneText(AnalysisWork& W, std::string& text, int i) {
  // Reset for each text so that an earlier text's error is not noted again; PTERR is written only
  // when nonzero, so a clean Y leaves an X error on the same point standing.
  W.FMTERR = 0;
  // A text without a point gets one, which gives it a fraction count of 0: "12" becomes "12.",
  // with P = 3 and size 3.
  if (text.find('.') == std::string::npos) text += '.';
  std::string T = text;
  const size_t P = SplitSign(W, T);
  // Only a "-" is put back, so "+3.5" is stored as "3.5".
  text = W.NEGSIGN == 1 ? "-" + T : T;
  if (W.FMTERR > 0) W.PTERR[i] = static_cast<int16_t>(W.FMTERR);
  // P is the position just past the first ".", so "-1.25" gives T = "1.25", P = 2 and a count of
  // 2.
  return static_cast<int32_t>(T.size() - P);
}

// Pass 2 for one text: zeros appended up to the common fraction count; gives the new length.
int32_t PadOneText(std::string& text, int32_t& frac, double fracMax) {
  // Pass 1 has appended a point to every text, so `find` cannot miss here; this pass must come
  // after CheckSignsAndPoints.
  const size_t P = text.find('.') + 1;
  // With "1.5", frac 1 and fracMax 3, the text becomes "1.500" and the length returned is 5.
  while (frac < fracMax) {
    text += '0';
    frac = static_cast<int32_t>(text.size() - P);
  }
  return static_cast<int32_t>(text.size());
}

}  // namespace

// A negative N counts as no points; every table gets points + 1 entries, so indices 1 to points
// are valid.
AnalysisWork::AnalysisWork(int16_t N)
    : points(N > 0 ? N : 0), XFMT_S("#######.######"),
      PTERR(points + 1), XFRAC(points + 1), YFRAC(points + 1), XLEN(points + 1), YLEN(points + 1),
      PTNUM_S(points + 1), XKEY(points + 1), XIDX(points + 1), XSORT(points + 1), YSORT(points + 1),
      DIF1(points + 1), DIF2(points + 1), DIF3(points + 1) {}

std::string YTemplate(int16_t DPPOS) {
  std::string YFMT_S = "########";
  // DPPOS 2 puts the point at index 6, giving "######.#"; a DPPOS outside 1 to 8 leaves the
  // template without a point.
  if (DPPOS >= 1 && DPPOS <= 8) YFMT_S[8 - DPPOS] = '.';
  return YFMT_S;
}

size_t SplitSign(AnalysisWork& W, std::string& T) {
  W.NEGSIGN = 0;
  if (!T.empty() && (T[0] == '+' || T[0] == '-')) {
    W.NEGSIGN = T[0] == '-' ? 1 : 0;
    T.erase(0, 1);
  }
  if (T.find('+') != std::string::npos) W.FMTERR = 1;
  // Checked after "+", so a text holding both signs gets code 2.
  if (T.find('-') != std::string::npos) W.FMTERR = 2;
  const size_t point = T.find('.');
  if (point == std::string::npos) return 0;
  if (T.find('.', point + 1) != std::string::npos) W.FMTERR = 3;
  return point + 1;
}

void CheckSignsAndPoints(SharedState& S, AnalysisWork& W) {
  for (int i = 1; i <= W.points; ++i) {
    W.XFRAC[i] = CheckOneText(W, S.X_S[i], i);
    if (W.XFRAC[i] > W.XFRACMAX) W.XFRACMAX = W.XFRAC[i];
    W.YFRAC[i] = CheckOneText(W, S.Y_S[i], i);  // a Y error replaces an X error
    if (W.YFRAC[i] > W.YFRACMAX) W.YFRACMAX = W.YFRAC[i];
  }
}

void PadFractions(SharedState& S, AnalysisWork& W) {
  W.XLENMAX = -99;
  W.YLENMAX = -99;
  for (int i = 1; i <= W.points; ++i) {
    W.XLEN[i] = PadOneText(S.X_S[i], W.XFRAC[i], W.XFRACMAX);
    if (static_cast<float>(W.XLEN[i]) > W.XLENMAX) W.XLENMAX = static_cast<float>(W.XLEN[i]);
    W.YLEN[i] = PadOneText(S.Y_S[i], W.YFRAC[i], W.YFRACMAX);
    if (static_cast<float>(W.YLEN[i]) > W.YLENMAX) W.YLENMAX = static_cast<float>(W.YLEN[i]);
  }
}

void CheckYDigits(const SharedState& S, AnalysisWork& W) {
  // MAXDIG holds the digit limit plus DPPOS, so this is the count of integer digits allowed:
  // MAXDIG 8 with DPPOS 2 allows 6, and "-1234567.0" with 7 is in error.
  const float limit = W.MAXDIG - static_cast<float>(S.DPPOS);
  for (int i = 1; i <= W.points; ++i) {
    const std::string& text = S.Y_S[i];
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t digits = std::min(text.find('.'), text.size()) - sign;
    if (static_cast<float>(digits) > limit) {
      W.PTERR[i] = 2;
      W.FMTERR = 2;
    }
  }
}

bool XBeyondSingle(std::string_view X_S) {
  const console::Extended x = console::TextToNumber(X_S);
  const float single = static_cast<float>(x);
  // An exact zero stays valid; any other value that turns infinite, or falls below the smallest
  // normal single, is out of range.
  return std::isinf(single) || (x != 0 && std::fabs(single) < std::numeric_limits<float>::min());
}

bool CheckXRange(const SharedState& S, AnalysisWork& W) {
  bool marked = false;
  for (int i = 1; i <= W.points; ++i) {
    if (XBeyondSingle(S.X_S[i])) {
      W.PTERR[i] = 4;
      marked = true;
    }
  }
  return marked;
}

void CheckKeptReadings(const SharedState& S, AnalysisWork& W) {
  // An empty text counts as numeric, since `all_of` is true on an empty range.
  const auto kept = [](const std::string& text) { return !std::all_of(text.begin(), text.end(), IsNumericChar); };
  for (int i = 1; i <= W.points; ++i) {
    if (kept(S.X_S[i]) || kept(S.Y_S[i])) W.PTERR[i] = 5;
  }
}

void AlignTexts(SharedState& S, AnalysisWork& W) {
  for (int i = 1; i <= W.points; ++i) {
    // The widths come from PadFractions, which must run first.
    S.X_S[i] = RightAligned(S.X_S[i], static_cast<size_t>(W.XLENMAX));
    S.Y_S[i] = RightAligned(S.Y_S[i], static_cast<size_t>(W.YLENMAX));
  }
}

bool AnyPointInError(const AnalysisWork& W) {
  for (int i = 1; i <= W.points; ++i) {
    if (W.PTERR[i] != 0) return true;
  }
  return false;
}

void NumberPoints(AnalysisWork& W) {
  for (int i = 1; i <= W.points; ++i) {
    // Point 7 in error gives "*  7".
    W.PTNUM_S[i] = (W.PTERR[i] != 0 ? "*" : " ") + RightAligned(std::to_string(i), 3);
  }
}

std::string ErrorFormLine(const SharedState& S, const AnalysisWork& W, int i) {
  return W.PTNUM_S[i] + "  " + S.X_S[i] + "  " + S.Y_S[i];
}

}  // namespace morvane
