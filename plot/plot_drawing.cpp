// The picture of a plot: frame, ticks, grid lines, dotted grid, axis labels and the curve.
// Labels are printed in the top-left text cells and moved into place as pixel blocks.
#include "plot/plot_drawing.h"

#include "console/console.h"

namespace morvane {

namespace {

constexpr int Foreground = 1;
constexpr int PlotLeft = 78, PlotRight = 588, PlotTop = 24, PlotBottom = 456;
constexpr int YAxis = 77;
constexpr int LabelBlockRight = 58, LabelBlockBottom = 11;  // the top 12 pixel rows of 7 1/3 cells
constexpr double YLabelBottomTop = 414;  // top row of the lowest Y label's block
constexpr double YLabelSpacing = 60;
constexpr double XLabelLeft = 39, XLabelTop = 464;
constexpr int XGridSpacing = 85, XTickSpacing = 17;

void ClearLabelCells(console::Console& con) {
  con.locate(1, 1);
  con.printLine("       ");
}

// Text lives on 16-pixel rows; a label goes anywhere by printing it in the corner, copying
// its block and combining that into the picture by exclusive-or.
void PlaceLabel(console::Console& con, std::string_view tmpl, float value, double x, double y) {
  con.locate(1, 1);
  const console::TemplateValue values[] = {console::Extended{value}};
  con.printUsing(tmpl, values);
  con.newLine();
  const console::PixelBlock LBLIMG = con.copyBlock(0, 0, LabelBlockRight, LabelBlockBottom);
  con.putXor(x, y, LBLIMG);
  ClearLabelCells(con);
}

void DrawTitle(console::Console& con, std::string_view PF_S) {
  con.locate(1, TitleColumn(PF_S.size()));
  con.print(PF_S);
}

void DrawFrame(console::Console& con) {
  con.drawLine(72, PlotBottom, PlotRight, PlotBottom, Foreground);
  con.drawLine(YAxis, PlotTop, YAxis, PlotBottom - 1, Foreground);
  con.drawLine(72, PlotTop, PlotRight, PlotTop, Foreground);
}

void DrawYLabels(console::Console& con, const YScale& scale) {
  double offset = 0;
  for (float value : YLabelValues(scale)) {
    PlaceLabel(con, "######", value, 0, YLabelBottomTop - offset);
    offset += YLabelSpacing;
  }
}

// A tick every 12 rows from the bottom frame line to the top one; every fifth is long and
// carries a grid line across the plot.
void DrawYTicksAndGrid(console::Console& con) {
  for (int JJ = 4; JJ <= 76; JJ += 2) {
    const int row = 480 - 6 * JJ;
    if (JJ % 10 == 0) {
      con.drawLine(60, row, YAxis, row, Foreground);
      con.drawLine(PlotLeft, row, PlotRight, row, Foreground);
    } else {
      con.drawLine(73, row, YAxis, row, Foreground);
    }
  }
}

// Column 76 now holds one tick pixel every 12 rows: copied across the plot it gives dotted
// vertical lines, and where a dot meets a grid line or the top frame line it clears a gap.
void DrawDottedGrid(console::Console& con) {
  const console::PixelBlock LBLIMG = con.copyBlock(76, 0, 76, PlotBottom - 1);
  for (int x = PlotLeft + XTickSpacing; x <= PlotRight; x += XTickSpacing) con.putXor(x, 0, LBLIMG);
}

void DrawXLabels(console::Console& con, const PlotPoints& points) {
  double left = XLabelLeft;
  for (float value : XLabelValues(points.XT[1], points.XT[points.N])) {
    PlaceLabel(con, "#######", value, left, XLabelTop);
    left += XGridSpacing;
  }
}

void DrawXTicksAndGrid(console::Console& con) {
  for (int x = PlotLeft; x <= PlotRight; x += XTickSpacing) con.fillBox(x, 457, x, 460, Foreground);
  for (int x = PlotLeft; x <= PlotRight; x += XGridSpacing) con.drawLine(x, PlotTop, x, 460, Foreground);
}

void DrawCurve(console::Console& con, const PlotPoints& points, const YScale& scale, double XSPAN) {
  double PX0 = PlotLeft;
  float PY0 = PointRow(points.YT[1], scale);
  for (int i = 2; i <= points.N; ++i) {
    const double PX1 = PointColumn(points.XT[i], points.XT[1], XSPAN);
    const float PY1 = PointRow(points.YT[i], scale);
    con.drawLine(PX0, PY0, PX1, PY1, Foreground);
    PX0 = PX1;
    PY0 = PY1;
  }
}

}  // namespace

void DrawPlot(console::Console& con, std::string_view PF_S, const PlotPoints& points, const YScale& scale,
              double XSPAN) {
  DrawTitle(con, PF_S);
  DrawFrame(con);
  DrawYLabels(con, scale);
  DrawYTicksAndGrid(con);
  DrawDottedGrid(con);
  DrawXLabels(con, points);
  DrawXTicksAndGrid(con);
  DrawCurve(con, points, scale, XSPAN);
}

}  // namespace morvane
