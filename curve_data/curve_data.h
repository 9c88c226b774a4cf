// The curve-data steps the main program calls: reading, analysis, translation, optimization.
// Each takes the run and passes its status through the shared variables.
#pragma once

#include <cstdint>
#include <string_view>

#include "main_program/shared_state.h"

namespace morvane {

void ReadRawFile(Run& run, std::string_view FILENAME_S, int16_t XCOL, int16_t YCOL);
void AnalyzeRawData(Run& run);
void TranslateInputData(Run& run, int16_t XCOL, int16_t YCOL);
void OptimizeSegments(Run& run);

}  // namespace morvane
