// The translation's arithmetic and line layout, apart from its files and screen.
// TranslateInputData itself is declared in curve_data.h.
#pragma once

#include <string>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// SCALE and OFFSET from the two calibration points XLOW/MLOW and XHIGH/MHIGH.
void ComputeTranslation(SharedState& S);

// The short number text of X (as read from its text) times SCALE plus OFFSET, in extended
// precision rounded to double.
std::string TranslatedX(const SharedState& S, std::string_view xText);

// The Y text with its first decimal point removed.
std::string WithoutPoint(std::string yText);

// Point line j of the translated table.
std::string TranslatedLine(int j, std::string_view xText, std::string_view yText);

}  // namespace morvane
