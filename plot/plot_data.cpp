// Menu key P: asks for a derived check file, translated table or simulation file and plots
// fields 2 and 3 of its lines on the graphics screen until a key is pressed.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "plot/plot.h"
#include "plot/plot_drawing.h"
#include "plot/plot_scale.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

void ShowPlotIntroduction(Run& run) {
  run.con.clearScreen();
  run.con.locate(2, 35);
  run.con.printLine("Plot Data");
  run.S.TEXT_S =
      "Enter the file name (including extension) of the file in the current directory that contains the "
      "data to be plotted. Only files with extensions .dvd, .num, or .sim may be plotted. If the Morvane "
      "was created in one of the 2-coordinate modes, only .sim was created.";
  PrintWrapped(run, 0);
  run.S.TEXT_S = "Once the plot is displayed, hit any key to return to the main menu.";
  PrintWrapped(run, 0);
}

// Why a typed name cannot be plotted, or empty when it can (R included).
std::string_view NameRefusal(std::string_view PF_S) {
  if (PF_S.empty()) return "***** No name entered *****";
  if (PF_S == "R") return {};
  const auto DOT = PF_S.find('.');
  if (DOT == std::string_view::npos) return "***** Must include extension *****";
  if (DOT == 0) return "***** Must include base file name *****";
  const std::string EXT_S = UpperCased(std::string(PF_S.substr(DOT + 1)));
  if (EXT_S != "DVD" && EXT_S != "NUM" && EXT_S != "SIM") {
    return "***** Extension must be .dvd, .num, or .sim *****";
  }
  return {};
}

// Asks until the name of an existing plot file, or R, is typed; returns it.
std::string AskPlotFileName(Run& run) {
  for (;;) {
    run.S.ERRFLAG = 0;
    std::string PF_S;
    for (;;) {
      run.con.printLine();
      run.con.print(MARGIN_S + "Enter filename (or 'R' to return to the main menu) > ");
      PF_S = WithoutSurroundingSpaces(run.con.readLine(console::AnswerKind::Text));
      if (PF_S == "r") PF_S = "R";
      const std::string_view refusal = NameRefusal(PF_S);
      if (refusal.empty()) break;
      run.con.beep();
      run.con.printLine(MARGIN_S + std::string(refusal));
    }
    if (PF_S == "R" || run.con.fileExists(PF_S)) return PF_S;
    if (!RefuseNonRegularFile(run, PF_S)) ReportFileNotFound(run, PF_S, NameItem::Joined);
    run.S.ERRFLAG = 1;
  }
}

PlotPoints PointsAsRead(const TablePoints& table) {
  PlotPoints points;
  points.N = table.N;
  for (int i = 1; i <= table.N; ++i) {
    points.XT[i] = static_cast<double>(console::TextToNumber(table.X_S[i]));
    points.YT[i] = static_cast<double>(console::TextToNumber(table.Y_S[i]));
  }
  return points;
}

}  // namespace

void PlotData(Run& run) {
  ShowPlotIntroduction(run);
  const std::string PF_S = AskPlotFileName(run);
  if (PF_S == "R") return;

  // The plot keeps its points to itself: the run's points and the remarks on its table stay
  // as the last create flow left them.
  const TablePoints table = ReadTablePoints(run, PF_S, 2, 3);
  // Every way out of the plot leaves files 1 and 2 closed; nothing opens them after the read.
  run.con.close(1);
  run.con.close(2);
  if (table.N < 0) {
    ReturnToMenu(run, {"***** The file " + PF_S + " cannot be read, or is too short to hold points."});
    return;
  }
  if (table.N < 2) {
    ReturnToMenu(run, {"***** The file " + PF_S + " holds fewer than two points to plot."});
    return;
  }
  const PlotPoints points = PointsAsRead(table);
  // YMAX starts at -999999 and YMIN at 999999: neither ends on the wrong side of its start.
  double YMAX = -999999, YMIN = 999999;
  for (int i = 1; i <= points.N; ++i) {
    if (points.YT[i] > YMAX) YMAX = points.YT[i];
    if (points.YT[i] < YMIN) YMIN = points.YT[i];
  }
  const double XSPAN = PlotXSpan(points.XT[1], points.XT[points.N]);
  const std::optional<YScale> scale = ChooseYScale(YMAX, YMIN);
  if (!scale || !std::isfinite(XSPAN)) {
    ReturnToMenu(run, {"***** The numbers in " + PF_S + " are too large to plot."});
    return;
  }
  if (XSPAN == 0) {
    ReturnToMenu(run, {"***** The first and last points of " + PF_S + " have the same X value,",
                       "***** so the X axis has no range to plot."});
    return;
  }

  SetGraphicsScreen(run);
  DrawPlot(run.con, PF_S, points, *scale, XSPAN);
  run.S.KEY_S = GetKey(run);
  SetTextScreen(run);
}

}  // namespace morvane
