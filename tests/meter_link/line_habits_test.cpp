// The real program, run headless on real time, against pseudo-terminal meters whose timing
// real lines have: continuous output slower than a reply's quiet time, a write acknowledged
// late, and line noise while a closing signal comes during the set-up's probe. (An echoing line
// and replies in lower case are cases of the whole run in end_to_end_test.cpp.)
#include <gtest/gtest.h>

#include <signal.h>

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

// A Counter whose gate gives a reading every 3 s, and a display at its slowest output rate:
// the set-up hears the reading before its first frame, says what it is, and sends nothing.
TEST(LineHabits, ContinuousOutputSlowerThanTheQuietTimeIsToldAndNothingIsSent) {
  for (const milliseconds interval : {milliseconds(3000), milliseconds(5000)}) {
    SCOPED_TRACE(interval.count());
    ScratchDirectory scratch;
    PtyInstrument pty(READING, interval);
    SimulatedInstrument& meter = pty.instrument();
    meter.setWords(0x1F, "4A06");
    meter.setBytes(0x34, "0C");
    const Outcome run = RunHeadless({"C", "M", "2", "{ENTER}", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
    pty.stop();

    EXPECT_EQ(run.exitCode, 0) << run.screens;
    EXPECT_EQ(Occurrences(run.screens, "***** Communications error. Check serial cable and try again.\n" +
                                           ContinuousOutputLines("Counter")),
              1u)
        << run.screens;
    EXPECT_EQ(meter.received, "");
    EXPECT_EQ(meter.words(0x1F, 1), "4A06");
  }
}

// M returns as soon as its write is out; the meter acknowledges it 1.5 s later, after L's read
// has gone out and before L's reply. L reads the word and writes it, with nothing to report.
TEST(LineHabits, MThenLWithAMeterThatAcknowledgesWritesSlowly) {
  ScratchDirectory scratch;
  PtyInstrument pty;
  SimulatedInstrument& meter = CapableDpm(pty);
  meter.answerToWrite = {{27, "\r\n"}};
  const Outcome run = RunHeadless({"D", "M", "2", "L", "Q", "{ENTER}"}, 2, pty.path(), LinkTime::Real);
  pty.stop();

  EXPECT_EQ(run.exitCode, 0) << run.screens;
  EXPECT_EQ(run.screens.find("*****"), std::string::npos) << run.screens;
  const std::string establish = Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") + Frame("W1154A07");
  EXPECT_EQ(meter.received, establish + Frame("X115") + Frame("W1154B07") + Frame("X115") + Frame("W1154A07"));
  EXPECT_EQ(meter.words(0x15, 1), "4A07");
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
