// Tests of the pass control's pieces that need the console: the curvature scale, the
// search as a whole (giving up, ending a repeating search), and the diagnostic TRDR file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curve_data/segment_state.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

struct ScaleCase {
  const char* name;
  float lowest, highest;  // SEGD(1..20) spread evenly between these
  double OLDDK;
  float DKLIMIT, DKFORCED;
  int16_t N;
  double DK;
  float DKLIMITafter, DKCHANGED;
};

TEST(NewDKTest, ChoosesTheScaleFromTheSpreadOfTheMidValues) {
  const ScaleCase cases[] = {
      {"0 to 1000", 0, 1000, 1, 10000, 0, 20, 5, 10000, 1},
      {"0 to 300", 0, 300, 1, 10000, 0, 20, 2, 10000, 1},
      {"0 to 100: unchanged, the limit drops", 0, 100, 1, 10000, 0, 20, 1, 1, 0},
      {"a spread of 0", 40, 40, 1, 10000, 0, 20, 1, 1, 0},
      {"a spread of at most 255 never raises the scale", -100, 150, 3, 10000, 0, 20, 3, 3, 0},
      {"capped by the limit", 0, 1000, 1, 3, 0, 20, 3, 3, 1},
      {"a forced scale stays", 0, 1000, 6, 6, 6, 20, 6, 6, 0},
      {"a failed search adds 3", 0, 1000, 2, 10000, 0, 25, 5, 10000, 0},
      {"from DK 2, values spanning 0 to 600", 0, 600, 2, 10000, 0, 20, 5, 10000, 1},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t;
    auto L = std::make_unique<SegmentState>();
    for (int n = 1; n <= SEGMENTS; ++n) L->SEGD[n] = c.lowest + (c.highest - c.lowest) * static_cast<float>(n - 1) / 19;
    t.S.N = c.N;
    L->DK = c.OLDDK;
    L->OLDDK = c.OLDDK;
    L->DKLIMIT = c.DKLIMIT;
    L->DKFORCED = c.DKFORCED;
    NEWDK(t.run, *L);
    EXPECT_EQ(L->DK, c.DK);
    EXPECT_EQ(L->DKLIMIT, c.DKLIMITafter);
    EXPECT_EQ(L->DKCHANGED, c.DKCHANGED);
  }
}

std::unique_ptr<SegmentState> SearchTables(float fill) {
  auto L = std::make_unique<SegmentState>();
  L->NSEG = 8;
  for (auto& row : L->M1) row.fill(fill);
  L->EC = 5;
  return L;
}

// With the criterion 5: five segments of 8 samples from 0, then fifteen of 32 (0..520).
std::unique_ptr<SegmentState> TwentyAtFive() {
  auto L = SearchTables(1);
  for (int k = 6; k <= 8; ++k) L->M1[k].fill(100);
  for (int j = 0; j <= 16; j += 4) {
    for (int k = 4; k <= 8; ++k) L->M1[k][j] = 100;
  }
  return L;
}

TEST(MloopTest, AcceptsTwentySegmentsOnTheSecondIdenticalSweep) {
  TestRun t;
  auto L = TwentyAtFive();
  MLOOP(t.run, *L);
  EXPECT_EQ(t.S.N, 20);
  EXPECT_EQ(L->SEGEND[5], 40);
  EXPECT_EQ(L->SEGEND[20], 520);
  EXPECT_EQ(L->LASTEC, 5);
  EXPECT_EQ(L->sweepCriteria, (std::vector<float>{5, 5}));

  L = TwentyAtFive();
  L->LASTEC = 5;  // left by an earlier pass
  MLOOP(t.run, *L);
  EXPECT_EQ(t.S.N, 20);
  EXPECT_EQ(L->sweepCriteria, std::vector<float>{5});
}

TEST(MloopTest, GivesUpWhenTheCriterionReaches9999KeepingTheLastSweep) {
  TestRun t;
  // Every segment out of range: 256 two-sample segments, raised to 9999, given up.
  auto L = SearchTables(9999);
  MLOOP(t.run, *L);
  EXPECT_EQ(t.S.N, 256);
  EXPECT_EQ(L->EC, 9999);
  EXPECT_EQ(L->sweepCriteria, std::vector<float>{5});

  // A two-sample fallback marked 9999 is the largest error of a short sweep: lowered to
  // 9999, given up with the three segments of that sweep.
  L = SearchTables(0);
  for (int k = 1; k <= 8; ++k) L->M1[k][0] = 9999;
  MLOOP(t.run, *L);
  EXPECT_EQ(t.S.N, 3);
  EXPECT_EQ(L->SEGEND[1], 2);
  EXPECT_EQ(L->SEGEND[3], 514);
  EXPECT_EQ(L->sweepCriteria, std::vector<float>{5});
}

TEST(MloopTest, ASearchThatWouldRepeatForEverEndsByHalving) {
  TestRun t;
  // At 5 nothing qualifies at sample 0 (3000 everywhere): three segments, largest error
  // 3000. Lowered, 3000 - 0.0001 is 3000 again in single precision, which now takes
  // 0..256 and 256..512 with the error 3000: the same criterion would come back for ever.
  auto L = SearchTables(0);
  for (int k = 1; k <= 8; ++k) L->M1[k][0] = 3000;
  MLOOP(t.run, *L);
  EXPECT_EQ(L->sweepCriteria, (std::vector<float>{5, 3000}));
  ASSERT_EQ(t.S.N, 20);
  EXPECT_EQ(L->SEGSTART[1], 0);
  for (int n = 2; n <= 20; ++n) EXPECT_EQ(L->SEGSTART[n], L->SEGEND[n - 1]);
  EXPECT_EQ(L->SEGEND[20], 512);
  EXPECT_EQ(L->SKIPPAUSE, 0);
}

TEST(MloopTest, DiagnosticListingsAndPausesUntilAmpersand) {
  TestRun t({"{&}"});
  t.S.DEBUGMODE = 1;
  auto L = TwentyAtFive();
  L->M2[3][0] = 17;
  t.S.T[8] = 1234.5f;
  MLOOP(t.run, *L);
  EXPECT_FALSE(t.h.scriptRanOut());
  const std::string transcript = t.h.transcript();
  EXPECT_NE(transcript.find("ERROR CRITERIA =  5\n"
                            "  N    I    K   K-I    T(K)      T8ERR      NEXTLERR    D1\n"
                            "  1    0    8    8    1234.5     1.00000   100.00000     17\n"
                            "  2    8   16    8       0.0     1.00000   100.00000      0\n"),
            std::string::npos);
  EXPECT_NE(transcript.find(" 20  488  520   32       0.0     1.00000   100.00000      0\n"
                            "NEW E =  5    HIT ANY KEY TO CONTINUE\n"),
            std::string::npos);
  // After "&" the second sweep prints only its criterion.
  const std::vector<std::string> rows = t.h.rows();
  const auto pause = std::find(rows.begin(), rows.end(), "NEW E =  5    HIT ANY KEY TO CONTINUE");
  ASSERT_LT(pause + 2, rows.end());
  EXPECT_EQ(pause[1], "ERROR CRITERIA =  5");
  EXPECT_EQ(pause[2], "");
}

TEST(TrdrFileTest, WritesOneNumberALineAndReadsTheTablesBack) {
  TestRun t;
  auto L = SearchTables(0);
  L->DK = 1;
  L->M1[1][0] = -0.03125f;
  L->M2[1][0] = 17;
  L->M1[8][255] = 1.2345678f;
  L->M2[8][255] = -510;
  L->M1[3][100] = 9999;
  L->FILENAME_S = "TESTTD1";
  WriteTrdrFile(t.run, *L);
  const std::string text = ScratchDirectory::read("TESTTD1");
  EXPECT_EQ(text.substr(0, 26), " 1 \r\n-.03125 \r\n 17 \r\n 0 \r\n");
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 4097u);

  auto back = SearchTables(7);
  back->FILENAME_S = "TESTTD1";
  ASSERT_TRUE(ReadTrdrFile(t.run, *back));
  EXPECT_EQ(back->DK, 1);
  for (int k = 1; k <= 8; ++k) {
    for (int j = 0; j <= 255; ++j) {
      ASSERT_EQ(back->M1[k][j], L->M1[k][j] == 1.2345678f ? 1.234568f : L->M1[k][j]) << k << " " << j;
      ASSERT_EQ(back->M2[k][j], L->M2[k][j]) << k << " " << j;
    }
  }
  EXPECT_TRUE(t.h.boxes().empty());
}

TEST(TrdrFileTest, AFileWrittenWithFewerExponentsEndsEarlyAndIsReportedOnce) {
  TestRun t({"{YES}"});
  auto L = SearchTables(0);
  L->NSEG = 5;
  L->DK = 2;
  L->FILENAME_S = "TESTTD2";
  WriteTrdrFile(t.run, *L);
  EXPECT_FALSE(ReadTrdrFile(t.run, *L));
  ASSERT_EQ(t.h.boxes().size(), 1u);
  EXPECT_NE(t.h.boxes()[0].text.find("Input past end of file"), std::string::npos);
}

// Every pass writes a whole DK from 1 to 127; any other DK would leave the scale search
// without an end, so the file is not used and the tables are built instead.
TEST(TrdrFileTest, OnlyADKThatAPassCanHaveWrittenIsTaken) {
  struct DKCase {
    double DK;
    bool taken;
  };
  for (const DKCase c : {DKCase{1, true}, DKCase{127, true}, DKCase{0, false}, DKCase{128, false}, DKCase{-1000, false},
                         DKCase{2.5, false}, DKCase{1e30, false}}) {
    SCOPED_TRACE(c.DK);
    TestRun t;
    auto L = SearchTables(0);
    L->DK = c.DK;
    L->FILENAME_S = "TESTTD3";
    WriteTrdrFile(t.run, *L);
    EXPECT_EQ(ReadTrdrFile(t.run, *L), c.taken);
    EXPECT_EQ(t.h.beeps(), c.taken ? 0 : 1);
    const std::vector<std::string> rows = t.h.rows();
    EXPECT_EQ(std::find(rows.begin(), rows.end(),
                        "***** DK in TESTTD3 is not a whole number from 1 to 127; the tables are built") == rows.end(),
              c.taken);
    EXPECT_TRUE(t.h.boxes().empty());
  }
}

}  // namespace
}  // namespace morvane
