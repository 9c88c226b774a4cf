// The real program under the headless runner, as a child process: its screens and standard error
// read back as one text, and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct HeadlessOutcome {
  std::string output;  // screens and the standard error
  int exitCode = -1;   // -1 when it did not end by itself; 124 when the time limit stopped it
};

// Runs the headless runner on `keyFile` in the current folder; a `timeLimitSeconds` above 0 stops
// a run that would otherwise hold the suite up.
inline HeadlessOutcome RunHeadless(const std::string& keyFile, int timeLimitSeconds = 0) {
  HeadlessOutcome outcome;
  const std::string limit = timeLimitSeconds > 0 ? "timeout " + std::to_string(timeLimitSeconds) + " " : "";
  const std::string command = limit + std::string(MORVANE_HEADLESS) + " " + keyFile + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, got);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}
