// The meter command frames on the wire, byte for byte: every command body, the count
// characters and their clamps, the data lengths of a write, and the flush before a frame.
#include <gtest/gtest.h>

#include <functional>

#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"

namespace morvane::linktest {
namespace {

// Checks that each link command puts exactly the expected bytes on the wire, and that input
// waiting from before is read off the port ahead of a frame. Bytes turns a list of byte values
// into a string, so expected frames can be written out byte by byte. Each case sends one command
// through a fresh LinkBench with the link up, then compares everything the simulated instrument
// received against the expected frame. Cases that expect an empty string check that nothing at all
// was sent.
std::string Bytes(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

// Eighty-four characters, which is twenty-one four-character words. The twenty-one-word cases send
// it whole.
const std::string LINE84 = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123";

TEST(CommandFrame, EveryCommandByteForByte) {
  struct Case {
    const char* what;
    std::function<void(morvane::Run&)> send;
    std::string wire;
  };
  // This is 84 plus 40, so 124 characters, or 31 words. That is past the thirty-word cap, so the
  // expected frame carries only the first 120 characters, with the count for thirty.
  const std::string D124 = LINE84 + LINE84.substr(0, 40);
  const Case cases[] = {
      {"A1", [](morvane::Run& r) { SendCommandA1(r); }, Bytes({0x2A, 0x31, 0x41, 0x31, 0x0D})},
      {"one word from 15", [](morvane::Run& r) { ReadMeterWords(r, 1, "15", ReplyDigits::Any); },
       Bytes({0x2A, 0x31, 0x58, 0x31, 0x31, 0x35, 0x0D})},
      {"one word from 1F", [](morvane::Run& r) { ReadMeterWords(r, 1, "1F", ReplyDigits::Any); },
       Bytes({0x2A, 0x31, 0x58, 0x31, 0x31, 0x46, 0x0D})},
      {"one byte from DE", [](morvane::Run& r) { ReadMeterBytes(r, 1, "DE", NothingToUndo); },
       Bytes({0x2A, 0x31, 0x47, 0x31, 0x44, 0x45, 0x0D})},
      {"one word 4B07 to 15", [](morvane::Run& r) { WriteMeterWords(r, "15", "4B07"); },
       Bytes({0x2A, 0x31, 0x57, 0x31, 0x31, 0x35, 0x34, 0x42, 0x30, 0x37, 0x0D})},
      {"21 words to 69", [](morvane::Run& r) { WriteMeterWords(r, "69", LINE84); },
       Bytes({0x2A, 0x31, 0x57, 0x4C, 0x36, 0x39}) + LINE84 + "\r"},
      {"21 words from 69", [](morvane::Run& r) { ReadMeterWords(r, 21, "69", ReplyDigits::Any); },
       Bytes({0x2A, 0x31, 0x58, 0x4C, 0x36, 0x39, 0x0D})},
      // Counts: 9 the digit, 10 the letter A, 30 the letter U; 0, -1 and 31 read one.
      {"9 words", [](morvane::Run& r) { ReadMeterWords(r, 9, "54", ReplyDigits::Any); }, Frame("X954")},
      {"10 bytes", [](morvane::Run& r) { ReadMeterBytes(r, 10, "34", NothingToUndo); }, Frame("GA34")},
      {"30 words", [](morvane::Run& r) { ReadMeterWords(r, 30, "EA", ReplyDigits::Any); }, Frame("XUEA")},
      {"0 words", [](morvane::Run& r) { ReadMeterWords(r, 0, "15", ReplyDigits::Any); }, Frame("X115")},
      {"-1 words", [](morvane::Run& r) { ReadMeterWords(r, -1, "15", ReplyDigits::Any); }, Frame("X115")},
      {"31 words", [](morvane::Run& r) { ReadMeterWords(r, 31, "15", ReplyDigits::Any); }, Frame("X115")},
      {"0 bytes", [](morvane::Run& r) { ReadMeterBytes(r, 0, "6B", NothingToUndo); }, Frame("G16B")},
      {"31 bytes", [](morvane::Run& r) { ReadMeterBytes(r, 31, "6B", NothingToUndo); }, Frame("G16B")},
      // Data lengths over 4, halves to even; nothing below one word; at most 30 words.
      {"no data", [](morvane::Run& r) { WriteMeterWords(r, "15", ""); }, ""},
      {"2 characters", [](morvane::Run& r) { WriteMeterWords(r, "15", "4B"); }, ""},
      {"3 characters", [](morvane::Run& r) { WriteMeterWords(r, "15", "4B0"); }, Frame("W1154B0")},
      {"6 characters", [](morvane::Run& r) { WriteMeterWords(r, "15", "ABCDEF"); }, Frame("W215ABCDEF")},
      {"10 characters", [](morvane::Run& r) { WriteMeterWords(r, "15", "0123456789"); }, Frame("W21501234567")},
      {"14 characters", [](morvane::Run& r) { WriteMeterWords(r, "15", "0123456789ABCD"); },
       Frame("W4150123456789ABCD")},
      {"124 characters", [&D124](morvane::Run& r) { WriteMeterWords(r, "FF", D124); },
       Frame("WUFF" + D124.substr(0, 120))},
  };
  // Each case gets a new bench, so received holds only that case's frame and nothing left over
  // from an earlier case.
  for (const Case& c : cases) {
    LinkBench bench("D", {"{ENTER}"});
    bench.linkUp();
    // The command runs inside the bench's harness until it ends, so any pause or wait it makes is
    // played out before received is checked.
    bench.h.runToEnd([&] { c.send(bench.run); });
    EXPECT_EQ(bench.instrument.received, c.wire) << c.what;
  }
}

TEST(CommandFrame, StaleInputIsDroppedBeforeTheFrame) {
  LinkBench bench("D");
  bench.linkUp();
  const double start = bench.ticks();
  SendCommandA1(bench.run);
  // With no stale input on the port, sending the frame takes no ticks.
  EXPECT_EQ(bench.ticks(), start) << "nothing waiting: no pause";

  bench.port.deliver("0123456789");
  // The assertion guards the test's premise that all ten delivered bytes are still sitting unread
  // before the send.
  ASSERT_EQ(bench.h.con.bytesWaiting(METERPORT), 10);
  // This empties received of the first A1, so the next check sees only the second frame.
  bench.takeReceived();
  SendCommandA1(bench.run);
  EXPECT_EQ(bench.takeReceived(), Frame("A1"));
  EXPECT_EQ(bench.h.con.bytesWaiting(METERPORT), 0) << "all ten stale bytes read and dropped";

  // Bytes that arrive after the flush are the reply's.
  bench.port.deliver("52\r4A07\r\n");
  // The reply arrives after the flush, so it is kept. Its leading 52 line is expected to be
  // skipped, leaving only the word 4A07.
  EXPECT_EQ(ReadReply(bench.run), "4A07");
}

}  // namespace
}  // namespace morvane::linktest
