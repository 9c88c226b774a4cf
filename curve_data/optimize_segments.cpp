// The segment optimization's entry: reads the fit file back, asks the diagnostic start-up
// questions, and hands over to the passes that end with the simulation and parameter files.
#include <algorithm>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "curve_data/curve_data.h"
#include "curve_data/fit_file.h"
#include "curve_data/segment_state.h"
#include "shared/guarded_open.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

// The parameter words take the code characters by position: an input offset of 2^20 or more
// gives a longer code that no word can hold.
bool CodesFitWords(const SharedState& S) {
  return S.SCALEINA_S.size() == 6 && S.OFFSETINA_S.size() == 6 && S.SCALEOUTA_S.size() == 4 &&
         S.OFFSETOUTA_S.size() == 4;
}

// False when the file ends early: its end is reported once, and nothing read is used.
bool ReadFitFile(Run& run) {
  console::Console& con = run.con;
  SharedState& S = run.S;
  auto item = [&](std::string& target) {
    if (con.atEnd(1)) return false;
    target = con.inputItem(1);
    return true;
  };
  bool whole = item(S.SCALEINA_S) && item(S.OFFSETINA_S) && item(S.SCALEOUTA_S) && item(S.OFFSETOUTA_S);
  std::string TXT_S;  // one sample line
  for (int i = 0; whole && i <= FIT_FILE_LAST_SAMPLE; ++i) {
    if (!(whole = item(TXT_S))) break;
    const std::string_view line = TXT_S;
    S.V[i] = static_cast<float>(console::TextToNumber(line.substr(std::min<std::size_t>(5, line.size()), 6)));
    S.T[i] =
        static_cast<float>(console::TextToNumber(line.substr(std::min<std::size_t>(12, line.size()), 17)));
  }
  con.close(1);
  if (!whole) con.raise(console::error::InputPastEndOfFile);
  return whole;
}

// Diagnostic mode: true when a TRDR file was read in place of the first table build.
bool ReadPreviousTables(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  con.printLine(" TYPE '&' FOR 'HIT ANY KEY' IN MLOOP TO SKIP MLOOP REPEATS");
  con.print(" GO THRU THE MIDDARRAY (G) OR READ PREV FILE (R) ? > ");
  run.S.KEY_S = con.readLine(console::AnswerKind::Text);
  if (run.S.KEY_S != "R" && run.S.KEY_S != "r") return false;
  con.print("ENTER NAME OF TRDR FILE (USE TESTTDn) > ");
  L.FILENAME_S = con.readLine(console::AnswerKind::Text);
  return ReadTrdrFile(run, L);
}

}  // namespace

void OptimizeSegments(Run& run) {
  console::Console& con = run.con;
  SharedState& S = run.S;
  const auto L = std::make_unique<SegmentState>();
  con.setFunctionKeyLine(false);
  con.clearScreen();

  L->FILENAME_S = S.BASEFILE_S + ".vtb";
  con.close(1);
  OpenGuarded(run, 1, L->FILENAME_S, console::FileMode::Input);
  if (S.ERRFLAG == 1) {
    if (!RefuseNonRegularFile(run, L->FILENAME_S)) ReportFileNotCreated(run, L->FILENAME_S, NameItem::Joined);
    return AbandonStep(run);
  }
  if (!ReadFitFile(run)) {
    return AbandonStep(run, {"***** The file " + L->FILENAME_S + " ends early.",
                             "***** No simulation or parameter file was written."});
  }
  if (!CodesFitWords(S)) {
    return AbandonStep(run, {"***** The scale and offset codes in " + L->FILENAME_S + " do not fit",
                             "***** the " + S.METER_S + "'s parameter words: " + S.SCALEINA_S + " " + S.OFFSETINA_S +
                                 " " + S.SCALEOUTA_S + " " + S.OFFSETOUTA_S,
                             "***** No simulation or parameter file was written."});
  }

  StartPassControl(*L);
  const bool afterTrdrRead = S.DEBUGMODE == 1 && ReadPreviousTables(run, *L);
  RunPasses(run, *L, afterTrdrRead);
}

}  // namespace morvane
