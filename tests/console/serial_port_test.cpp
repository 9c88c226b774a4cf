// Tests of the serial device layer on pseudo-terminals: the COM map, the settings, the
// byte transfers and exclusive use. The test holds the terminal's other side.
#include "console/serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "console/termios_port.h"

namespace console {
namespace {

using namespace std::chrono_literals;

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

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { ::unsetenv(name_); }

 private:
  const char* name_;
};

TEST(SerialDevicePath, ComNumbersMapToDevices) {
  struct Case {
    int com;
    const char* expected;
  };
  for (const Case& c : {Case{1, "/dev/ttyS0"}, Case{2, "/dev/ttyS1"}, Case{3, "/dev/ttyS2"},
                        Case{4, "/dev/ttyS3"}, Case{0, ""}, Case{5, ""}, Case{-1, ""}}) {
    EXPECT_EQ(SerialDevicePath(c.com), c.expected) << "COM" << c.com;
  }
  const ScopedEnv chosen("MORVANE_COM3", "/dev/ttyUSB0");
  const ScopedEnv empty("MORVANE_COM2", "");
  EXPECT_EQ(SerialDevicePath(3), "/dev/ttyUSB0");
  EXPECT_EQ(SerialDevicePath(2), "/dev/ttyS1") << "an empty variable names nothing";
  EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
}

TEST(TermiosPort, OpensRawAt9600EightNoneOne) {
  PseudoTerminal pty;
  auto port = OpenTermiosPort(pty.path());
  ASSERT_TRUE(port);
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
  auto port = OpenTermiosPort(pty.path());
  ASSERT_TRUE(port);

  for (uint8_t byte : {uint8_t{'*'}, uint8_t{13}, uint8_t{10}, uint8_t{0}, uint8_t{255}}) {
    ASSERT_TRUE(port->writeByte(byte));
    uint8_t seen = 0;
    ASSERT_EQ(::read(pty.master(), &seen, 1), 1);
    EXPECT_EQ(seen, byte);
  }

  EXPECT_EQ(port->bytesWaiting(), 0);
  EXPECT_FALSE(port->waitReadable(20ms));
  const uint8_t reply[] = {'4', 'A', 13, 10, 0x80};
  ASSERT_EQ(::write(pty.master(), reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
  EXPECT_TRUE(port->waitReadable(1000ms));
  for (int i = 0; i < 100 && port->bytesWaiting() < 5; ++i) port->waitReadable(10ms);
  EXPECT_EQ(port->bytesWaiting(), 5);
  for (uint8_t expected : reply) {
    EXPECT_EQ(port->readByte(), expected);
  }
  EXPECT_EQ(port->bytesWaiting(), 0);
}

TEST(TermiosPort, PortInUseOrUnsuitableIsRefused) {
  PseudoTerminal pty;
  {
    auto first = OpenTermiosPort(pty.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(OpenTermiosPort(pty.path())) << "a second open while the first holds it";
  }
  EXPECT_TRUE(OpenTermiosPort(pty.path())) << "closing gives the port back";

  const int other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(OpenTermiosPort(pty.path())) << "another program's lock";
  ::flock(other, LOCK_UN);
  EXPECT_TRUE(OpenTermiosPort(pty.path())) << "the lock released, the port opens again";
  ::close(other);

  char file[] = "/tmp/morvane-serial-XXXXXX";
  const int regular = ::mkstemp(file);
  ASSERT_GE(regular, 0);
  ::close(regular);
  for (const std::string& path : {std::string("/nonexistent/ttyS9"), std::string(file),
                                 std::string("/dev/null")}) {
    EXPECT_FALSE(OpenTermiosPort(path)) << path;
  }
  ::unlink(file);
}

TEST(SystemSerialDevices, OpensTheDeviceNamedForTheComNumber) {
  PseudoTerminal pty;
  const ScopedEnv chosen("MORVANE_COM4", pty.path());
  auto devices = SystemSerialDevices();
  auto port = devices->open(4);
  ASSERT_TRUE(port);
  ASSERT_TRUE(port->writeByte('X'));
  char seen = 0;
  ASSERT_EQ(::read(pty.master(), &seen, 1), 1);
  EXPECT_EQ(seen, 'X');
  EXPECT_FALSE(devices->open(4)) << "in use by the first";
  EXPECT_FALSE(devices->open(5));
}

}  // namespace
}  // namespace console
