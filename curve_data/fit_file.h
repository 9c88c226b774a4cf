// The fit file BASEFILE$ + ".vtb": the four scale and offset codes and 769 sample lines, which
// the segment optimization reads back item by item.
#pragma once

#include <string>

#include "shared/shared_state.h"

namespace morvane {

// Sample lines 0 to this index are written, whatever the sampling stored.
inline constexpr int FIT_FILE_LAST_SAMPLE = 768;

// The sample line of index k (without its line end): "###  ###### ############.#### ".
std::string FitFileSampleLine(float k, float V, float T);

// Writes the fit file from the four codes and entries 0 to 768 of V() and T().
void WriteFitFile(Run& run);

}  // namespace morvane
