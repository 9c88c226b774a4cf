// Menus C and S, last step: a parameter file chosen, sent to the instrument, read back and
// compared. The link itself is the meter link's; this is the dialogue and the order of frames.
#include <string_view>

#include "console/console.h"
#include "console/finish_before_ending.h"
#include "main_program/flows.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"

namespace morvane {
namespace {

void ReportMissingParameterFile(Run& run) {
  const std::string& M = run.S.MARGIN_S;
  run.con.beep();
  // The name is an item of its own, so a long one moves the rest of the line to the next row
  // rather than splitting a word at the screen edge.
  run.con.print(M);
  run.con.print("***** The file ");
  run.con.print(run.S.BASEFILE_S);
  run.con.printLine(".prm cannot be found in the current directory.");
  run.con.printLine(M + "***** Possible causes are:");
  run.con.printLine();
  run.con.printLine(M + "      1. It was never successfully created.");
  run.con.printLine(M + "      2. It was created and accidentally erased.");
  run.con.printLine(M + "      3. It was created under a different common base file name.");
}

void ExplainMeterSetting(Run& run) {
  auto& S = run.S;
  S.TEXT_S = "The Morvane parameters are stored in the file " + S.BASEFILE_S +
             ".prm. This routine sends the paraeters via RS-232 or RS-485 to the " + S.METER_S +
             ", where they are stored in non-volatile memory on the Signal Conditioner Board. The " +
             S.METER_S + " menu item " + S.QT_S + "ConFG" + S.QT_S +
             ", digit 5, may select the Morvane according to the following:";
  PrintWrapped(run, 0);
  run.con.printLine();
  run.con.printLine(S.MARGIN_S + "       ConFG digit 5 = 0   Linear Ranges (Basic or Extended Meter)");
  run.con.printLine(S.MARGIN_S + "                     = 1   Morvane (Extended Meter only)");
}

void ExplainCounterSetting(Run& run) {
  auto& S = run.S;
  S.TEXT_S = "The Morvane parameters are stored in the file " + S.BASEFILE_S +
             ".prm. This routine sends the paraeters via RS-232 or RS-485 to the Counter, where "
             "they are stored in non-volatile memory, either on the Main Computer Board (Curve "
             "#1) or on the optional V-to-F Converter Board (Curve #2), if installed. The Counter "
             "menu item " + S.QT_S + "ConFG" + S.QT_S +
             ", digit 4, selects which of the two curves, if either, is being used according to "
             "the following:";
  PrintWrapped(run, 0);
  run.con.printLine();
  run.con.printLine(S.MARGIN_S + "  ConFG digit 4 = 0   Basic Couner (limited functions, no curve)");
  run.con.printLine(S.MARGIN_S + "                = 1   Extended Counter (all functions, no curve)");
  run.con.printLine(S.MARGIN_S + "                = 2   Extended Counter, Curve #1");
  run.con.printLine(S.MARGIN_S + "                = 3   Extended Counter, Curve #2 (avail. only with V-F)");
}

// The counter's curve slot: "1", "2" or "R", compared as typed (upper-cased).
std::string AskCurveSlot(Run& run) {
  const std::string CPROMPT = run.S.MARGIN_S + "           V-to-F Converter Board Curve #2 (2) > ";
  for (;;) {
    run.con.printLine();
    run.con.printLine(run.S.MARGIN_S + "Send parameters to Computer Board Curve #1 (1) or");
    const std::string CURVE = PromptInput(run, CPROMPT);
    if (CURVE == "1" || CURVE == "2" || CURVE == "R") return CURVE;
    run.con.beep();
    run.con.printLine(run.S.MARGIN_S + "***** Expecting '1', '2', or 'R'");
  }
}

}  // namespace

void StoreCurveParameters(Run& run) {
  auto& S = run.S;
  run.con.clearScreen();
  run.con.locate(2, 30);
  run.con.printLine("Store Curve Parameters");
  const std::string SPROMPT = "Enter the base file name of the .prm file to send to the " + S.METER_S;
  for (;;) {
    S.ERRFLAG = 0;
    S.BASEFILE_S = AskBaseName(run, SPROMPT);
    if (S.BASEFILE_S.empty()) return;
    run.con.close(1);
    OpenGuarded(run, 1, S.BASEFILE_S + ".prm", console::FileMode::Input);
    if (S.ERRFLAG == 0) return;
    if (!RefuseNonRegularFile(run, S.BASEFILE_S + ".prm")) ReportMissingParameterFile(run);
  }
}

namespace {

// A parameter line is 84 hexadecimal digits. Anything else (a short or cut line, a comma, a
// missing second line) would be written into the instrument's memory as a wrong curve.
bool IsParameterLine(std::string_view line) {
  return line.size() == 84 && AllHexDigits(line);
}

// A1, then line 2 and line 1, each followed by the wait for its line end. A window closed
// meanwhile ends the run only once both lines are out, so the instrument never holds a new
// line 2 with an old line 1. A frame the port does not take ends the transfer (the
// communications error has been reported, COMERR = 99).
void TransferParameters(Run& run, const std::string& PRMADDR2, const std::string& PRMADDR1) {
  const console::Console::FinishBeforeEnding wholeTransfer(run.con);
  SendCommandA1(run);
  if (run.S.COMERR != 0) return;
  DelayTicks(run, 10);
  WriteMeterWords(run, PRMADDR2, run.S.PRMLINE2_S);
  if (run.S.COMERR != 0) return;
  WaitForLineEnd(run);
  WriteMeterWords(run, PRMADDR1, run.S.PRMLINE1_S);
  if (run.S.COMERR != 0) return;
  WaitForLineEnd(run);
}

// Line 2 is read back first, line 1 only when line 2 came back equal: line 1 as read back, or
// "" when line 2 differed or a read failed. The replies are only compared.
std::string ReadBackParameters(Run& run, const std::string& PRMADDR2, const std::string& PRMADDR1) {
  if (ReadMeterWords(run, 21, PRMADDR2, ReplyDigits::Any) != run.S.PRMLINE2_S.str()) return {};
  WaitForLineEnd(run);
  return ReadMeterWords(run, 21, PRMADDR1, ReplyDigits::Any);
}

void RefuseParameterFile(Run& run) {
  const auto& S = run.S;
  run.con.beep();
  run.con.printLine();
  run.con.printLine(S.MARGIN_S + "***** The file " + S.BASEFILE_S + ".prm does not hold two lines of 84");
  run.con.printLine(S.MARGIN_S + "***** hexadecimal digits. Nothing was sent to the " + S.METER_S + ".");
}

}  // namespace

// Only a transfer that went out whole is claimed as sent and verified; a failed one ends in the
// same failure lines as a failed verification.
void SendParameters(Run& run) {
  auto& S = run.S;
  auto& con = run.con;
  if (S.COMOK == 0) {
    EstablishCommunications(run);
    if (S.COMERR != 0) {
      con.close(1);
      return;
    }
  }

  std::string PRMADDR2 = "69";
  std::string PRMADDR1 = "54";
  if (IsFiveDigitMeter(S)) {
    ExplainMeterSetting(run);
  } else {
    ExplainCounterSetting(run);
    const std::string CURVE = AskCurveSlot(run);
    if (CURVE == "R") return;
    if (CURVE == "2") {
      PRMADDR2 = "FF";
      PRMADDR1 = "EA";
    }
  }

  const std::string line1 = con.inputItem(1);
  const std::string line2 = con.inputItem(1);
  S.PRMLINE1_S = line1;
  S.PRMLINE2_S = line2;
  con.close(1);
  if (!IsParameterLine(line1) || !IsParameterLine(line2)) {
    RefuseParameterFile(run);
    return;
  }

  con.printLine();
  con.printLine(S.MARGIN_S + "<<< Sending data to " + S.METER_S + " >>>");
  TransferParameters(run, PRMADDR2, PRMADDR1);
  std::string READBACK;
  if (S.COMERR == 0) {
    con.printLine();
    con.printLine(S.MARGIN_S + "<<< Data sent >>>");
    con.printLine();
    con.printLine(S.MARGIN_S + "<<< Verifying reception >>>");
    READBACK = ReadBackParameters(run, PRMADDR2, PRMADDR1);
  }

  con.printLine();
  if (READBACK == S.PRMLINE1_S.str()) {
    con.printLine(S.MARGIN_S + "<<< Data properly received and stored in " + S.METER_S + " >>>");
  } else {
    const std::string MW = S.METERTYPE_S == "C" ? "Coun" : "Me";
    con.beep();
    con.printLine(S.MARGIN_S + "***** Verify failed. Data most likely not received by " + MW + "ter. Check the");
    con.printLine(S.MARGIN_S + "***** " + MW + "ter communications settings and the cabling and try again.");
  }
}

}  // namespace morvane
