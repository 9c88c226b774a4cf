// morvane: the program in its own window.
// freeglut keeps the main thread; the program runs on a thread of its own from start to end.
#include <atomic>
#include <memory>
#include <thread>

#include "console/close_on_signals.h"
#include "console/console.h"
#include "console/console_parts.h"
#include "console/program_run.h"
#include "console/window/glut_window.h"
#include "console/window/window_presentation.h"
#include "main_program/flows.h"

int main(int argc, char** argv) {
  // Before the window library and the sound output can start threads of their own.
  console::BlockCloseSignals();
  if (!console::window::OpenWindow(argc, argv)) return 1;

  // The beep's sound output is chosen here, on the main thread, before the program thread starts.
  auto presentation = std::make_unique<console::window::WindowPresentation>();
  console::window::WindowPresentation& window = *presentation;
  console::Console::Parts parts = console::SystemParts();
  parts.presentation = std::move(presentation);
  console::Console con(std::move(parts));
  // Ctrl-C, a closed terminal or a shutdown close the window; one that came before is taken now.
  const console::CloseOnSignals signals([&window] { window.windowClosed(); });

  std::atomic<bool> finished = false;
  int exitCode = 0;
  std::thread program([&] {
    exitCode = console::RunProgram(con, [](console::Console& c) { morvane::MainProgram(c); });
    finished = true;
  });
  console::window::ShowUntilDone(window, [&] { return finished.load(); });
  // Closing the window has closed the key queue: the program ends at its next console call.
  program.join();
  return exitCode;
}
