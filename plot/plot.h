// The plot the main menu offers under key P: a file of the numeric chain drawn on the
// graphics screen. Its scale and drawing are in plot_scale.h and plot_drawing.h.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// Asks for the file, plots fields 2 and 3 of its lines and waits for a key. The points are the
// plot's own: the run's X$(), Y$(), N and table remarks stay as they were.
void PlotData(Run& run);

}  // namespace morvane
