// The real program, run headless, against the simulated instrument on a pseudo-terminal:
// a parameter file sent and verified, both mode switches (also over an echoing line and with
// replies in lower case), a word among readings, ports that cannot be opened, and the runner
// ended by a signal in the middle of a transfer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "console/termios_port.h"
#include "tests/meter_link/headless_child.h"
#include "tests/meter_link/link_bench.h"
#include "tests/meter_link/pty_instrument.h"
#include "tests/meter_link/pty_runs.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

// A whole run of the link: set-up, send and verify, M and L. The meter answers as usual (with
// a "52" line before each reply), or as some lines and meters answer: every frame sent back
// first (a two-wire RS-485 adapter), the words in lower case. Each works as any meter does: the
// same frames, the parameters verified, both modes switched.
TEST(EndToEnd, SendVerifyAndSwitchModes) {
  struct Case {
    const char* habit;
    const char* readPrefix;
    bool echoes;
    bool lowerCase;
  };
  const Case cases[] = {{"as usual", "52\r", false, false},
                        {"echo", "", true, false},
                        {"lower case", "", false, true},
                        {"echo and lower case", "", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.habit);
    ScratchDirectory scratch;
    WriteParameterFile();
    PtyInstrument pty;
    pty.echoes = c.echoes;
    SimulatedInstrument& meter = CapableDpm(pty);
    meter.readPrefix = c.readPrefix;
    meter.lowerCaseReplies = c.lowerCase;
    meter.scripted = AfterTheSetUp({AS_USUAL, AS_USUAL, AS_USUAL, AS_USUAL, AS_USUAL,  // send and verify
                                    AS_USUAL, SILENCE,                                 // Morvane mode
                                    AS_USUAL, AS_USUAL});                              // linear mode
    const Outcome run = RunHeadless({"D", "S", "pump", "2", "{ENTER}", "M", "L", "Q", "{ENTER}"}, 2, pty.path());
    pty.stop();

    EXPECT_EQ(run.exitCode, 0) << run.screens;
    EXPECT_EQ(run.screens.find("*****"), std::string::npos) << run.screens;
    EXPECT_NE(run.screens.find("<<<  Communications Established  >>>"), std::string::npos) << run.screens;
    EXPECT_NE(run.screens.find("<<< Data properly received and stored in DPM >>>"), std::string::npos);
    const std::string establish = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07");
    const std::string send =
        Frame("A1") + Frame("WL69" + LINE2) + Frame("WL54" + LINE1) + Frame("XL69") + Frame("XL54");
    const std::string morvane = Frame("X115") + Frame("W1154B07");
    const std::string linear = Frame("X115") + Frame("W1154A07");
    EXPECT_EQ(meter.received, establish + send + morvane + linear);
    EXPECT_EQ(meter.words(0x69, 21), LINE2);
    EXPECT_EQ(meter.words(0x54, 21), LINE1);
    EXPECT_EQ(meter.words(0x15, 1), "4A07");
  }
}

// A noisy line answers the configuration word with "01K3": M ends in the communications error
// and no word built from it reaches the instrument.
TEST(EndToEnd, ANoisyConfigurationWordIsNeverWrittenBack) {
  ScratchDirectory scratch;
  PtyInstrument pty;
  SimulatedInstrument& meter = pty.instrument();
  meter.setWords(0x15, "01K3");
  meter.setBytes(0xDE, "01");
  const Outcome run = RunHeadless({"D", "M", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path());
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(Occurrences(run.screens, "***** Communications error. Check serial cable and try again."), 1u)
      << run.screens;
  EXPECT_EQ(meter.received, Frame("A1") + Frame("X115"));
  EXPECT_EQ(meter.words(0x15, 1), "01K3");
}

// The meter answers the configuration word's read with readings and the word in one write, as a
// loaded line may hand them over at once: the set-up tells continuous output, takes no word from
// two lines and writes nothing.
TEST(EndToEnd, AWordAmongReadingsInOneWriteIsNeverWritten) {
  for (const char* answer :
       {"  1234\n  1235\n  1236\r", "  1234\n4A07\r\n", "  1234\r\n4A07\r\n", "4A07\r\n  1234\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(answer)));
    ScratchDirectory scratch;
    PtyInstrument pty;
    SimulatedInstrument& meter = CapableDpm(pty);
    meter.scripted = {AS_USUAL, Answer{{0, answer}}};
    const Outcome run = RunHeadless({"D", "M", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path());
    pty.stop();

    EXPECT_EQ(run.exitCode, 0) << run.screens;
    EXPECT_EQ(Occurrences(run.screens, ContinuousOutputLines("DPM")), 1u) << run.screens;
    EXPECT_EQ(meter.received, Frame("A1") + Frame("X115"));
    EXPECT_EQ(meter.words(0x15, 1), "4A07");
  }
}

// The adapter is pulled in the middle of line 2: one communications error, no box, nothing
// claimed; the program goes on to its menu.
TEST(EndToEnd, AnAdapterPulledDuringASendIsOneReport) {
  ScratchDirectory scratch;
  WriteParameterFile();
  PtyInstrument pty;
  SimulatedInstrument& meter = CapableDpm(pty);
  meter.scripted = ESTABLISH_ANSWERS;
  const std::size_t establish = 5 + 7 + 11 + 7 + 11;
  pty.hangsUpAfterBytes = establish + 5 + 40;
  const Outcome run = RunHeadless({"D", "S", "pump", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path());
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(run.screens.find("--- box"), std::string::npos) << run.screens;
  EXPECT_EQ(Occurrences(run.screens, "***** Communications error. Check serial cable and try again."), 1u)
      << run.screens;
  EXPECT_EQ(run.screens.find("<<< Data sent >>>"), std::string::npos);
  EXPECT_EQ(run.screens.find("<<< Data properly received"), std::string::npos);
  EXPECT_EQ(meter.received.size(), *pty.hangsUpAfterBytes);
}

// The readings of a meter in continuous-output mode set to end its lines with LF alone.
const std::string READING_LF = "  1234\n";

// A DPM in continuous-output mode, sending alone or answering commands as well, its lines ended
// by CR LF or by LF alone: M and L each stop before the set-up's first frame with the setting
// named, and nothing reaches the meter.
TEST(EndToEnd, AMeterSendingByItselfIsToldAndGetsNoWord) {
  for (const std::string& reading : {READING, READING_LF}) {
    for (const bool answers : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(reading) + (answers ? " answering" : " sending alone"));
      ScratchDirectory scratch;
      PtyInstrument pty(reading);
      SimulatedInstrument& meter = CapableDpm(pty);
      if (!answers) meter.scripted.assign(4, SILENCE);
      const Outcome run = RunHeadless({"D", "M", "2", "{ENTER}", "L", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path());
      pty.stop();

      EXPECT_EQ(run.exitCode, 0) << run.screens;
      EXPECT_EQ(Occurrences(run.screens, ContinuousOutputLines("DPM")), 2u) << run.screens;
      EXPECT_EQ(meter.received, "");
      EXPECT_EQ(meter.words(0x15, 1), "4A07");
    }
  }
}

// The link came up with the meter answering as usual; after M it is put in continuous-output
// mode, its lines ended by CR LF or by LF alone: L writes nothing, and the next M, which sets
// the link up again, sends nothing.
TEST(EndToEnd, AMeterThatStartsSendingByItselfOnceTheLinkIsUpGetsNoWord) {
  for (const std::string& reading : {READING, READING_LF}) {
    SCOPED_TRACE(::testing::PrintToString(reading));
    ScratchDirectory scratch;
    PtyInstrument pty;
    SimulatedInstrument& meter = CapableDpm(pty);
    meter.scripted = AfterTheSetUp({AS_USUAL, SILENCE});  // Morvane mode
    meter.frameArrived = [&](const std::string&) {
      if (meter.frames.size() == 7) pty.streamLine = reading;  // M's write, after the set-up's five frames and M's read
    };
    const Outcome run =
        RunHeadless({"D", "M", "2", "L", "{ENTER}", "M", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path());
    pty.stop();

    EXPECT_EQ(run.exitCode, 0) << run.screens;
    EXPECT_EQ(Occurrences(run.screens, ContinuousOutputLines("DPM")), 2u) << run.screens;
    const std::string establish = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07");
    EXPECT_EQ(meter.received, establish + Frame("X115") + Frame("W1154B07") + Frame("X115"));
    EXPECT_EQ(meter.words(0x15, 1), "4B07");
  }
}

TEST(EndToEnd, PortThatCannotBeOpenedOrIsInUse) {
  ScratchDirectory scratch;
  PtyInstrument pty;
  // Its lock file goes to the test's folder, not to the machine's lock directory.
  console::TermiosSerialPort otherProgram({std::filesystem::current_path().string()});
  ASSERT_EQ(otherProgram.open(pty.path()), 0);

  struct Case {
    const char* what;
    int com;
    std::string device;
    const char* reason;
  };
  const Case cases[] = {
      {"no such device", 1, "/nonexistent/ttyS0", "No such file or directory"},
      {"not a terminal", 4, "/dev/null", "Not a serial device"},
      {"in use by another program", 3, pty.path(), "In use by another program"},
  };
  for (const Case& c : cases) {
    const std::string port(1, static_cast<char>('0' + c.com));
    const Outcome run = RunHeadless({"W", "L", port, "{ENTER}", "Q", "{ENTER}"}, c.com, c.device);
    EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.screens;
    const std::string com = "COM" + port;
    EXPECT_NE(run.screens.find("   ***** Unable to open communications\n"
                               "   ***** " + com + " is " + c.device + ": " + c.reason + ".\n"
                               "   ***** Set MORVANE_" + com + " to use another device as " + com + ".\n\n"
                               "         Hit any key to return to the menu"),
              std::string::npos)
        << c.what << "\n" << run.screens;
  }
  pty.stop();
  EXPECT_EQ(pty.instrument().received, "");
}

// Ctrl-C, a shutdown or a closed terminal while a transfer is under way: the transfer ends as a
// closed window lets it end, whole, and the run ends right after it with a close's exit code.
TEST(EndToEnd, ASignalDuringATransferLetsItFinishAndEndsTheRunAsAClose) {
  const std::vector<std::string> establish = {"A1", "X115", "W1154B06", "G1DE", "W1154A06"};
  std::vector<std::string> send = establish;
  send.insert(send.end(), {"A1", "WL69" + LINE2, "WL54" + LINE1});
  struct Case {
    const char* moment;
    int signal;
    std::vector<std::string> keys;
    std::string signalledAt;          // the frame whose arrival the signal is sent at
    std::vector<std::string> frames;  // every frame the instrument receives
    bool sends;                       // the parameter lines reach the instrument
    const char* notShown;             // the next step's line, which the run must not reach
  };
  const Case cases[] = {
      // The probe has set the curve bit: the word must get its own value back, not stay 4B06.
      {"the probe", SIGTERM, {"D", "M", "2", "{ENTER}", "Q", "{ENTER}"}, "W1154B06", establish, false,
       "Communications Established"},
      // Line 2 is out and line 1 not yet: both must reach the instrument, never a mixed curve.
      {"between the parameter lines", SIGINT, {"D", "S", "pump", "2", "{ENTER}", "Q", "{ENTER}"}, "WL69" + LINE2,
       send, true, "<<< Data sent >>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    ScratchDirectory scratch;
    WriteParameterFile();
    SignalledRun signalled;  // outlives the instrument's thread
    PtyInstrument pty;
    SimulatedInstrument& meter = DpmWithBlankLines(pty);
    meter.scripted = ESTABLISH_ANSWERS;
    SignalAtFrame(meter, signalled, Frame(c.signalledAt), c.signal, Frame(c.frames.back()));
    const Outcome run = RunSignalled(signalled, pty, c.keys);

    EXPECT_EQ(run.endedBySignal, 0) << run.screens;
    EXPECT_EQ(run.exitCode, 0) << "a close's exit code\n" << run.screens;
    EXPECT_EQ(run.screens.find(c.notShown), std::string::npos) << run.screens;
    std::string wire;
    for (const std::string& body : c.frames) wire += Frame(body);
    EXPECT_EQ(meter.received, wire);
    EXPECT_EQ(meter.words(0x15, 1), "4A06");
    EXPECT_EQ(meter.words(0x69, 21), c.sends ? LINE2 : std::string(84, '0'));
    EXPECT_EQ(meter.words(0x54, 21), c.sends ? LINE1 : std::string(84, '0'));
  }
}

}  // namespace
}  // namespace morvane::linktest
