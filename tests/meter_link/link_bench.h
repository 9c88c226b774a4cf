// The bench the link's tests run on: a headless console on a manual clock, the in-memory port
// wired to a simulated instrument, the shared state as the start-up leaves it; a sample .prm file.
// Use it for anything that touches the serial line (tests/support/README.md: which harness when).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/headless.h"
#include "shared/shared_state.h"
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

  // The link as a successful set-up leaves it: port 3 open, COMOK = 1; the port hands over one
  // byte per read when asked to.
  void linkUp(bool oneBytePerRead = false);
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

// The two lines of the parameter file the link's tests send.
inline const std::string LINE1 = "0004002A01F40BB8000000C8FFCE0190FE700320FC180640F830012CFFD600960032FF9C00640000000A";
inline const std::string LINE2 = "00640096012C01F4025803200384041A04B0051405DC06A40708076C07D0083408980A2B0C1C00FF0001";

// Writes pump.prm in the current directory from two lines; gives its base name "pump".
std::string WriteParameterFile(const std::string& line1 = LINE1, const std::string& line2 = LINE2);

// A reading as an instrument in continuous-output mode sends it, ten times a second.
inline const std::string READING = "  1234\r\n";
inline constexpr double READINGTICKS = 1.82;
// The instrument starts sending READING by itself now and goes on for `forTicks`.
void StreamReadings(FakeInstrumentPort& port, double forTicks = 2000);
// The two lines that tell an instrument in continuous-output mode, as the screen shows them.
std::string ContinuousOutputLines(const std::string& METER);

// The two ways a test feeds what the instrument sends: all that has come in one batch, and one
// byte per read, as a line that splits it; and how each is named in a failure.
inline constexpr bool ONEBYTEPERREAD[] = {false, true};
inline std::string Fed(bool oneBytePerRead) { return oneBytePerRead ? ", one byte per read" : ", whole"; }

// What a byte read undoes before the link goes down, for reads that changed nothing.
inline const std::function<void()> NothingToUndo = [] {};

// How many times `part` stands in `text` (overlaps counted).
std::size_t Occurrences(const std::string& text, const std::string& part);

// "*1" + body + CR.
std::string Frame(const std::string& body);

}  // namespace morvane::linktest
