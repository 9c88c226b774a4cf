// The steps of FitCurve that its two halves share: the refusal that abandons the fit, and the
// spline half that runs on from the scale and offset codes.
#pragma once

#include <initializer_list>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// Beeps, prints each line after MARGIN$, waits for a key and empties BASEFILE$: the flow is
// abandoned and no fit file is written.
void AbandonFit(Run& run, std::initializer_list<std::string_view> lines);
// The tail of every abandoned fit: "Hit any key to return to the menu", one key, BASEFILE$ emptied.
void WaitAndAbandon(Run& run);

// Transformed points, end conditions, spline, sampled curve and fit file; the points and the
// scale and offset values are those the codes half has just set.
void FitSplineHalf(Run& run);

}  // namespace morvane
