// Word and byte reads judged by their reply's length, and the communications error that a
// wrong length ends in: message, port closed, link down, COMERR 99, a key.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

// 21 words of 4 characters each: five runs of 16 hexadecimal digits plus "0123" make 84.
const std::string LINE84 = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123";
const std::string COMMSERROR = "   ***** Communications error. Check serial cable and try again.";

// Checks the whole error path: COMERR 99 and COMOK 0, the port closed, one beep, the message with
// its key prompt, and that prompt having taken the bench's one scripted key, so the script did not
// run out.
void ExpectCommunicationsError(LinkBench& bench, const std::string& what) {
  EXPECT_EQ(bench.S.COMERR, 99) << what;
  EXPECT_EQ(bench.S.COMOK, 0) << what;
  EXPECT_FALSE(bench.port.isOpen()) << what;
  EXPECT_EQ(bench.h.beeps(), 1) << what;
  EXPECT_TRUE(bench.screenHas(COMMSERROR + "\n\n   Hit any key to continue\n")) << what << "\n" << bench.screen();
  EXPECT_FALSE(bench.h.scriptRanOut()) << what << ": the key was taken";
}

// A read of `count` words wants count * 4 characters on the last line before the CR; fewer is an
// error, more keeps the last ones.
TEST(ReadMeterWords, ReplyLengthDecides) {
  struct Case {
    const char* what;
    int16_t count;
    std::string reply;  // as the instrument sends it
    std::string result; // "" with the communications error
  };
  // "85 beginning with an LF" sends "52\r\n" first, so the line that counts starts with the LF;
  // "longer" ends in CR alone; "no CR" never ends its line, so the read fails like silence.
  const Case cases[] = {
      {"84 characters", 21, LINE84 + "\r\n", LINE84},
      {"85 beginning with an LF", 21, "52\r\n" + LINE84 + "\r\n", LINE84},
      {"longer keeps the last 84", 21, "XYZ" + LINE84 + "\r", LINE84},
      {"83 characters", 21, LINE84.substr(1) + "\r\n", ""},
      {"one word", 1, "4A07\r\n", "4A07"},
      {"one word with more in front", 1, "  4A07\r", "4A07"},
      {"three characters", 1, "A07\r\n", ""},
      {"an empty line", 1, "\r\n", ""},
      {"silence", 1, "", ""},
      {"no CR", 1, "4A07", ""},
  };
  for (const Case& c : cases) {
    LinkBench bench("D", {"{ENTER}"});
    bench.linkUp();
    // Values set before the read so a failed read can be shown to leave them as they were.
    bench.S.CFGHI_S = "old";
    bench.S.CFGLO_S = "lo";
    bench.S.CFGBYTE = 7;
    // An empty reply becomes an empty Answer, which the simulated instrument treats as silence
    // rather than as its normal answer from memory.
    bench.instrument.scripted = {c.reply.empty() ? Answer{} : Answer{{0, c.reply}}};
    std::string result;
    // runToEnd lets the read reach the error's "Hit any key" prompt and take the scripted {ENTER}.
    bench.h.runToEnd([&] { result = ReadMeterWords(bench.run, c.count, "69", ReplyDigits::Any); });
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result.empty()) {
      ExpectCommunicationsError(bench, c.what);
      EXPECT_EQ(bench.S.CFGHI_S, "old") << c.what << ": kept on a failed read";
      EXPECT_EQ(bench.S.CFGLO_S, "lo") << c.what;
      EXPECT_EQ(bench.S.CFGBYTE, 7) << c.what;
    } else {
      EXPECT_EQ(bench.S.COMERR, 0) << c.what;
      EXPECT_EQ(bench.S.COMOK, 1) << c.what;
      EXPECT_EQ(bench.h.beeps(), 0) << c.what;
    }
  }
}

// The first two characters of the word read become CFGHI_S and the last two CFGLO_S; CFGBYTE is
// the hexadecimal value of the first two, parsed up to the first non-hexadecimal character: "4A"
// gives 74, "4f" gives 79, "4Z" gives 4 and "ZZ" gives 0.
TEST(ReadMeterWords, ConfigurationByteOfTheWordRead) {
  struct Case {
    const char* reply;
    const char* hi;
    const char* lo;
    int16_t byte;
  };
  const Case cases[] = {
      {"4A07", "4A", "07", 74}, {"4f12", "4f", "12", 79}, {"0A07", "0A", "07", 10},
      {"ZZ07", "ZZ", "07", 0},  {"4Z07", "4Z", "07", 4},  {"FF00", "FF", "00", 255},
  };
  for (const Case& c : cases) {
    LinkBench bench("C");
    bench.linkUp();
    // With no script set, the instrument answers from memory, so the word stored at 0x1F is the
    // reply.
    bench.instrument.setWords(0x1F, c.reply);
    EXPECT_EQ(ReadMeterWords(bench.run, 1, "1F", ReplyDigits::Any), c.reply);
    EXPECT_EQ(bench.S.CFGHI_S, c.hi) << c.reply;
    EXPECT_EQ(bench.S.CFGLO_S, c.lo) << c.reply;
    EXPECT_EQ(bench.S.CFGBYTE, c.byte) << c.reply;
  }
}

// A word that is written back or taken as a number must be hexadecimal digits; only the part
// kept (the last 4 characters a word) is judged. A read-back, only compared, takes anything.
TEST(ReadMeterWords, HexadecimalDigitsWhenAsked) {
  struct Case {
    std::string reply;
    std::string hexadecimal;  // the result when hexadecimal digits are asked for; "" = refused
  };
  const Case cases[] = {
      {"4A07\r\n", "4A07"}, {"4f12\r", "4f12"}, {"\n4A07\r", "4A07"}, {"01K3\r", ""},
      {"4A0 \r", ""},       {" 4A0\r", ""},     {"23.4\r", ""},       {"-001\r", ""},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.reply);
    // The kept part is four characters after any leading LFs: "\n4A07\r" keeps "4A07" and " 4A0\r"
    // keeps " 4A0".
    const std::string kept = c.reply.substr(c.reply.find_first_not_of('\n'), 4);
    for (const ReplyDigits digits : {ReplyDigits::Any, ReplyDigits::Hexadecimal}) {
      LinkBench bench("D", {"{ENTER}"});
      bench.linkUp();
      bench.S.CFGHI_S = "old";
      bench.S.CFGBYTE = 7;
      bench.instrument.scripted = {Answer{{0, c.reply}}};
      std::string result;
      bench.h.runToEnd([&] { result = ReadMeterWords(bench.run, 1, "15", digits); });
      // ReplyDigits::Any accepts every case, spaces, signs and points included; only a Hexadecimal
      // read of a case marked "" is refused.
      const bool refused = digits == ReplyDigits::Hexadecimal && c.hexadecimal.empty();
      EXPECT_EQ(result, refused ? "" : kept) << what;
      if (refused) {
        ExpectCommunicationsError(bench, what);
        EXPECT_EQ(bench.S.CFGHI_S, "old") << what << ": kept on a refused read";
        EXPECT_EQ(bench.S.CFGBYTE, 7) << what;
      } else {
        EXPECT_EQ(bench.S.COMERR, 0) << what;
      }
    }
  }
}

// Each byte must be exactly two characters on the last line: "52\r0C\r" gives "0C", while "1" and
// "012" fail for one byte and "01" fails for two.
TEST(ReadMeterBytes, ExactlyTwoCharactersAByte) {
  struct Case {
    int16_t count;
    const char* reply;
    const char* result;
  };
  const Case cases[] = {
      {1, "01\r\n", "01"}, {1, "52\r0C\r", "0C"}, {1, "1\r\n", ""}, {1, "012\r\n", ""},
      {1, "\n01\r", "01"}, {1, "", ""},           {2, "0102\r", "0102"}, {2, "01\r", ""},
      {1, "0G\r", ""},      {1, " 1\r", ""},      {1, "fe\r", "fe"},     {2, "01-2\r", ""},
  };
  for (const Case& c : cases) {
    LinkBench bench("D", {"{ENTER}"});
    bench.linkUp();
    bench.S.CFGBYTE = 7;
    // c.reply is a const char*, so it is wrapped to test for emptiness; an empty Answer is
    // silence.
    bench.instrument.scripted = {std::string(c.reply).empty() ? Answer{} : Answer{{0, c.reply}}};
    std::string result;
    std::vector<bool> undoneWithThePortOpen;
    // Records the port's state at each call of the undo, so the checks below see how often it ran
    // and whether the port was still open then.
    const auto undo = [&] { undoneWithThePortOpen.push_back(bench.port.isOpen()); };
    bench.h.runToEnd([&] { result = ReadMeterBytes(bench.run, c.count, "DE", undo); });
    EXPECT_EQ(result, c.result) << ::testing::PrintToString(std::string(c.reply));
    EXPECT_EQ(bench.S.CFGBYTE, 7) << "a byte read leaves the configuration byte alone";
    if (std::string(c.result).empty()) {
      ExpectCommunicationsError(bench, c.reply);
      // A failed byte read calls the undo exactly once, and while the port is open.
      EXPECT_EQ(undoneWithThePortOpen, std::vector<bool>{true}) << "undone once, before the link went down";
    } else {
      EXPECT_EQ(bench.S.COMERR, 0);
      EXPECT_TRUE(undoneWithThePortOpen.empty());
    }
  }
}

// A line that comes unasked beside the reply tells an instrument sending its readings by itself:
// whatever the reply holds, even digits that would pass, the read is refused and says which
// setting to change. A word taken to be written back is never picked from two lines, whichever
// ends them. Each answer is read as it comes and one byte per read.
TEST(Reads, AReplyAmongLinesNoCommandAskedForIsContinuousOutput) {
  struct Case {
    const char* what;
    std::function<std::string(morvane::Run&)> read;
    Answer answer;
  };
  // The three reads the cases use: a single hexadecimal word at 0x15, a 21-word read-back at 0x69,
  // and one byte at 0xDE with nothing to undo.
  const auto word = [](morvane::Run& run) { return ReadMeterWords(run, 1, "15", ReplyDigits::Hexadecimal); };
  const auto readBack = [](morvane::Run& run) { return ReadMeterWords(run, 21, "69", ReplyDigits::Any); };
  const auto byte = [](morvane::Run& run) { return ReadMeterBytes(run, 1, "DE", NothingToUndo); };
  const Case cases[] = {
      {"a word, then a reading", word, {{0, "4A07\r\n"}, {2, READING}}},
      {"readings alone", word, {{0, READING}, {2, READING}, {4, READING}}},
      {"a reading, then the word", word, {{0, READING}, {1, "4A07\r\n"}}},
      {"a reading and the word at once", word, {{0, READING + "4A07\r\n"}}},
      {"the word and a reading at once", word, {{0, "4A07\r\n" + READING}}},
      {"readings ended by LF alone and one by CR, at once", word, {{0, "  1234\n  1235\n  1236\r"}}},
      {"a reading ended by LF alone, then the word", word, {{0, "  1234\n4A07\r\n"}}},
      {"the word ended by LF alone, then a reading", word, {{0, "4A07\n  1236\r\n"}}},
      {"21 words, then a reading", readBack, {{0, LINE84 + "\r\n"}, {2, READING}}},
      {"readings ended by LF alone, then 21 words", readBack, {{0, "  1234\n  1235\n" + LINE84 + "\r\n"}}},
      {"a byte, then a reading", byte, {{0, "01\r\n"}, {2, READING}}},
  };
  for (const Case& c : cases) {
    // Each case runs twice, with the answer read as it comes and one byte per read, so chunk
    // boundaries cannot decide the outcome.
    for (const bool bytewise : ONEBYTEPERREAD) {
      const std::string what = c.what + Fed(bytewise);
      LinkBench bench("D", {"{ENTER}"});
      bench.linkUp(bytewise);
      bench.S.CFGHI_S = "old";
      bench.S.CFGBYTE = 7;
      // The whole Answer replaces the next frame's answer; its chunks arrive 0, 2 and 4 ticks
      // after the frame as the case sets them.
      bench.instrument.scripted = {c.answer};
      // Starts non-empty so that only a read that returned "" passes the check below.
      std::string result = "not read";
      bench.h.runToEnd([&] { result = c.read(bench.run); });
      EXPECT_EQ(result, "") << what;
      EXPECT_EQ(bench.S.COMERR, 99) << what;
      EXPECT_EQ(bench.S.COMOK, 0) << what;
      EXPECT_FALSE(bench.port.isOpen()) << what;
      EXPECT_EQ(bench.h.beeps(), 1) << what;
      // The cause lines come between the error line and the key prompt, giving the setting to
      // change.
      EXPECT_TRUE(bench.screenHas(COMMSERROR + "\n" + ContinuousOutputLines("DPM") + "\n   Hit any key to continue\n"))
          << what << "\n" << bench.screen();
      EXPECT_EQ(bench.S.CFGHI_S, "old") << what << ": nothing taken from the reply";
      EXPECT_EQ(bench.S.CFGBYTE, 7) << what;
    }
  }
}

// A read-back is only compared. Equal to what was sent, in either case, it holds whatever line
// follows it; another reply of its length is no error; another reply that a line follows tells
// an instrument sending by itself, and one of the wrong length is a communications error. Each
// answer is read as it comes and one byte per read.
TEST(ReadBackMeterWords, EqualToWhatWasSentWhateverLineFollows) {
  enum class Report { None, CommunicationsError, ContinuousOutput };
  struct Case {
    const char* what;
    Answer answer;
    bool equal;
    Report report;
  };
  // An all-lower-case copy of LINE84, for a read-back that differs from what was sent only in
  // case.
  std::string lower = LINE84;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Same 84-character length as LINE84 but with a different last word, so only the comparison, not
  // the length, can tell it apart.
  const std::string other = LINE84.substr(0, 80) + "FFFF";
  const Case cases[] = {
      {"equal", {{0, LINE84 + "\r\n"}}, true, Report::None},
      {"equal, a line 0.5 s after", {{0, LINE84 + "\r\n"}, {9, "OVLD\n"}}, true, Report::None},
      {"equal, a line at once", {{0, LINE84 + "\r\nOVLD\r\n"}}, true, Report::None},
      {"equal, readings after", {{0, LINE84 + "\r\n"}, {2, READING}, {4, READING}}, true, Report::None},
      {"equal in lower case, a line after", {{0, lower + "\r\n"}, {9, "OVLD\n"}}, true, Report::None},
      {"a line ended by LF alone before it", {{0, "OVLD\n" + LINE84 + "\r\n"}}, true, Report::None},
      {"another reply", {{0, other + "\r\n"}}, false, Report::None},
      {"another reply, a line after", {{0, other + "\r\n"}, {9, "OVLD\n"}}, false, Report::ContinuousOutput},
      {"two lines ended by LF alone before it", {{0, "  1234\n  1235\n" + LINE84 + "\r\n"}}, false,
       Report::ContinuousOutput},
      {"too short", {{0, LINE84.substr(1) + "\r\n"}}, false, Report::CommunicationsError},
      {"silence", {}, false, Report::CommunicationsError},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : ONEBYTEPERREAD) {
      const std::string what = c.what + Fed(bytewise);
      LinkBench bench("D", {"{ENTER}"});
      bench.linkUp(bytewise);
      bench.instrument.scripted = {c.answer};
      // Starts as the opposite of the expected result, so a read-back that never sets it fails the
      // check.
      bool equal = !c.equal;
      bench.h.runToEnd([&] { equal = ReadBackMeterWords(bench.run, 21, "69", LINE84); });
      EXPECT_EQ(equal, c.equal) << what;
      // Only the one read frame goes out: 'L' counts 21 words at 0x69, and nothing is sent again
      // on any outcome.
      EXPECT_EQ(bench.instrument.received, Frame("XL69")) << what;
      if (c.report == Report::None) {
        EXPECT_EQ(bench.S.COMERR, 0) << what;
        EXPECT_EQ(bench.h.beeps(), 0) << what << "\n" << bench.screen();
      } else {
        // A communications error of the wrong length adds no cause, leaving an empty line between
        // the message and the prompt.
        const std::string cause = c.report == Report::ContinuousOutput ? ContinuousOutputLines("DPM") : "";
        EXPECT_EQ(bench.S.COMERR, 99) << what;
        EXPECT_EQ(bench.S.COMOK, 0) << what;
        EXPECT_EQ(bench.h.beeps(), 1) << what;
        EXPECT_TRUE(bench.screenHas(COMMSERROR + "\n" + cause + "\n   Hit any key to continue\n"))
            << what << "\n" << bench.screen();
      }
    }
  }
}

// The byte read undoes the caller's change once, while the port is still open, before it
// reports the continuous output.
TEST(ReadMeterBytes, UndoesOnceBeforeTellingContinuousOutput) {
  LinkBench bench("C", {"{ENTER}"});
  bench.linkUp();
  // The byte "0C" is a reply that passes on its own; the reading 2 ticks later is what turns it
  // into continuous output.
  bench.instrument.scripted = {Answer{{0, "0C\r\n"}, {2, READING}}};
  std::vector<bool> undoneWithThePortOpen;
  const auto undo = [&] { undoneWithThePortOpen.push_back(bench.port.isOpen()); };
  bench.h.runToEnd([&] { ReadMeterBytes(bench.run, 1, "34", undo); });
  EXPECT_EQ(undoneWithThePortOpen, std::vector<bool>{true});
  EXPECT_EQ(bench.h.beeps(), 1);
  // Bench "C" names its instrument "Counter" in the cause lines, where the "D" benches use "DPM".
  EXPECT_TRUE(bench.screenHas(ContinuousOutputLines("Counter")));
}

TEST(WriteMeterWords, NoReplyIsReadAndNothingIsReported) {
  LinkBench bench("D");
  bench.linkUp();
  bench.instrument.answerToWrite = {{0, "garbage\r\n"}};
  // The write sends its frame and returns without waiting, so no tick passes.
  const double start = bench.ticks();
  WriteMeterWords(bench.run, "15", "4B07");
  EXPECT_EQ(bench.ticks(), start);
  EXPECT_EQ(bench.S.COMERR, 0);
  // "garbage\r\n" is 9 bytes, all still unread in the port after the write.
  EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), 9) << "the answer waits for the next flush";
  // This read at 0x15 first flushes the write's waiting answer; otherwise the garbage would be
  // taken as the reply.
  ReadMeterWords(bench.run, 1, "15", ReplyDigits::Any);
  // 0x15 now holds "4B07" from the write, so its first two characters become CFGHI_S.
  EXPECT_EQ(bench.S.CFGHI_S, "4B") << "the flush dropped the write's answer";
}

}  // namespace
}  // namespace morvane::linktest
