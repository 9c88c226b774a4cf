// morvane: the program in its own window.
// freeglut keeps the main thread; the program runs on a thread of its own from start to end.
#include <future>
#include <memory>
#include <thread>

#include "console/close_on_signals.h"
#include "console/console.h"
#include "console/console_parts.h"
#include "console/program_run.h"
#include "console/standard_descriptors.h"
#include "console/window/glut_window.h"
#include "console/window/window_presentation.h"
#include "main_program/flows.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard error must not hand its number to the display's
  // connection, a file or the meter's port, which would then receive the program's messages.
  console::HoldStandardDescriptors();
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

  std::promise<int> programEnd;
  std::thread program([&] {
    programEnd.set_value(console::RunProgram(con, [](console::Console& c) { morvane::MainProgram(c); }));
  });
  const int exitCode = console::window::ShowUntilDone(window, programEnd.get_future());
  // Closing the window has closed the key queue: the program ends at its next console call.
  program.join();
  return exitCode;
}
