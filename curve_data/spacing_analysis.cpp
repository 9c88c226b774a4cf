// The spacing analysis of the raw points and the reading of the decimal-point answer.
// The tracking starts from fixed bounds, so huge differences are not counted as even spacing.
#include "curve_data/spacing_analysis.h"

#include <cmath>
#include <optional>

#include "console/numbers.h"

namespace morvane {

namespace {

// Difference of two consecutive texts' numbers: extended, rounded to double.
double TextDifference(const std::string& later, const std::string& earlier) {
  return static_cast<double>(console::TextToNumber(later) - console::TextToNumber(earlier));
}

void Track(double D, double& MIN, double& MAX) {
  if (D < MIN) MIN = D;
  if (D > MAX) MAX = D;
}

}  // namespace

SpacingMeasures AnalyzeSpacing(SharedState& S) {
  SpacingMeasures m;
  S.PLAINDIFF = 0;
  m.XMAX = -1000000;
  m.XMIN = 1000000;
  m.YMAX = -100000;
  m.YMIN = 100000;
  for (int i = 2; i <= S.N; ++i) {
    const double DX = TextDifference(S.X_S[i], S.X_S[i - 1]);
    Track(DX, m.XMIN, m.XMAX);
    const double DY = TextDifference(S.Y_S[i], S.Y_S[i - 1]);
    Track(DY, m.YMIN, m.YMAX);
    m.SDX = m.SDX + std::fabs(DX);
    m.SDY = m.SDY + std::fabs(DY);
  }
  if (m.XMIN == m.XMAX) {
    S.DIFFAXIS_S = "X";
    S.PLAINDIFF = 1;
  }
  if (m.YMIN == m.YMAX) {
    S.DIFFAXIS_S = "Y";
    S.PLAINDIFF = 1;
  }
  if (S.PLAINDIFF == 0) {
    const double intervals = static_cast<double>(S.N - 1);
    m.XDEV = std::fabs((intervals * (m.XMAX - m.XMIN)) / m.SDX);
    m.YDEV = std::fabs((intervals * (m.YMAX - m.YMIN)) / m.SDY);
    S.DIFFAXIS_S = m.XDEV < m.YDEV ? "X" : "Y";
  }
  return m;
}

int16_t DecimalPointCode(std::string_view answer) {
  const std::optional<console::Extended> number = console::TypedNumber(answer);
  return number ? console::RoundToInt16(static_cast<float>(*number)) : 0;
}

}  // namespace morvane
