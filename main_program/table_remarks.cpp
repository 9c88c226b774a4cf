// The create flow's remarks on a raw table the reader could not take as it stands.
#include "main_program/table_remarks.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/numeric_fields.h"
#include "curve_data/raw_reader.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

enum class Order { Rising, Falling, Unsorted };

// X of point i as the analysis sorts it (single precision).
float SortKey(const SharedState& S, int i) { return static_cast<float>(console::TextToNumber(S.X_S[i])); }

// The order of the points taken, by X as the analysis sorts them (single precision).
Order OrderOfPoints(const SharedState& S) {
  bool rising = true, falling = true;
  for (int i = 2; i <= S.N; ++i) {
    const float before = SortKey(S, i - 1);
    const float after = SortKey(S, i);
    rising = rising && before <= after;
    falling = falling && before >= after;
  }
  return rising ? Order::Rising : falling ? Order::Falling : Order::Unsorted;
}

// The points kept are the first MAXPTS of the file: in a rising or falling table those up to or
// down to the X where it was cut; in any other the file's order is all that tells them apart.
void AnnounceCutAtMaxPoints(Run& run) {
  const SharedState& S = run.S;
  const std::string MAXPTS_S = std::to_string(MAXPTS);
  const std::string head = "***** More than " + MAXPTS_S + " points: only the first " + MAXPTS_S;
  run.con.beep();
  switch (OrderOfPoints(S)) {
    case Order::Rising: PrintMarginLine(run, head + ", up to X = " + S.CUTOFFX_S + ", are used."); break;
    case Order::Falling:
      PrintMarginLine(run, head + " are used,");
      PrintMarginLine(run, "***** down to X = " + S.CUTOFFX_S + ".");
      break;
    case Order::Unsorted:
      PrintMarginLine(run, head + " in the file are used,");
      PrintMarginLine(run, "***** up to X = " + S.CUTOFFX_S + " on line " + std::to_string(S.CUTOFFLINE) + ".");
      break;
  }
}

void AnnounceEndMark(Run& run) {
  run.con.beep();
  PrintMarginLine(run, "***** The table ends at an end-of-file mark (byte 26) in line " +
                     std::to_string(run.S.ENDMARKLINE) + ";");
  PrintMarginLine(run, "***** the text after it is not read.");
}

// Lines a logger or a printed table fills with "-" or a rule carry no point: the curve is the
// same without them, but the user sees that the table held them.
void AnnounceLinesWithoutPoint(Run& run) {
  const SharedState& S = run.S;
  run.con.beep();
  if (S.NOPOINTLINES == 1) {
    PrintMarginLine(run,
                    "***** Line " + std::to_string(S.NOPOINTLINE) + " holds no number for X and Y; it is left out.");
    return;
  }
  PrintMarginLine(run, "***** " + std::to_string(S.NOPOINTLINES) +
                           " lines hold no number for X and Y (the first is line " + std::to_string(S.NOPOINTLINE) +
                           ");");
  PrintMarginLine(run, "***** they are left out.");
}

// A beep, an empty line and the refusal's first line: the table is not read, at which line, and
// what that line holds.
void RefuseTable(Run& run, int64_t LINE, const std::string& holds) {
  run.con.beep();
  run.con.newLine();
  PrintMarginLine(run, "***** " + run.S.BASEFILE_S + ".raw is not read: its line " + std::to_string(LINE) + " holds " +
                           holds);
}

}  // namespace

void AnnounceTableCuts(Run& run) {
  if (!run.S.CUTOFFX_S.empty()) AnnounceCutAtMaxPoints(run);
  if (run.S.ENDMARKLINE != 0) AnnounceEndMark(run);
  if (run.S.NOPOINTLINES != 0) AnnounceLinesWithoutPoint(run);
}

bool RefuseUnreadTable(Run& run) {
  const SharedState& S = run.S;
  if (S.LONGLINE != 0) {
    RefuseTable(run, S.LONGLINE, "more than " + std::to_string(LONGEST_LINE) + " characters.");
    PrintMarginLine(run, "***** Export the table as text, one point a line.");
  } else if (S.NONUMBERLINE != 0) {
    RefuseTable(run, S.NONUMBERLINE, S.NONUMBER_S + " for a number.");
    PrintMarginLine(run, "***** Fill in the number, or start the line with ' to leave it out.");
  } else if (S.PARENLINE != 0) {
    RefuseTable(run, S.PARENLINE, S.PAREN_S + " for a number.");
    PrintMarginLine(run, "***** A number in parentheses may be a negative or a marked value: write a");
    PrintMarginLine(run, "***** negative with a minus sign; start a line that is not a point with '.");
  } else if (S.POINTGROUPLINE != 0) {
    RefuseTable(run, S.POINTGROUPLINE, S.POINTGROUP_S + ", a point for thousands.");
    NameDecimalMarks(run);
  } else {
    return false;
  }
  AbandonStep(run);
  return true;
}

// Only X texts that are numbers single precision holds count: one the reader kept as written (a
// decimal comma), a cell without a digit, or an X beyond single precision (which reads there as
// infinity or 0, one value for many) has a refusal of its own, which names it.
bool RefuseOneXForAllPoints(Run& run) {
  const SharedState& S = run.S;
  for (int i = 1; i <= S.N; ++i) {
    const std::string& text = S.X_S[i];
    const bool digits = text.find_first_of("0123456789") != std::string::npos;
    if (!digits || !std::all_of(text.begin(), text.end(), IsNumericChar) || XBeyondSingle(text)) return false;
    if (SortKey(S, i) != SortKey(S, 1)) return false;
  }
  AbandonStep(run, {"***** All " + std::to_string(S.N) + " points of " + S.BASEFILE_S + ".raw have the same X, " +
                        S.X_S[1] + ";",
                    "***** a curve cannot pass through them. Correct the .raw file:",
                    "***** X is the first number of each line, Y the second."});
  return true;
}

}  // namespace morvane
