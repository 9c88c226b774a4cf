// The help menu and its paging: G and P open a page set at page 1, PgDn and PgUp move within
// it, R goes back from a page to the help menu and from the help menu to the main menu.
#include <string>

#include "console/console.h"
#include "main_program/flows.h"
#include "main_program/help_pages.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

bool ShownFor(HelpAudience audience, const SharedState& S) {
  switch (audience) {
    case HelpAudience::Every: return true;
    case HelpAudience::DpmOrWeightMeter: return IsFiveDigitMeter(S);
    case HelpAudience::Counter: return !IsFiveDigitMeter(S);
  }
  return false;
}

void DrawPage(Run& run, const HelpSet& set, std::size_t index) {
  console::Console& con = run.con;
  con.clearScreen();
  con.newLine();
  // The title starts in column 32 and the page number ends in column 77.
  con.printLine(std::string(31, ' ') + std::string(set.title) +
                std::string(set.labelGap - MARGIN_S.size(), ' ') + "Page " +
                std::to_string(index + 1));
  for (const HelpItem& item : set.pages[index]) {
    if (!ShownFor(item.audience, run.S)) continue;
    switch (item.kind) {
      case HelpItemKind::Paragraph:
        run.S.TEXT_S = item.text;
        PrintWrapped(run, item.stay);
        break;
      case HelpItemKind::Line: con.printLine(item.text); break;
      case HelpItemKind::MarginLine: con.printLine(MARGIN_S + std::string(item.text)); break;
      case HelpItemKind::OpenLine: con.print(item.text); break;
      case HelpItemKind::EmptyLine: con.newLine(); break;
    }
  }
}

// Pages through one set from its page 1 until R; keys a page does not accept are ignored.
void ShowPages(Run& run, const HelpSet& set) {
  const std::string PGDN_S{'\0', char(81)};
  const std::string PGUP_S{'\0', char(73)};
  const std::size_t last = set.pages.size() - 1;
  std::size_t page = 0;
  for (;;) {
    DrawPage(run, set, page);
    for (;;) {
      run.S.KEY_S = GetKey(run);
      if (run.S.KEY_S == "R") return;
      if (run.S.KEY_S == PGDN_S && page < last) {
        ++page;
        break;
      }
      if (run.S.KEY_S == PGUP_S && page > 0) {
        --page;
        break;
      }
    }
  }
}

void DrawHelpMenu(Run& run) {
  console::Console& con = run.con;
  con.clearScreen();
  con.locate(18, 9);
  con.printLine("NOTE: On the following text pages, use the PgUp and PgDn keys to");
  con.locate(19, 15);
  con.printLine("navigate between pages, or type 'R' to return to this menu.");
  con.locate(5, 32);
  con.printLine("H E L P   M E N U");
  con.locate(6, 32);
  con.printLine("=================");
  con.locate(7, 29);
  con.printLine("(G) General Description");
  con.locate(8, 29);
  con.printLine("(P) Program Instructions");
  con.locate(9, 29);
  con.printLine("(R) Return to Maim Menu");
}

}  // namespace

void HelpMenu(Run& run) {
  for (;;) {
    DrawHelpMenu(run);
    run.con.locate(11, 29);
    const std::string HELPSEL_S = PromptInput(run, "Selection > ");
    if (HELPSEL_S == "R") return;
    if (HELPSEL_S == "G") {
      ShowPages(run, GeneralDescription());
    } else if (HELPSEL_S == "P") {
      ShowPages(run, ProgramInstructions());
    } else {
      run.con.beep();
    }
  }
}

}  // namespace morvane
