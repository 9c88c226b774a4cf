// Menu key P: asks for a derived check file, translated table or simulation file and plots
// fields 2 and 3 of its lines on the graphics screen until a key is pressed.
#include <cmath>
#include <initializer_list>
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

void ReportMissingFile(Run& run, const std::string& PF_S) {
  const std::string& MARGIN_S = run.S.MARGIN_S;
  run.con.beep();
  run.con.printLine(MARGIN_S + "***** The file " + PF_S + " cannot be found in the current directory.");
  run.con.printLine(MARGIN_S + "***** Possible causes are:");
  run.con.printLine();
  run.con.printLine(MARGIN_S + "      1. It was never successfully created.");
  run.con.printLine(MARGIN_S + "      2. It was created and accidentally erased.");
  run.con.printLine(MARGIN_S + "      3. It was created under a different common base file name.");
}

// Asks until the name of an existing plot file, or R, is typed; returns it.
std::string AskPlotFileName(Run& run) {
  for (;;) {
    run.S.ERRFLAG = 0;
    std::string PF_S;
    for (;;) {
      run.con.printLine();
      run.con.print(run.S.MARGIN_S + "Enter filename (or 'R' to return to the main menu) > ");
      PF_S = WithoutSurroundingSpaces(run.con.readLine(console::AnswerKind::Text));
      if (PF_S == "r") PF_S = "R";
      const std::string_view refusal = NameRefusal(PF_S);
      if (refusal.empty()) break;
      run.con.beep();
      run.con.printLine(run.S.MARGIN_S + std::string(refusal));
    }
    if (PF_S == "R" || run.con.fileExists(PF_S)) return PF_S;
    if (!RefuseNonRegularFile(run, PF_S)) ReportMissingFile(run, PF_S);
    run.S.ERRFLAG = 1;
  }
}

// A file that gives no picture: the reason, then a key back to the menu.
void ReportCannotPlot(Run& run, std::initializer_list<std::string> lines) {
  const std::string& MARGIN_S = run.S.MARGIN_S;
  run.con.beep();
  run.con.printLine();
  for (const std::string& line : lines) run.con.printLine(MARGIN_S + "***** " + line);
  run.con.printLine();
  HitAnyKeyToReturn(run);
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
    ReportCannotPlot(run, {"The file " + PF_S + " cannot be read, or is too short to hold points."});
    return;
  }
  if (table.N < 2) {
    ReportCannotPlot(run, {"The file " + PF_S + " holds fewer than two points to plot."});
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
    ReportCannotPlot(run, {"The numbers in " + PF_S + " are too large to plot."});
    return;
  }
  if (XSPAN == 0) {
    ReportCannotPlot(run, {"The first and last points of " + PF_S + " have the same X value,",
                           "so the X axis has no range to plot."});
    return;
  }

  SetGraphicsScreen(run);
  DrawPlot(run.con, PF_S, points, *scale, XSPAN);
  run.S.KEY_S = GetKey(run);
  SetTextScreen(run);
}

}  // namespace morvane
