// The shared pieces of the runs on a pseudo-terminal instrument.
#include "tests/meter_link/pty_runs.h"

#include <signal.h>

#include <chrono>
#include <thread>

namespace morvane::linktest {

SimulatedInstrument& CapableDpm(PtyInstrument& pty, const std::string& word) {
  SimulatedInstrument& meter = pty.instrument();
  meter.setWords(0x15, word);
  meter.setBytes(0xDE, "01");
  return meter;
}

void SignalAtFrame(SimulatedInstrument& meter, SignalledRun& run, const std::string& signalledAt, int closing,
                   const std::string& lastFrame) {
  meter.frameArrived = [&run, runner = run.runner.get_future().share(), signalledAt, closing, lastFrame,
                        lastSeen = false](const std::string& arrived) mutable {
    if (arrived == signalledAt) {
      ::kill(runner.get(), closing);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (arrived == lastFrame && !lastSeen) {
      lastSeen = true;
      run.lastFrameIn.set_value();
    }
  };
}

}  // namespace morvane::linktest
