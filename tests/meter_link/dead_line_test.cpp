// A line that goes dead in the middle of a frame (an adapter pulled): every link operation ends
// at the first byte the port does not take, with one communications error and no more writes.
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "main_program/flows.h"
#include "meter_link/meter_link.h"
#include "tests/support/scratch_directory.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

struct Operation {
  const char* name;
  bool linkUp;  // else the operation establishes the link first, on COM1
  std::function<void(Run&)> run;
};

TEST(ADeadLine, EndsEveryOperationWithOneReportAndNoMoreWrites) {
  const Operation establish{"set-up", false, EstablishCommunications};
  const Operation linear{"linear mode", true, SetLinearMode};
  const Operation morvane{"Morvane mode", true, SetMorvaneMode};
  const Operation send{"send", true, SendParameters};
  // Frame lengths: A1 5, a one-word read 7, a one-word write 11, a byte read 7, a 21-word
  // write 91, a 21-word read 7.
  struct Case {
    const char* where;
    Operation operation;
    std::size_t bytesTaken;  // before the line goes dead
    bool sendFailed;         // the send's failure lines follow the communications error
    bool claimedSent;        // "<<< Data sent >>>" shown
  };
  const Case cases[] = {
      {"in the A1", establish, 2, false, false},
      {"in the probe write", establish, 5 + 7 + 4, false, false},
      {"after the capability read, in the word put back", establish, 5 + 7 + 11 + 7, false, false},
      {"in the last word put back", establish, 5 + 7 + 11 + 7 + 4, false, false},
      {"in the word read", linear, 3, false, false},
      {"in the word write", linear, 7 + 6, false, false},
      {"in the word write", morvane, 7 + 10, false, false},
      {"in the A1", send, 1, true, false},
      {"in the middle of line 2", send, 5 + 40, true, false},
      {"at the end of line 2", send, 5 + 90, true, false},
      {"in the middle of line 1", send, 5 + 91 + 40, true, false},
      {"in the read-back of line 2", send, 5 + 91 + 91 + 3, true, true},
      {"in the read-back of line 1", send, 5 + 91 + 91 + 7 + 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation.name) + " " + c.where);
    ScratchDirectory scratch;
    WriteParameterFile();
    LinkBench bench("D", {"1", "{ENTER}"});
    bench.instrument.setWords(0x15, "4A07");
    bench.instrument.setBytes(0xDE, "01");
    if (c.operation.linkUp) bench.linkUp();
    bench.S.BASEFILE_S = "pump";
    ASSERT_EQ(bench.h.con.tryOpen(1, "pump.prm", console::FileMode::Input), 0);
    bench.port.hangsUpAfterBytes = c.bytesTaken;

    EXPECT_EQ(bench.h.runToEnd([&] { c.operation.run(bench.run); }), std::nullopt) << bench.screen();
    EXPECT_TRUE(bench.h.boxes().empty()) << bench.h.boxes().size() << " boxes";
    EXPECT_EQ(Occurrences(bench.screen(), "***** Communications error. Check serial cable and try again."), 1u)
        << bench.screen();
    EXPECT_EQ(bench.screenHas("   ***** Verify failed. Data most likely not received by Meter."), c.sendFailed);
    EXPECT_EQ(bench.h.beeps(), c.sendFailed ? 2 : 1);
    EXPECT_EQ(bench.instrument.received.size(), c.bytesTaken) << "nothing written after the line died";
    EXPECT_EQ(bench.S.COMERR, 99);
    EXPECT_EQ(bench.S.COMOK, 0);
    EXPECT_FALSE(bench.port.isOpen());
    EXPECT_EQ(bench.screenHas("<<< Data sent >>>"), c.claimedSent);
    EXPECT_FALSE(bench.screenHas("<<< Data properly received"));
    EXPECT_FALSE(bench.screenHas("<<<  Communications Established  >>>"));
  }
}

}  // namespace
}  // namespace morvane::linktest
