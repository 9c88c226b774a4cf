// Tests of the whole segment optimization on a headless console: the fit file read back, the
// simulation file and its pages, the parameter file against the readings it promises, and
// the ways the optimization refuses without writing a parameter file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve_data/curve_data.h"
#include "curve_data/segment_state.h"
#include "tests/curve_data/fit_file_fixture.h"
#include "tests/curve_data/meter_curve.h"
#include "tests/curve_data/test_run.h"

namespace morvane {
namespace {

// A gently bending curve over the input scale, in output steps.
double Bend(double position) {
  const double s = position / 65536;
  return 2000 + 50000 * s + 9000 * s * s - 3000 * s * s * s;
}

struct OptimizeRun : TestRun {
  explicit OptimizeRun(const std::vector<std::string>& keys = {}) : TestRun(keys) {
    S.METER_S = "DPM";
    S.BASEFILE_S = "pump";
  }
  void Optimize() { h.runToEnd([&] { OptimizeSegments(run); }); }
  bool ScreenShows(const std::string& text) const {
    for (const std::string& row : h.rows()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(OptimizeSegmentsTest, AMissingFitFileAbandonsTheFlowAfterOneKey) {
  OptimizeRun t({"x"});
  t.Optimize();
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.h.beeps(), 1);
  EXPECT_EQ(t.h.row(2), "   ***** The file pump.vtb was not successfully created");
  EXPECT_EQ(t.h.row(3), "   ***** and cannot be found.");
  EXPECT_EQ(t.h.row(4), "");
  EXPECT_EQ(t.h.row(5), "         Hit any key to return to the menu");
  EXPECT_FALSE(t.h.scriptRanOut());
  EXPECT_EQ(t.Files(), std::vector<std::string>{});
}

TEST(OptimizeSegmentsTest, AFitFileThatEndsEarlyIsReportedOnceAndNothingIsWritten) {
  OptimizeRun t({"{YES}", "x"});
  ScratchDirectory::write("pump.vtb", "49FFF6\r\n000000\r\n1000\r\n0000\r\n  0       0         2000.0000 \r\n");
  t.Optimize();
  ASSERT_EQ(t.h.boxes().size(), 1u);
  EXPECT_NE(t.h.boxes()[0].text.find("Input past end of file"), std::string::npos);
  EXPECT_TRUE(t.ScreenShows("***** The file pump.vtb ends early."));
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.Files(), std::vector<std::string>{"pump.vtb"});
}

TEST(OptimizeSegmentsTest, CodesTooLongForTheWordsAreRefused) {
  OptimizeRun t({"x"});
  FitCodes codes;
  codes.OFFSETINA = "8123456";  // an input offset of 2^20 or more
  WriteFitFile("pump", Bend, codes);
  SetPointsOnCurve(t.S, 11, Bend);
  t.Optimize();
  EXPECT_TRUE(t.ScreenShows("***** The scale and offset codes in pump.vtb do not fit"));
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.Files(), std::vector<std::string>{"pump.vtb"});
}

TEST(OptimizeSegmentsTest, ReadsTheFitFileBackSampleForSample) {
  OptimizeRun t;
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 11, Bend);
  t.Optimize();
  for (int k = 0; k <= 768; ++k) {
    ASSERT_EQ(t.S.V[k], 128.0f * k) << k;
    ASSERT_NEAR(t.S.T[k], Bend(128.0 * k), 1e-4 * std::fabs(Bend(128.0 * k))) << k;
  }
  EXPECT_EQ(t.S.SCALEINA_S, "49FFF6");
  EXPECT_EQ(t.S.OFFSETOUTA_S, "0000");
}

TEST(OptimizeSegmentsTest, WritesTheSimulationAndAParameterFileThatGivesTheSameReadings) {
  OptimizeRun t;
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 20, Bend);
  t.Optimize();
  ASSERT_EQ(t.S.BASEFILE_S, "pump");
  EXPECT_FALSE(t.h.scriptRanOut());  // 20 points: no page pause
  EXPECT_EQ(t.Files(), (std::vector<std::string>{"pump.prm", "pump.sim", "pump.vtb"}));

  const std::string sim = ScratchDirectory::read("pump.sim");
  std::size_t lines = 0;
  for (std::size_t at = 0; at < sim.size(); at = sim.find("\r\n", at) + 2, ++lines) {
    const std::size_t lineEnd = sim.find("\r\n", at);
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(lineEnd - at, 75u);
  }
  EXPECT_EQ(lines, 20u);
  EXPECT_EQ(sim.substr(0, 75),
            "   1  X=      0.00000  Y=   2000.00000  YC=   2000.00000  Y ERR=    0.00000");

  const std::string prm = ScratchDirectory::read("pump.prm");
  ASSERT_EQ(prm.size(), 172u);
  EXPECT_EQ(prm.substr(84, 2), "\r\n");
  EXPECT_EQ(prm.substr(170, 2), "\r\n");
  EXPECT_EQ(prm.substr(72, 12), "000000" "49FFF6");
  EXPECT_EQ(t.S.PRMLINE1_S.str(), prm.substr(0, 84));
  EXPECT_EQ(t.S.PRMLINE2_S.str(), prm.substr(86, 84));

  const MeterCurve meter = MeterCurve::FromParameterFile(prm, 4);
  EXPECT_EQ(meter.start[1], 0);
  EXPECT_GE(meter.end[20], 512);
  const std::vector<SimulationLine> simulated = ReadSimulationFile(sim);
  ASSERT_EQ(simulated.size(), 20u);
  for (int i = 1; i <= 20; ++i) {
    // The words hold the boundary values rounded to whole output steps.
    EXPECT_NEAR(meter.Reading(t.S.X[i]), simulated[i - 1].simulated, 0.5 * meter.outputScale + 1e-3) << i;
    EXPECT_NEAR(simulated[i - 1].simulated, t.S.Y[i], 2.0) << i;
  }
}

struct PageCase {
  int points;
  int pauses;
};

TEST(OptimizeSegmentsTest, ListsThePointsInPagesOfTwenty) {
  for (const PageCase& c : {PageCase{20, 0}, PageCase{21, 1}, PageCase{40, 1}, PageCase{41, 2}}) {
    SCOPED_TRACE(c.points);
    std::vector<std::string> keys(static_cast<std::size_t>(c.pauses), "{SPACE}");
    OptimizeRun t(keys);
    WriteFitFile("pump", Bend);
    SetPointsOnCurve(t.S, c.points, Bend);
    t.Optimize();
    EXPECT_FALSE(t.h.scriptRanOut());
    EXPECT_EQ(t.S.BASEFILE_S, "pump");
    EXPECT_EQ(ReadSimulationFile(ScratchDirectory::read("pump.sim")).size(), static_cast<std::size_t>(c.points));
  }
}

TEST(OptimizeSegmentsTest, AMorePageShowsItsPromptAndGoesOnAfterAKey) {
  OptimizeRun t({"{SPACE}"});
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 21, Bend);
  t.Optimize();
  const std::string transcript = t.h.transcript();
  EXPECT_NE(transcript.find("                                  --- More ---"), std::string::npos);
  EXPECT_NE(transcript.find("   Hit any key to continue"), std::string::npos);
  EXPECT_TRUE(t.ScreenShows(" 21  X=   1000.00000"));
}

}  // namespace
}  // namespace morvane
