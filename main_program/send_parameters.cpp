// Menus C and S, last step: a parameter file chosen, sent to the instrument, read back and
// compared. This is the dialogue and the check of the file; the frames, their order and the
// instrument's addresses are the meter link's (LoadParameters).
#include <string_view>

#include "console/console.h"
#include "main_program/flows.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "meter_link/parameter_transfer.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {
namespace {

// For the DPM and the Weight Meter, which have a single curve: it only shows the user which ConFG
// digit selects Morvane and asks nothing, so SendParameters keeps CurveSlot::One for them.
void ExplainMeterSetting(Run& run) {
  auto& S = run.S;
  S.TEXT_S = "The Morvane parameters are stored in the file " + S.BASEFILE_S +
             ".prm. This routine sends the paraeters via RS-232 or RS-485 to the " + S.METER_S +
             ", where they are stored in non-volatile memory on the Signal Conditioner Board. The " + S.METER_S +
             " menu item " + QT_S + "ConFG" + QT_S +
             ", digit 5, may select the Morvane according to the following:";
  PrintWrapped(run, 0);
  run.con.printLine();
  run.con.printLine(MARGIN_S + "       ConFG digit 5 = 0   Linear Ranges (Basic or Extended Meter)");
  run.con.printLine(MARGIN_S + "                     = 1   Morvane (Extended Meter only)");
}

// For the Counter, whose curve can sit in either of two places. The table of ConFG digit 4 lets
// the user match the slot chosen next in AskCurveSlot with the digit the Counter must be set to.
void ExplainCounterSetting(Run& run) {
  auto& S = run.S;
  S.TEXT_S = "The Morvane parameters are stored in the file " + S.BASEFILE_S +
             ".prm. This routine sends the paraeters via RS-232 or RS-485 to the Counter, where "
             "they are stored in non-volatile memory, either on the Main Computer Board (Curve "
             "#1) or on the optional V-to-F Converter Board (Curve #2), if installed. The Counter menu item " +
             QT_S + "ConFG" + QT_S +
             ", digit 4, selects which of the two curves, if either, is being used according to "
             "the following:";
  PrintWrapped(run, 0);
  run.con.printLine();
  run.con.printLine(MARGIN_S + "  ConFG digit 4 = 0   Basic Couner (limited functions, no curve)");
  run.con.printLine(MARGIN_S + "                = 1   Extended Counter (all functions, no curve)");
  run.con.printLine(MARGIN_S + "                = 2   Extended Counter, Curve #1");
  run.con.printLine(MARGIN_S + "                = 3   Extended Counter, Curve #2 (avail. only with V-F)");
}

// The counter's curve slot: "1", "2" or "R", compared as typed (upper-cased).
std::string AskCurveSlot(Run& run) {
  // The prompt's first half is printed on its own line just above it, so the two lines read as one
  // question with the choices aligned.
  const std::string CPROMPT = MARGIN_S + "           V-to-F Converter Board Curve #2 (2) > ";
  for (;;) {
    run.con.printLine();
    run.con.printLine(MARGIN_S + "Send parameters to Computer Board Curve #1 (1) or");
    const std::string CURVE = PromptInput(run, CPROMPT);
    // "R" is the way back: the caller returns without sending anything.
    if (CURVE == "1" || CURVE == "2" || CURVE == "R") return CURVE;
    run.con.beep();
    run.con.printLine(MARGIN_S + "***** Expecting '1', '2', or 'R'");
  }
}

}  // namespace

// Loops until the named .prm file opens as file 1, or the name is empty. On success file 1 stays
// open for SendParameters to read; an empty name leaves BASEFILE$ empty, which ends the flow.
void StoreCurveParameters(Run& run) {
  auto& S = run.S;
  run.con.clearScreen();
  run.con.locate(2, 30);
  run.con.printLine("Store Curve Parameters");
  const std::string SPROMPT = "Enter the base file name of the .prm file to send to the " + S.METER_S;
  for (;;) {
    // Cleared on each pass so that only this name's open attempt decides whether the loop ends.
    S.ERRFLAG = 0;
    S.BASEFILE_S = AskBaseName(run, SPROMPT);
    if (S.BASEFILE_S.empty()) return;
    run.con.close(1);
    OpenGuarded(run, 1, S.BASEFILE_S + ".prm", console::FileMode::Input);
    if (S.ERRFLAG == 0) return;
    // A name that is not a regular file gets its own refusal; the not-found report is shown only
    // when that refusal did not apply.
    if (!RefuseNonRegularFile(run, S.BASEFILE_S + ".prm"))
      ReportFileNotFound(run, S.BASEFILE_S + ".prm", NameItem::Apart);
  }
}

namespace {

// A parameter line is 84 hexadecimal digits. Anything else (a short or cut line, a comma, a
// missing second line) would be written into the instrument's memory as a wrong curve.
bool IsParameterLine(std::string_view line) { return line.size() == 84 && AllHexDigits(line); }

void RefuseParameterFile(Run& run) {
  const auto& S = run.S;
  run.con.beep();
  run.con.printLine();
  run.con.printLine(MARGIN_S + "***** The file " + S.BASEFILE_S + ".prm does not hold two lines of 84");
  run.con.printLine(MARGIN_S + "***** hexadecimal digits. Nothing was sent to the " + S.METER_S + ".");
}

}  // namespace

// Reads the two lines of file 1, which StoreCurveParameters left open. The link is set up only
// while COMOK is 0; once EstablishCommunications succeeds, later sends skip it.
void SendParameters(Run& run) {
  auto& S = run.S;
  auto& con = run.con;
  if (S.COMOK == 0) {
    EstablishCommunications(run);
    if (S.COMERR != 0) {
      // The parameter file is released before returning, since nothing will be read from it.
      con.close(1);
      return;
    }
  }

  // The five-digit meters have one curve, so slot One stands unless the Counter user picks 2.
  CurveSlot slot = CurveSlot::One;
  if (IsFiveDigitMeter(S)) {
    ExplainMeterSetting(run);
  } else {
    ExplainCounterSetting(run);
    const std::string CURVE = AskCurveSlot(run);
    if (CURVE == "R") return;
    if (CURVE == "2") slot = CurveSlot::Two;
  }

  // Both lines are read and file 1 is closed before either is checked, so a refused file still
  // leaves the file closed.
  const std::string line1 = con.inputItem(1);
  const std::string line2 = con.inputItem(1);
  S.PRMLINE1_S = line1;
  S.PRMLINE2_S = line2;
  con.close(1);
  // For example, a line of 83 digits, or 84 characters that include a comma, stops the send before
  // any frame goes out.
  if (!IsParameterLine(line1) || !IsParameterLine(line2)) {
    RefuseParameterFile(run);
    return;
  }
  // The frames, their order, the read-back and the comparison all happen inside LoadParameters.
  LoadParameters(run, slot);
}

}  // namespace morvane
