// What the create flow tells about a raw table the reader could not take as it stands: a table
// cut at MAXPTS points or at a byte 26, or with lines that carry no point, is announced; one the
// reader could not take, or with one X for every point, is refused.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// Before the calibration questions, whose answers must lie among the points taken: which
// points a cut table keeps, where a byte 26 ended the file, and which lines with no number
// for X and Y were left out. Nothing for a whole table.
void AnnounceTableCuts(Run& run);

// Right after the reading: a table the reader stopped in or could not take ends the flow with
// its cause and the line that shows it (BASEFILE$ emptied, after a key): a line too long to
// hold, a line whose X or Y cell holds no number beside a number in the other, a line whose X
// or Y is written in parentheses, or whole numbers that a column shows to hold a point as
// thousands separator. False, with nothing shown, when the reader took the table.
bool RefuseUnreadTable(Run& run);

// Right after the reading: a table whose points all have one X (a first column that holds a
// station or channel number) ends the flow with the X named (BASEFILE$ emptied, after a key).
// False, with nothing shown, when the X values differ or one of them is no plain number.
bool RefuseOneXForAllPoints(Run& run);

}  // namespace morvane
