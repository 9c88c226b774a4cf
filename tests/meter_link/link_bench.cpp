// The link bench: console, fake port, instrument and a shared state as the start-up leaves it
// for the chosen instrument.
#include "tests/meter_link/link_bench.h"

#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/console.h"
#include "main_program/start_up.h"
#include "meter_link/meter_link.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {

// Order matters: portOwner_ is built first, `port` binds to it before `h` takes ownership by move,
// and the clock lambda reads `h` only when called, after `h` exists.
LinkBench::LinkBench(const std::string& METERTYPE, const std::vector<std::string>& keys)
    : portOwner_(std::make_unique<FakeInstrumentPort>(instrument, [this] { return h.clock().now(); })),
      port(*portOwner_),
      h(keys, std::move(portOwner_)) {
  SetInstrument(S, METERTYPE);
}

void LinkBench::linkUp(bool oneBytePerRead) {
  // ASSERT_EQ in a void method ends only linkUp on failure, and then the later settings are never
  // made.
  ASSERT_EQ(h.con.tryOpenSerial(METERPORT, 1), 0);
  S.COMOK = 1;
  port.oneBytePerRead = oneBytePerRead;
}

double LinkBench::ticks() { return h.clock().now() * console::TicksPerSecond; }

void LinkBench::advanceToTick(double tick) {
  // The advance aims half a tick past `tick`, so rounding of the clock cannot land just short of
  // it, and is measured from the seconds since midnight.
  h.clock().advance((tick + 0.5) / console::TicksPerSecond - h.clock().secondsSinceMidnight());
}

std::string LinkBench::takeReceived() {
  // receivedSeen_ marks what earlier calls returned, so each call gives only the bytes received
  // since; the first call gives everything.
  std::string fresh = instrument.received.substr(receivedSeen_);
  receivedSeen_ = instrument.received.size();
  return fresh;
}

std::string LinkBench::screen() const {
  std::string text;
  for (const std::string& row : h.rows()) text += row + "\n";
  return text;
}

bool LinkBench::screenHas(const std::string& text) const {
  return screen().find(text) != std::string::npos;
}

std::string WriteParameterFile(const std::string& line1, const std::string& line2) {
  ScratchDirectory::write("pump.prm", line1 + "\r\n" + line2 + "\r\n");
  return "pump";
}

void StreamReadings(FakeInstrumentPort& port, double forTicks) {
  // One READING every READINGTICKS from now, strictly before forTicks: forTicks = 3 × READINGTICKS
  // gives three.
  for (double tick = 0; tick < forTicks; tick += READINGTICKS) port.deliver(READING, tick);
}

std::string ContinuousOutputLines(const std::string& METER) {
  return "   ***** The " + METER + " sends readings by itself (continuous output).\n"
         "   ***** Set SEr 2 in its MENU: right-hand digit 1 with no decimal point.\n";
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search restarts one past each match, so overlapping matches count: "aa" in "aaa" gives 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Frame("A1") gives "*1A1\r".
std::string Frame(const std::string& body) { return "*1" + body + "\r"; }

}  // namespace morvane::linktest
