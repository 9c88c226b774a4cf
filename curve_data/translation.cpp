// The translation: points of the derived check file mapped onto measurement counts, Y without
// its decimal point, written as the translated table (.num).
#include <string>
#include <utility>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/numeric_fields.h"
#include "curve_data/translation.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

// The readings the raw reader kept as written, and X values the analysis could not hold, named
// in lines of their own: a spreadsheet export is mended by exporting it again, not by editing
// its lines.
void NameKeptReadings(Run& run) {
  const SharedState& S = run.S;
  if (!S.DECIMALMARKS && !S.WIDEEXPONENT && !S.XBEYONDSINGLE) return;
  run.con.beep();
  run.con.newLine();
  if (S.DECIMALMARKS) NameDecimalMarks(run);
  if (S.WIDEEXPONENT) {
    run.con.printLine(MARGIN_S + "***** The table holds numbers whose exponent lies beyond 99 (as 1E+120).");
    run.con.printLine(MARGIN_S + "***** Export the numbers in plain form, without exponents.");
  }
  if (S.XBEYONDSINGLE) {
    run.con.printLine(MARGIN_S + "***** The table holds X values that single precision cannot hold:");
    run.con.printLine(MARGIN_S + "***** above 3.4E+38, or below 1.2E-38 and not 0. Export X in another unit.");
  }
}

// The refusal ends the flow whatever the key: going on would fit whatever translated table an
// earlier run left under this name, a curve that does not match this table, and offer its
// parameters for the meter.
void RefuseMarkedFile(Run& run) {
  SharedState& S = run.S;
  S.TEXT_S = "An asterisk was discovered in the 1st character position of one of the lines of the " +
             S.BASEFILE_S + ".dvd file, indicating an error in the corresponding line of the " +
             S.BASEFILE_S +
             ".raw file. Exit this program, correct the .raw file, and re-run menu item (1) to "
             "create a " +
             S.BASEFILE_S + ".dvd file without formatting errors.";
  PrintWrapped(run, 0);
  run.con.close(1);
  NameKeptReadings(run);
  AbandonStep(run);
}

struct CheckedRead {
  bool marked = false;      // a line carries the error mark: the file is refused
  bool overflowed = false;  // an edited file with more lines than the point tables hold
};

// Reads the points of file 1 into X$() and Y$(). Lines after the tables' last entry are
// still checked for the mark but not kept.
CheckedRead ReadCheckedPoints(Run& run, int16_t XCOL, int16_t YCOL) {
  SharedState& S = run.S;
  CheckedRead read;
  FieldPositions fields;
  S.N = 0;
  while (!run.con.atEnd(1)) {
    const bool kept = S.N < MAXPTS;
    if (kept) ++S.N;
    std::string TXT_S = run.con.inputLine(1);
    if (!TXT_S.empty() && TXT_S[0] == '*') {
      read.marked = true;
      return read;
    }
    if (!kept) {
      read.overflowed = true;
      continue;
    }
    TXT_S += ' ';
    fields.Scan(TXT_S);
    S.X_S[S.N] = fields.Field(TXT_S, XCOL);
    S.Y_S[S.N] = fields.Field(TXT_S, YCOL);
  }
  return read;
}

void ReportDroppedLines(Run& run) {
  const SharedState& S = run.S;
  run.con.beep();
  run.con.printLine(MARGIN_S + "***** The file " + S.BASEFILE_S + ".dvd holds more than " +
                    std::to_string(S.N) + " points;");
  run.con.printLine(MARGIN_S + "***** only the first " + std::to_string(S.N) + " are translated.");
}

}  // namespace

void NameDecimalMarks(Run& run) {
  run.con.printLine(MARGIN_S + "***** The table holds decimal commas or thousands separators.");
  run.con.printLine(MARGIN_S + "***** Export with a point as decimal separator and no thousands separators.");
}

void TranslateInputData(Run& run, int16_t XCOL, int16_t YCOL) {
  SharedState& S = run.S;
  ComputeTranslation(S);
  const CheckedRead read = ReadCheckedPoints(run, XCOL, YCOL);
  if (read.marked) {
    RefuseMarkedFile(run);
    return;
  }
  run.con.close(1);
  if (read.overflowed) ReportDroppedLines(run);
  for (int j = 1; j <= S.N; ++j) {
    S.X_S[j] = TranslatedX(S, S.X_S[j]);
    S.Y_S[j] = WithoutPoint(S.Y_S[j]);
  }
  run.con.open(1, S.BASEFILE_S + ".num", console::FileMode::Output);
  run.con.writeLine(1, console::ShortText(S.SCALE));
  run.con.writeLine(1, console::ShortText(S.OFFSET));
  for (int j = 1; j <= S.N; ++j) run.con.writeLine(1, TranslatedLine(j, S.X_S[j], S.Y_S[j]));
  run.con.close(1);
  if (run.con.stepFailed()) return;
  run.con.newLine();
  run.con.printLine(MARGIN_S + "<<< Done translating >>>");
}

}  // namespace morvane
