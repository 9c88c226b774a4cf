// The fit's scale and offset codes: from the extremes of the translated points to the
// instrument's input scale, input offset, output scale and output offset, and their hex codes.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// The largest and smallest translated X and Y, searched from minus and plus the display range.
struct PointExtremes {
  double XMAX = 0, XMIN = 0, YMAX = 0, YMIN = 0;
};

// Where the derivation of the codes stopped: None when all four codes were set.
enum class CodesExit {
  None,
  ZeroXRange,
  InputScaleTooLarge,
  InputScaleTooSmall,
  DisplayReadingTooLarge,
  OutputOffsetTooLarge,
};

// The work values of one derivation, kept for the diagnostic listings and the messages.
struct CodesWork {
  float SF = 0, SCALEEXP = 0, SCALEDIG = 0, AOFFIN = 0;
  float SOINT = 0, SOFRAC = 0, SO4096 = 0, SGNOUT = 0, AOFFOUT = 0;
  CodesExit exit = CodesExit::None;
};

// The output offset's unit in output steps: 4 on the DPM and weight meter, 32 on the counter.
float OutputOffsetUnit(const SharedState& S);

inline constexpr float LARGEST_WORD = 65535;  // a boundary value's word holds 0 to 65535 output steps
// Where a reading Y lies on the output scale, in output steps, as the fit places the points.
double OutputSteps(double Y, float SCALEOUT, float OFFSETOUT, float unit);
// True when a boundary word, a whole number of output steps, holds a reading at `steps`.
bool WithinWords(double steps);

// Extremes of points 1 to N of X() and Y(); the starting values take part in the comparison.
PointExtremes FindExtremes(const SharedState& S);

// Sets SCALEIN, SCALEMUL, OFFSETIN, SCALEOUT, OFFSETOUT and the four codes, step by step in
// the precision each step calls for, until a limit stops it; what was set before stays set.
// Where the output codes leave the top reading too close to FFFF, they are chosen again so that
// every reading keeps its place within the words.
CodesWork DeriveScaleCodes(SharedState& S, const PointExtremes& extremes);

}  // namespace morvane
