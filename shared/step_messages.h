// The messages with which a step stops: its "***** " lines, the key back to the menu (with
// BASEFILE$ emptied when the flow is abandoned), and the two texts for a file that is not there.
#pragma once

#include <initializer_list>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// After the step's message: an empty line, "      Hit any key to return to the menu" (the cursor
// stays after it) and one key into KEY$. The flow's state is left as it is.
void ReturnToMenu(Run& run);
// A beep, an empty line and each line after MARGIN$, then ReturnToMenu.
void ReturnToMenu(Run& run, std::initializer_list<std::string_view> lines);

// ReturnToMenu, then BASEFILE$ emptied: the flow ends with this step and builds nothing on it.
void AbandonStep(Run& run);
void AbandonStep(Run& run, std::initializer_list<std::string_view> lines);

// How a missing-file message prints the file's name: in one item with MARGIN$ and the rest of
// its line (a long line then wraps at the screen's edge), or with the base name (the name up to
// its extension) as an item of its own, so that a long one moves whole to the next row.
enum class NameItem { Joined, Apart };

// A beep, an empty line, "***** The file " NAME " was not successfully created" and
// "***** and cannot be found.": a file an earlier step of the flow should have written.
void ReportFileNotCreated(Run& run, std::string_view FILENAME_S, NameItem item);
// A beep, "***** The file " NAME " cannot be found in the current directory." and the three
// possible causes: a file the user named.
void ReportFileNotFound(Run& run, std::string_view FILENAME_S, NameItem item);

}  // namespace morvane
