// The translation's arithmetic and the layout of a point line of the translated table:
// X onto measurement counts in extended precision, Y without its decimal point.
#include <array>

#include "console/numbers.h"
#include "curve_data/translation.h"

namespace morvane {

namespace {

std::string PointLabel(int j) {
  const std::string padded = "    " + std::to_string(j);
  return padded.substr(padded.size() - 3);
}

}  // namespace

void ComputeTranslation(SharedState& S) {
  S.SCALE = (S.MHIGH - S.MLOW) / (S.XHIGH - S.XLOW);
  const float product = S.XHIGH * S.SCALE;
  S.OFFSET = console::RoundToInt32(static_cast<float>(S.MHIGH - product));
}

std::string TranslatedX(const SharedState& S, std::string_view xText) {
  const console::Extended product = console::TextToNumber(xText) * static_cast<console::Extended>(S.SCALE);
  const console::Extended sum = product + static_cast<console::Extended>(S.OFFSET);
  return console::ShortText(static_cast<double>(sum));
}

std::string WithoutPoint(std::string yText) {
  if (const size_t point = yText.find('.'); point != std::string::npos) yText.erase(point, 1);
  return yText;
}

std::string TranslatedLine(int j, std::string_view xText, std::string_view yText) {
  const std::array<console::TemplateValue, 3> items{PointLabel(j), console::TextToNumber(xText),
                                                     console::TextToNumber(yText)};
  return console::FormatTemplate("\\  \\  #######.######  #######", items);
}

}  // namespace morvane
