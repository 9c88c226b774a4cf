// The program's window on the main thread: freeglut opens it, OpenGL shows the screen picture,
// keys and clicks go to the window presentation. The only part that knows freeglut, OpenGL or X.
#pragma once

#include <future>

#include "console/window/window_presentation.h"

namespace console::window {

// Opens the 640 x 400 window. Without a display it says so on stderr and returns false.
bool OpenWindow(int& argc, char** argv);

// Shows the presentation's screen model until the program ends (`programEnd` ready, looked at
// often, on the main thread), and answers its exit code. A window that the user closes, that
// another client destroys or whose display goes away is passed on through
// `presentation.windowClosed()`, and the program's end is still waited for; after the display's
// loss, though, the process ends right there with the program's exit code (with 1 when the
// program has not ended ForceEndSecondsAfterClose after the loss).
int ShowUntilDone(WindowPresentation& presentation, std::future<int> programEnd);

}  // namespace console::window
