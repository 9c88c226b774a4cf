// When each frame goes out: every link step's pauses and receive waits stand between the frames
// they belong to, so the instrument gets its settling time where it needs it.
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "main_program/flows.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

constexpr double TicksPerSecond = 18.2;
const std::string LINE = "0004002A01F40BB8000000C8FFCE0190FE700320FC180640F830012CFFD600960032FF9C00640000000A";

void SendFromParameterFile(Run& run) {
  ScratchDirectory::write("pump.prm", LINE + "\r\n" + LINE + "\r\n");
  run.S.BASEFILE_S = "pump";
  ASSERT_EQ(run.con.tryOpen(1, "pump.prm", console::FileMode::Input), 0);
  SendParameters(run);
}

TEST(LinkTiming, PausesAndWaitsStandBetweenTheRightFrames) {
  struct Case {
    const char* what;
    const char* type;
    bool linkUp;
    std::vector<std::string> keys;
    std::function<void(morvane::Run&)> step;
    // Ticks from each frame to the next, and from the last frame to the step's return. Reads
    // are answered at once and end 40 quiet ticks later; a write is answered 5 ticks after it.
    std::vector<double> gaps;
  };
  const Case cases[] = {
      // A1, 0.55 s, word read, 2.2 s, probe write, 2.2 s, byte read, 2.2 s, word back, 2.2 s.
      {"establishing", "D", false, {"1"}, EstablishCommunications, {10, 40 + 40, 40, 40 + 40, 40}},
      // A1, 0.55 s, line 2 and line 1 each up to its line end, two read-backs with a line-end
      // wait between them that nothing ends.
      {"sending", "D", true, {}, SendFromParameterFile, {10, 5, 5, 40 + 40, 40}},
      {"sending to a counter's slot 2", "C", true, {"2"}, SendFromParameterFile, {10, 5, 5, 40 + 40, 40}},
      // Linear: read, 2.2 s, write, its line end. Morvane: read, 2.2 s, write, return at once.
      {"linear mode", "D", true, {}, SetLinearMode, {40 + 40, 5}},
      {"Morvane mode", "W", true, {}, SetMorvaneMode, {40 + 40, 0}},
      {"Morvane mode on a counter", "C", true, {"1"}, SetMorvaneMode, {40 + 40, 0}},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    LinkBench bench(c.type, c.keys);
    if (c.linkUp) bench.linkUp();
    bench.instrument.setBytes(0xDE, "01");
    bench.instrument.answerToWrite = {{5, "\r\n"}};
    bench.h.runToEnd([&] { c.step(bench.run); });
    const double returned = bench.ticks();

    const std::vector<double>& ends = bench.port.frameEnds;
    ASSERT_EQ(ends.size(), c.gaps.size()) << c.what;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const double next = i + 1 < ends.size() ? ends[i + 1] * TicksPerSecond : returned;
      EXPECT_NEAR(next - ends[i] * TicksPerSecond, c.gaps[i], 1.0) << c.what << ", after frame " << i + 1;
    }
  }
}

}  // namespace
}  // namespace morvane::linktest
