// The real program, run headless on real time, against pseudo-terminal meters whose timing
// real lines have: continuous output slower than a reply's quiet time, a write acknowledged
// late, a stray line after a read-back, a power-on banner, and line noise while a closing signal
// comes during the set-up's probe. (An echoing line and replies in lower case are cases of the
// whole run in end_to_end_test.cpp.)
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/meter_link/headless_child.h"
#include "tests/meter_link/link_bench.h"
#include "tests/meter_link/pty_instrument.h"
#include "tests/meter_link/pty_runs.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

using std::chrono::milliseconds;

// The longest time between two lines of the instrument's stream sent before `end`.
std::chrono::duration<double> LongestGap(const PtyInstrument& pty, std::chrono::steady_clock::time_point end) {
  std::chrono::duration<double> longest{0};
  for (std::size_t i = 1; i < pty.streamSent.size() && pty.streamSent[i] <= end; ++i) {
    longest = std::max<std::chrono::duration<double>>(longest, pty.streamSent[i] - pty.streamSent[i - 1]);
  }
  return longest;
}

// A Counter whose gate gives a reading every 3 s, and a display at its slowest output rate: the
// set-up hears a reading before its first frame and a second within as long again, says what it
// is, and sends nothing. A machine too loaded to keep the instrument's period leaves more than a
// listen between two lines: that run shows nothing of the program and is skipped.
TEST(LineHabits, ContinuousOutputSlowerThanTheQuietTimeIsToldAndNothingIsSent) {
  // The listen, less the tick its start may fall late in, and some slack.
  const std::chrono::duration<double> longestKeptPeriod{5.4};
  for (const milliseconds interval : {milliseconds(3000), milliseconds(5000)}) {
    SCOPED_TRACE(interval.count());
    ScratchDirectory scratch;
    PtyInstrument pty(READING, interval);
    SimulatedInstrument& meter = pty.instrument();
    meter.setWords(0x1F, "4A06");
    meter.setBytes(0x34, "0C");
    const Outcome run = RunHeadless({"C", "M", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
    const auto runEnded = std::chrono::steady_clock::now();
    pty.stop();

    const std::chrono::duration<double> gap = LongestGap(pty, runEnded);
    if (gap > longestKeptPeriod) {
      GTEST_SKIP() << "the instrument's lines came " << gap.count() << " s apart, not " << interval.count()
                   << " ms: the machine was too loaded to keep their period";
    }
    EXPECT_EQ(run.exitCode, 0) << run.screens;
    EXPECT_EQ(Occurrences(run.screens, "***** Communications error. Check serial cable and try again.\n" +
                                           ContinuousOutputLines("Counter")),
              1u)
        << run.screens;
    EXPECT_EQ(meter.received, "");
    EXPECT_EQ(meter.words(0x1F, 1), "4A06");
  }
}

// M returns as soon as its write is out; the meter acknowledges it only once L's read has gone
// out, and answers that read 1.5 s later. L passes over the late acknowledgement, reads the word
// and writes it, with nothing to report. The acknowledgement goes out in answer to L's read, so
// however loaded the machine, no flush before that read can drop it.
TEST(LineHabits, MThenLWithAMeterThatAcknowledgesWritesSlowly) {
  ScratchDirectory scratch;
  PtyInstrument pty;
  SimulatedInstrument& meter = CapableDpm(pty);
  meter.scripted = AfterTheSetUp({AS_USUAL, SILENCE,                           // M's read and write
                                  Answer{{0, "\r\n"}, {27, "4B07\r\n"}}});  // L's read
  const Outcome run = RunHeadless({"D", "M", "2", "L", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(run.screens.find("*****"), std::string::npos) << run.screens;
  const std::string establish = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07");
  EXPECT_EQ(meter.received, establish + Frame("X115") + Frame("W1154B07") + Frame("X115") + Frame("W1154A07"));
  EXPECT_EQ(meter.words(0x15, 1), "4A07");
}

// A meter that sends one line by itself 0.5 s after each read-back equal to what was sent: the
// parameters are verified.
TEST(LineHabits, AStrayLineAfterTheReadBackLeavesTheParametersVerified) {
  ScratchDirectory scratch;
  WriteParameterFile();
  PtyInstrument pty;
  SimulatedInstrument& meter = CapableDpm(pty);
  meter.scripted = AfterTheSetUp({AS_USUAL, AS_USUAL, AS_USUAL,  // A1 and the two lines
                                  Answer{{0, LINE2 + "\r\n"}, {9, "OVLD\n"}}, Answer{{0, LINE1 + "\r\n"}, {9, "OVLD\n"}}});
  const Outcome run = RunHeadless({"D", "S", "pump", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(run.screens.find("*****"), std::string::npos) << run.screens;
  EXPECT_NE(run.screens.find("<<< Data properly received and stored in DPM >>>"), std::string::npos) << run.screens;
  EXPECT_EQ(meter.words(0x69, 21), LINE2);
  EXPECT_EQ(meter.words(0x54, 21), LINE1);
}

// A meter that greets the link with a banner once, 2 s after the program has set the port up:
// the set-up hears no second line, goes on, and M switches the mode.
TEST(LineHabits, APowerOnBannerDuringTheListenIsNoStream) {
  ScratchDirectory scratch;
  PtyInstrument pty("DPM V2.10\r\n", milliseconds(2000));
  pty.streamLines = 1;
  pty.streamFromPortSetUp = true;
  SimulatedInstrument& meter = CapableDpm(pty);
  meter.scripted = ESTABLISH_ANSWERS;
  const Outcome run = RunHeadless({"D", "M", "2", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(pty.streamSent.size(), 1u);
  EXPECT_EQ(run.screens.find("*****"), std::string::npos) << run.screens;
  const std::string establish = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07");
  EXPECT_EQ(meter.received, establish + Frame("X115") + Frame("W1154B07"));
  EXPECT_EQ(meter.words(0x15, 1), "4B07");
}

// Line noise, a byte every 50 ms and never a CR, from the moment the probe sets the curve bit:
// Ctrl-C during the capability read cuts that read short, so the word still goes back within
// the time a closed run is held, and the run ends as a close ends it.
TEST(LineHabits, ASignalDuringTheProbeOnANoisyLinePutsTheWordBack) {
  ScratchDirectory scratch;
  SignalledRun signalled;  // outlives the instrument's thread
  PtyInstrument pty;
  SimulatedInstrument& meter = CapableDpm(pty, "4A06");
  const std::string putBack = Frame("W1154A06");
  SignalAtFrame(meter, signalled, Frame("G1DE"), SIGINT, putBack);
  meter.frameArrived = [&pty, signal = meter.frameArrived](const std::string& frame) {
    if (frame == Frame("W1154B06")) {
      pty.streamInterval = milliseconds(50);
      pty.streamLine = "~";
    }
    signal(frame);
  };
  const Outcome run = RunSignalled(signalled, pty, {"D", "M", "2", "{ENTER}", "Q", "{ENTER}"}, LinkTime::Real);

  EXPECT_EQ(run.endedBySignal, 0) << run.screens;
  EXPECT_EQ(run.exitCode, 0) << "a close's exit code\n" << run.screens;
  EXPECT_EQ(run.screens.find("Communications Established"), std::string::npos) << run.screens;
  EXPECT_EQ(meter.received, Frame("A1") + Frame("X115") + Frame("W1154B06") + Frame("G1DE") + putBack);
  EXPECT_EQ(meter.words(0x15, 1), "4A06");
}

}  // namespace
}  // namespace morvane::linktest
