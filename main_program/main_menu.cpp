// The main menu: each pass shows the menu, reads one selection (with the hidden "+"/"-"
// switch of the diagnostic listings) and runs its flow; Q ends the run.
#include <string>

#include "console/console.h"
#include "main_program/create_flow.h"
#include "main_program/flows.h"
#include "meter_link/meter_link.h"
#include "plot/plot.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

void PrintMenu(Run& run) {
  console::Console& con = run.con;
  const std::string& METER_S = run.S.METER_S;
  con.printLine();
  con.printLine("                        MORVANE SOFTWARE        Revision " + REV_S);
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
    run.con.beginStep();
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
