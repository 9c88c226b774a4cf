// morvane-headless: runs the program with keys from a script and the screens written as text.
// Usage: morvane-headless KEYFILE [--images DIR] [--virtual-time] | --help   (KEYFILE "-" reads standard input)
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/close_on_signals.h"
#include "console/console.h"
#include "console/console_parts.h"
#include "console/descriptor_output.h"
#include "console/headless_presentation.h"
#include "console/key_script.h"
#include "console/printer.h"
#include "console/program_run.h"
#include "console/standard_descriptors.h"
#include "main_program/flows.h"

namespace {

constexpr int UsageError = 2;
constexpr int ScriptRanOut = 3;
constexpr int ScreensNotWritten = 4;

void PrintUsage(std::FILE* to, const char* program) {
  std::fprintf(to, "usage: %s KEYFILE [--images DIR] [--virtual-time]\n", program);
}

int Usage(const char* program) {
  PrintUsage(stderr, program);
  return UsageError;
}

// Asked for, the usage is the answer rather than a mistake: it goes to standard output.
int Help(const char* program) {
  PrintUsage(stdout, program);
  std::printf(
      "Runs the program in the current directory with the keys of KEYFILE (- reads standard input)\n"
      "and writes every screen it shows to standard output. README.md describes the key file.\n");
  return 0;
}

// Screens that cannot be written for any cause but a reader that has gone (a closed descriptor, a
// full disk) are a failure, not the end the user asked for: the run has been ended as by a closed
// window, and the runner says why.
int ScreensLost(const char* program, int failure) {
  std::fprintf(stderr, "%s: the screens cannot be written to standard output (%s); the run is ended as by a closed window\n",
               program, std::strerror(failure));
  return ScreensNotWritten;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard output must not hand its number to a file.
  console::HoldStandardDescriptors();
  // A reader of the screens that quits (| head) must not end the runner in the middle of a file:
  // the write fails instead, and the run ends as a closed window's does.
  std::signal(SIGPIPE, SIG_IGN);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") return Help(argv[0]);
  }
  if (argc < 2) return Usage(argv[0]);
  const std::string keyFile = argv[1];
  std::string imagesDirectory;
  bool virtualTimeOnly = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--images" && i + 1 < argc) {
      imagesDirectory = argv[++i];
    } else if (option == "--virtual-time") {
      virtualTimeOnly = true;
    } else {
      return Usage(argv[0]);
    }
  }

  std::vector<std::string> lines;
  if (keyFile == "-") {
    lines = console::ReadScriptLines(std::cin);
  } else {
    std::ifstream in(keyFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the key file %s\n", argv[0], keyFile.c_str());
      return UsageError;
    }
    lines = console::ReadScriptLines(in);
  }
  std::string problem;
  std::vector<console::ScriptEntry> script = console::ParseKeyScript(lines, problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], keyFile.c_str(), problem.c_str());
    return UsageError;
  }
  // The images asked for must have somewhere to go: the directory is made when it is missing.
  if (!imagesDirectory.empty()) {
    std::error_code failure;
    std::filesystem::create_directories(imagesDirectory, failure);
    if (!std::filesystem::is_directory(imagesDirectory, failure)) {
      std::fprintf(stderr, "%s: cannot make the image directory %s\n", argv[0], imagesDirectory.c_str());
      return UsageError;
    }
  }

  // Scripted runs never print on paper: printer pages go to the file in the current directory.
  console::Console::Parts parts = console::SystemParts();
  console::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream screens(&standardOutput);
  auto presentation = std::make_unique<console::HeadlessPresentation>(std::move(script), screens, imagesDirectory);
  console::HeadlessPresentation& headless = *presentation;
  parts.presentation = std::move(presentation);
  // Pauses take no time, except while the serial port is open: a real instrument needs the
  // link's pauses and quiet times in real time. --virtual-time is for a simulated one.
  parts.clock = std::make_unique<console::ManualClock>(
      0.0, virtualTimeOnly ? nullptr : std::make_unique<console::SteadyClock>());
  parts.printer = std::make_unique<console::FilePrinterSink>(console::SystemPrinterSink::FallbackFile);

  console::Console con(std::move(parts));
  // Ctrl-C, a closed terminal or a shutdown end the run as {CLOSE} would. Taken on only now (no
  // thread has started yet), so that one while the key file is read still ends the runner at once.
  const console::CloseOnSignals signals([&headless] { headless.closeWindow(); });
  const int exitCode = console::RunProgram(con, [](console::Console& c) { morvane::MainProgram(c); });
  headless.writeScreen();
  if (standardOutput.failure() != 0 && standardOutput.failure() != EPIPE)
    return ScreensLost(argv[0], standardOutput.failure());
  return headless.ranOut() ? ScriptRanOut : exitCode;
}
