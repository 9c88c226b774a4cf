// The shared pieces of the runs on a pseudo-terminal instrument.
#include "tests/meter_link/pty_runs.h"

#include <signal.h>

#include <chrono>
#include <thread>

namespace morvane::linktest {

// Writes `word` at 0x15 and "01" at 0xDE on the pseudo-terminal's instrument. It returns that same
// instrument so callers can set more state on it, as DpmWithBlankLines does.
SimulatedInstrument& CapableDpm(PtyInstrument& pty, const std::string& word) {
  SimulatedInstrument& meter = pty.instrument();
  meter.setWords(0x15, word);
  meter.setBytes(0xDE, "01");
  return meter;
}

SimulatedInstrument& DpmWithBlankLines(PtyInstrument& pty) {
  // Builds on CapableDpm with "4A06". It then fills the words at 0x69 and 0x54 with 84 zeros each,
  // the length of a parameter line.
  SimulatedInstrument& meter = CapableDpm(pty, "4A06");
  meter.setWords(0x69, std::string(84, '0'));
  meter.setWords(0x54, std::string(84, '0'));
  return meter;
}

std::deque<std::optional<Answer>> AfterTheSetUp(std::initializer_list<std::optional<Answer>> next) {
  // The set-up frames come first, so they take the ESTABLISH_ANSWERS in order; `next` answers only
  // the frames after them.
  std::deque<std::optional<Answer>> answers = ESTABLISH_ANSWERS;
  answers.insert(answers.end(), next);
  return answers;
}

void SignalAtFrame(SimulatedInstrument& meter, SignalledRun& run, const std::string& signalledAt, int closing,
                   const std::string& lastFrame) {
  // A promise's future can be taken only once, so it is shared here. runner.get() blocks until
  // RunSignalled has set the child's pid.
  meter.frameArrived = [&run, runner = run.runner.get_future().share(), signalledAt, closing, lastFrame,
                        lastSeen = false](const std::string& arrived) mutable {
    if (arrived == signalledAt) {
      ::kill(runner.get(), closing);
      // Holds the answer to the signalled frame so the runner takes the signal before the transfer
      // goes on.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // lastSeen keeps set_value to one call: a second arrival of lastFrame would otherwise throw
    // std::future_error.
    if (arrived == lastFrame && !lastSeen) {
      lastSeen = true;
      run.lastFrameIn.set_value();
    }
  };
}

Outcome RunSignalled(SignalledRun& signalled, PtyInstrument& pty, const std::vector<std::string>& keys, LinkTime time) {
  HeadlessChild child(keys, 2, pty.path(), time);
  // Frame callbacks that reach the signalled frame wait on this value before they call kill.
  signalled.runner.set_value(child.pid());
  const Outcome run = child.wait();
  // Waits at most 10 s; the result is ignored, so a last frame that never comes only delays the
  // stop.
  signalled.lastFrameIn.get_future().wait_for(std::chrono::seconds(10));
  pty.stop();
  return run;
}

}  // namespace morvane::linktest
