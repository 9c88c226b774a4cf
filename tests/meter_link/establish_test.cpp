// Establishing communications: the screen, the port prompt, the open and its failure, and
// the capability test of each instrument with its wire traffic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

struct Instrument {
  const char* type;
  const char* cfgAddr;
  const char* capAddr;
};
constexpr Instrument DPM{"D", "15", "DE"}, WEIGHT{"W", "15", "6B"}, COUNTER{"C", "1F", "34"};

TEST(EstablishCommunications, CapabilityTestOfEachInstrument) {
  struct Case {
    Instrument meter;
    const char* word;       // the configuration word as read
    const char* probe;      // the word written with the curve bit set
    const char* capability; // the byte read back
    bool capable;
  };
  const Case cases[] = {
      {DPM, "4A07", "4B07", "01", true},      {DPM, "4A07", "4B07", "FE", false},
      {DPM, "0A07", "0B07", "FF", true},      {DPM, "4B07", "4B07", "01", true},
      {WEIGHT, "4A07", "4B07", "03", true},   {WEIGHT, "4A07", "4B07", "00", false},
      {COUNTER, "4F12", "4712", "0C", true},  {COUNTER, "4F12", "4712", "0B", false},
      {COUNTER, "0012", "0412", "04", true},  {COUNTER, "4812", "4412", "F4", true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.meter.type) + " " + c.word + " cap " + c.capability;
    LinkBench bench(c.meter.type, {"2", "{ENTER}"});
    bench.instrument.setWords(std::stoi(c.meter.cfgAddr, nullptr, 16), c.word);
    bench.instrument.setBytes(std::stoi(c.meter.capAddr, nullptr, 16), c.capability);
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });

    const std::string cfg = c.meter.cfgAddr;
    std::string wire = Frame("A1") + Frame("X1" + cfg) + Frame("W1" + cfg + c.probe) +
                       Frame("G1" + std::string(c.meter.capAddr)) + Frame("W1" + cfg + c.word);
    EXPECT_EQ(bench.instrument.received, wire) << what;
    EXPECT_EQ(bench.instrument.words(std::stoi(cfg, nullptr, 16), 1), c.word)
        << what << ": the configuration word is back as first read";
    if (c.capable) {
      EXPECT_EQ(bench.S.COMERR, 0) << what;
      EXPECT_EQ(bench.S.COMOK, 1) << what;
      EXPECT_TRUE(bench.port.isOpen()) << what;
      EXPECT_EQ(bench.h.beeps(), 0) << what;
      EXPECT_TRUE(bench.screenHas("   <<<  Communications Established  >>>\n\n")) << bench.screen();
    } else {
      const std::string kind = std::string(c.meter.type) == "C" ? "Counter." : "Meter.";
      EXPECT_EQ(bench.S.COMERR, 98) << what;
      EXPECT_EQ(bench.S.COMOK, 0) << what;
      EXPECT_FALSE(bench.port.isOpen()) << what;
      EXPECT_EQ(bench.h.beeps(), 1) << what;
      EXPECT_TRUE(bench.screenHas("   ***** The " + bench.S.METER_S + " is not an Extended " + kind +
                                  "\n   ***** It does not have Morvane capability.\n\n"
                                  "   Hit any key to continue\n"))
          << bench.screen();
    }
  }
}

TEST(EstablishCommunications, TimingOfASuccessfulAttempt) {
  LinkBench bench("D", {"1"});
  bench.instrument.setWords(0x15, "4A07");
  bench.instrument.setBytes(0xDE, "01");
  const double start = bench.ticks();
  bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
  // The listen of 100 ticks before the first frame; then 0.55 s, four times 2.2 s, and two
  // replies that each end 40 ticks after their last byte.
  const double seconds = (bench.ticks() - start) / 18.2;
  EXPECT_NEAR(seconds, 100 / 18.2 + 0.55 + 4 * 2.2 + 2 * 40 / 18.2, 0.12);
  const std::vector<double>& ends = bench.port.frameEnds;
  ASSERT_EQ(ends.size(), 5u);
  const double gaps[] = {0.55, 40 / 18.2 + 2.2, 2.2, 40 / 18.2 + 2.2};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(ends[i + 1] - ends[i], gaps[i], 0.06) << "after frame " << i + 1;
}

// An instrument in continuous output that sends less often than a reply's quiet time would
// answer the word's read with a reading: the listen before the first frame hears it, for any
// output up to one every 5 s, whenever its lines fall. Nothing is sent at all.
TEST(EstablishCommunications, AnInstrumentSendingSlowlyByItselfIsHeardBeforeAnythingIsSent) {
  struct Case {
    double periodTicks;
    double firstLineTick;
  };
  const Case cases[] = {{55, 1}, {55, 54}, {91, 1}, {91, 45}, {91, 90}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.periodTicks) + " from " + std::to_string(c.firstLineTick);
    LinkBench bench("C", {"1", "{ENTER}"});
    bench.instrument.setWords(0x1F, "4A06");
    bench.instrument.setBytes(0x34, "FF");
    for (double tick = c.firstLineTick; tick < 2000; tick += c.periodTicks) bench.port.deliver(READING, tick);
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    EXPECT_EQ(bench.instrument.received, "") << what;
    EXPECT_EQ(bench.instrument.words(0x1F, 1), "4A06") << what;
    EXPECT_EQ(bench.S.COMERR, 99) << what;
    EXPECT_EQ(bench.S.COMOK, 0) << what;
    EXPECT_TRUE(bench.screenHas("   ***** Communications error. Check serial cable and try again.\n" +
                                ContinuousOutputLines("Counter") + "\n   Hit any key to continue\n"))
        << what << "\n"
        << bench.screen();
  }
}

// A single line during the listen, such as a power-on banner, is no stream: the set-up listens
// once more as long after it, hears nothing more and goes on, its first frame one listen after
// the line.
TEST(EstablishCommunications, ALineHeardAloneIsNoStream) {
  struct Case {
    const char* line;
    double tick;
  };
  const Case cases[] = {{"DPM V2.10\r\n", 1}, {"DPM V2.10\r\n", 99}, {"DPM V2.10\n", 50}, {"OVLD\r", 30}};
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(std::string(c.line)) + " at " + std::to_string(c.tick);
    LinkBench bench("D", {"1"});
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.setBytes(0xDE, "01");
    bench.port.deliver(c.line, c.tick);
    const double start = bench.ticks();
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    EXPECT_EQ(bench.instrument.received,
              Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07"))
        << what;
    EXPECT_EQ(bench.S.COMOK, 1) << what;
    EXPECT_FALSE(bench.screenHas("*****")) << what << "\n" << bench.screen();
    ASSERT_FALSE(bench.port.frameEnds.empty()) << what;
    EXPECT_NEAR(bench.port.frameEnds[0] * 18.2 - start, c.tick + LISTENTICKS, 1.5) << what;
  }
}

TEST(EstablishCommunications, ScreenAndPortPrompt) {
  struct Case {
    const char* type;
    std::vector<std::string> settings;
  };
  const Case cases[] = {
      {"D",
       {"   SEr 1 =     X 5 0  X is filtered value. Set same as display",
        "   SEr 2 =   0 0 1 1  Make sure right-hand digit is a 1 with no decimal point"}},
      {"C",
       {"   SEr 1 =     0 5 0", "   SEr 2 =   0 1 1 1  Make sure right-hand digit is a 1 with no decimal point",
        "   SEr 3 = 0 0 0 0 0  For full-duplex", "      or = 1 0 0 0 0  For half-duplex"}},
  };
  for (const Case& c : cases) {
    // Refused answers: empty, 0, 5, 12, " 3"; then 3 opens COM3.
    LinkBench bench(c.type, {"", "0", "5", "12", " 3", "3"});
    bench.instrument.setBytes(0xDE, "FF");
    bench.instrument.setBytes(0x34, "FF");
    bench.h.con.printLine("left over from before");
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    const std::string meter = bench.S.METER_S;
    std::vector<std::string> expected = {
        "", std::string(28, ' ') + "Establish Communications", "",
        "   Use the " + meter + " MENU to select the following communication settings:", ""};
    expected.insert(expected.end(), c.settings.begin(), c.settings.end());
    const std::vector<std::string> rest = {
        "", "   Please specify the PC COM port to which the " + meter + " is connected.", "",
        "       Enter a number from 1 to 4 >", "       Enter a number from 1 to 4 > 0",
        "       Enter a number from 1 to 4 > 5", "       Enter a number from 1 to 4 > 12",
        "       Enter a number from 1 to 4 >  3",
        "       Enter a number from 1 to 4 > 3", "", "   --- Wait while establishing communications ---", "",
        "   <<<  Communications Established  >>>", ""};
    expected.insert(expected.end(), rest.begin(), rest.end());
    const std::vector<std::string> rows = bench.h.rows();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows.at(i), expected[i]) << c.type << " row " << i + 1;
    EXPECT_EQ(bench.h.beeps(), 5);
    EXPECT_EQ(bench.port.openedPaths, std::vector<std::string>{"/dev/ttyS2"});
    EXPECT_EQ(bench.S.COMOK, 1);
  }
}

// The port is a digit typed alone: an answer that only begins with one names no port.
TEST(EstablishCommunications, APortAnswerThatIsNotOneDigitIsAskedAgain) {
  LinkBench bench("D", {"3x", "four", "2.0", "2"});
  bench.instrument.setBytes(0xDE, "FF");
  bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
  EXPECT_EQ(bench.h.beeps(), 3);
  EXPECT_EQ(bench.port.openedPaths, std::vector<std::string>{"/dev/ttyS1"});
  EXPECT_EQ(bench.S.COMOK, 1);
}

TEST(EstablishCommunications, PortThatCannotBeOpenedAndTheNextAttempt) {
  LinkBench bench("W", {"4", "{SPACE}", "4"});
  bench.port.refuseOpen = true;
  bench.S.COMERR = 5;
  bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
  EXPECT_EQ(bench.S.COMERR, 68);
  EXPECT_EQ(bench.S.COMOK, 0);
  EXPECT_EQ(bench.S.KEY_S, " ");
  EXPECT_EQ(bench.h.beeps(), 1);
  EXPECT_TRUE(bench.screenHas("   --- Wait while establishing communications ---\n\n"
                              "   ***** Unable to open communications\n"
                              "   ***** COM4 is /dev/ttyS3: No such file or directory.\n"
                              "   ***** Set MORVANE_COM4 to use another device as COM4.\n\n"
                              "         Hit any key to return to the menu\n"))
      << bench.screen();
  EXPECT_EQ(bench.instrument.received, "") << "nothing is sent";

  // The next attempt in the same run opens the port as the first one would.
  bench.port.refuseOpen = false;
  bench.instrument.setBytes(0x6B, "01");
  bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
  EXPECT_EQ(bench.S.COMERR, 0);
  EXPECT_EQ(bench.S.COMOK, 1);
  EXPECT_EQ(bench.port.openedPaths, (std::vector<std::string>{"/dev/ttyS3", "/dev/ttyS3"}));
}

// The device behind the COM number, the reason and the variable that names another device, in
// lines that stay within 80 columns less the margin however long the device's path or the
// reason: a reason too long for a line of its own breaks between its words.
TEST(EstablishCommunications, APortThatCannotBeOpenedNamesItsDeviceAndTheReason) {
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  const std::string deep = "/mnt/" + std::string(70, 'x') + "/tty";
  const std::string unreadableLock =
      "Held by the lock file /var/lock/LCK..ttyS1, which cannot be read: it must be removed if its program has ended";
  struct Case {
    const char* what;
    std::optional<std::string> named;  // MORVANE_COM2, unset when empty
    std::string reason;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the usual device", std::nullopt, "Permission denied", {"   ***** COM2 is /dev/ttyS1: Permission denied."}},
      {"a device named", "/dev/ttyUSB0", "Permission denied", {"   ***** COM2 is /dev/ttyUSB0: Permission denied."}},
      {"a long path",
       byId,
       "Permission denied",
       {"   ***** COM2 is", "   ***** " + byId + ":", "   ***** Permission denied."}},
      {"a path longer than a line",
       deep,
       "Permission denied",
       {"   ***** COM2 is", "   ***** " + deep.substr(0, 68), "   ***** " + deep.substr(68) + ": Permission denied."}},
      {"a reason longer than a line",
       std::nullopt,
       unreadableLock,
       {"   ***** COM2 is /dev/ttyS1: Held by the lock file /var/lock/LCK..ttyS1,",
        "   ***** which cannot be read: it must be removed if its program has ended."}},
  };
  for (const Case& c : cases) {
    if (c.named) {
      ::setenv("MORVANE_COM2", c.named->c_str(), 1);
    } else {
      ::unsetenv("MORVANE_COM2");
    }
    LinkBench bench("W", {"2", "{ENTER}"});
    bench.port.refuseOpen = true;
    bench.port.refusal = c.reason;
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    std::string expected = "   ***** Unable to open communications\n";
    for (const std::string& line : c.lines) expected += line + "\n";
    expected += "   ***** Set MORVANE_COM2 to use another device as COM2.\n\n         Hit any key to return to the menu\n";
    EXPECT_TRUE(bench.screenHas(expected)) << c.what << "\n" << bench.screen();
    for (const std::string& row : bench.h.rows()) EXPECT_LE(row.size(), 77u) << c.what << ": " << row;
  }
  ::unsetenv("MORVANE_COM2");
}

// A failed read is a communications error. A configuration word that is not four hexadecimal
// digits is never changed and written; once the probe bit has been written, the word as first
// read is written back before the link goes down.
TEST(EstablishCommunications, FailedReadsAreCommunicationsErrors) {
  const Answer word = {{0, "4A07\r"}};
  const Answer readings = {{0, " 0123.4\r\n"}, {10, " 0123.5\r\n"}, {20, " 0123.4\r\n"}};
  const std::string probe = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE");
  const std::string putBack = Frame("W1154A07");
  struct Case {
    const char* what;
    std::vector<Answer> answers;  // to A1, the word read, the probe write, the byte read
    std::string wire;
  };
  const Case cases[] = {
      {"no configuration word", {{}, {}}, Frame("A1") + Frame("X115")},
      {"a configuration word with a letter past F", {{}, {{0, "01K3\r"}}}, Frame("A1") + Frame("X115")},
      {"a configuration word with a space", {{}, {{0, "4A0 \r"}}}, Frame("A1") + Frame("X115")},
      {"an instrument sending its readings", {{}, readings}, Frame("A1") + Frame("X115")},
      {"capability of one character", {{}, word, {}, {{0, "1\r"}}}, probe + putBack},
      {"capability of three characters", {{}, word, {}, {{0, "010\r"}}}, probe + putBack},
      {"capability not hexadecimal", {{}, word, {}, {{0, "0G\r"}}}, probe + putBack},
      {"capability with a space", {{}, word, {}, {{0, " 1\r"}}}, probe + putBack},
      {"no capability byte", {{}, word, {}, {}}, probe + putBack},
      {"readings after the capability byte", {{}, word, {}, {{0, "01\r\n"}, {2, READING}}}, probe + putBack},
  };
  for (const Case& c : cases) {
    LinkBench bench("D", {"1", "{ENTER}"});
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.scripted.assign(c.answers.begin(), c.answers.end());
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    EXPECT_EQ(bench.instrument.received, c.wire) << c.what;
    EXPECT_EQ(bench.instrument.words(0x15, 1), "4A07") << c.what << ": the word is as it was";
    EXPECT_EQ(bench.S.COMERR, 99) << c.what;
    EXPECT_EQ(bench.S.COMOK, 0) << c.what;
    EXPECT_FALSE(bench.port.isOpen()) << c.what;
    EXPECT_EQ(bench.h.beeps(), 1) << c.what;
    EXPECT_TRUE(bench.screenHas("***** Communications error.")) << c.what;
    EXPECT_TRUE(bench.h.boxes().empty()) << c.what;
  }
}

// An instrument in continuous-output mode, sending alone or answering commands as well: the
// set-up stops before its first frame, names the setting to change and sends nothing.
TEST(EstablishCommunications, AnInstrumentSendingByItselfIsToldAndNothingIsWritten) {
  for (const Instrument& meter : {DPM, WEIGHT, COUNTER}) {
    for (const bool answers : {false, true}) {
      const std::string what = std::string(meter.type) + (answers ? ", answering" : ", sending alone");
      LinkBench bench(meter.type, {"1", "{ENTER}"});
      const int cfg = std::stoi(meter.cfgAddr, nullptr, 16);
      bench.instrument.setWords(cfg, "4A07");
      bench.instrument.setBytes(std::stoi(meter.capAddr, nullptr, 16), "FF");
      if (!answers) bench.instrument.scripted.assign(5, Answer{});
      StreamReadings(bench.port);
      bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
      EXPECT_EQ(bench.instrument.received, "") << what;
      EXPECT_EQ(bench.instrument.words(cfg, 1), "4A07") << what;
      EXPECT_EQ(bench.S.COMERR, 99) << what;
      EXPECT_EQ(bench.S.COMOK, 0) << what;
      EXPECT_FALSE(bench.port.isOpen()) << what;
      EXPECT_EQ(bench.h.beeps(), 1) << what;
      EXPECT_TRUE(bench.screenHas("   ***** Communications error. Check serial cable and try again.\n" +
                                  ContinuousOutputLines(bench.S.METER_S) + "\n   Hit any key to continue\n"))
          << what << "\n" << bench.screen();
      for (const std::string& row : bench.h.rows()) EXPECT_LE(row.size(), 77u) << what << ": " << row;
    }
  }
}

// A word read in lower case goes out in upper case, the form of every frame: the probe and
// the word put back alike, never a mix of the two.
TEST(EstablishCommunications, AWordReadInLowerCaseIsWrittenInUpperCase) {
  struct Case {
    Instrument meter;
    const char* word;
    const char* probe;
    const char* putBack;
  };
  const Case cases[] = {
      {DPM, "4a0c", "4B0C", "4A0C"}, {WEIGHT, "fe0c", "FF0C", "FE0C"}, {COUNTER, "4f1c", "471C", "4F1C"}};
  for (const Case& c : cases) {
    LinkBench bench(c.meter.type, {"1"});
    const std::string cfg = c.meter.cfgAddr;
    bench.instrument.setWords(std::stoi(cfg, nullptr, 16), c.word);
    bench.instrument.setBytes(std::stoi(c.meter.capAddr, nullptr, 16), "FF");
    bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
    EXPECT_EQ(bench.instrument.received, Frame("A1") + Frame("X1" + cfg) + Frame("W1" + cfg + c.probe) +
                                             Frame("G1" + std::string(c.meter.capAddr)) +
                                             Frame("W1" + cfg + c.putBack))
        << c.word;
    EXPECT_EQ(bench.S.COMOK, 1) << c.word;
  }
}

TEST(EstablishCommunications, TheWordPutBackAfterAFailedCapabilityReadWaitsItsPause) {
  LinkBench bench("C", {"1", "{ENTER}"});
  bench.instrument.setWords(0x1F, "4F12");
  bench.instrument.scripted = {std::nullopt, std::nullopt, std::nullopt, Answer{{0, "0C0C\r"}}};
  bench.h.runToEnd([&] { EstablishCommunications(bench.run); });
  ASSERT_EQ(bench.port.frameEnds.size(), 5u);
  // The reply ends 40 quiet ticks after it came, then the pause of WAITTICKS.
  EXPECT_NEAR((bench.port.frameEnds[4] - bench.port.frameEnds[3]) * 18.2, 40 + 40, 1.5);
  EXPECT_EQ(bench.instrument.frames.back(), Frame("W11F4F12"));
  EXPECT_EQ(bench.instrument.words(0x1F, 1), "4F12");
}

// A window closed while the curve bit is set for the probe: the word still goes back as first
// read before the run ends, so the instrument is not left in Morvane mode.
TEST(EstablishCommunications, AWindowClosedDuringTheProbePutsTheWordBackBeforeTheRunEnds) {
  for (const char* closedAt : {"W115", "G1DE"}) {
    SCOPED_TRACE(closedAt);
    LinkBench bench("D", {"1"});
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.setBytes(0xDE, "01");
    bench.instrument.frameArrived = [&](const std::string& frame) {
      if (frame.starts_with("*1" + std::string(closedAt))) bench.h.closeWindow();
    };
    EXPECT_EQ(bench.h.runToEnd([&] { EstablishCommunications(bench.run); }), 0) << "ended as a closed window ends it";
    EXPECT_EQ(bench.instrument.received, Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") +
                                             Frame("W1154A07"));
    EXPECT_EQ(bench.instrument.words(0x15, 1), "4A07");
    EXPECT_FALSE(bench.screenHas("Communications Established"));
  }
}

// The same on a noisy line (a byte every tick from the probe on, never a CR): the capability
// read would go on for its long bound, past the time a closed run is held; the close cuts it
// short and the word goes back before the run ends.
TEST(EstablishCommunications, AWindowClosedDuringTheProbeOfANoisyLinePutsTheWordBack) {
  LinkBench bench("D", {"1"});
  bench.instrument.setWords(0x15, "4A07");
  bench.instrument.setBytes(0xDE, "01");
  bench.instrument.frameArrived = [&](const std::string& frame) {
    if (frame == Frame("W1154B07")) {
      for (int tick = 1; tick < 2000; ++tick) bench.port.deliver("~", tick);
    }
    if (frame == Frame("G1DE")) bench.h.closeWindow();
  };
  EXPECT_EQ(bench.h.runToEnd([&] { EstablishCommunications(bench.run); }), 0) << "ended as a closed window ends it";
  EXPECT_EQ(bench.instrument.received,
            Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07"));
  EXPECT_EQ(bench.instrument.words(0x15, 1), "4A07");
  EXPECT_FALSE(bench.screenHas("*****")) << "a read cut short by the close blames no cable";
}

}  // namespace
}  // namespace morvane::linktest
