// The program's entry: the numeric set-up, the shared state, the title screen and the
// instrument choice; then the main menu takes over for good.
#include <cfenv>
#include <memory>
#include <new>
#include <string>

#include "console/console.h"
#include "main_program/flows.h"
#include "main_program/start_up.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

void PrintTitleScreen(Run& run) {
  console::Console& con = run.con;
  con.printLine();
  con.printLine("                             MORVANE SOFTWARE           Revision " + REV_S);
  con.printLine();
  con.printLine("       This version of the Morvane software may be used with the DPM");
  con.printLine("       (5-digit display), the Weight Meter (5-digit display), the Counter");
  con.printLine("       (6-digit display), or one of their Transmitter counterparts.");
  con.printLine();
  con.printLine("       Please make your selection below:");
  con.printLine();
}

// Asks until the answer is exactly D, W or C; anything else beeps and asks again on the next row.
void ChooseInstrument(Run& run) {
  for (;;) {
    const std::string answer = PromptInput(run, "         Choose (D) DPM, (W) Weight Meter, or (C) Counter > ");
    if (answer == "D" || answer == "W" || answer == "C") {
      SetInstrument(run.S, answer);
      return;
    }
    run.con.beep();
  }
}

}  // namespace

void SetInstrument(SharedState& S, const std::string& METERTYPE_S) {
  S.METERTYPE_S = METERTYPE_S;
  if (METERTYPE_S == "D") {
    S.METER_S = "DPM";
    S.CFGADDR_S = "15";
    S.CAPADDR_S = "DE";
  } else if (METERTYPE_S == "W") {
    S.METER_S = "Weight Meter";
    S.CFGADDR_S = "15";
    S.CAPADDR_S = "6B";
  } else {
    S.METER_S = "Counter";
    S.CFGADDR_S = "1F";
    S.CAPADDR_S = "34";
  }
}

void StartUp(Run& run) {
  run.con.setWindowTitle("Vornek Electronics, Inc. -- Morvane Software");
  run.con.closeAll();
  SetTextScreen(run);
  PrintTitleScreen(run);
  ChooseInstrument(run);
}

void MainProgram(console::Console& con) {
  // The extended-precision steps use long double (64-bit mantissa, checked where it is
  // declared); every step rounds to nearest, ties to even.
  std::fesetround(FE_TONEAREST);
  std::unique_ptr<SharedState> S;
  try {
    S = std::make_unique<SharedState>();
  } catch (const std::bad_alloc&) {
    con.fatal("Critical Error #1", "Out of memory");
  }
  Run run{*S, con};
  StartUp(run);
  MainMenu(run);
}

}  // namespace morvane
