// The fixed screens of the main program as they must appear, row by row (trailing spaces
// removed): the title screen, the main menu and the help menu.
#pragma once

#include <string>
#include <vector>

namespace morvane::scripted {

inline const std::string InstrumentPrompt = "         Choose (D) DPM, (W) Weight Meter, or (C) Counter >";

inline const std::vector<std::string> TitleScreen = {
    "",
    "                             MORVANE SOFTWARE           Revision 6.0",
    "",
    "       This version of the Morvane software may be used with the DPM",
    "       (5-digit display), the Weight Meter (5-digit display), the Counter",
    "       (6-digit display), or one of their Transmitter counterparts.",
    "",
    "       Please make your selection below:",
    "",
};

// The whole 25 rows of the main menu waiting for a selection.
inline std::vector<std::string> MenuScreen(const std::string& METER_S) {
  return {
      "",
      "                        MORVANE SOFTWARE        Revision 6.0",
      "",
      " To use this program, a text input file with a .raw extension must have been",
      " previously created. This is typically accomplished by exporting an Excel file",
      " to a tab delimited text file (Example: myfile.raw).",
      "",
      " The text file must conform to a simple but specific format. Please refer to",
      " the Vornek Morvane User Manual for more information.",
      "",
      " You may respond to any program prompt with 'R' to return to the Main Menu.",
      "",
      "                               M A I N    M E N U",
      "                              ====================",
      "               (C) Create Morvane by importing a text file",
      "               (S) Send Morvane file (.prm) to " + METER_S,
      "               (M) Put " + METER_S + " in Morvane Mode",
      "               (L) Put " + METER_S + " in Linear Mode",
      "               (H) Help Menu",
      "               (P) Plot Data",
      "               (Q) Quit",
      "",
      "               Selection? >",
      "",
      "",
  };
}

// The help menu waiting for an answer, down to its last row in use.
inline const std::vector<std::string> HelpMenuScreen = {
    "",
    "",
    "",
    "",
    "                               H E L P   M E N U",
    "                               =================",
    "                            (G) General Description",
    "                            (P) Program Instructions",
    "                            (R) Return to Maim Menu",
    "",
    "                            Selection >",
    "",
    "",
    "",
    "",
    "",
    "",
    "        NOTE: On the following text pages, use the PgUp and PgDn keys to",
    "              navigate between pages, or type 'R' to return to this menu.",
};

}  // namespace morvane::scripted
