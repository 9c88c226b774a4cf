// The program's window on the main thread: freeglut opens it, OpenGL shows the screen picture,
// keys and clicks go to the window presentation. The only part that knows freeglut, OpenGL or X.
#pragma once

#include <functional>

#include "console/window/window_presentation.h"

namespace console::window {

// Opens the 640 x 400 window. Without a display it says so on stderr and returns false.
bool OpenWindow(int& argc, char** argv);

// Shows the presentation's screen model until `finished` turns true (checked often, on the main
// thread). A window the user closes, or another client destroys, is passed on through
// `presentation.windowClosed()`; the program's end is still waited for.
void ShowUntilDone(WindowPresentation& presentation, std::function<bool()> finished);

}  // namespace console::window
