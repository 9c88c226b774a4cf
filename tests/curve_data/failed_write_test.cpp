// The segment optimization's files when something fails: a simulation or parameter file that
// cannot be written, a run ended during the simulation's pages, curvature values out of range.
// One report, the earlier files as they were, nothing written after the failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curve_data/curve_data.h"
#include "curve_data/segment_state.h"
#include "tests/support/file_size_limit.h"
#include "tests/curve_data/fit_file_fixture.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

const std::string EarlierSim = "earlier simulation\r\n";
const std::string EarlierPrm = "earlier parameters\r\n";

struct EarlierRun : TestRun {
  explicit EarlierRun(const std::vector<std::string>& keys, int NPTS) : TestRun(keys) {
    S.BASEFILE_S = "pump";
    WriteFitFile("pump", Bend);
    SetPointsOnCurve(S, NPTS, Bend);
    ScratchDirectory::write("pump.sim", EarlierSim);
    ScratchDirectory::write("pump.prm", EarlierPrm);
  }
  bool ScreenShows(const std::string& text) const { return h.transcript().find(text) != std::string::npos; }
};

TEST(FailedWriteTest, ASimulationOrParameterFileThatCannotBeWrittenLeavesTheEarlierFiles) {
  struct Case {
    std::string name;
    rlim_t sizeLimit;
    int NPTS;
    bool simulationWritten;
  };
  // 77 bytes a simulation line, 172 for the parameter file.
  const Case cases[] = {{"the simulation file, 30 points", 1000, 30, false},
                        {"the parameter file, after the 2 lines of the simulation file", 160, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EarlierRun t({"{YES}"}, c.NPTS);
    {
      const FileSizeLimit fullDisk(c.sizeLimit);
      EXPECT_EQ(t.h.runToEnd([&] { OptimizeSegments(t.run); }), std::nullopt);
    }
    ASSERT_EQ(t.h.boxes().size(), 1u);
    EXPECT_EQ(t.h.boxes()[0].title, "Unhandled Error #61");
    EXPECT_TRUE(t.h.con.stepFailed());
    EXPECT_FALSE(t.ScreenShows("--- More ---"));
    EXPECT_EQ(ScratchDirectory::read("pump.sim") != EarlierSim, c.simulationWritten);
    EXPECT_EQ(ScratchDirectory::read("pump.prm"), EarlierPrm);
    EXPECT_EQ(t.Files(), (std::vector<std::string>{"pump.prm", "pump.sim", "pump.vtb"}));
  }
}

TEST(FailedWriteTest, ARunEndedDuringTheSimulationPagesLeavesTheEarlierFiles) {
  EarlierRun t({}, 30);  // no key for the first page: the window is closed there
  EXPECT_EQ(t.h.runToEnd([&] { OptimizeSegments(t.run); }), 0);
  EXPECT_TRUE(t.ScreenShows("--- More ---"));
  EXPECT_EQ(ScratchDirectory::read("pump.sim"), EarlierSim);
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), EarlierPrm);
  EXPECT_EQ(t.Files(), (std::vector<std::string>{"pump.prm", "pump.sim", "pump.vtb"}));
}

// Curvature values far beyond 16 bits (an edited fit file) overflow at every rescaling of the
// scale search: one report, and the search ends there.
TEST(FailedWriteTest, CurvatureValuesThatOverflowAreReportedOnceAndEndTheScaleSearch) {
  TestRun t({"{YES}"});
  const auto L = std::make_unique<SegmentState>();
  for (int n = 1; n <= SEGMENTS; ++n) L->SEGD[n] = 1e7f + static_cast<float>(n);
  t.S.N = SEGMENTS;
  L->DK = 1;
  L->OLDDK = 1;
  L->DKLIMIT = 10000;
  EXPECT_EQ(t.h.runToEnd([&] { NEWDK(t.run, *L); }), std::nullopt);
  ASSERT_EQ(t.h.boxes().size(), 1u);
  EXPECT_EQ(t.h.boxes()[0].title, "Unhandled Error #6");
  EXPECT_TRUE(t.h.con.stepFailed());
}

}  // namespace
}  // namespace morvane
