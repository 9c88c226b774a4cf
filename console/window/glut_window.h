// The program's window on the main thread: freeglut opens it, OpenGL shows the screen picture,
// keys and clicks go to the window presentation. The only part that knows freeglut, OpenGL or X.
#pragma once

#include <future>

#include "console/window/window_presentation.h"

namespace console::window {

// Opens the 640 x 400 window. Without a display it says so on stderr and returns false.
bool OpenWindow(int& argc, char** argv);

// Shows the presentation's screen model until the program ends (`programEnd` ready, looked at
// often, on the main thread), and answers its exit code. A window the user closes, or another
// client destroys, is passed on through `presentation.windowClosed()`; the program's end is still
// waited for. So is a display that goes away, but then the process ends with the program's exit
// code without coming back here (after ForceEndSecondsAfterClose at the latest, with exit code 1).
int ShowUntilDone(WindowPresentation& presentation, std::future<int> programEnd);

}  // namespace console::window
