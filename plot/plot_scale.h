// The numbers of a plot: the Y scale and its step, the label values and the pixel position of
// each point. Pure arithmetic, each step in the precision the plot has always used.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace morvane {

// The Y value drawn at pixel row 240: 5 * INT((YMAX + YMIN) / 10).
double PlotMiddleY(double YMAX, double YMIN);

// The step search over R = YMID - YMIN: the first step D, counting down from the largest
// candidate, with 15 * D not above R, never the one found at K = 1. Any R of real data
// settles within 11 passes; empty when it does not (values so large that a step of 1 is lost
// in rounding) or when the step is not finite.
std::optional<double> SearchYStep(double R);

// The Y scale of a plot: the middle value and the step of 12 pixel rows.
struct YScale {
  double YMID;
  double D;
};

// The middle value and the step. Where the search gives a step of 0 (Y values spanning less
// than about 60, or all equal), the step is the smallest whole number that keeps every point
// inside the frame's 18 steps above and below the middle. Empty when no finite step exists,
// or when the labels of the step found lie beyond single precision.
std::optional<YScale> ChooseYScale(double YMAX, double YMIN);

// The values the Y labels print, from the bottom label up (at most seven).
std::vector<float> YLabelValues(const YScale& scale);

// The values the seven X labels print, from the left: the integer parts of the first X, the
// sixths of the range measured from either end and from the middle, and the last X.
std::array<float, 7> XLabelValues(double firstX, double lastX);

// The pixel row of a Y value, never below the frame's bottom row 456.
float PointRow(double y, const YScale& scale);

// The pixel column of an X value: 78 for the first point, 588 for the last.
double PointColumn(double x, double firstX, double XSPAN);

// XLAST - XFIRST with both ends rounded to single precision, subtracted in single.
double PlotXSpan(double firstX, double lastX);

// The text column that centres a title of `length` characters on the 80 columns, halves to
// even; a title too long to centre starts at column 1.
int TitleColumn(std::size_t length);

}  // namespace morvane
