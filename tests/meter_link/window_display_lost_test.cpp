// The window program on a virtual X display, sending a parameter file to the simulated
// instrument on a pseudo-terminal: the display goes away (its server ends) between the two
// parameter lines, and the transfer still ends whole, the run with a close's exit code, writing
// nothing more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/meter_link/headless_child.h"
#include "tests/meter_link/link_bench.h"
#include "tests/meter_link/pty_instrument.h"
#include "tests/meter_link/pty_runs.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

#ifdef MORVANE_WINDOW_PROGRAM

using namespace std::chrono_literals;

// Only a step that never comes true waits this long (a machine busy with parallel builds can
// take seconds over each).
constexpr auto Patience = 120s;

// Waits for `done` to hold, looking five times a second.
template <typename Condition>
bool WaitFor(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(200ms);
  }
  return true;
}

// What a command writes on its standard output; empty when it fails.
std::string Output(const std::string& command) {
  std::string output;
  std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return ::pclose(pipe) == 0 ? output : std::string();
}

bool Exited(pid_t pid, int& status) {
  const pid_t ended = ::waitpid(pid, &status, WNOHANG);
  return ended == pid || (ended < 0 && errno == ECHILD);
}

// A virtual X display of its own, ended when it goes (or before, by end()).
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int number[2];
    if (::pipe(number) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, number[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "xvfb.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* arguments[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
    const int failure = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(number[1]);
    if (failure != 0) pid_ = -1;
    char text[16] = {};
    if (pid_ > 0 && ::read(number[0], text, sizeof text - 1) > 0)
      name_ = ":" + std::string(text, std::strcspn(text, "\n"));
    ::close(number[0]);
  }
  ~VirtualDisplay() { end(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& name() const { return name_; }
  pid_t pid() const { return pid_; }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(WindowDisplayLost, BetweenTheParameterLinesTheTransferEndsWholeAndTheRunAsAClose) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
        << tool << " is missing (run scripts/setup)";
  }
  ScratchDirectory scratch;
  WriteParameterFile();
  // Both outlive the instrument's thread. The program can end before the pseudo-terminal has
  // passed its last frame on.
  std::atomic<pid_t> displayServer = -1;
  std::promise<void> lastFrameIn;
  PtyInstrument pty;
  SimulatedInstrument& meter = DpmWithBlankLines(pty);
  // Line 2's answer comes only after a while, as from a slow instrument: the program has long
  // seen its display go when it sends line 1.
  meter.frameArrived = [&displayServer, &lastFrameIn, lastSeen = false](const std::string& arrived) mutable {
    if (arrived == Frame("WL69" + LINE2)) {
      ::kill(displayServer, SIGTERM);
      std::this_thread::sleep_for(500ms);
    }
    if (arrived == Frame("WL54" + LINE1) && !lastSeen) {
      lastSeen = true;
      lastFrameIn.set_value();
    }
  };

  // Virtual displays started at once (tests run in parallel) can leave one that refuses the
  // program; a new one is then started in its place.
  std::optional<VirtualDisplay> display;
  pid_t program = -1;
  int status = 0;
  std::string window;
  for (int attempt = 1; attempt <= 3 && window.empty(); ++attempt) {
    display.emplace();
    ASSERT_FALSE(display->name().empty()) << ScratchDirectory::read("xvfb.log");
    displayServer = display->pid();
    ::setenv("DISPLAY", display->name().c_str(), 1);
    program = StartProgram({MORVANE_WINDOW_PROGRAM}, 2, pty.path(), {"DISPLAY=" + display->name()}, "program.out");
    ASSERT_TRUE(WaitFor([&] {
      window = Output("xdotool search --name '^Vornek Electronics, Inc. -- Morvane Software$' | head -n1");
      return !window.empty() || Exited(program, status);
    }));
    if (window.empty() && ScratchDirectory::read("program.out").find("cannot open the window") == std::string::npos)
      break;
  }
  ASSERT_FALSE(window.empty()) << ScratchDirectory::read("program.out");
  window.pop_back();  // the line end
  for (const char* answer : {"d", "s", "pump", "2"}) {
    std::system(("xdotool type --window " + window + " " + answer + " 2>/dev/null").c_str());
    std::system(("xdotool key --window " + window + " Return 2>/dev/null").c_str());
  }
  std::system(("xdotool key --window " + window + " Return 2>/dev/null").c_str());

  const bool ended = WaitFor([&] { return Exited(program, status); });
  if (!ended) ::kill(program, SIGKILL);
  lastFrameIn.get_future().wait_for(10s);
  pty.stop();
  ASSERT_TRUE(ended) << "the program did not end; received " << meter.received;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ScratchDirectory::read("program.out");
  std::string wire;
  for (const std::string& body :
       std::vector<std::string>{"A1", "X115", "W1154B06", "G1DE", "W1154A06", "A1", "WL69" + LINE2, "WL54" + LINE1})
    wire += Frame(body);
  EXPECT_EQ(meter.received.substr(0, wire.size()), wire);
  EXPECT_EQ(meter.received.find("*1W", wire.size()), std::string::npos) << "written after the transfer";
  EXPECT_EQ(meter.words(0x15, 1), "4A06");
  EXPECT_EQ(meter.words(0x69, 21), LINE2);
  EXPECT_EQ(meter.words(0x54, 21), LINE1);
}

#else

TEST(WindowDisplayLost, BetweenTheParameterLinesTheTransferEndsWholeAndTheRunAsAClose) {
  GTEST_SKIP() << "the window program is not built";
}

#endif

}  // namespace
}  // namespace morvane::linktest
