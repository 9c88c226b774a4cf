// How evenly the X and Y values of the raw points are spaced: decides whether the derived
// check file holds plain differences or slopes, and along which axis.
#pragma once

#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// The tracked extremes, sums and spreads of the X and Y differences.
struct SpacingMeasures {
  double XMAX = 0, XMIN = 0, YMAX = 0, YMIN = 0;
  double SDX = 0, SDY = 0;
  double XDEV = 0, YDEV = 0;  // left at 0 when a plain-difference test held
};

// Sets PLAINDIFF and DIFFAXIS$ from the texts X$(1..N) and Y$(1..N).
SpacingMeasures AnalyzeSpacing(SharedState& S);

// The decimal-point code a typed answer gives: its number rounded to single, then to an
// integer with halves to even, kept in 16 bits (no range check); 0, which is no code, for an
// answer that is not a number.
int16_t DecimalPointCode(std::string_view answer);

}  // namespace morvane
