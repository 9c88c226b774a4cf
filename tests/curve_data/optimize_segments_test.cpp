// Tests of the whole segment optimization on a headless console: the fit file read back, the
// simulation file and its pages, the parameter file against the readings it promises, and
// the ways the optimization refuses without writing a parameter file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "curve_data/curve_data.h"
#include "curve_data/segment_state.h"
#include "tests/curve_data/fit_file_fixture.h"
#include "tests/support/meter_curve.h"
#include "tests/support/never_waits.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

struct OptimizeRun : TestRun {
  explicit OptimizeRun(const std::vector<std::string>& keys = {}) : TestRun(keys) {
    S.METER_S = "DPM";
    S.BASEFILE_S = "pump";
  }
  void Optimize() {
    h.runToEnd([&] { OptimizeSegments(run); });
  }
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
    ASSERT_EQ(t.S.V[k], 128.0f * static_cast<float>(k)) << k;
    ASSERT_NEAR(t.S.T[k], Bend(128.0 * k), 1e-4 * std::fabs(Bend(128.0 * k))) << k;
  }
  EXPECT_EQ(t.S.SCALEINA_S, "49FFF6");
  EXPECT_EQ(t.S.OFFSETOUTA_S, "0000");
}

TEST(OptimizeSegmentsTest, WritesTheSimulationAndTheParameterFileLineForLine) {
  OptimizeRun t;
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 20, Bend);
  t.Optimize();
  ASSERT_EQ(t.S.BASEFILE_S, "pump");
  EXPECT_FALSE(t.h.scriptRanOut());  // 20 points: no page pause
  EXPECT_EQ(t.Files(), (std::vector<std::string>{"pump.prm", "pump.sim", "pump.vtb"}));
  EXPECT_TRUE(t.ScreenShows("   --- Wait while formatting parameters ---"));

  const std::string sim = ScratchDirectory::read("pump.sim");
  std::size_t lines = 0;
  for (std::size_t at = 0; at < sim.size(); at = sim.find("\r\n", at) + 2, ++lines) {
    const std::size_t lineEnd = sim.find("\r\n", at);
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(lineEnd - at, 75u);
  }
  EXPECT_EQ(lines, 20u);
  EXPECT_EQ(sim.substr(0, 75), "   1  X=      0.00000  Y=   2000.00000  YC=   2000.00000  Y ERR=    0.00000");

  const std::string prm = ScratchDirectory::read("pump.prm");
  ASSERT_EQ(prm.size(), 172u);
  EXPECT_EQ(prm.substr(84, 2), "\r\n");
  EXPECT_EQ(prm.substr(170, 2), "\r\n");
  EXPECT_EQ(prm.substr(64, 20),
            "0000"
            "1000"
            "000000"
            "49FFF6");
  EXPECT_EQ(t.S.PRMLINE1_S.str(), prm.substr(0, 84));
  EXPECT_EQ(t.S.PRMLINE2_S.str(), prm.substr(86, 84));
}

// Steep, kinked and wavy curves as well as gentle ones: whatever curvature scale and
// segments the passes settle on, every word must hold its value unwrapped.
struct CurveCase {
  const char* name;
  double (*curve)(double);
};

double Kink(double p) { return 30000 + 60000 * std::fabs(p / 65536 - 0.5); }
double SharpRise(double p) { return 30000 + 20000 * std::tanh((p / 65536 - 0.5) * 300); }
double Ramp(double p) {
  const double s = p / 65536;
  return s < 0.4 ? 0 : s > 0.4 + 56.0 / 512 ? 65000 : (s - 0.4) * 512 / 56 * 65000;
}
double Wave(double p) { return 30000 + 20000 * std::sin(p / 65536 * 12); }

TEST(OptimizeSegmentsTest, TheParameterWordsAloneGiveTheSimulatedReadings) {
  const CurveCase cases[] = {{"bend", Bend}, {"kink", Kink}, {"sharp rise", SharpRise}, {"ramp", Ramp}, {"wave", Wave}};
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    OptimizeRun t({"{SPACE}"});
    WriteFitFile("pump", c.curve);
    SetPointsOnCurve(t.S, 40, c.curve);
    t.Optimize();
    ASSERT_EQ(t.S.BASEFILE_S, "pump");
    const MeterCurve meter = MeterCurve::FromParameterFile(ScratchDirectory::read("pump.prm"), 4);
    EXPECT_EQ(meter.start[1], 0);
    EXPECT_GE(meter.end[20], 512);
    const std::vector<SimulationLine> simulated = ReadSimulationFile(ScratchDirectory::read("pump.sim"));
    ASSERT_EQ(simulated.size(), 40u);
    for (int i = 1; i <= 40; ++i) {
      // The words hold the boundary values rounded to whole output steps.
      EXPECT_NEAR(meter.Reading(t.S.X[i]), simulated[i - 1].simulated, 0.5 * meter.outputScale + 1e-3) << i;
    }
  }
}

// Steepening to 65000 at the last point: the extrapolated tail leaves the range of the words
// within two samples, where a segment running past sample 512 would end.
double Steepening(double p) { return 2000 + 63000 * std::pow(p / 65536, 3); }

TEST(OptimizeSegmentsTest, ACurveBeyondTheWordsIsHeldAtTheirLimitAndTheMeterReadsTheSimulation) {
  OptimizeRun t({"{SPACE}"});  // the simulation's page of 20
  WriteFitFile("pump", Steepening);
  SetPointsOnCurve(t.S, 40, Steepening);
  ASSERT_GT(Steepening(128.0 * 520), 65535.5);
  t.Optimize();
  ASSERT_EQ(t.S.BASEFILE_S, "pump");
  EXPECT_EQ(t.h.beeps(), 0);
  EXPECT_EQ(t.S.T[520], 65535.0f);  // the tail the segments were fitted to
  const MeterCurve meter = MeterCurve::FromParameterFile(ScratchDirectory::read("pump.prm"), 4);
  const std::vector<SimulationLine> simulated = ReadSimulationFile(ScratchDirectory::read("pump.sim"));
  ASSERT_EQ(simulated.size(), 40u);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_NEAR(meter.Reading(t.S.X[i]), simulated[i - 1].simulated, 0.5 * meter.outputScale + 1e-3) << i;
    EXPECT_NEAR(meter.Reading(t.S.X[i]), t.S.Y[i], 1 + 0.5 * meter.outputScale) << i;
  }
}

double AboveFFFF(double p) { return 1000 + 70000 * p / 65536; }
double BelowZero(double p) { return -500 + 60000 * p / 65536; }

TEST(OptimizeSegmentsTest, NoMessageWhenEveryBoundaryFits) {
  OptimizeRun t;
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 20, Bend);
  t.Optimize();
  EXPECT_EQ(t.h.beeps(), 0);
  EXPECT_FALSE(t.h.scriptRanOut());
}

struct StopCase {
  const char* name;
  double (*curve)(double);
  std::vector<std::string> message;
};

double Step(double p) { return p < 32768 ? 10000 : 50000; }
// A straight rise of 40000 over 32 samples between two flat stretches: the search takes the
// rise as one segment however short the longest segment is made.
double SteepRise(double p) { return p <= 32768 ? 10000 : p >= 32768 + 4096 ? 50000 : 10000 + (p - 32768) / 128 * 1250; }

TEST(OptimizeSegmentsTest, CurvesTheWordsCannotHoldEndWithAMessageAndNoFiles) {
  const StopCase cases[] = {
      {"a step needs a curvature scale of 128 or more",
       Step,
       {"   ***** The curve bends too sharply for the DPM: its curvature",
        "   ***** scale would have to be 128 or more."}},
      {"a rise above 32767 within every possible segment",
       SteepRise,
       {"   ***** The curve rises or falls too steeply for 20 segments."}},
      // Readings of the table itself outside 0 to 65535 output steps: no boundary value holds them.
      {"a reading above FFFF",
       AboveFFFF,
       {"   ***** The reading of point 19, 67315, lies beyond the range",
        "   ***** 0000 to FFFF of the DPM's segment boundary values,", "   ***** so no parameters can show it."}},
      {"a reading below 0000",
       BelowZero,
       {"   ***** The reading of point 1, -500, lies beyond the range",
        "   ***** 0000 to FFFF of the DPM's segment boundary values,", "   ***** so no parameters can show it."}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    OptimizeRun t({"x"});
    ScratchDirectory::write("pump.sim", "earlier");
    ScratchDirectory::write("pump.prm", "earlier");
    WriteFitFile("pump", c.curve);
    SetPointsOnCurve(t.S, 20, c.curve);
    t.Optimize();
    EXPECT_EQ(t.S.BASEFILE_S, "");
    EXPECT_FALSE(t.h.scriptRanOut());
    EXPECT_EQ(t.h.beeps(), 1);
    std::vector<std::string> expected = c.message;
    expected.push_back("   ***** No simulation or parameter file was written.");
    expected.push_back("");
    expected.push_back("         Hit any key to return to the menu");
    const std::vector<std::string> rows = t.h.rows();
    const auto first = std::find(rows.begin(), rows.end(), expected.front());
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(ScratchDirectory::read("pump.sim"), "earlier");
    EXPECT_EQ(ScratchDirectory::read("pump.prm"), "earlier");
  }
}

TEST(OptimizeSegmentsTest, ThePassesHaveALimit) {
  OptimizeRun t({"x"});
  WriteFitFile("pump", Step);
  SetPointsOnCurve(t.S, 20, Step);
  t.S.T = {};
  for (int k = 0; k <= 768; ++k) t.S.T[k] = static_cast<float>(Step(128.0 * k));
  auto L = std::make_unique<SegmentState>();
  L->DKLIMIT = 10000;
  L->maxPasses = 3;
  t.h.runToEnd([&] { RunPasses(t.run, *L, false); });
  EXPECT_EQ(L->passes, 4);
  EXPECT_EQ(L->stop, PassStop::PassLimit);
  EXPECT_TRUE(t.ScreenShows("   ***** No segments within the DPM's limits were found in 3 passes."));
  EXPECT_EQ(t.S.BASEFILE_S, "");
  EXPECT_EQ(t.Files(), std::vector<std::string>{"pump.vtb"});
}

// Diagnostic mode on the fit file of Bend, with 20 points on that curve.
struct DiagnosticRun : OptimizeRun {
  explicit DiagnosticRun(const std::vector<std::string>& keys) : OptimizeRun(keys) {
    S.DEBUGMODE = 1;
    WriteFitFile("pump", Bend);
    SetPointsOnCurve(S, 20, Bend);
  }
};

TEST(OptimizeSegmentsTest, DiagnosticModeWritesTheTablesAndCanStartFromThemAgain) {
  DiagnosticRun built({"G", "TESTTD1", "{&}", ""});
  built.Optimize();
  EXPECT_FALSE(built.h.scriptRanOut());
  const std::string transcript = built.h.transcript();
  EXPECT_NE(transcript.find(" TYPE '&' FOR 'HIT ANY KEY' IN MLOOP TO SKIP MLOOP REPEATS\n"
                            " GO THRU THE MIDDARRAY (G) OR READ PREV FILE (R) ? > G\n"
                            "ENTER NAME OF TRDR FILE TO WRITE MIDDARRAY (USE TESTTDn) > TESTTD1\n"),
            std::string::npos);
  EXPECT_NE(transcript.find("CALC'D NEW DK. OLD VALUE WAS   1   NEW VALUE IS   1\n"
                            "DO NOT REPEAT PREVIOUS CALC (CR) OR REPEAT USING DK = ?"),
            std::string::npos);
  EXPECT_TRUE(built.ScreenShows("FFF6         07D0"));  // words 1 and 22 of the listing
  const std::string tables = ScratchDirectory::read("TESTTD1");
  EXPECT_EQ(std::count(tables.begin(), tables.end(), '\n'), 4097);
  const std::string prm = ScratchDirectory::read("pump.prm");

  // The same tables read back give the same parameters, without a table build or its file.
  DiagnosticRun read({"r", "TESTTD1", "{&}", ""});
  ScratchDirectory::write("TESTTD1", tables);
  read.Optimize();
  EXPECT_FALSE(read.h.scriptRanOut());
  EXPECT_NE(read.h.transcript().find("ENTER NAME OF TRDR FILE (USE TESTTDn) > TESTTD1\n"), std::string::npos);
  EXPECT_EQ(read.h.transcript().find("TO WRITE MIDDARRAY"), std::string::npos);
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), prm);
}

// The fit file is read once, as the optimization starts: a table file written over it later
// changes neither the simulation nor the parameters.
TEST(OptimizeSegmentsTest, DiagnosticTablesWrittenOverTheFitFileChangeNoOutput) {
  DiagnosticRun apart({"G", "TESTTD1", "{&}", ""});
  apart.Optimize();
  const std::string tables = ScratchDirectory::read("TESTTD1");
  const std::string sim = ScratchDirectory::read("pump.sim");
  const std::string prm = ScratchDirectory::read("pump.prm");

  DiagnosticRun over({"G", "pump.vtb", "{&}", ""});
  over.Optimize();
  EXPECT_FALSE(over.h.scriptRanOut());
  EXPECT_EQ(over.h.boxes().size(), 0u);
  EXPECT_EQ(ScratchDirectory::read("pump.vtb"), tables);
  EXPECT_EQ(ScratchDirectory::read("pump.sim"), sim);
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), prm);
}

TEST(OptimizeSegmentsTest, DiagnosticModeBuildsTheTablesWhenATableFileHoldsAnUnstorableDK) {
  DiagnosticRun built({"G", "TESTTD1", "{&}", ""});
  built.Optimize();
  const std::string tables = ScratchDirectory::read("TESTTD1");
  const std::string prm = ScratchDirectory::read("pump.prm");

  // A DK of -1000 would make the scale search count down for ever.
  DiagnosticRun read({"R", "TESTTD1", "TESTTD2", "{&}", ""});
  ScratchDirectory::write("TESTTD1", "-1000 " + tables.substr(tables.find('\r')));
  read.Optimize();
  EXPECT_FALSE(read.h.scriptRanOut());
  EXPECT_NE(read.h.transcript().find("ENTER NAME OF TRDR FILE (USE TESTTDn) > TESTTD1\n"
                                     "***** DK in TESTTD1 is not a whole number from 1 to 127; the tables are built\n"
                                     "ENTER NAME OF TRDR FILE TO WRITE MIDDARRAY (USE TESTTDn) > TESTTD2\n"),
            std::string::npos);
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), prm);
}

// A table file whose errors are all a million: no criterion lets a segment grow beyond 2
// samples. After one pause (answered "&", which skips the rest) the search gives up in place of
// sweeping for ever, and the passes go on as after any failed search, with tables of their own.
TEST(OptimizeSegmentsTest, DiagnosticModeGivesUpOnATableFileNoCriterionCanUse) {
  const NeverWaits watchdog(120);
  std::string tables = " 1 \r\n";
  for (int entry = 0; entry < 256 * 8; ++entry) tables += " 1000000 \r\n 0 \r\n";
  DiagnosticRun t({"R", "TESTTD1", "{&}", "{SPACE}", "", "{SPACE}", "TESTTD2", "{&}", ""});
  ScratchDirectory::write("TESTTD1", tables);
  t.Optimize();
  EXPECT_FALSE(t.h.scriptRanOut());
  const std::string transcript = t.h.transcript();
  const std::string gaveUp =
      "ERROR CRITERIA =  100000\n"
      "   ***** Even at the error criterion 100000 a sweep gives more than 20 segments;\n"
      "   ***** the segment search gives up.\n"
      "\n"
      "   Hit any key to continue\n";
  EXPECT_NE(transcript.find(gaveUp), std::string::npos) << transcript;
  EXPECT_EQ(t.h.beeps(), 1);  // only the search on the file's tables gave up
  EXPECT_NE(transcript.find("SEARCH FAILED, DK INCREASED TO   5 AND NEW PASS"), std::string::npos);
  EXPECT_EQ(t.S.BASEFILE_S, "pump");
  EXPECT_TRUE(std::filesystem::exists("pump.prm"));
}

TEST(OptimizeSegmentsTest, DiagnosticModeTakesOnlyAStorableCurvatureScale) {
  DiagnosticRun t({"G", "TESTTD1", "{&}", "0", "2.5", "200", "3abc", "three", "3", "TESTTD2"});
  t.Optimize();
  EXPECT_TRUE(t.h.scriptRanOut());
  EXPECT_EQ(t.h.beeps(), 5);
  const std::string transcript = t.h.transcript();
  EXPECT_NE(transcript.find("? 0\n***** DK must be a whole number from 1 to 127\n"
                            "DO NOT REPEAT PREVIOUS CALC (CR) OR REPEAT USING DK = ? 2.5\n"
                            "***** DK must be a whole number from 1 to 127\n"),
            std::string::npos);
  // An answer that is not wholly a number is no DK, whatever its start reads as.
  EXPECT_NE(transcript.find("? 3abc\n***** DK must be a whole number from 1 to 127\n"
                            "DO NOT REPEAT PREVIOUS CALC (CR) OR REPEAT USING DK = ? three\n"
                            "***** DK must be a whole number from 1 to 127\n"),
            std::string::npos);
  // 3 is taken: a new pass asks for its table file.
  EXPECT_NE(transcript.find("ENTER NAME OF TRDR FILE TO WRITE MIDDARRAY (USE TESTTDn) > TESTTD2"), std::string::npos);
}

TEST(OptimizeSegmentsTest, PointsBeyondSegmentTwentyExtendItsModel) {
  OptimizeRun t;
  WriteFitFile("pump", Bend);
  SetPointsOnCurve(t.S, 6, Bend);
  // Inputs the codes put beyond the last segment, where the meter goes on along segment 20: a
  // first point, with no point before it; one after a point in an earlier segment; one after a
  // point in segment 20.
  t.S.X[1] = 1500;
  t.S.X[3] = 1200;
  t.S.X[5] = 1000;
  t.S.X[6] = 1100;
  t.Optimize();
  const std::vector<SimulationLine> simulated = ReadSimulationFile(ScratchDirectory::read("pump.sim"));
  ASSERT_EQ(simulated.size(), 6u);
  const MeterCurve meter = MeterCurve::FromParameterFile(ScratchDirectory::read("pump.prm"), 4);
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(std::isfinite(simulated[i - 1].simulated)) << i;
    // Far along the extended chord the rounding of its end values grows with it.
    EXPECT_NEAR(meter.Reading(t.S.X[i]), simulated[i - 1].simulated, 10 * meter.outputScale) << i;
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
