// Flow C of the main menu: the five steps from the raw input table to the parameter file,
// then the send question (with its check that the parameter file is there) and the mode question.
#include "main_program/create_flow.h"

#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "main_program/flows.h"
#include "meter_link/meter_link.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

// Asks PROMPT_S after an empty line until the answer is exactly Y, N or R; a refused answer
// beeps and shows `refusal`.
std::string AskYesNoOrReturn(Run& run, const std::string& PROMPT_S, std::string_view refusal) {
  for (;;) {
    run.con.newLine();
    run.S.KEY_S = PromptInput(run, PROMPT_S);
    if (run.S.KEY_S == "Y" || run.S.KEY_S == "N" || run.S.KEY_S == "R") return run.S.KEY_S;
    run.con.beep();
    run.con.printLine(MARGIN_S + std::string(refusal));
  }
}

}  // namespace

void AskSendAndMode(Run& run) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  const std::string sendAnswer = AskYesNoOrReturn(
      run, MARGIN_S + "Send Morvane parameters to " + S.METER_S + " (Y/N)? > ",
      "***** Expecting Y, N, OR R");
  if (sendAnswer == "R") return;
  if (sendAnswer == "Y") {
    con.close(1);
    OpenGuarded(run, 1, S.BASEFILE_S + ".prm", console::FileMode::Input);
    if (S.ERRFLAG != 0) {
      if (!RefuseNonRegularFile(run, S.BASEFILE_S + ".prm"))
        ReportFileNotCreated(run, S.BASEFILE_S + ".prm", NameItem::Joined);
      return ReturnToMenu(run);
    }
    SendParameters(run);
    if (S.COMERR != 0) return;
  }
  const std::string modeAnswer = AskYesNoOrReturn(
      run, MARGIN_S + "Put " + S.METER_S + " in Morvane mode (Y/N)? > ",
      "***** Expecting Y, N OR R");
  if (modeAnswer == "Y") SetMorvaneMode(run);
}

void CreateMorvane(Run& run) {
  for (void (*step)(Run&) : {TextFileInput, PrepareRawData, AskTranslation, FitCurve, OptimizeSegments}) {
    step(run);
    // A step ended by a platform error (a file that could not be written, a number out of
    // range) has been reported once; nothing is built on what it left.
    if (run.con.stepFailed()) run.S.BASEFILE_S.clear();
    if (run.S.BASEFILE_S.empty()) return;
  }
  AskSendAndMode(run);
}

}  // namespace morvane
