// The create flow's remarks on a raw table the reader could not take as it stands.
#include "main_program/table_remarks.h"

#include <string>

#include "console/console.h"
#include "curve_data/raw_reader.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

void ErrorLine(Run& run, std::string_view text) {
  run.con.print(run.S.MARGIN_S);
  run.con.printLine(text);
}

enum class Order { Rising, Falling, Unsorted };

// The order of the points taken, by X as the analysis sorts them (single precision).
Order OrderOfPoints(const SharedState& S) {
  bool rising = true, falling = true;
  for (int i = 2; i <= S.N; ++i) {
    const float before = static_cast<float>(console::TextToNumber(S.X_S[i - 1]));
    const float after = static_cast<float>(console::TextToNumber(S.X_S[i]));
    rising = rising && before <= after;
    falling = falling && before >= after;
  }
  return rising ? Order::Rising : falling ? Order::Falling : Order::Unsorted;
}

// The points kept are the first MAXPTS of the file: in a rising or falling table those up to or
// down to the X where it was cut; in any other the file's order is all that tells them apart.
void AnnounceCutAtMaxPoints(Run& run) {
  const SharedState& S = run.S;
  const std::string MAXPTS = std::to_string(S.MAXPTS);
  const std::string head = "***** More than " + MAXPTS + " points: only the first " + MAXPTS;
  run.con.beep();
  switch (OrderOfPoints(S)) {
    case Order::Rising: ErrorLine(run, head + ", up to X = " + S.CUTOFFX_S + ", are used."); break;
    case Order::Falling:
      ErrorLine(run, head + " are used,");
      ErrorLine(run, "***** down to X = " + S.CUTOFFX_S + ".");
      break;
    case Order::Unsorted:
      ErrorLine(run, head + " in the file are used,");
      ErrorLine(run, "***** up to X = " + S.CUTOFFX_S + " on line " + std::to_string(S.CUTOFFLINE) + ".");
      break;
  }
}

void AnnounceEndMark(Run& run) {
  run.con.beep();
  ErrorLine(run, "***** The table ends at an end-of-file mark (byte 26) in line " +
                     std::to_string(run.S.ENDMARKLINE) + ";");
  ErrorLine(run, "***** the text after it is not read.");
}

}  // namespace

void AnnounceTableCuts(Run& run) {
  if (!run.S.CUTOFFX_S.empty()) AnnounceCutAtMaxPoints(run);
  if (run.S.ENDMARKLINE != 0) AnnounceEndMark(run);
}

bool RefuseOverlongLine(Run& run) {
  SharedState& S = run.S;
  if (S.LONGLINE == 0) return false;
  run.con.beep();
  run.con.newLine();
  ErrorLine(run, "***** " + S.BASEFILE_S + ".raw is not read: its line " + std::to_string(S.LONGLINE) +
                     " holds more than " + std::to_string(LONGEST_LINE) + " characters.");
  ErrorLine(run, "***** Export the table as text, one point a line.");
  AbandonStep(run);
  return true;
}

}  // namespace morvane
