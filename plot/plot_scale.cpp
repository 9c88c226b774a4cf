// The numbers of a plot: Y scale and step search, label values, pixel positions of points.
// Singles and doubles are kept apart on purpose: labels and rows depend on every rounding.
#include "plot/plot_scale.h"

#include <algorithm>
#include <cmath>

#include "console/numbers.h"

namespace morvane {

namespace {

constexpr int MaxStepSearchPasses = 11;  // K = 10 down to 0
constexpr double StepsFromMiddleToFrame = 18;  // 216 pixel rows from row 240 to either frame line
constexpr float LastYLabelOffset = 414;        // pixel offset of the topmost label block

}  // namespace

double PlotMiddleY(double YMAX, double YMIN) {
  return 5 * std::floor((YMAX + YMIN) / 10);
}

std::optional<double> SearchYStep(double R) {
  float K = 10;
  double D = 0;
  for (int pass = 1;; ++pass) {
    D = static_cast<double>(K) + 5 * std::floor(R / 80);
    K = K - 1;
    // The test on K follows the decrement, so the step found with K = 1 is always passed over.
    if (!(15 * D > R || K == 0)) break;
    if (pass == MaxStepSearchPasses) return std::nullopt;
  }
  if (!std::isfinite(D)) return std::nullopt;
  return D;
}

std::optional<YScale> ChooseYScale(double YMAX, double YMIN) {
  const double YMID = PlotMiddleY(YMAX, YMIN);
  const double R = YMID - YMIN;
  std::optional<double> D = SearchYStep(R);
  if (!D) return std::nullopt;
  if (*D == 0) {
    // The labels and the point rows need a step; take the smallest whole one that keeps the
    // highest and the lowest point inside the frame.
    D = std::max(1.0, std::ceil(std::max(YMAX - YMID, R) / StepsFromMiddleToFrame));
  }
  const YScale scale{YMID, *D};
  // The labels are worked out in single precision: values beyond its range would print as
  // infinite however finite the step.
  for (float label : YLabelValues(scale)) {
    if (!std::isfinite(label)) return std::nullopt;
  }
  return scale;
}

std::vector<float> YLabelValues(const YScale& scale) {
  const float YLBLLO = static_cast<float>(scale.YMID - 15 * scale.D);
  const float YLBLHI = static_cast<float>(scale.YMID + 16 * scale.D);
  const double step = 5 * scale.D;
  const auto passedEnd = [&](double value) { return step >= 0 ? value > YLBLHI : value < YLBLHI; };

  std::vector<float> labels;
  float LBLPOS = 0;
  float YLBL = YLBLLO;
  for (double value = YLBLLO; !passedEnd(value); value = static_cast<double>(YLBL) + step) {
    YLBL = static_cast<float>(value);
    // Rounded to thousandths, halves up, before the template rounds it to a whole number.
    const float product = 1000 * YLBL;
    float TV = std::floor(product);
    if (product - TV >= 0.5) TV = TV + 1;
    labels.push_back(TV / 1000);
    LBLPOS = LBLPOS + 60;
    if (LBLPOS > LastYLabelOffset) break;
  }
  return labels;
}

std::array<float, 7> XLabelValues(double firstX, double lastX) {
  const double XC = std::floor((firstX + lastX) / 2);
  const double XSIX = std::floor((lastX - firstX) / 6);
  const std::array<double, 7> XLBL = {firstX, firstX + XSIX, XC - XSIX, XC, XC + XSIX, lastX - XSIX, lastX};
  std::array<float, 7> labels{};
  std::transform(XLBL.begin(), XLBL.end(), labels.begin(),
                 [](double value) { return static_cast<float>(std::floor(value)); });
  return labels;
}

float PointRow(double y, const YScale& scale) {
  float row = static_cast<float>(240 - 12 * (y - scale.YMID) / scale.D);
  if (row > 456) row = 456;  // only the bottom is limited: a row above the frame is drawn as it falls
  return row;
}

double PointColumn(double x, double firstX, double XSPAN) {
  return 78 + std::floor(510 * ((x - firstX) / XSPAN));
}

double PlotXSpan(double firstX, double lastX) {
  const float XFIRST = static_cast<float>(firstX);
  const float XLAST = static_cast<float>(lastX);
  return static_cast<double>(XLAST - XFIRST);
}

int TitleColumn(std::size_t length) {
  // A division of two whole numbers is carried out in extended precision.
  const console::Extended column = (80 - static_cast<console::Extended>(length)) / 2 + 1;
  return std::max(1, static_cast<int>(console::RoundToInt32(column)));
}

}  // namespace morvane
