// The main menu: each pass shows the menu, reads one selection (with the hidden "+"/"-"
// switch of the diagnostic listings) and runs its flow; Q ends the run.
#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "main_program/flows.h"
#include "main_program/guarded_open.h"
#include "main_program/prompts.h"
#include "meter_link/meter_link.h"

namespace morvane {

namespace {

void PrintMenu(Run& run) {
  console::Console& con = run.con;
  const std::string& METER_S = run.S.METER_S;
  con.printLine();
  con.printLine("                        MORVANE SOFTWARE        Revision " + run.S.REV_S);
  con.printLine();
  con.printLine(" To use this program, a text input file with a .raw extension must have been");
  con.printLine(" previously created. This is typically accomplished by exporting an Excel file");
  con.printLine(" to a tab delimited text file (Example: myfile.raw).");
  con.printLine();
  con.printLine(" The text file must conform to a simple but specific format. Please refer to");
  con.printLine(" the Vornek Morvane User Manual for more information.");
  con.printLine();
  con.printLine(" You may respond to any program prompt with 'R' to return to the Main Menu.");
  con.printLine();
  con.printLine("                               M A I N    M E N U");
  con.printLine("                              ====================");
  con.printLine("               (C) Create Morvane by importing a text file");
  con.printLine("               (S) Send Morvane file (.prm) to " + METER_S);
  con.printLine("               (M) Put " + METER_S + " in Morvane Mode");
  con.printLine("               (L) Put " + METER_S + " in Linear Mode");
  con.printLine("               (H) Help Menu");
  con.printLine("               (P) Plot Data");
  con.printLine("               (Q) Quit");
}

// The selection as typed, reduced to its menu letter, or "" when it is refused. A second
// character "+" or "-" switches the diagnostic listings, even when the selection is refused.
std::string MenuLetter(Run& run, std::string SEL_S) {
  if (SEL_S.empty()) return SEL_S;
  if (SEL_S.size() > 1) {
    if (SEL_S[1] == '+') run.S.DEBUGMODE = 1;
    if (SEL_S[1] == '-') run.S.DEBUGMODE = 0;
    SEL_S.resize(1);
  }
  if (std::string_view("CSMLHPQ").find(SEL_S[0]) == std::string_view::npos) SEL_S.clear();
  return SEL_S;
}

// Asks PROMPT_S after an empty line until the answer is exactly Y, N or R; a refused answer
// beeps and shows `refusal`.
std::string AskYesNoOrReturn(Run& run, const std::string& PROMPT_S, std::string_view refusal) {
  for (;;) {
    run.con.newLine();
    run.S.KEY_S = PromptInput(run, PROMPT_S);
    if (run.S.KEY_S == "Y" || run.S.KEY_S == "N" || run.S.KEY_S == "R") return run.S.KEY_S;
    run.con.beep();
    run.con.printLine(run.S.MARGIN_S + std::string(refusal));
  }
}

// Flow C, after the segment optimization: the send question, the send with its check that
// the parameter file is there, then the mode question unless the link failed.
void OfferSendAndMode(Run& run) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  const std::string sendAnswer = AskYesNoOrReturn(
      run, S.MARGIN_S + "Send Morvane parameters to " + S.METER_S + " (Y/N)? > ",
      "***** Expecting Y, N, OR R");
  if (sendAnswer == "R") return;
  if (sendAnswer == "Y") {
    con.close(1);
    OpenGuarded(run, 1, S.BASEFILE_S + ".prm", console::FileMode::Input);
    if (S.ERRFLAG != 0) {
      con.beep();
      con.newLine();
      con.printLine(S.MARGIN_S + "***** The file " + S.BASEFILE_S + ".prm was not successfully created");
      con.printLine(S.MARGIN_S + "***** and cannot be found.");
      con.newLine();
      con.print(S.MARGIN_S + "      Hit any key to return to the menu");
      S.KEY_S = GetKey(run);
      return;
    }
    SendParameters(run);
    if (S.COMERR != 0) return;
  }
  const std::string modeAnswer = AskYesNoOrReturn(
      run, S.MARGIN_S + "Put " + S.METER_S + " in Morvane mode (Y/N)? > ",
      "***** Expecting Y, N OR R");
  if (modeAnswer == "Y") SetMorvaneMode(run);
}

// Flow C: from the raw input table to the parameter file; an empty BASEFILE$ after a step
// means the step was abandoned.
void CreateMorvane(Run& run) {
  for (void (*step)(Run&) : {TextFileInput, PrepareRawData, AskTranslation, FitCurve, OptimizeSegments}) {
    step(run);
    if (run.S.BASEFILE_S.empty()) return;
  }
  OfferSendAndMode(run);
}

// Flow S: an existing parameter file to the instrument.
void SendExistingParameters(Run& run) {
  StoreCurveParameters(run);
  if (run.S.BASEFILE_S.empty()) return;
  SendParameters(run);
  if (run.S.COMERR == 0) HitAnyKey(run);
}

[[noreturn]] void EndProgram(Run& run) {
  run.con.closeAll();
  run.con.endProgram();
}

}  // namespace

void MainMenu(Run& run) {
  for (;;) {
    run.con.clearScreen();
    run.S.COMERR = 0;
    run.con.close(1);
    run.con.close(2);
    PrintMenu(run);
    run.con.locate(23, 16);
    const std::string SEL_S = MenuLetter(run, PromptInput(run, "Selection? > "));
    if (SEL_S.empty()) {
      run.con.beep();
      continue;
    }
    switch (SEL_S[0]) {
      case 'C': CreateMorvane(run); break;
      case 'S': SendExistingParameters(run); break;
      case 'M': SetMorvaneMode(run); break;
      case 'L': SetLinearMode(run); break;
      case 'H': HelpMenu(run); break;
      case 'P': PlotData(run); break;
      case 'Q': EndProgram(run);
    }
  }
}

}  // namespace morvane
