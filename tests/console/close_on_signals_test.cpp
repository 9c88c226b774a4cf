// The closing signals, sent to this very process: each reaches the close on the watch's own
// thread, one that came before the watch is taken when it starts, a run that a close cannot
// reach is ended by the signal after the time allowed (leaving no temporary and no lock file),
// and lp does not inherit the block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "console/close_on_signals.h"
#include "console/output_file.h"
#include "console/printer.h"
#include "console/termios_port.h"
#include "tests/support/folder_attribute.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

using namespace std::chrono_literals;

// Each test gives the test process its signal mask back: the watch leaves the signals blocked,
// and a signal it has taken leaves nothing pending that unblocking could deliver.
class ClosingSignals : public testing::Test {
 protected:
  void SetUp() override { ::pthread_sigmask(SIG_SETMASK, nullptr, &usual_); }
  void TearDown() override { ::pthread_sigmask(SIG_SETMASK, &usual_, nullptr); }

 private:
  sigset_t usual_;
};

TEST_F(ClosingSignals, EachCallsTheCloseOnTheWatchsOwnThread) {
  for (const int closing : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(closing));
    std::promise<std::thread::id> closedOn;
    const CloseOnSignals watch([&] { closedOn.set_value(std::this_thread::get_id()); });
    ASSERT_EQ(::kill(::getpid(), closing), 0);
    std::future<std::thread::id> closed = closedOn.get_future();
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    EXPECT_NE(closed.get(), std::this_thread::get_id());
  }
}

TEST_F(ClosingSignals, OneThatCameBeforeTheWatchIsTakenWhenItStarts) {
  BlockCloseSignals();
  ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);  // held back, not acted on
  std::promise<void> closed;
  const CloseOnSignals watch([&] { closed.set_value(); });
  EXPECT_EQ(closed.get_future().wait_for(10s), std::future_status::ready);
}

TEST(ClosingSignalsDeathTest, ARunThatDoesNotEndIsEndedByTheSignalAfterTheTimeAllowed) {
  EXPECT_EXIT(
      {
        const CloseOnSignals watch([] {}, 0.05);
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(30s);
      },
      testing::KilledBySignal(SIGTERM), "the run did not end within 0.05 s of the signal; ending it now");
}

// Stuck in the middle of a file with the serial port open, the run is ended with its temporary
// and its lock file removed: the earlier file stays, and nothing else is left.
TEST(ClosingSignalsDeathTest, ARunEndedAfterTheTimeAllowedLeavesNoTemporaryAndNoLock) {
  ScratchDirectory scratch;
  ScratchDirectory::write("k.sim", "earlier\r\n");
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_TRUE(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
  const std::string device = ::ptsname(terminal);
  const std::string lockFile = "LCK.." + std::filesystem::canonical(device).filename().string();
  EXPECT_EXIT(
      {
        TermiosSerialPort port({std::filesystem::current_path().string()});
        OutputFile simulation;
        unsigned temporaries = 0;
        if (port.open(device) != 0 || !std::filesystem::exists(lockFile)) std::_Exit(2);
        if (simulation.openReplacement("k.sim", temporaries) != 0 || simulation.write("new\r\n") != 0 ||
            simulation.flush() != 0)
          std::_Exit(2);
        const CloseOnSignals watch([] {}, 0.05);
        ::kill(::getpid(), SIGHUP);
        std::this_thread::sleep_for(30s);
      },
      testing::KilledBySignal(SIGHUP), "ending it now");
  EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"k.sim"});
  EXPECT_EQ(ScratchDirectory::read("k.sim"), "earlier\r\n");
  ::close(terminal);
}

// Where no temporary can take the earlier file's place, it is rewritten in place at the close; a
// run ended then lets the rewrite finish first, so that the file is never left part new, part old.
TEST(ClosingSignalsDeathTest, ARunEndedDuringARewriteInPlaceLeavesTheFileWhole) {
  ScratchDirectory scratch;
  const std::string earlier = "earlier\r\n";
  ScratchDirectory::write("k.vtb", earlier);
  const FolderAttribute appendOnly(".", FS_APPEND_FL);
  if (!appendOnly.applied()) GTEST_SKIP() << "making a folder append-only takes root and a file system with the flag";
  std::string text;
  for (int line = 0; text.size() < 8 * 1024 * 1024; ++line) text += std::string(4094, static_cast<char>('a' + line % 26)) + "\r\n";
  EXPECT_EXIT(
      {
        OutputFile curve;
        unsigned temporaries = 0;
        if (curve.openReplacement("k.vtb", temporaries) != 0 || curve.write(text) != 0) std::_Exit(2);
        const CloseOnSignals watch([] {}, 0);
        // The rewrite takes some milliseconds: the signal must come while it is under way, so its
        // start is watched for without sleeping.
        std::thread signalOnceBegun([&] {
          while (std::filesystem::file_size("k.vtb") == earlier.size()) std::this_thread::yield();
          ::kill(::getpid(), SIGHUP);
        });
        curve.close();
        signalOnceBegun.join();
        std::this_thread::sleep_for(30s);
      },
      testing::KilledBySignal(SIGHUP), "ending it now");
  const std::string left = ScratchDirectory::read("k.vtb");
  EXPECT_TRUE(left == text) << "k.vtb is the new text only up to byte "
                            << std::mismatch(left.begin(), left.end(), text.begin(), text.end()).first - left.begin()
                            << " of " << text.size();
  EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"k.vtb"});
}

// A print job started while the program holds the signals back must still stop on Ctrl-C. The
// stand-in lp is a Perl script: a shell would clear its blocked signals itself.
TEST_F(ClosingSignals, LpStartsWithNoSignalBlocked) {
  ScratchDirectory scratch;
  ScratchDirectory::write("lp",
                          "#!/usr/bin/perl\n"
                          "open(my $status, '<', '/proc/self/status');\n"
                          "open(my $mask, '>', 'lp-mask.txt');\n"
                          "print $mask grep(/^SigBlk/, <$status>);\n"
                          "1 while <STDIN>;\n");
  ::chmod("lp", 0755);
  const std::string usualPath = std::getenv("PATH");
  ::setenv("PATH", (std::filesystem::current_path().string() + ":" + usualPath).c_str(), 1);
  BlockCloseSignals();
  SystemPrinterSink().printPage({"a page"});
  ::setenv("PATH", usualPath.c_str(), 1);
  EXPECT_EQ(ScratchDirectory::read("lp-mask.txt"), "SigBlk:\t0000000000000000\n");
  EXPECT_FALSE(std::filesystem::exists(SystemPrinterSink::FallbackFile)) << "lp took the page";
}

}  // namespace
}  // namespace console
