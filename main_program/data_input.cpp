// The first steps of the create flow: naming the data set, the decimal-point position and the
// reading and analysis of the raw points, and the two calibration points of the translation.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/spacing_analysis.h"
#include "main_program/flows.h"
#include "main_program/table_remarks.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

void Paragraph(Run& run, std::string text) {
  run.S.TEXT_S = std::move(text);
  PrintWrapped(run, 0);
}

void Title(Run& run, std::string_view title) {
  run.con.clearScreen();
  run.con.locate(2, 31);
  run.con.printLine(title);
}

// One calibration answer after its prompt, asked again until it is a number: a misread
// calibration value would reach the instrument unseen. False when the user typed R or r to
// abandon.
bool AskCalibrationValue(Run& run, std::string_view prompt, float& value) {
  for (;;) {
    run.con.print(MARGIN_S);
    run.con.print(prompt);
    run.S.KEY_S = run.con.readLine(console::AnswerKind::Text);
    if (run.S.KEY_S == "R" || run.S.KEY_S == "r") {
      run.S.BASEFILE_S.clear();
      return false;
    }
    if (const std::optional<console::Extended> number = console::TypedNumber(run.S.KEY_S)) {
      value = static_cast<float>(*number);
      return true;
    }
    run.con.beep();
    PrintMarginLine(run, "***** Expecting a number, or 'R' to return to the menu");
  }
}

// A high calibration value equal to the low one: beep, the refusal, and the value is asked again.
void RefuseHighValue(Run& run, std::initializer_list<std::string_view> lines) {
  run.con.beep();
  run.con.newLine();
  for (std::string_view line : lines) PrintMarginLine(run, line);
}

}  // namespace

void TextFileInput(Run& run) {
  SharedState& S = run.S;
  Title(run, "Text File Input ");
  Paragraph(run,
            "Data from the input file consists of the X and Y coordinates that specify each point of "
            "the curve being defined. Up to 240 points such points are allowed. The X coordinate "
            "represents the input value and the Y coordinate represents the desired reading for "
            "that input value.");
  Paragraph(run,
            "In this step, a number of files will be created. Each will of these files will have the "
            "same base file name as the input file but with different extensions (.prm, .sym, .dvd, "
            "& .num). The input file must have an extension of .raw and be located in the same "
            "directory as this program's executable file.");
  while (true) {
    S.ERRFLAG = 0;
    S.BASEFILE_S = AskInputBaseName(run);
    if (S.BASEFILE_S.empty()) return;
    if (run.con.fileExists(S.BASEFILE_S + ".raw")) break;
    if (!RefuseNonRegularFile(run, S.BASEFILE_S + ".raw")) {
      run.con.beep();
      PrintMarginLine(run, "***** The file " + S.BASEFILE_S + ".raw cannot be found in the current");
      PrintMarginLine(run, "***** directory. Please enter a different base file name.");
    }
    S.ERRFLAG = 1;
  }
  run.con.clearScreen();
  S.XCOL = 1;
  S.YCOL = 2;
}

void PrepareRawData(Run& run) {
  SharedState& S = run.S;
  while (true) {
    run.con.newLine();
    PrintMarginLine(run, "Enter the decimal point position used with the displayed values:");
    run.con.newLine();
    run.con.print(MARGIN_S);
    S.KEY_S = PromptInput(run, "(6) X.XXXXX (5) XX.XXXX (4) XXX.XXX (3) XXXX.XX (2) XXXXX.X (1) XXXXXX. > ");
    if (S.KEY_S == "R") {
      S.BASEFILE_S.clear();
      return;
    }
    S.DPPOS = DecimalPointCode(S.KEY_S);
    if (S.DPPOS >= 1 && S.DPPOS <= 6) break;
    run.con.beep();
    PrintMarginLine(run, "***** DP position must be 1 to 6");
  }
  run.con.clearScreen();
  Paragraph(run, "Analyzing the raw data and writing a copy to the derived file " + S.BASEFILE_S + ".dvd");
  ReadRawFile(run, S.BASEFILE_S + ".raw", S.XCOL, S.YCOL);
  if (RefuseUnreadTable(run)) return;
  // No point, or one, gives no X range for the codes, let alone a curve: the table is refused
  // before anything is asked or written. Two or three points still get their check file and
  // translated table, and the fit refuses them.
  if (S.N < 2) return AbandonTooFewPoints(run, S.N);
  if (RefuseOneXForAllPoints(run)) return;
  AnalyzeSpacing(S);
  AnalyzeRawData(run);
}

void AskTranslation(Run& run) {
  SharedState& S = run.S;
  Title(run, "Translate Input Data");
  run.con.close(1);
  OpenGuarded(run, 1, S.BASEFILE_S + ".dvd", console::FileMode::Input);
  if (S.ERRFLAG == 1) {
    if (!RefuseNonRegularFile(run, S.BASEFILE_S + ".dvd"))
      ReportFileNotCreated(run, S.BASEFILE_S + ".dvd", NameItem::Apart);
    return AbandonStep(run);
  }
  run.con.clearScreen();
  AnnounceTableCuts(run);
  Paragraph(run,
            "It is necessary to enter two X-coordinate input signal values of the input data and the "
            "corresponding equivalent measurement values they represent for a linear meter without "
            "the Morvane.");
  Paragraph(run,
            "For example, if a 0-2V range is being used, and the X input data is given as values in "
            "the range of 0 to 1V, then 0V in becomes 0 and 1V in becomes 10000. However, if the X "
            "input data is given in the equivalent linear measurement values from 0 to 10000, then 0 "
            "becomes 0 and 10000 becomes 10000.");
  Paragraph(run,
            "Enter a low X-coordinate input signal value and its equivalent measurement value (e.g. "
            "0 mA on the 20 mA range has an equivalent measurement value of 0 so enter 0 and 0).");
  run.con.newLine();
  if (!AskCalibrationValue(run, "Low X-coordinate (input signal) value = ", S.XLOW)) return;
  if (!AskCalibrationValue(run, "Low equivalent measurement value = ", S.MLOW)) return;
  while (true) {
    Paragraph(run,
              "Enter a high X coordinate input signal value and its equivalent measurement value "
              "(e.g., 20.0 mA and 20000). Never use commas in any value.");
    run.con.newLine();
    if (!AskCalibrationValue(run, "Hign X-coordinate (input signal) value = ", S.XHIGH)) return;
    if (S.XHIGH != S.XLOW) break;
    RefuseHighValue(run, {"***** The high X coordinate value cannot be the same",
                          "***** as the low X coordinate value. Enter a new",
                          "***** X coordinate value or 'R' to return to the menu."});
  }
  // Equal measurement values would translate every point to one count: no curve, and the fit's
  // division by zero only after the translated table is written.
  while (true) {
    if (!AskCalibrationValue(run, "Hign equivalent measurement value  = ", S.MHIGH)) return;
    if (S.MHIGH != S.MLOW) break;
    RefuseHighValue(run, {"***** The high equivalent measurement value cannot be",
                          "***** the same as the low equivalent measurement value.",
                          "***** Enter a new value or 'R' to return to the menu."});
  }
  run.con.newLine();
  PrintMarginLine(run, "The translated file is " + S.BASEFILE_S + ".num");
  Paragraph(run, "Wait while translating file " + S.BASEFILE_S + ".dvd to file " + S.BASEFILE_S + ".num");
  TranslateInputData(run, 2, 3);
}

}  // namespace morvane
