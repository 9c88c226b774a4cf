// A pipe named where the program reads a file is refused at once with a message of its own,
// at every place a file is named or opened for reading, rather than waiting for a writer.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "curve_data/curve_data.h"
#include "main_program/create_flow.h"
#include "main_program/flows.h"
#include "plot/plot.h"
#include "tests/support/never_waits.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

TEST(PipeInputTest, APipeNamedAsAnInputIsRefusedWithoutWaiting) {
  struct Case {
    std::string pipe;
    std::vector<std::string> keys;
    std::function<void(morvane::Run&)> step;  // Test::Run hides the name here
  };
  const Case cases[] = {
      {"pump.raw", {"pump", "r"}, TextFileInput},
      {"pump.dvd", {"{x}"}, AskTranslation},
      {"pump.num", {"{x}"}, FitCurve},
      {"pump.vtb", {"{x}"}, OptimizeSegments},
      {"pump.prm", {"y", "{x}"}, AskSendAndMode},
      {"pump.prm", {"pump", "r"}, StoreCurveParameters},
      {"pump.dvd", {"pump.dvd", "r"}, PlotData},
  };
  const NeverWaits watchdog(60);
  for (const Case& c : cases) {
    TestRun t(c.keys);
    SCOPED_TRACE(c.pipe);
    t.S.BASEFILE_S = "pump";
    ASSERT_EQ(::mkfifo(c.pipe.c_str(), 0644), 0);
    EXPECT_EQ(t.h.runToEnd([&] { c.step(t.run); }), std::nullopt);
    EXPECT_NE(t.h.transcript().find("   ***** " + c.pipe + " is a pipe or a device, not a regular file,\n"
                                    "   ***** and cannot be read."),
              std::string::npos);
    EXPECT_EQ(t.h.transcript().find("cannot be found"), std::string::npos);
    EXPECT_GE(t.h.beeps(), 1);
    EXPECT_TRUE(t.h.boxes().empty());
  }
}

}  // namespace
}  // namespace morvane
