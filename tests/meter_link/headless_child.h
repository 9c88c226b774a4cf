// The headless runner as a child process in the current directory, as a user starts it from a
// terminal: keys from a script, COMn on a device, screens into screens.txt.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace morvane::linktest {

struct Outcome {
  int exitCode = -1;  // -1 when a signal ended the runner
  int endedBySignal = 0;
  std::string screens;
};

// How the runner's clock goes while the port is open: virtual (--virtual-time) for an instrument
// that answers at once, so the run needs no real time for it; real for one whose timing is
// what the run is about (a slow answer, a slow stream), as a user's run meets it.
enum class LinkTime { Virtual, Real };

class HeadlessChild {
 public:
  // Writes the keys to keys.txt and starts the runner. COMn leads to `device`, the other COM
  // numbers nowhere. The closing signals reach the runner with their usual action, whatever
  // this process ignores.
  HeadlessChild(const std::vector<std::string>& keys, int com, const std::string& device,
                LinkTime time = LinkTime::Virtual);
  ~HeadlessChild();
  HeadlessChild(const HeadlessChild&) = delete;
  HeadlessChild& operator=(const HeadlessChild&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the runner's end.
  Outcome wait();

 private:
  pid_t pid_ = -1;
};

// Starts `arguments` (the program's path first) in the current directory as a user would from a
// terminal: COMn leads to `device`, the other COM numbers nowhere, `variables` ("NAME=value") take
// the place of any of those names in the environment, standard output and error go to `outputFile`, and the closing
// signals have their usual action, whatever this process ignores.
pid_t StartProgram(const std::vector<std::string>& arguments, int com, const std::string& device,
                   const std::vector<std::string>& variables, const char* outputFile);

// Starts the runner and waits for its end.
Outcome RunHeadless(const std::vector<std::string>& keys, int com, const std::string& device,
                    LinkTime time = LinkTime::Virtual);

}  // namespace morvane::linktest
