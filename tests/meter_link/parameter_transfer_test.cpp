// The parameter lines loaded from the run's state alone: no file and no question stand between
// the call and the frames, and the slot alone picks the addresses.
#include <gtest/gtest.h>

#include <string>

#include "meter_link/parameter_transfer.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

TEST(LoadParameters, SendsTheHeldLinesToTheSlotsAddressesAndReadsThemBack) {
  struct Case {
    const char* type;
    CurveSlot slot;
    std::string addr2, addr1;
  };
  const Case cases[] = {
      {"W", CurveSlot::One, "69", "54"},
      {"C", CurveSlot::One, "69", "54"},
      {"C", CurveSlot::Two, "FF", "EA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + (" " + c.addr2));
    LinkBench bench(c.type);
    bench.linkUp();
    bench.S.PRMLINE1_S = LINE1;
    bench.S.PRMLINE2_S = LINE2;
    EXPECT_EQ(bench.h.runToEnd([&] { LoadParameters(bench.run, c.slot); }), std::nullopt);
    EXPECT_EQ(bench.instrument.received, Frame("A1") + Frame("WL" + c.addr2 + LINE2) + Frame("WL" + c.addr1 + LINE1) +
                                             Frame("XL" + c.addr2) + Frame("XL" + c.addr1));
    EXPECT_EQ(bench.S.COMERR, 0);
    EXPECT_TRUE(bench.screenHas("<<< Data properly received and stored in " + bench.S.METER_S + " >>>"))
        << bench.screen();
  }
}

}  // namespace
}  // namespace morvane::linktest
