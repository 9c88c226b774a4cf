// The picture of a plot on the 640 x 480 graphics screen: title, frame, ticks, grids, the
// labels on both axes and the curve through the points in file order.
#pragma once

#include <array>
#include <string_view>

#include "plot/plot_scale.h"
#include "shared/shared_state.h"

namespace console {
class Console;
}

namespace morvane {

// The plotted points: entries 1 to N, as the numbers their fields read as.
struct PlotPoints {
  std::array<double, MAXPTS + 1> XT{}, YT{};
  int N = 0;
};

// Draws the whole plot on the graphics screen, which the caller has just cleared. Needs at
// least two points, a step other than 0 and an X span other than 0.
void DrawPlot(console::Console& con, std::string_view PF_S, const PlotPoints& points, const YScale& scale,
              double XSPAN);

}  // namespace morvane
