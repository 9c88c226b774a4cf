// FitCurve: reads the translated table back, derives the scale and offset codes with their
// messages and diagnostic listings, then runs on into the spline half.
#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/fit_codes.h"
#include "curve_data/fit_curve_steps.h"
#include "curve_data/numeric_fields.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {
namespace {

// Opens BASEFILE$ + ".num" as file 1; false (with the report and BASEFILE$ emptied) when missing.
bool OpenTranslatedTable(Run& run, const std::string& FILENAME_S) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  con.clearScreen();
  con.locate(2, 36);
  con.printLine("Fit Curve");
  con.close(1);
  OpenGuarded(run, 1, FILENAME_S, console::FileMode::Input);
  if (S.ERRFLAG != 0) {
    if (!RefuseNonRegularFile(run, FILENAME_S)) ReportFileNotCreated(run, FILENAME_S, NameItem::Joined);
    AbandonStep(run);
    return false;
  }
  con.printLine();
  con.printLine(MARGIN_S + "--- Curve-fitting in progress ---");
  S.TEXT_S = "The input data source for curve fitting is the translated file " + FILENAME_S;
  PrintWrapped(run, 0);
  return true;
}

// Fields 2 and 3 of every point line into X() and Y(); false when the table holds more points
// than the point tables can take (the fit is then abandoned).
bool ReadTranslatedPoints(Run& run, const std::string& FILENAME_S) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  // The scale line and the offset line at the head of the table.
  S.KEY_S = con.inputItem(1);
  S.KEY_S = con.inputItem(1);
  const int XCOL = 2, YCOL = 3;
  FieldPositions fields;
  S.N = 0;
  while (!con.atEnd(1)) {
    if (S.N == MAXPTS) {
      AbandonStep(run, {"***** The file " + FILENAME_S + " holds more than 240 points;",
                        "***** a curve is fitted through 240 points at most."});
      return false;
    }
    S.N = static_cast<int16_t>(S.N + 1);
    const std::string TXT_S = con.inputLine(1) + " ";
    fields.Scan(TXT_S);
    S.X[S.N] = static_cast<double>(console::TextToNumber(fields.Field(TXT_S, XCOL)));
    S.Y[S.N] = static_cast<double>(console::TextToNumber(fields.Field(TXT_S, YCOL)));
  }
  S.NPTS = S.N;
  return true;
}

void ListExtremes(Run& run, const PointExtremes& e) {
  console::Console& con = run.con;
  con.printLine("XMAX, XMIN, YMAX, YMIN");
  con.print(e.XMAX);
  con.nextPrintZone();
  con.print(e.XMIN);
  con.nextPrintZone();
  con.print(e.YMAX);
  con.nextPrintZone();
  con.print(e.YMIN);
  con.newLine();
}

void ReportInputScaleLimit(Run& run, std::string_view tooWhat, std::string_view change) {
  run.con.beep();
  run.con.printLine();
  run.con.printLine(MARGIN_S + "***** Input scaling factor too " + std::string(tooWhat) + " for this system.");
  run.con.printLine(MARGIN_S + "***** " + std::string(change) + " the difference between the largest and");
  run.con.printLine(MARGIN_S + "***** smallest X coordinate of the data.");
  HitAnyKey(run);
}

// The screen side of the codes half, in the order the steps run: each exit's message, and in
// diagnostic mode the codes as far as they were set. True when every code was set.
// Every exit abandons the flow: going on would build the parameter file from whatever fit
// file an earlier run left under this name, a curve that does not match this table.
bool ReportCodes(Run& run, const CodesWork& w) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  switch (w.exit) {
    case CodesExit::ZeroXRange:
      con.beep();
      con.printLine();
      con.print(MARGIN_S + "***** Division by zero error. Hit any key to return to menu.");
      S.KEY_S = GetKey(run);
      S.BASEFILE_S.clear();
      return false;
    case CodesExit::InputScaleTooLarge:
      ReportInputScaleLimit(run, "large", "Increase");
      S.BASEFILE_S.clear();
      return false;
    case CodesExit::InputScaleTooSmall:
      ReportInputScaleLimit(run, "small", "Reduce");
      S.BASEFILE_S.clear();
      return false;
    default:
      break;
  }
  if (S.DEBUGMODE == 1) {
    con.printLine("SCALEINA$ (1ST CHAR = SCALEMUL, REST = MAGNITUDE)      " + S.SCALEINA_S);
    con.printLine("OFFSETINA$ (1ST CHAR = SIGN, REST = MAGNITUDE)         " + S.OFFSETINA_S);
  }
  if (w.exit == CodesExit::DisplayReadingTooLarge) {
    AbandonStep(run, {"***** Display reading cannot exceed " + std::string(IsFiveDigitMeter(S) ? "99999" : "999,999"),
                      "***** End program and re-scale Y coordinates"});
    return false;
  }
  if (w.exit == CodesExit::OutputOffsetTooLarge) {
    con.beep();
    con.printLine(MARGIN_S + "***** OFFSETOUT too large, = " + console::ShortText(S.OFFSETOUT) + " ");
    con.printLine(MARGIN_S + "***** End program and re-scale raw data");
    AbandonStep(run);
    return false;
  }
  if (S.DEBUGMODE == 1) {
    con.printLine("SCALEOUTA$ (1ST CHAR = INTEGER VALUE, REST = FRACTION) " + S.SCALEOUTA_S);
    con.printLine("OFFSETOUTA$ (2'S CPL)                                  " + S.OFFSETOUTA_S);
  }
  return true;
}

}  // namespace

void FitCurve(Run& run) {
  SharedState& S = run.S;
  const std::string FILENAME_S = S.BASEFILE_S + ".num";
  if (!OpenTranslatedTable(run, FILENAME_S)) return;
  if (!ReadTranslatedPoints(run, FILENAME_S) || run.con.stepFailed()) return;
  const PointExtremes extremes = FindExtremes(S);
  if (S.DEBUGMODE == 1) ListExtremes(run, extremes);
  const CodesWork work = DeriveScaleCodes(S, extremes);
  if (!ReportCodes(run, work)) return;
  FitSplineHalf(run);
}

}  // namespace morvane
