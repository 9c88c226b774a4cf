// The numeric chain from a raw table to the instrument's parameters, one step per entry, in
// the order they run. Each takes the run and passes its status through the shared variables.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// Raw reader: two numeric fields of every usable line of the table into X$() and Y$().
void ReadRawFile(Run& run, std::string_view FILENAME_S, int16_t XCOL, int16_t YCOL);
// N points are too few for a curve, which needs 4: the message, one key, BASEFILE$ emptied. A
// negative N (a table that could not be read) shows as no point.
void AbandonTooFewPoints(Run& run, int16_t N);
// Analysis: checks the point texts and writes the derived check file (.dvd).
void AnalyzeRawData(Run& run);
// Translation: the points mapped onto measurement counts in the translated table (.num).
// Reads the derived check file, which the caller (AskTranslation) has opened as file 1.
void TranslateInputData(Run& run, int16_t XCOL, int16_t YCOL);
// Fit: scale and offset codes, spline and sampled curve, written as the fit file (.vtb).
void FitCurve(Run& run);
// Optimization, then simulation (.sim) and parameter words (.prm): the 20 segments.
void OptimizeSegments(Run& run);

}  // namespace morvane
