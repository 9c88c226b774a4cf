// The runner's screens read through a pipe, at a simulation page while the .sim is being written:
// a reader that quits ends the run as a close, and a runner stuck writing to a reader that has
// stopped is ended by the last resort after a signal. Either way the earlier .sim stays whole and
// no temporary is left.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/close_on_signals.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;

const std::string EarlierSimulation = "earlier simulation\r\n";
const std::string PageEnd = "--- More ---";

// The runner in the current directory, taking the simulation of thermocouple_k.raw page by page,
// with its standard output into a pipe of one memory page, so that it is never more than two
// screens ahead of the reader; standard error goes to err.txt.
class PipedRunner {
 public:
  PipedRunner() {
    std::filesystem::copy_file(MORVANE_EXAMPLES "/thermocouple_k.raw", "k.raw");
    ScratchDirectory::write("k.sim", EarlierSimulation);
    std::ofstream keys("keys.txt", std::ios::binary);
    for (const char* line : {"D", "C", "k", "2", "0", "0", "50", "10000"}) keys << line << "\n";
    for (int page = 0; page < 30; ++page) keys << "{ENTER}\n";
    keys.close();

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    ::fcntl(ends[0], F_SETPIPE_SZ, 4096);
    reader_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t usual = console::CloseSignals(), none;
    sigaddset(&usual, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* arguments[] = {const_cast<char*>(MORVANE_HEADLESS), const_cast<char*>("keys.txt"), nullptr};
    const int failure = ::posix_spawn(&pid_, MORVANE_HEADLESS, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failure != 0) throw std::runtime_error("cannot start " MORVANE_HEADLESS);
  }
  ~PipedRunner() {
    stopReading();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitStatus();
    }
  }
  PipedRunner(const PipedRunner&) = delete;
  PipedRunner& operator=(const PipedRunner&) = delete;

  pid_t pid() const { return pid_; }
  // Reads the screens until `text` has come; false at their end.
  bool readUntil(const std::string& text) {
    std::string screens;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(reader_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      screens.append(buffer, static_cast<std::size_t>(got));
      if (screens.find(text) != std::string::npos) return true;
    }
  }
  // The reader quits.
  void stopReading() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
  // Whether a thread of the runner waits in a write to its standard output (the full pipe); empty
  // where the kernel does not show the system call a thread waits in.
  std::optional<bool> blockedInWrite() const {
    bool shown = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task")) {
      std::istringstream call(ScratchDirectory::read(task.path() / "syscall"));
      std::string number, descriptor;
      if (!(call >> number >> descriptor)) continue;
      shown = true;
      if (number == std::to_string(SYS_write) && descriptor == "0x1") return true;
    }
    return shown ? std::optional<bool>(false) : std::nullopt;
  }
  int waitStatus() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int reader_ = -1;
};

bool TemporaryLeft() {
  for (const std::string& name : ScratchDirectory::names()) {
    if (name.starts_with(".morvane-")) return true;
  }
  return false;
}

TEST(HeadlessPipedOutput, AReaderThatQuitsAtASimulationPageEndsTheRunAsAClose) {
  ScratchDirectory scratch;
  PipedRunner runner;
  ASSERT_TRUE(runner.readUntil(PageEnd));
  ASSERT_TRUE(TemporaryLeft()) << "the simulation is not being written at its first page";
  runner.stopReading();
  const int status = runner.waitStatus();

  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(TemporaryLeft());
  EXPECT_EQ(ScratchDirectory::read("k.sim"), EarlierSimulation);
  EXPECT_EQ(ScratchDirectory::read("err.txt"), "");
}

// A closed terminal while the runner waits for room in the pipe: no console call comes, so only
// the last resort ends it, by the signal, some 20 s on.
TEST(HeadlessPipedOutput, ARunStuckWritingToAReaderThatStoppedIsEndedWithNoTemporary) {
  ScratchDirectory scratch;
  PipedRunner runner;
  ASSERT_TRUE(runner.readUntil(PageEnd));
  std::optional<bool> blocked = runner.blockedInWrite();
  for (int look = 0; look < 600 && blocked == false; ++look) {
    std::this_thread::sleep_for(100ms);
    blocked = runner.blockedInWrite();
  }
  if (!blocked) GTEST_SKIP() << "this kernel does not show the system call a thread waits in (/proc/PID/task/TID/syscall)";
  ASSERT_TRUE(*blocked) << "the runner is not waiting in a write to the pipe a minute after the reader stopped";
  ASSERT_TRUE(TemporaryLeft()) << "the simulation is not being written where the runner is stuck";
  ::kill(runner.pid(), SIGHUP);
  const int status = runner.waitStatus();

  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
  EXPECT_FALSE(TemporaryLeft());
  EXPECT_EQ(ScratchDirectory::read("k.sim"), EarlierSimulation);
  EXPECT_NE(ScratchDirectory::read("err.txt").find("ending it now"), std::string::npos);
}

}  // namespace
