// The serial port through the Console: opened as a numbered file on the device its COM number
// names, the transfers handed to the port, closing with the files, the wait for a byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_parts.h"
#include "console/headless.h"
#include "console/headless_presentation.h"
#include "console/serial_port.h"

namespace console {
namespace {

// A port that records what the console asks of it.
struct RecordingPort final : SerialPort {
  int open(const std::string& devicePath) override {
    opened.push_back(devicePath);
    isOpen = openError == 0;
    return openError;
  }
  std::string openFailure() const override { return failure; }
  void close() override { isOpen = false; }
  int bytesWaiting() override { return static_cast<int>(incoming.size()); }
  std::optional<uint8_t> readByte() override {
    if (incoming.empty()) return std::nullopt;
    const uint8_t byte = incoming.front();
    incoming.pop_front();
    return byte;
  }
  bool writeByte(uint8_t byte) override {
    sent.push_back(byte);
    return writesWork;
  }
  int pollHandle() const override { return handle; }

  int openError = 0;
  std::string failure;  // the reason a failed open gives
  int handle = -1;
  bool isOpen = false;
  bool writesWork = true;
  std::vector<std::string> opened;
  std::deque<uint8_t> incoming;
  std::vector<uint8_t> sent;
};

struct PortConsole {
  explicit PortConsole(std::vector<std::string> script = {}) {
    auto recording = std::make_unique<RecordingPort>();
    port = recording.get();
    h = std::make_unique<HeadlessConsole>(script, std::move(recording));
  }
  RecordingPort* port;
  std::unique_ptr<HeadlessConsole> h;
};

TEST(SerialDevices, EachComNumberNamesItsDeviceFromTheEnvironmentOrTheUsualName) {
  ::setenv("MORVANE_COM2", "/dev/pts/77", 1);
  ::setenv("MORVANE_COM3", "", 1);
  const SerialDevices devices;
  EXPECT_EQ(devices.devicePath(1), "/dev/ttyS0");
  EXPECT_EQ(devices.devicePath(2), "/dev/pts/77");
  EXPECT_EQ(devices.devicePath(3), "/dev/ttyS2");
  EXPECT_EQ(devices.devicePath(4), "/dev/ttyS3");
  EXPECT_EQ(devices.devicePath(0), "");
  EXPECT_EQ(devices.devicePath(5), "");
  ::unsetenv("MORVANE_COM2");
  ::unsetenv("MORVANE_COM3");
}

TEST(ConsoleSerial, OpensAsANumberedFileAndHandsEveryTransferToThePort) {
  PortConsole p;
  Console& con = p.h->con;
  EXPECT_EQ(con.tryOpenSerial(3, 4), 0);
  EXPECT_EQ(p.port->opened, std::vector<std::string>{"/dev/ttyS3"});
  EXPECT_EQ(con.tryOpenSerial(3, 4), 55);  // already open
  EXPECT_EQ(con.tryOpen(3, "file.txt", FileMode::Output), 55);
  EXPECT_EQ(con.tryWriteSerialByte(3, '*'), 0);
  EXPECT_EQ(con.tryWriteSerialByte(3, '\r'), 0);
  EXPECT_EQ(p.port->sent, (std::vector<uint8_t>{'*', '\r'}));
  p.port->incoming = {'4', '2'};
  EXPECT_EQ(con.bytesWaiting(3), 2);
  EXPECT_EQ(con.readSerialByte(3), uint8_t{'4'});
  EXPECT_EQ(con.readSerialByte(3), uint8_t{'2'});
  EXPECT_EQ(con.readSerialByte(3), std::nullopt);  // a time-out is no error
  EXPECT_TRUE(p.h->boxes().empty());
  con.close(3);
  EXPECT_FALSE(p.port->isOpen);
  EXPECT_EQ(con.tryOpenSerial(3, 1), 0);  // opened again as the first time
  con.closeAll();
  EXPECT_FALSE(p.port->isOpen);
}

TEST(ConsoleSerial, AFailedOpenGivesItsErrorNumberAndLeavesTheNumberFree) {
  const std::pair<int, int> cases[] = {{1, 68}, {2, 70}};
  for (const auto& [comPort, error] : cases) {
    PortConsole p;
    p.port->openError = error;
    EXPECT_EQ(p.h->con.tryOpenSerial(3, comPort), error);
    EXPECT_TRUE(p.h->boxes().empty());
    p.port->openError = 0;
    EXPECT_EQ(p.h->con.tryOpenSerial(3, comPort), 0);
  }
  PortConsole p;
  EXPECT_EQ(p.h->con.tryOpenSerial(3, 5), 68);  // no such COM number
  EXPECT_TRUE(p.port->opened.empty());
  HeadlessConsole withoutPort;
  EXPECT_EQ(withoutPort.con.tryOpenSerial(3, 1), 68);
}

// What the user is told of a failed open: the device the COM number stands for, the port's
// reason or, where the port gave none, the platform error's words, and the variable to set.
TEST(ConsoleSerial, AFailedOpenKeepsItsDeviceReasonAndVariable) {
  ::setenv("MORVANE_COM2", "/dev/ttyUSB0", 1);
  struct Case {
    const char* what;
    int comPort;
    std::string portReason;
    Console::SerialOpenFailure failure;
  };
  const Case cases[] = {
      {"the usual device", 1, "No such file or directory", {"/dev/ttyS0", "No such file or directory", "MORVANE_COM1"}},
      {"a device named", 2, "In use by another program", {"/dev/ttyUSB0", "In use by another program", "MORVANE_COM2"}},
      {"a port that gives no reason", 4, "", {"/dev/ttyS3", "Device unavailable", "MORVANE_COM4"}},
      {"no such COM number", 5, "unused", {"", "Device unavailable", ""}},
  };
  for (const Case& c : cases) {
    PortConsole p;
    p.port->openError = 68;
    p.port->failure = c.portReason;
    EXPECT_EQ(p.h->con.tryOpenSerial(3, c.comPort), 68) << c.what;
    const Console::SerialOpenFailure& told = p.h->con.serialOpenFailure();
    EXPECT_EQ(told.device, c.failure.device) << c.what;
    EXPECT_EQ(told.reason, c.failure.reason) << c.what;
    EXPECT_EQ(told.variable, c.failure.variable) << c.what;
  }
  HeadlessConsole withoutPort;
  EXPECT_EQ(withoutPort.con.tryOpenSerial(3, 2), 68);
  EXPECT_EQ(withoutPort.con.serialOpenFailure().device, "/dev/ttyUSB0");
  EXPECT_EQ(withoutPort.con.serialOpenFailure().reason, "Device unavailable");
  ::unsetenv("MORVANE_COM2");
}

// The write is guarded: its caller ends the transfer at the first failure and reports it once.
TEST(ConsoleSerial, AFailedWriteGivesTheDeviceErrorNumberWithoutABox) {
  PortConsole p;
  ASSERT_EQ(p.h->con.tryOpenSerial(3, 1), 0);
  p.port->writesWork = false;
  EXPECT_EQ(p.h->con.tryWriteSerialByte(3, 'x'), 57);
  EXPECT_EQ(p.h->con.tryWriteSerialByte(2, 'x'), 52) << "not the port's number";
  EXPECT_TRUE(p.h->boxes().empty());
}

TEST(ConsoleSerial, TheWaitForATickEndsAtOnceWhenAByteIsWaiting) {
  PortConsole p;
  ASSERT_EQ(p.h->con.tryOpenSerial(3, 1), 0);
  p.port->incoming = {'x'};
  p.h->con.waitForTickOrByte(3);
  EXPECT_EQ(p.h->clock().now(), 0.0);
  p.port->incoming.clear();
  p.h->con.waitForTickOrByte(3);
  EXPECT_GT(p.h->clock().now(), 0.0);
}

// A device that has hung up polls readable for ever with nothing to read: the wait must still
// end with the next tick (on virtual time it would otherwise never move on).
TEST(ConsoleSerial, AHungUpDeviceStillWaitsForTheTick) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);  // the far side gone
  auto hungUp = std::make_unique<RecordingPort>();
  hungUp->handle = ends[0];
  HeadlessConsole h({}, std::move(hungUp));
  ASSERT_EQ(h.con.tryOpenSerial(3, 1), 0);
  for (uint16_t tick = 1; tick <= 3; ++tick) {
    h.con.waitForTickOrByte(3);
    EXPECT_EQ(h.con.ticks16(), tick);
  }
  h.con.close(3);
  ::close(ends[0]);
}

// The runner's clock: virtual, but in step with a real clock while the serial port is open.
// A second manual clock stands in for the real one, so the test spends no real time.
TEST(ConsoleSerial, WhileThePortIsOpenPausesAndWaitsTakeRealTime) {
  struct Case {
    const char* what;
    int openError;
    std::function<void(Console&)> close;
  };
  const Case cases[] = {
      {"closed by its number", 0, [](Console& con) { con.close(3); }},
      {"closed with every file", 0, [](Console& con) { con.closeAll(); }},
      {"never opened", 68, [](Console&) {}},
  };
  for (const Case& c : cases) {
    std::ostringstream transcript;
    auto realOwner = std::make_unique<ManualClock>();
    ManualClock& real = *realOwner;
    auto portOwner = std::make_unique<RecordingPort>();
    portOwner->openError = c.openError;
    Console::Parts parts;
    parts.presentation = std::make_unique<HeadlessPresentation>(std::vector<ScriptEntry>{}, transcript);
    parts.clock = std::make_unique<ManualClock>(0.0, std::move(realOwner));
    parts.printer = std::make_unique<MemoryPrinterSink>();
    parts.serialPort = std::move(portOwner);
    Console con(std::move(parts));
    const bool opens = c.openError == 0;

    con.pause(2.2);
    EXPECT_EQ(real.now(), 0.0) << c.what << ": no port, no real time";
    EXPECT_EQ(con.ticks16(), 40) << c.what;

    EXPECT_EQ(con.tryOpenSerial(3, 1), c.openError) << c.what;
    con.pause(2.2);
    con.waitForTickOrByte(3);
    // The pause, then the wait from 4.4 s to just past the start of tick 81.
    const double realWhileOpen = opens ? 2.2 + (81 / 18.2 - 4.4) : 0.0;
    EXPECT_NEAR(real.now(), realWhileOpen, 1e-5) << c.what;
    EXPECT_EQ(con.ticks16(), 81) << c.what << ": the tick counter goes on from the virtual time";

    c.close(con);
    con.pause(10);
    EXPECT_NEAR(real.now(), realWhileOpen, 1e-5) << c.what << ": closed, virtual again";
    EXPECT_EQ(con.ticks16(), 263) << c.what;
  }
}

}  // namespace
}  // namespace console
