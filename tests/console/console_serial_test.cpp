// The serial port through the Console: opened as a numbered file on the device its COM number
// names, the transfers handed to the port, closing with the files, the wait for a byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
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

  int openError = 0;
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
  con.writeSerialByte(3, '*');
  con.writeSerialByte(3, '\r');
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

TEST(ConsoleSerial, AFailedWriteIsReportedAsADeviceError) {
  PortConsole p({"{YES}"});
  ASSERT_EQ(p.h->con.tryOpenSerial(3, 1), 0);
  p.port->writesWork = false;
  p.h->con.writeSerialByte(3, 'x');
  ASSERT_EQ(p.h->boxes().size(), 1u);
  EXPECT_EQ(p.h->boxes()[0].title, "Unhandled Error #57");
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

}  // namespace
}  // namespace console
