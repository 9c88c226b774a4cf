// Tests of the termios serial port on pseudo-terminals: the settings, the
// byte transfers and exclusive use. The test holds the terminal's other side.
#include "console/termios_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/errors.h"
#include "console/headless.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

bool Readable(const SerialPort& port, int milliseconds) {
  pollfd entry{port.pollHandle(), POLLIN, 0};
  return ::poll(&entry, 1, milliseconds) == 1;
}

// A pseudo-terminal: the test keeps the controlling side and the path of the device side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    path_ = ::ptsname(master_);
  }
  ~PseudoTerminal() { ::close(master_); }
  const std::string& path() const { return path_; }
  int master() const { return master_; }

 private:
  int master_ = -1;
  std::string path_;
};

// A lock directory of the test's own in place of /var/lock: the current directory, fresh.
class LockDirectory {
 public:
  std::vector<std::string> directories() const { return {std::filesystem::current_path().string()}; }
  // The lock file of the device, by its real name.
  static std::string lockFile(const std::string& devicePath) {
    return "LCK.." + std::filesystem::canonical(devicePath).filename().string();
  }

 private:
  ScratchDirectory scratch_;
};

// The process id as the lock files hold it: ten columns, right-aligned, and a newline.
std::string LockText(pid_t pid) {
  std::string text = std::to_string(pid);
  return std::string(10 - text.size(), ' ') + text + "\n";
}

// A process that runs as long as the machine does, and is never the test.
constexpr pid_t InitProcess = 1;

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(TermiosPort, OpensRawAt9600EightNoneOne) {
  PseudoTerminal pty;
  LockDirectory locks;
  TermiosSerialPort port(locks.directories());
  ASSERT_EQ(port.open(pty.path()), 0);
  const int peek = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);  // root ignores exclusivity
  if (peek < 0) GTEST_SKIP() << "exclusive mode keeps an unprivileged second open out";
  termios taken{};
  ASSERT_EQ(::tcgetattr(peek, &taken), 0);
  ::close(peek);
  EXPECT_EQ(::cfgetospeed(&taken), B9600);
  EXPECT_EQ(::cfgetispeed(&taken), B9600);
  EXPECT_EQ(taken.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(taken.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(taken.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
  EXPECT_EQ(taken.c_oflag & OPOST, 0u);
}

TEST(TermiosPort, MovesSingleBytesUntouched) {
  PseudoTerminal pty;
  LockDirectory locks;
  TermiosSerialPort port(locks.directories());
  ASSERT_EQ(port.open(pty.path()), 0);

  for (uint8_t byte : {uint8_t{'*'}, uint8_t{13}, uint8_t{10}, uint8_t{0}, uint8_t{255}}) {
    ASSERT_TRUE(port.writeByte(byte));
    uint8_t seen = 0;
    ASSERT_EQ(::read(pty.master(), &seen, 1), 1);
    EXPECT_EQ(seen, byte);
  }

  EXPECT_EQ(port.bytesWaiting(), 0);
  EXPECT_FALSE(Readable(port, 20));
  const uint8_t reply[] = {'4', 'A', 13, 10, 0x80};
  ASSERT_EQ(::write(pty.master(), reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
  EXPECT_TRUE(Readable(port, 1000));
  for (int i = 0; i < 100 && port.bytesWaiting() < 5; ++i) Readable(port, 10);
  EXPECT_EQ(port.bytesWaiting(), 5);
  for (uint8_t expected : reply) {
    EXPECT_EQ(port.readByte(), expected);
  }
  EXPECT_EQ(port.bytesWaiting(), 0);
}

TEST(TermiosPort, PortInUseOrUnsuitableIsRefused) {
  PseudoTerminal pty;
  LockDirectory locks;
  TermiosSerialPort first(locks.directories()), second(locks.directories());
  ASSERT_EQ(first.open(pty.path()), 0);
  EXPECT_EQ(second.open(pty.path()), error::DeviceUnavailable) << "in use by the first";
  EXPECT_GE(first.pollHandle(), 0);
  EXPECT_LT(second.pollHandle(), 0);
  first.close();
  EXPECT_LT(first.pollHandle(), 0);
  EXPECT_EQ(second.open(pty.path()), 0) << "closing gives the port back";
  EXPECT_EQ(first.open(pty.path()), error::DeviceUnavailable) << "a failed open after a close";
  second.close();
  EXPECT_EQ(first.open(pty.path()), 0) << "and an open after a failure, as the first one";
  first.close();

  const int other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(first.open(pty.path()), error::DeviceUnavailable) << "another program's lock";
  ::flock(other, LOCK_UN);
  EXPECT_EQ(first.open(pty.path()), 0) << "the lock released, the port opens again";
  first.close();
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  EXPECT_EQ(first.open(pty.path()), error::DeviceUnavailable) << "another program's exclusive mode";
  ASSERT_EQ(::ioctl(other, TIOCNXCL), 0);
  ::close(other);

  char file[] = "/tmp/morvane-serial-XXXXXX";
  const int regular = ::mkstemp(file);
  ASSERT_GE(regular, 0);
  ::close(regular);
  for (const std::string& path : {std::string("/nonexistent/ttyS9"), std::string(file),
                                 std::string("/dev/null")}) {
    EXPECT_EQ(first.open(path), error::DeviceUnavailable) << path;
    EXPECT_EQ(first.bytesWaiting(), 0);
    EXPECT_FALSE(first.writeByte('x'));
    EXPECT_FALSE(first.readByte());
  }
  ::unlink(file);
}

// The reason of a refused open is the user's to read: the system's words, or "in use" for a
// device another program holds in any of the ways it can.
TEST(TermiosPort, SaysWhyItCannotOpen) {
  PseudoTerminal held, locked, exclusive;
  LockDirectory locks;
  TermiosSerialPort holder(locks.directories()), port(locks.directories());
  ASSERT_EQ(holder.open(held.path()), 0);
  const int locker = ::open(locked.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::flock(locker, LOCK_EX | LOCK_NB), 0);
  const int excluder = ::open(exclusive.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::ioctl(excluder, TIOCEXCL), 0);
  char file[] = "/tmp/morvane-serial-XXXXXX";
  const int regular = ::mkstemp(file);
  ASSERT_GE(regular, 0);
  ::close(regular);

  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/ttyS9", "No such file or directory"},
      {"/dev/null", "Not a serial device"},
      {file, "Not a serial device"},
      {"/tmp", "Is a directory"},
      {held.path(), "In use by another program"},
      {locked.path(), "In use by another program"},
      {exclusive.path(), "In use by another program"},
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_EQ(port.open(path), error::DeviceUnavailable) << path;
    EXPECT_EQ(port.openFailure(), reason) << path;
  }
  PseudoTerminal free;
  EXPECT_EQ(port.open(free.path()), 0);
  EXPECT_EQ(port.openFailure(), "") << "an open that succeeds leaves no reason behind";

  ::unlink(file);
  ::ioctl(excluder, TIOCNXCL);
  ::close(excluder);
  ::close(locker);
}

// minicom, cu and their kind hold a port by a lock file alone. One whose process runs refuses
// the port as any other hold does; one whose process has ended, or that names no process, does
// not keep the port from this program.
TEST(TermiosPort, AnotherProgramsLockFile) {
  std::string binaryInit(sizeof(int), '\0');
  std::memcpy(binaryInit.data(), &InitProcess, sizeof(int));
  struct Case {
    const char* what;
    std::string content;
    bool refused;
  };
  const Case cases[] = {
      {"a running process", LockText(InitProcess), true},
      {"a running process, the program's name after it", "         1 minicom root\n", true},
      {"a running process, as a binary int", binaryInit, true},
      {"an ended process", LockText(EndedProcess()), false},
      {"no process id", "garbage\n", false},
      {"an empty file", "", false},
      {"a negative id", "        -1\n", false},
  };
  for (const Case& c : cases) {
    PseudoTerminal pty;
    LockDirectory locks;
    const std::string lockFile = LockDirectory::lockFile(pty.path());
    ScratchDirectory::write(lockFile, c.content);
    TermiosSerialPort port(locks.directories());
    if (c.refused) {
      EXPECT_EQ(port.open(pty.path()), error::DeviceUnavailable) << c.what;
      EXPECT_EQ(port.openFailure(), "In use by another program") << c.what;
      EXPECT_EQ(ScratchDirectory::read(lockFile), c.content) << c.what;
    } else {
      EXPECT_EQ(port.open(pty.path()), 0) << c.what;
      ASSERT_TRUE(port.writeByte('*')) << c.what;
      uint8_t seen = 0;
      EXPECT_EQ(::read(pty.master(), &seen, 1), 1) << c.what;
    }
  }
}

// Leaves this process, a child of the test's, unable to read `file` as if another user's lock
// (mode 0600) were there: root becomes nobody, keeping the use of the terminal and the folder;
// any other user takes away its own right to read the file.
void LoseTheRightToRead(const std::string& file, const PseudoTerminal& pty) {
  if (::geteuid() != 0) {
    if (::chmod(file.c_str(), 0) != 0) std::_Exit(3);
    return;
  }
  constexpr uid_t Nobody = 65534;
  if (::chmod(pty.path().c_str(), 0666) != 0 || ::chmod(".", 0755) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
      ::setresuid(Nobody, Nobody, Nobody) != 0)
    std::_Exit(3);
}

// A lock file that this user may not read may name a running process: the port is refused, and
// the user is told which file holds it and what to do once its program has ended. The file stays.
TEST(TermiosPortDeathTest, ALockFileThatCannotBeReadRefusesThePort) {
  PseudoTerminal pty;
  LockDirectory locks;
  const std::string lockFile = LockDirectory::lockFile(pty.path());
  ScratchDirectory::write(lockFile, LockText(InitProcess));
  ASSERT_EQ(::chmod(lockFile.c_str(), 0600), 0);
  const std::string expected = "Held by the lock file " + locks.directories()[0] + "/" + lockFile +
                               ", which cannot be read: it must be removed if its program has ended";
  EXPECT_EXIT(
      {
        LoseTheRightToRead(lockFile, pty);
        TermiosSerialPort port(locks.directories());
        const int failure = port.open(pty.path());
        std::fprintf(stderr, "open gave %d: %s\n", failure, port.openFailure().c_str());
        std::_Exit(failure == error::DeviceUnavailable && port.openFailure() == expected ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(lockFile.c_str(), 0600), 0);
  EXPECT_EQ(ScratchDirectory::read(lockFile), LockText(InitProcess));
}

// What the user is told of a port held by a lock file: its device, and that it is in use.
TEST(TermiosPort, APortHeldByALockFileIsToldWithItsDevice) {
  PseudoTerminal pty;
  LockDirectory locks;
  ScratchDirectory::write(LockDirectory::lockFile(pty.path()), LockText(InitProcess));
  ::setenv("MORVANE_COM2", pty.path().c_str(), 1);
  HeadlessConsole h({}, std::make_unique<TermiosSerialPort>(locks.directories()));
  EXPECT_EQ(h.con.tryOpenSerial(3, 2), error::DeviceUnavailable);
  EXPECT_EQ(h.con.serialOpenFailure().device, pty.path());
  EXPECT_EQ(h.con.serialOpenFailure().reason, "In use by another program");
  ::unsetenv("MORVANE_COM2");
}

// While this program holds the port its own lock file says so, under the device's real name
// when a symlink leads to it, and is gone at the close. A lock of a process that has ended is
// replaced; a directory that takes no lock file leaves the port usable.
TEST(TermiosPort, HoldsThePortByItsOwnLockFile) {
  PseudoTerminal pty;
  LockDirectory locks;
  const std::string lockFile = LockDirectory::lockFile(pty.path());
  std::filesystem::create_symlink(pty.path(), "usb-Meter_A1-if00-port0");
  const std::string byId = (std::filesystem::current_path() / "usb-Meter_A1-if00-port0").string();
  ScratchDirectory::write(lockFile, LockText(EndedProcess()));
  TermiosSerialPort port(locks.directories()), second(locks.directories());

  ASSERT_EQ(port.open(byId), 0);
  EXPECT_EQ(ScratchDirectory::read(lockFile), LockText(::getpid()));
  EXPECT_EQ(second.open(pty.path()), error::DeviceUnavailable);
  EXPECT_EQ(ScratchDirectory::read(lockFile), LockText(::getpid())) << "a refused second open keeps the lock";
  port.close();
  EXPECT_FALSE(std::filesystem::exists(lockFile));

  ScratchDirectory::write(lockFile, LockText(InitProcess));
  EXPECT_EQ(port.open(byId), error::DeviceUnavailable) << "a lock on the real name holds the symlink";
  std::filesystem::remove(lockFile);

  TermiosSerialPort unlocked({"/nonexistent/lock"});
  EXPECT_EQ(unlocked.open(pty.path()), 0);
  EXPECT_FALSE(std::filesystem::exists(lockFile));
}

}  // namespace
}  // namespace console
