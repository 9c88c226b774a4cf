// The mode switches: the configuration word read, the bits changed, the word written, the
// counter's curve prompt, and what happens when the link is down or a read fails.
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

TEST(ModeSwitch, WordsWrittenWithTheLinkUp) {
  struct Case {
    const char* type;
    bool morvane;
    const char* read;
    std::vector<std::string> keys;  // the counter's curve answers
    const char* written;
  };
  const Case cases[] = {
      {"D", false, "4B07", {}, "4A07"},  {"D", true, "4A07", {}, "4B07"},
      {"D", true, "4B07", {}, "4B07"},   {"D", false, "4A07", {}, "4A07"},
      {"W", false, "0107", {}, "0007"},  {"W", true, "FE07", {}, "FF07"},
      {"C", false, "4C12", {}, "4412"},  {"C", false, "FF12", {}, "F712"},
      {"C", true, "4412", {"1"}, "4812"}, {"C", true, "4412", {"2"}, "4C12"},
      {"C", true, "4F12", {"1"}, "4B12"}, {"C", true, "0312", {"2"}, "0F12"},
      // A word read in lower case goes out in upper case, the changed byte and the kept one alike.
      {"D", true, "4a0c", {}, "4B0C"},    {"W", false, "4b0c", {}, "4A0C"},
      {"C", false, "4c1f", {}, "441F"},   {"C", true, "44fc", {"2"}, "4CFC"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.type) + (c.morvane ? " Morvane " : " linear ") + c.read;
    LinkBench bench(c.type, c.keys);
    bench.linkUp();
    const std::string cfg = bench.S.CFGADDR_S;
    bench.instrument.setWords(std::stoi(cfg, nullptr, 16), c.read);
    bench.h.runToEnd([&] { c.morvane ? SetMorvaneMode(bench.run) : SetLinearMode(bench.run); });
    EXPECT_EQ(bench.instrument.received, Frame("X1" + cfg) + Frame("W1" + cfg + c.written)) << what;
    EXPECT_EQ(bench.S.COMERR, 0) << what;
    EXPECT_EQ(bench.h.beeps(), 0) << what;
  }
}

TEST(ModeSwitch, ScreenOrderAndPausesWithTheLinkUp) {
  // Linear: pause after the read, then a wait for the line end after the write.
  LinkBench linear("D");
  linear.linkUp();
  linear.instrument.setWords(0x15, "4B07");
  linear.instrument.answerToWrite = {{5, "\r\n"}};
  linear.h.con.printLine("left over");
  double start = linear.ticks();
  SetLinearMode(linear.run);
  EXPECT_EQ(linear.h.rows().at(0), "");
  EXPECT_EQ(linear.h.rows().at(1), std::string(32, ' ') + "Set Linear Mode");
  EXPECT_EQ(linear.h.rows().at(2), "");
  EXPECT_EQ(linear.h.rows().at(3), "   Wait while setting DPM to Linear Mode");
  EXPECT_EQ(linear.h.rows().at(4), "");
  // The reply ends 40 ticks after it came, 40 more for the pause, 5 to the line end.
  EXPECT_NEAR(linear.ticks() - start, 40 + 40 + 5, 1.5);
  EXPECT_EQ(linear.h.con.bytesWaiting(METERPORT), 0);

  // Morvane: the answer to the write is left waiting.
  LinkBench morvane("D");
  morvane.linkUp();
  morvane.instrument.setWords(0x15, "4A07");
  start = morvane.ticks();
  SetMorvaneMode(morvane.run);
  EXPECT_EQ(morvane.h.rows().at(1), std::string(29, ' ') + "Set Morvane Mode");
  EXPECT_EQ(morvane.h.rows().at(3), "   Wait while setting DPM to Morvane mode");
  EXPECT_NEAR(morvane.ticks() - start, 40 + 40, 1);
  morvane.h.clock().advance(0.1);
  EXPECT_EQ(morvane.h.con.bytesWaiting(METERPORT), 2);
}

// M returns without waiting for the answer to its write; an instrument that acknowledges writes
// with CR LF sends it only after L's read has gone out, before L's reply. The late CR LF is no
// reply and tells no continuous output: L reads the word and writes it.
TEST(ModeSwitch, ALateAcknowledgementOfTheLastWriteIsNotTakenForTheReply) {
  struct Case {
    double acknowledgementTicks;
    double replyTicks;
  };
  const Case cases[] = {{1, 2}, {27, 30}};
  for (const Case& c : cases) {
    const std::string what = "acknowledged after " + std::to_string(c.acknowledgementTicks) + " ticks";
    LinkBench bench("D", {"{ENTER}"});
    bench.linkUp();
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.answerToWrite = {{c.acknowledgementTicks, "\r\n"}};
    bench.h.runToEnd([&] { SetMorvaneMode(bench.run); });
    bench.instrument.replyAfterTicks = c.replyTicks;
    bench.h.runToEnd([&] { SetLinearMode(bench.run); });
    EXPECT_EQ(bench.instrument.received, Frame("X115") + Frame("W1154B07") + Frame("X115") + Frame("W1154A07")) << what;
    EXPECT_EQ(bench.instrument.words(0x15, 1), "4A07") << what;
    EXPECT_EQ(bench.S.COMERR, 0) << what;
    EXPECT_EQ(bench.S.COMOK, 1) << what;
    EXPECT_EQ(bench.h.beeps(), 0) << what << "\n" << bench.screen();
  }
}

TEST(ModeSwitch, CounterCurvePromptCannotBeAbandoned) {
  LinkBench bench("C", {"R", "r", "3", "", " 1", "2"});
  bench.linkUp();
  bench.instrument.setWords(0x1F, "4412");
  bench.h.runToEnd([&] { SetMorvaneMode(bench.run); });
  EXPECT_EQ(bench.h.beeps(), 5);
  EXPECT_EQ(bench.instrument.words(0x1F, 1), "4C12");
  const std::string prompt = "   Morvane 1 or Morvane 2 (2 only with VF board)? > ";
  const std::vector<std::string> rows = bench.h.rows();
  EXPECT_EQ(rows.at(4), "");
  EXPECT_EQ(rows.at(5), prompt + "R");
  EXPECT_EQ(rows.at(6), "   ***** Expecting 1 or 2");
  EXPECT_EQ(rows.at(7), "");
  EXPECT_EQ(rows.at(8), prompt + "r");
  EXPECT_EQ(rows.at(17), prompt + " 1");
  EXPECT_EQ(rows.at(20), prompt + "2");
}

// The counter's curve is 1 or 2 typed alone: an answer that only begins with one is no curve.
TEST(ModeSwitch, CounterCurveAnswerThatIsNotOneDigitIsAskedAgain) {
  LinkBench bench("C", {"2x", "four", "1.0", "1"});
  bench.linkUp();
  bench.instrument.setWords(0x1F, "4412");
  bench.h.runToEnd([&] { SetMorvaneMode(bench.run); });
  EXPECT_EQ(bench.h.beeps(), 3);
  EXPECT_EQ(bench.instrument.words(0x1F, 1), "4812");
}

TEST(ModeSwitch, LinkDownIsEstablishedFirstAndAFailedReadTakesItDownAgain) {
  const std::function<void(morvane::Run&)> switches[] = {SetLinearMode, SetMorvaneMode};
  for (const auto& modeSwitch : switches) {
    LinkBench bench("D", {"2", "{ENTER}", "2", "{ENTER}"});
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.setBytes(0xDE, "01");
    bench.h.runToEnd([&] { modeSwitch(bench.run); });
    EXPECT_EQ(bench.S.COMOK, 1);
    EXPECT_TRUE(bench.screenHas("<<<  Communications Established  >>>")) << "title follows the set-up screen";
    EXPECT_TRUE(bench.screenHas("Wait while setting DPM to "));

    // The word read fails: the communications error, nothing written, the link down.
    bench.takeReceived();
    bench.instrument.scripted = {Answer{}};
    bench.h.runToEnd([&] { modeSwitch(bench.run); });
    EXPECT_EQ(bench.takeReceived(), Frame("X115"));
    EXPECT_EQ(bench.S.COMERR, 99);
    EXPECT_EQ(bench.S.COMOK, 0);

    // The next switch asks for the port again.
    bench.S.COMERR = 0;
    bench.h.runToEnd([&] { modeSwitch(bench.run); });
    EXPECT_EQ(bench.port.openedPaths.size(), 2u);
    EXPECT_EQ(bench.S.COMOK, 1);
  }
}

// A noisy line, or an instrument that sends its readings, answers with a word that is not four
// hexadecimal digits: the switch changes nothing and writes nothing.
TEST(ModeSwitch, AWordThatIsNotHexadecimalIsACommunicationsErrorAndNothingIsWritten) {
  struct Case {
    const char* type;
    bool morvane;
    Answer reply;
  };
  const Answer readings = {{0, " 0123.4\r\n"}, {10, " 0123.5\r\n"}};
  const Case cases[] = {
      {"D", true, {{0, "01K3\r\n"}}},  {"D", false, {{0, "01K3\r\n"}}}, {"W", true, {{0, "4A0 \r"}}},
      {"C", true, {{0, "+412\r"}}},     {"C", false, {{0, "44.2\r"}}},    {"D", true, readings},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.type) + (c.morvane ? " Morvane " : " linear ") + c.reply[0].bytes;
    LinkBench bench(c.type, {"1", "{ENTER}"});
    bench.linkUp();
    bench.instrument.scripted = {c.reply};
    bench.h.runToEnd([&] { c.morvane ? SetMorvaneMode(bench.run) : SetLinearMode(bench.run); });
    EXPECT_EQ(bench.instrument.received, Frame("X1" + bench.S.CFGADDR_S)) << what;
    EXPECT_EQ(bench.S.COMERR, 99) << what;
    EXPECT_EQ(bench.S.COMOK, 0) << what;
    EXPECT_FALSE(bench.port.isOpen()) << what;
    EXPECT_EQ(bench.h.beeps(), 1) << what;
    EXPECT_TRUE(bench.screenHas("   ***** Communications error. Check serial cable and try again.\n")) << what;
  }
}

// An instrument that has been put in continuous-output mode since the link came up, sending
// alone or answering as well: neither switch writes, and the screen names the setting.
TEST(ModeSwitch, AnInstrumentSendingByItselfIsToldAndNothingIsWritten) {
  for (const char* type : {"D", "C"}) {
    for (const bool morvane : {true, false}) {
      for (const bool answers : {false, true}) {
        const std::string what = std::string(type) + (morvane ? " Morvane" : " linear") +
                                 (answers ? ", answering" : ", sending alone");
        LinkBench bench(type, {"{ENTER}"});
        bench.linkUp();
        const std::string cfg = bench.S.CFGADDR_S;
        bench.instrument.setWords(std::stoi(cfg, nullptr, 16), "4A07");
        if (!answers) bench.instrument.scripted.assign(2, Answer{});
        StreamReadings(bench.port);
        bench.h.runToEnd([&] { morvane ? SetMorvaneMode(bench.run) : SetLinearMode(bench.run); });
        EXPECT_EQ(bench.instrument.received, Frame("X1" + cfg)) << what;
        EXPECT_EQ(bench.instrument.words(std::stoi(cfg, nullptr, 16), 1), "4A07") << what;
        EXPECT_EQ(bench.S.COMERR, 99) << what;
        EXPECT_EQ(bench.S.COMOK, 0) << what;
        EXPECT_FALSE(bench.port.isOpen()) << what;
        EXPECT_EQ(bench.h.beeps(), 1) << what;
        EXPECT_FALSE(bench.h.scriptRanOut()) << what << ": no curve asked for, one key taken";
        EXPECT_TRUE(bench.screenHas(ContinuousOutputLines(bench.S.METER_S))) << what << "\n" << bench.screen();
      }
    }
  }
}

TEST(ModeSwitch, FailedSetUpEndsTheSwitchWithoutItsTitle) {
  LinkBench bench("D", {"1", "{ENTER}"});
  bench.port.refuseOpen = true;
  bench.h.runToEnd([&] { SetLinearMode(bench.run); });
  EXPECT_EQ(bench.S.COMERR, 68);
  EXPECT_FALSE(bench.screenHas("Set Linear Mode"));
  EXPECT_EQ(bench.instrument.received, "");
}

// A window closed while the new word goes out: the frame is finished before the run ends, so
// the instrument takes the whole command, never half of one.
TEST(ModeSwitch, AWindowClosedInMidFrameEndsTheRunOnceTheFrameIsOut) {
  LinkBench bench("D");
  bench.linkUp();
  bench.instrument.setWords(0x15, "4B07");
  bench.instrument.byteArrived = [&](const std::string& partial) {
    if (partial == "*1W11") bench.h.closeWindow();
  };
  // The linear switch waits for the write's line end: the run ends there.
  EXPECT_EQ(bench.h.runToEnd([&] { SetLinearMode(bench.run); }), 0) << "ended as a closed window ends it";
  EXPECT_EQ(bench.instrument.received, Frame("X115") + Frame("W1154A07"));
  EXPECT_EQ(bench.instrument.words(0x15, 1), "4A07");
}

}  // namespace
}  // namespace morvane::linktest
