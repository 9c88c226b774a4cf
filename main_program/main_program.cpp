// Stand-in for the program's entry until the start-up and the main menu are built: it says
// so and ends the run as Q would.
#include "console/console.h"
#include "main_program/flows.h"

namespace morvane {

void MainProgram(console::Console& con) {
  con.setWindowTitle("Vornek Electronics, Inc. -- Morvane Software");
  con.printLine("Morvane Software: the main program is not built yet.");
  con.endProgram();
}

}  // namespace morvane
