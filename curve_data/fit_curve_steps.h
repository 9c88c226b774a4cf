// The spline half of FitCurve, which runs on from the scale and offset codes of the codes half.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// Transformed points, end conditions, spline, sampled curve and fit file; the points and the
// scale and offset values are those the codes half has just set.
void FitSplineHalf(Run& run);

}  // namespace morvane
