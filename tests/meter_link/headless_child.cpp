// Starting the headless runner (or another program) with posix_spawn, so that a test knows its
// process and can signal it; the COM variables replace any the test process has.
#include "tests/meter_link/headless_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "console/close_on_signals.h"
#include "tests/support/scratch_directory.h"

// The POSIX process environment, walked to copy every variable that is not replaced.
extern char** environ;

namespace morvane::linktest {
namespace {

// This process's environment with `added` ("NAME=value") in place of any of those names, and
// the COM variables.
std::vector<std::string> EnvironmentWithDevice(int com, const std::string& device,
                                               const std::vector<std::string>& added) {
  // A variable is replaced when it is a MORVANE_COM one or begins with an addition's name up to
  // and including '='; "TERM=dumb" replaces "TERM=xterm" but not "TERMINFO=x".
  const auto replaced = [&added](std::string_view variable) {
    if (variable.starts_with("MORVANE_COM")) return true;
    for (const std::string& addition : added) {
      if (variable.starts_with(addition.substr(0, addition.find('=') + 1))) return true;
    }
    return false;
  };
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (!replaced(*variable)) variables.emplace_back(*variable);
  }
  variables.insert(variables.end(), added.begin(), added.end());
  // All four COM numbers get a value, so none is inherited from the test process; a `com` outside
  // 1 to 4 leaves all four pointing nowhere.
  for (int n = 1; n <= 4; ++n) {
    variables.push_back("MORVANE_COM" + std::to_string(n) + "=" + (n == com ? device : "/nonexistent/tty"));
  }
  return variables;
}

// The pointers aim into the strings' own buffers and end with the null that argv and envp need, so
// `texts` must outlive the result and stay unresized.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& arguments, int com, const std::string& device,
                   const std::vector<std::string>& variables, const char* outputFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in order, so stdout is opened on outputFile first and only then copied onto
  // stderr.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The closing signals get their default action and the child's mask is emptied, so a signal this
  // process ignores or blocks still ends the runner.
  const sigset_t closing = console::CloseSignals();
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &closing);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // posix_spawn takes non-const char pointers, so the arguments are copied into strings it may
  // point into.
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environment = EnvironmentWithDevice(com, device, variables);
  pid_t pid = -1;
  // The program path is used as given, with no PATH search; the two pointer vectors are
  // temporaries that live until the call returns.
  const int failure = ::posix_spawn(&pid, arguments.front().c_str(), &actions, &attributes,
                                    Pointers(argumentTexts).data(), Pointers(environment).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number rather than setting errno; only the failure itself is
  // reported.
  if (failure != 0) throw std::runtime_error("cannot start " + arguments.front());
  return pid;
}

HeadlessChild::HeadlessChild(const std::vector<std::string>& keys, int com, const std::string& device, LinkTime time) {
  // The script is written and closed before the spawn, so the runner reads it whole from the
  // shared current directory.
  std::ofstream script("keys.txt", std::ios::binary);
  for (const std::string& key : keys) script << key << "\n";
  script.close();
  std::vector<std::string> arguments = {MORVANE_HEADLESS, "keys.txt"};
  if (time == LinkTime::Virtual) arguments.emplace_back("--virtual-time");
  pid_ = StartProgram(arguments, com, device, {}, "screens.txt");
}

// A runner still going when its test gives up is ended, so that no test waits for ever.
HeadlessChild::~HeadlessChild() {
  // After wait() there is no child left to end, since wait() sets pid_ to -1.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Reaping the killed child is retried only when interrupted, so no zombie is left behind.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

Outcome HeadlessChild::wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("the runner was lost");
  }
  // Clearing pid_ keeps the destructor from killing or waiting on a pid the system may reuse.
  pid_ = -1;
  Outcome outcome;
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  // On a signal, exitCode keeps its -1 and endedBySignal holds the signal number.
  if (WIFSIGNALED(status)) outcome.endedBySignal = WTERMSIG(status);
  // The file is read only after the child has ended, so it holds every screen written.
  outcome.screens = ScratchDirectory::read("screens.txt");
  return outcome;
}

Outcome RunHeadless(const std::vector<std::string>& keys, int com, const std::string& device, LinkTime time) {
  // If wait throws, the temporary's destructor still kills and reaps the runner.
  return HeadlessChild(keys, com, device, time).wait();
}

}  // namespace morvane::linktest
