// The sorted form of the derived check file: first differences (or slopes, or slope
// reciprocals), second and third differences, and the layout of each sorted line.
#include <array>
#include <cmath>

#include "console/numbers.h"
#include "curve_data/analysis_work.h"

namespace morvane {

namespace {

constexpr std::string_view DIFF_TEMPLATE = "#####.#######";

std::string Laid(std::string_view tmpl, console::TemplateValue value) {
  const std::array<console::TemplateValue, 1> values{std::move(value)};
  return console::FormatTemplate(tmpl, values);
}

// A zero divisor gives an infinite or undefined difference, which no template can lay out:
// it is written as a word right-aligned in the field, so the line keeps its columns and its
// fields 1 to 3 (point number, X, Y) for the translation and the plot.
std::string Difference(float value) {
  if (std::isfinite(value)) return Laid(DIFF_TEMPLATE, static_cast<console::Extended>(value));
  const std::string word = std::isnan(value) ? "Undefined" : value > 0 ? "Infinity" : "-Infinity";
  return std::string(DIFF_TEMPLATE.size() - word.size(), ' ') + word;
}

// The value laid out with `fraction` digits after the point reads back as the same single.
bool ReadsBack(float value, size_t fraction) {
  std::string text = Laid("#." + std::string(fraction, '#'), static_cast<console::Extended>(value));
  if (text[0] == '%') text.erase(0, 1);  // an integer part wider than the template's one position
  return static_cast<float>(console::TextToNumber(text)) == value;
}

}  // namespace

// Six fraction digits hold every X written with six or fewer, and every X of 16 or more. A
// smaller X written with more (a current in amperes, 1.25E-05) would be rounded to another
// value, which the translation would then map onto the meter: the column widens instead, and
// the line with it. The loop ends, at the latest, where the single's exact decimal ends.
std::string XTemplate(const AnalysisWork& W) {
  size_t fraction = 6;
  for (int i = 1; i <= W.points; ++i) {
    while (!ReadsBack(W.XSORT[i], fraction)) ++fraction;
  }
  return "#######." + std::string(fraction, '#');
}

void ComputeDifferences(const SharedState& S, AnalysisWork& W) {
  const bool alongX = S.DIFFAXIS_S.str() == "X";
  const bool plain = S.PLAINDIFF != 0;
  for (int i = 2; i <= W.points; ++i) {
    const float dx = W.XSORT[i] - W.XSORT[i - 1];
    const float dy = W.YSORT[i] - W.YSORT[i - 1];
    if (alongX) {
      W.DIF1[i] = plain ? dy : dy / dx;
    } else {
      W.DIF1[i] = plain ? dx : dx / dy;
    }
    if (i > 2) W.DIF2[i] = W.DIF1[i] - W.DIF1[i - 1];
    if (i > 3) W.DIF3[i] = W.DIF2[i] - W.DIF2[i - 1];
  }
}

std::string SortedFormLine(const AnalysisWork& W, int i) {
  return Laid("\\  \\", W.PTNUM_S[i]) + " " +
         Laid(W.XFMT_S, static_cast<console::Extended>(W.XSORT[i])) + "  " +
         Laid(W.YFMT_S, static_cast<console::Extended>(W.YSORT[i])) + "  " + Difference(W.DIF1[i]) +
         "  " + Difference(W.DIF2[i]) + "  " + Difference(W.DIF3[i]);
}

}  // namespace morvane
