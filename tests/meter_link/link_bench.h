// The bench the link's tests run on: a headless console on a manual clock, the in-memory port
// wired to a simulated instrument, and the shared state as the start-up leaves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/shared_state.h"
#include "tests/meter_link/fake_instrument_port.h"
#include "tests/meter_link/simulated_instrument.h"

namespace morvane::linktest {

class LinkBench {
 public:
  // METERTYPE "D", "W" or "C"; `keys` are the key script lines the run will read.
  explicit LinkBench(const std::string& METERTYPE, const std::vector<std::string>& keys = {});

  SimulatedInstrument instrument;

 private:
  std::unique_ptr<FakeInstrumentPort> portOwner_;

 public:
  FakeInstrumentPort& port;
  console::HeadlessConsole h;
  SharedState S;
  Run run{S, h.con};

  // The link as a successful set-up leaves it: port 3 open, COMOK = 1.
  void linkUp();
  // Ticks on the manual clock since the start of the run (not wrapped).
  double ticks();
  // Moves the clock on to the middle of tick `tick` (of the day).
  void advanceToTick(double tick);
  // The bytes the instrument received since the last call, and the rows of the screen.
  std::string takeReceived();
  std::string screen() const;
  bool screenHas(const std::string& text) const;

 private:
  std::size_t receivedSeen_ = 0;
};

// "*1" + body + CR.
std::string Frame(const std::string& body);

}  // namespace morvane::linktest
