// The data analysis: checks the point texts read from the raw input table and writes the
// derived check file, either the points as read with error marks or sorted with differences.
#include <utility>

#include "console/console.h"
#include "curve_data/analysis_work.h"
#include "curve_data/curve_data.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

void WriteErrorForm(Run& run, AnalysisWork& W) {
  SharedState& S = run.S;
  S.TEXT_S = "File " + S.BASEFILE_S +
             ".dvd is complete, but data formatting errors were found. These errors must be "
             "corrected before proceding. Exit this program and view " +
             S.BASEFILE_S + ".dvd, where the points in error are marked with '*'. Then correct the " +
             S.BASEFILE_S +
             ".raw file and re-run this program. Possible errors include more than one sign or "
             "decimal point, or more than 5 digits to be displayed (Y coordinate).";
  PrintWrapped(run, 0);
  NumberPoints(W);
  for (int i = 1; i <= W.points; ++i) run.con.writeLine(2, ErrorFormLine(S, W, i));
}

// Bubble sort of the X keys; each exchange shows its position at row 15, column 15.
void SortByX(Run& run, AnalysisWork& W) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i <= W.points - 1; ++i) {
      if (W.XKEY[i] > W.XKEY[i + 1]) {
        std::swap(W.XKEY[i], W.XKEY[i + 1]);
        std::swap(W.XIDX[i], W.XIDX[i + 1]);
        run.con.locate(15, 15);
        run.con.print(static_cast<int32_t>(i));
        run.con.newLine();
        exchanged = true;
      }
    }
  }
}

void WriteSortedForm(Run& run, AnalysisWork& W) {
  SharedState& S = run.S;
  S.TEXT_S =
      "Data analysis is complete and no data formatting errors were found. The data will now be "
      "sorted for ascending X values.";
  PrintWrapped(run, 0);
  run.con.newLine();
  run.con.printLine(MARGIN_S + "--- Sorting ---");
  for (int i = 1; i <= W.points; ++i) {
    W.XKEY[i] = static_cast<float>(console::TextToNumber(S.X_S[i]));
    W.XIDX[i] = static_cast<float>(i);
  }
  SortByX(run, W);
  for (int i = 1; i <= W.points; ++i) {
    const int from = static_cast<int>(W.XIDX[i]);
    W.XSORT[i] = static_cast<float>(console::TextToNumber(S.X_S[from]));
    W.YSORT[i] = static_cast<float>(console::TextToNumber(S.Y_S[from]));
  }
  S.TEXT_S =
      "Data sorted. The first differences or slopes (or slope reciprocals) and the second and "
      "third differences were added to the sorted " +
      S.BASEFILE_S + ".dvd file. Exit this program and view these differences in the " +
      S.BASEFILE_S +
      ".dvd file to determine if there are any obvious errors in the data. Look for large "
      "anomalies in the way the difference values change in traversing the list. This technique "
      "works best if either the X or Y data intervals are equal or nearly equal.";
  PrintWrapped(run, 0);
  W.XFMT_S = XTemplate(W);
  ComputeDifferences(S, W);
  NumberPoints(W);
  for (int i = 1; i <= W.points; ++i) run.con.writeLine(2, SortedFormLine(W, i));
}

}  // namespace

void AnalyzeRawData(Run& run) {
  SharedState& S = run.S;
  AnalysisWork W(S.N);  // N = -1 or -2 (nothing read) is taken as no point
  W.MAXDIG = IsFiveDigitMeter(S) ? 6 : 7;
  run.con.clearScreen();
  W.YFMT_S = YTemplate(S.DPPOS);
  run.con.close(2);
  run.con.open(2, S.BASEFILE_S + ".dvd", console::FileMode::Output);

  CheckSignsAndPoints(S, W);
  PadFractions(S, W);
  CheckYDigits(S, W);  // also when pass 1 found errors, so that every fault is marked at once
  S.XBEYONDSINGLE = CheckXRange(S, W);
  CheckKeptReadings(S, W);
  AlignTexts(S, W);
  if (AnyPointInError(W)) {
    WriteErrorForm(run, W);
  } else {
    WriteSortedForm(run, W);
  }
  run.con.close(1);
  run.con.close(2);
}

}  // namespace morvane
