// The messages with which a step stops, and the missing-file texts of the flows' opens.
#include "shared/step_messages.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

void ShowMessage(Run& run, std::initializer_list<std::string_view> lines) {
  run.con.beep();
  run.con.newLine();
  for (std::string_view line : lines) run.con.printLine(MARGIN_S + std::string(line));
}

// "***** The file " + FILENAME$ + `rest` after MARGIN$. Apart, the items are MARGIN$,
// "***** The file ", the base name, and the extension with `rest`.
void PrintFileLine(Run& run, std::string_view FILENAME_S, std::string_view rest, NameItem item) {
  if (item == NameItem::Joined) {
    run.con.printLine(MARGIN_S + "***** The file " + std::string(FILENAME_S) + std::string(rest));
    return;
  }
  const std::size_t DOT = std::min(FILENAME_S.rfind('.'), FILENAME_S.size());
  run.con.print(MARGIN_S);
  run.con.print("***** The file ");
  run.con.print(FILENAME_S.substr(0, DOT));
  run.con.printLine(std::string(FILENAME_S.substr(DOT)) + std::string(rest));
}

}  // namespace

// The cursor stays after the prompt, as every refusal that ends this way leaves it.
void ReturnToMenu(Run& run) {
  run.con.newLine();
  run.con.print(MARGIN_S + "      Hit any key to return to the menu");
  run.S.KEY_S = GetKey(run);
}

void ReturnToMenu(Run& run, std::initializer_list<std::string_view> lines) {
  ShowMessage(run, lines);
  ReturnToMenu(run);
}

void AbandonStep(Run& run) {
  ReturnToMenu(run);
  run.S.BASEFILE_S.clear();
}

void AbandonStep(Run& run, std::initializer_list<std::string_view> lines) {
  ShowMessage(run, lines);
  AbandonStep(run);
}

void ReportFileNotCreated(Run& run, std::string_view FILENAME_S, NameItem item) {
  run.con.beep();
  run.con.newLine();
  PrintFileLine(run, FILENAME_S, " was not successfully created", item);
  run.con.printLine(MARGIN_S + "***** and cannot be found.");
}

void ReportFileNotFound(Run& run, std::string_view FILENAME_S, NameItem item) {
  run.con.beep();
  PrintFileLine(run, FILENAME_S, " cannot be found in the current directory.", item);
  run.con.printLine(MARGIN_S + "***** Possible causes are:");
  run.con.newLine();
  run.con.printLine(MARGIN_S + "      1. It was never successfully created.");
  run.con.printLine(MARGIN_S + "      2. It was created and accidentally erased.");
  run.con.printLine(MARGIN_S + "      3. It was created under a different common base file name.");
}

}  // namespace morvane
