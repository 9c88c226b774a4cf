// The receive loops on a manual clock: what a reply line is ("52" lines, LF, empty lines,
// bytes after the line), when the loops stop, the wrap of the tick reading and the bounds.
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "console/finish_before_ending.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

// Bytes the instrument sends, this many ticks after the test begins.
struct Arrival {
  double afterTicks;
  const char* bytes;
};

// The reply is the first line other than "52" that ends at CR; empty lines, "52" lines and the
// program's own frames are passed over, and a frame sent back after a line shows it was no reply.
// A whole line after the reply came unasked (UNASKEDLINE = 1), and so did a second line ended by
// LF alone before it. Each case is fed in one batch and one byte per read, as a line that merges
// or splits what the instrument sent: where the batches fall changes nothing.
TEST(ReadReply, TheReplyAndTheLinesAroundIt) {
  struct Case {
    const char* received;
    const char* reply;
    int16_t unasked;
  };
  const Case cases[] = {
      {"", "", 0},
      {"52\r1234\r", "1234", 0},
      {"52\r\n1234\r\n", "1234", 0},  // the LF after the dropped line ends it, as CR LF
      {"\r1234\r", "1234", 0},          // an empty line is passed over
      {"\r\n4A07\r\n", "4A07", 0},     // the CR LF of a write, answered late, is passed over
      {"\r\n01\r", "01", 0},           // ... and leaves a byte read its length
      {"\n\r4A07\r", "4A07", 0},
      {"\n\n4A07\r", "4A07", 0},
      {"*1X115\r4A07\r\n", "4A07", 0},  // the frame sent back by a two-wire line
      {"*1W1154B07\r*1X115\r\n4A07\r", "4A07", 0},
      {"07\r\n*1X115\r4A07\r", "4A07", 0},  // the end of the frame before it, sent back late
      {"1\r*1X115\r4A07\r", "4A07", 0},
      {"1*1X115\r4A07\r", "4A07", 0},
      {"1234", "", 0},  // no CR: no line
      {"4A07\n", "", 0},
      {"052\r", "052", 0},
      {"52\r52\r52\r4A07\r", "4A07", 0},
      {"52\r", "", 0},
      {"4A07\r\n", "4A07", 0},
      {"4A07\r\n\r\n\r", "4A07", 0},
      {"4A07\r\n52\r\n", "4A07", 0},
      {"4A07\r\n  1234", "4A07", 0},  // a line without its end is no line of its own
      {"52\r52\r4A07\r\n", "4A07", 0},
      {"\r  1234\r", "  1234", 0},
      // One line ended by LF alone before the reply runs on into it: the reply line is both.
      {"  1234\n4A07\r", "  1234\n4A07", 0},
      {"52\n4A07\r", "4A07", 0},  // but a "52" line is passed over however it ends
      {"52\n52\n4A07\r", "4A07", 0},
      // Lines after the reply, ended by CR or by LF alone.
      {"12\r34\r", "12", 1},
      {"4A07\r\n52\r99\r", "4A07", 1},
      {"4A07\r\n  1234\r\n", "4A07", 1},
      {"  1234\r\n  1235\r\n", "  1234", 1},
      {"4A07\r\n052\r", "4A07", 1},
      {"4A07\r\n\n\n7\r", "4A07", 1},
      {"4A07\r\n  1234\n", "4A07", 1},
      {"4A07\r\n  1234\r\n*1X115\r", "4A07", 1},  // the read ends at the unasked line
      // Two lines ended by LF alone in place of the reply, whatever ends the line after them.
      {"  1234\n  1235\n", "", 1},
      {"  1234\n  1235\n  1236\r", "", 1},
      {"  1234\n  1235\n4A07\r\n", "", 1},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : ONEBYTEPERREAD) {
      const std::string what = ::testing::PrintToString(std::string(c.received)) + Fed(bytewise);
      LinkBench bench("D");
      bench.linkUp(bytewise);
      bench.S.UNASKEDLINE = 1;  // as an earlier read may have left it
      bench.port.deliver(c.received);
      EXPECT_EQ(ReadReply(bench.run), c.reply) << what;
      EXPECT_EQ(bench.S.UNASKEDLINE, c.unasked) << what;
      if (!bytewise) {
        EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), 0) << what << ": the batch is read whole";
      }
    }
  }
}

TEST(ReadReply, EndsFortyQuietTicksAfterTheLastBatch) {
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    const char* reply;
    double lastByteTick;
  };
  const Case cases[] = {
      {"nothing", {}, "", 0},
      {"at once", {{0, "4A07\r"}}, "4A07", 0},
      {"after 39 ticks", {{39, "4A07\r"}}, "4A07", 39},
      {"a byte every 30 ticks",
       {{30, "4"}, {60, "A"}, {90, "0"}, {120, "7"}, {150, "\r"}, {180, "\n"}, {210, "x"}}, "4A07", 210},
      {"a trickle after the line", {{0, "12\r"}, {35, "3"}, {70, "4"}}, "12", 70},
  };
  for (const Case& c : cases) {
    LinkBench bench("D");
    bench.linkUp();
    for (const Arrival& a : c.arrivals) bench.port.deliver(a.bytes, a.afterTicks);
    const double start = bench.ticks();
    EXPECT_EQ(ReadReply(bench.run), c.reply) << c.what;
    const double elapsed = bench.ticks() - start;
    EXPECT_NEAR(elapsed, c.lastByteTick + 40, 0.5) << c.what;
  }
}

TEST(ReadReply, NothingArrivingAfterFortyTicksIsTooLate) {
  LinkBench bench("D");
  bench.linkUp();
  bench.port.deliver("4A07\r", 43);
  EXPECT_EQ(ReadReply(bench.run), "");
}

TEST(ReadReply, TheQuietTimeOutCountsAcrossTheWrap) {
  struct Case {
    double startTick;
    double replyAfter;
    const char* reply;
    double endsAfter;
  };
  // From tick 65530 the deadline is 65570, the reading 34 after the wrap.
  const Case cases[] = {
      {65530, 10, "4A07", 50}, {65530, 38, "4A07", 78}, {65530, 42, "", 40}, {65500, 45, "", 40}};
  for (const Case& c : cases) {
    LinkBench bench("D");
    bench.linkUp();
    bench.advanceToTick(c.startTick);
    bench.port.deliver("4A07\r", c.replyAfter);
    const double start = bench.ticks();
    EXPECT_EQ(ReadReply(bench.run), c.reply) << c.startTick << " + " << c.replyAfter;
    EXPECT_NEAR(bench.ticks() - start, c.endsAfter, 1) << c.startTick << " + " << c.replyAfter;
  }
}

// Bytes that never make a line of their own after the reply: nothing tells continuous output,
// so only the bound ends the read.
TEST(ReadReply, AnInstrumentThatNeverFallsQuietIsCutOff) {
  LinkBench bench("D");
  bench.linkUp();
  bench.port.deliver("4A07\r");
  for (int tick = 1; tick < 5000; tick += 10) bench.port.deliver("7", tick);
  const double start = bench.ticks();
  EXPECT_EQ(ReadReply(bench.run), "4A07");
  EXPECT_EQ(bench.S.UNASKEDLINE, 0);
  EXPECT_GE(bench.ticks() - start, LONGESTRECEIVETICKS);
  EXPECT_LE(bench.ticks() - start, LONGESTRECEIVETICKS + 11);
}

// An instrument that sends by itself never falls quiet: the read ends with the batch that
// brought the first line after the reply, and the readings after it stay waiting.
TEST(ReadReply, EndsAtTheBatchThatBringsAnUnaskedLine) {
  LinkBench bench("D");
  bench.linkUp();
  bench.port.deliver("4A07\r\n");
  for (int tick = 10; tick < 5000; tick += 10) bench.port.deliver("  1234\r\n", tick);
  const double start = bench.ticks();
  EXPECT_EQ(ReadReply(bench.run), "4A07");
  EXPECT_EQ(bench.S.UNASKEDLINE, 1);
  EXPECT_NEAR(bench.ticks() - start, 10, 1);
  EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), 0) << "the batch is read whole";
  bench.h.clock().advance(10 / 18.2);
  EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), 8);
}

TEST(ReadReply, AnEndlessLineKeepsWhatTheReadsJudge) {
  LinkBench bench("D");
  bench.linkUp();
  std::string line(5000, '7');
  line += "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123";
  bench.port.deliver(line + "\r\n");
  const std::string reply = ReadReply(bench.run);
  EXPECT_EQ(reply.size(), LONGESTLINE);
  EXPECT_EQ(reply, line.substr(line.size() - LONGESTLINE));
}

TEST(WaitForLineEnd, StopsAtTheBatchThatCompletesCrAndLf) {
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    double endsAt;        // ticks after the start
    int leftWaiting;      // bytes still waiting afterwards
  };
  const Case cases[] = {
      {"CR LF", {{5, "OK\r\n"}}, 5, 0},
      {"LF before CR", {{5, "\n\r"}}, 5, 0},
      {"CR and LF in separate batches", {{5, "\r"}, {20, "\n"}}, 20, 0},
      {"bytes after the line end in its batch are consumed", {{5, "\r\nmore"}}, 5, 0},
      {"later bytes stay waiting", {{5, "\r\n"}, {10, "later"}}, 5, 5},
      {"a CR and no LF", {{5, "\r"}}, 45, 0},
      {"nothing", {}, 40, 0},
  };
  for (const Case& c : cases) {
    LinkBench bench("D");
    bench.linkUp();
    for (const Arrival& a : c.arrivals) bench.port.deliver(a.bytes, a.afterTicks);
    const double start = bench.ticks();
    WaitForLineEnd(bench.run);
    const double elapsed = bench.ticks() - start;
    EXPECT_NEAR(elapsed, c.endsAt, 0.5) << c.what;
    bench.h.clock().advance(1);
    EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), c.leftWaiting) << c.what;
  }
}

TEST(WaitForLineEnd, AnInstrumentThatNeverEndsTheLineIsCutOff) {
  LinkBench bench("D");
  bench.linkUp();
  for (int tick = 0; tick < 5000; tick += 10) bench.port.deliver("\r", tick);
  const double start = bench.ticks();
  WaitForLineEnd(bench.run);
  EXPECT_GE(bench.ticks() - start, LONGESTRECEIVETICKS);
  EXPECT_LE(bench.ticks() - start, LONGESTRECEIVETICKS + 11);
}

// A run asked to end while a transfer holds it: a wait on a line that never falls quiet (noise,
// a byte a tick) ends one quiet time later, not at the long bound, so the hold outlasts it.
TEST(ReceiveLoops, ACloseCutsAWaitOnALineThatNeverFallsQuiet) {
  const std::function<void(morvane::Run&)> loops[] = {[](morvane::Run& run) { ReadReply(run); }, WaitForLineEnd};
  for (const auto& loop : loops) {
    LinkBench bench("D");
    bench.linkUp();
    for (int tick = 0; tick < 5000; ++tick) bench.port.deliver("~", tick);
    const console::Console::FinishBeforeEnding transfer(bench.h.con);
    bench.h.closeWindow();
    const double start = bench.ticks();
    loop(bench.run);
    EXPECT_NEAR(bench.ticks() - start, QUIETTICKS, 2);
  }
}

// A meter in continuous output keeps sending: it is told by a second line, which comes within
// another listen as long after the first. A single line (a power-on banner) is no stream. Each
// case is fed as it comes and one byte per read.
TEST(UnaskedLineHeard, ASecondLineTellsAStream) {
  const char* BANNER = "DPM V2.10\r\n";
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    bool heard;
    double endsAt;  // ticks after the start
  };
  const Case cases[] = {
      {"nothing", {}, false, LISTENTICKS},
      {"a reading every 5 s", {{90, "  1234\r\n"}, {181, "  1234\r\n"}}, true, 181},
      {"a reading every 5 s from just before the end", {{98, "  1234\r"}, {189, "  1234\r"}}, true, 189},
      {"lines ended by LF alone", {{50, "  1234\n"}, {141, "  1234\n"}}, true, 141},
      {"two readings at once", {{10, "  1234\r\n  1235\r\n"}}, true, 10},
      {"a banner", {{10, BANNER}}, false, 10 + LISTENTICKS},
      {"a banner just before the end", {{99, BANNER}}, false, 99 + LISTENTICKS},
      {"a banner ended by LF alone", {{10, "DPM V2.10\n"}}, false, 10 + LISTENTICKS},
      {"a banner, then a reading", {{10, BANNER}, {105, "  1234\r\n"}}, true, 105},
      {"a banner, then a reading after the second listen", {{10, BANNER}, {111, "  1234\r\n"}}, false, 110},
      {"noise that ends no line", {{10, "~~"}, {20, "~"}, {60, "~~~"}}, false, LISTENTICKS},
      {"line ends alone", {{10, "\r\n"}, {30, "\n"}}, false, LISTENTICKS},
      {"a reading after the listen", {{101, "  1234\r\n"}}, false, LISTENTICKS},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : ONEBYTEPERREAD) {
      const std::string what = c.what + Fed(bytewise);
      LinkBench bench("D");
      bench.linkUp(bytewise);
      for (const Arrival& a : c.arrivals) bench.port.deliver(a.bytes, a.afterTicks);
      const double start = bench.ticks();
      EXPECT_EQ(UnaskedLineHeard(bench.run), c.heard) << what;
      EXPECT_NEAR(bench.ticks() - start, c.endsAt, 1.5) << what;
    }
  }
}

// A line waiting from before the listen (an answer that came after the port was last closed)
// tells nothing of what the instrument does now.
TEST(UnaskedLineHeard, WhatWaitsFromBeforeIsDropped) {
  LinkBench bench("D");
  bench.linkUp();
  bench.port.deliver("4A07\r\n");
  EXPECT_FALSE(UnaskedLineHeard(bench.run));
}

TEST(DelayTicks, PausesFiftyFiveMillisecondsATick) {
  const std::pair<float, double> cases[] = {{40, 2.2}, {10, 0.55}, {0, 0}, {1, 0.055}};
  for (const auto& [ticks, seconds] : cases) {
    LinkBench bench("D");
    const double start = bench.h.clock().now();
    DelayTicks(bench.run, ticks);
    EXPECT_DOUBLE_EQ(bench.h.clock().now() - start, seconds) << ticks;
  }
}

}  // namespace
}  // namespace morvane::linktest
