// Tests of the link's port-free rules: count characters, the tick wrap rule, the hexadecimal
// digits of a reply, lines that are no reply, what a line is, the bound on a line without an end.
#include "meter_link/link_rules.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Counts above 9 go on as letters from 'A', so 10 gives 'A', 21 gives 'A' + 11 = 'L' and 30 gives
// 'U'.
TEST(LinkRules, CountCharacters) {
  const std::pair<int16_t, char> cases[] = {{1, '1'}, {9, '9'}, {10, 'A'}, {21, 'L'}, {30, 'U'}};
  for (const auto& [count, expected] : cases) EXPECT_EQ(CountCharacter(count), expected) << count;
}

// The wait is 40 ticks: from T0 = 100 it is up at 140. A T below T0 is read as 65536 + T, so the
// deadline is passed across the wrap.
TEST(LinkRules, QuietTimeUpCountsTheWrapOnce) {
  struct Case {
    float T0, T;
    bool up;
  };
  const Case cases[] = {
      {100, 100, false}, {100, 139, false}, {100, 140, true}, {100, 5000, true},
      // With T0 = 65530 the deadline is 65570: 5 reads as 65541, 40 as 65576.
      {65530, 65535, false}, {65530, 5, false}, {65530, 33, false}, {65530, 34, true}, {65530, 40, true},
      // At midnight the counter restarts from 0: the wait looks long past and ends.
      {65000, 0, true}, {300, 10, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuietTimeUp(c.T0, c.T), c.up) << c.T0 << " -> " << c.T;
  }
  // A reading below the start counts across the wrap: 5 + 65536 - 65530 = 11.
  EXPECT_EQ(TicksSince(65530, 5), 11);
  EXPECT_EQ(TicksSince(7, 7), 0);
}

// Leading hexadecimal digits of either case are summed until the first other character: "4A" is 4
// × 16 + 10 = 74, "1G" stops at G. A text that begins with anything else, or is empty, gives 0.
TEST(LinkRules, HexDigitsStopAtTheFirstOtherCharacter) {
  const std::pair<const char*, int16_t> cases[] = {
      {"4A", 74}, {"4a", 74}, {"0C", 12}, {"FF", 255}, {"01", 1}, {"1G", 1},
      {"G1", 0},  {" A", 0},  {"\nA", 0}, {"", 0},     {"zz", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(HexDigitsValue(text), expected) << text;
}

// Always two upper-case digits: 10 is "0A", not "A".
TEST(LinkRules, TwoHexDigitsKeepALeadingZero) {
  const std::pair<int16_t, const char*> cases[] = {
      {0, "00"}, {10, "0A"}, {11, "0B"}, {15, "0F"}, {16, "10"}, {75, "4B"}, {71, "47"}, {255, "FF"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(TwoHexDigits(value), expected) << value;
}

// Only hexadecimal letters match regardless of case. 'G' and 'g' differ, spaces must match as
// spaces, and a length difference, even a trailing space, makes the words differ.
TEST(LinkRules, SameWordsCompareHexadecimalDigitsByTheirValue) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"4A06", "4a06", true},  {"00FF", "00ff", true},   {"4A06", "4A06", true}, {"", "", true},
      {"4A06", "4A07", false}, {"4A06", "4A06 ", false}, {"4A06", "4A0", false}, {"4G06", "4g06", false},
      {"4A 6", "4a 6", true},  {"4A06", "4A 6", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameWords(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Going by the cases, "52" alone, an empty or LF-only line, and any line holding "*1" are no
// reply. "052" and "\n52" are not that exact text, so they can still be replies.
TEST(LinkRules, LinesThatAreNoReply) {
  const std::pair<const char*, bool> cases[] = {
      {"52", true},    {"", true},        {"\n", true},   {"\n\n", true},  {"*1X115", true},  {"\n*1G1DE", true},
      {"4A07", false}, {"\n4A07", false}, {"052", false}, {"\n52", false}, {"  1234", false}, {"1*1X115", true},
  };
  for (const auto& [line, notAReply] : cases) {
    EXPECT_EQ(IsNotAReply(line), notAReply) << ::testing::PrintToString(std::string(line));
  }
}

// The same text is judged by where the link stands and by what ended it. For example, "  1234"
// ended by LF while a reply is awaited may still run on. Text following an LF in a line that ran
// on is taken as the reply.
TEST(LinkRules, WhatALineIs) {
  using enum LinePlace;
  using enum LineKind;
  struct Case {
    LinePlace place;
    const char* line;
    LineEnd end;
    LineKind kind;
  };
  const Case cases[] = {
      // Nothing was asked for: any line with text came unasked.
      {Listen, "", LineEnd::CR, PassOver},
      {Listen, "  1234", LineEnd::CR, Unasked},
      {Listen, "DPM V2.10", LineEnd::LF, Unasked},
      {Listen, "52", LineEnd::CR, Unasked},
      // A reply awaited.
      {BeforeReply, "4A07", LineEnd::CR, Reply},
      {BeforeReply, "052", LineEnd::CR, Reply},
      {BeforeReply, "", LineEnd::CR, PassOver},
      {BeforeReply, "52", LineEnd::CR, PassOver},
      {BeforeReply, "*1X115", LineEnd::CR, OwnFrame},
      {BeforeReply, "07*1X115", LineEnd::CR, OwnFrame},
      {BeforeReply, "  1234", LineEnd::LF, RunsOn},
      {BeforeReply, "52", LineEnd::LF, PassOver},
      {RunningOn, "  1234\n4A07", LineEnd::CR, Reply},
      {RunningOn, "  1234\n", LineEnd::CR, Reply},
      {RunningOn, "  1234\n*1X115", LineEnd::CR, OwnFrame},
      {RunningOn, "52", LineEnd::CR, PassOver},
      {RunningOn, "  1234\n  1235", LineEnd::LF, Unasked},
      // What follows the reply, ended by CR or by LF alone.
      {AfterReply, "", LineEnd::CR, PassOver},
      {AfterReply, "52", LineEnd::LF, PassOver},
      {AfterReply, "*1X115", LineEnd::CR, OwnFrame},
      {AfterReply, "  1234", LineEnd::CR, Unasked},
      {AfterReply, "OVLD", LineEnd::LF, Unasked},
      {AfterReply, "052", LineEnd::CR, Unasked},
  };
  // The place is shown as its number in a failure, since the enum has no printer here.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyLine(c.place, c.line, c.end), c.kind)
        << static_cast<int>(c.place) << " " << ::testing::PrintToString(std::string(c.line))
        << (c.end == LineEnd::CR ? " CR" : " LF");
  }
}

// An LF at the very end with nothing after it still makes one line.
TEST(LinkRules, AReplyLineHoldsTwoLinesWhenTextFollowsAnLf) {
  const std::pair<const char*, bool> cases[] = {
      {"4A07", false}, {"", false}, {"4A07\n", false}, {"  1234\n4A07", true}, {"52\n4A07", true}, {"x\ny", true},
  };
  for (const auto& [reply, two] : cases) EXPECT_EQ(HoldsTwoLines(reply), two) << ::testing::PrintToString(std::string(reply));
}

TEST(LinkRules, LineWithoutAnEndKeepsItsLastCharacters) {
  std::string line;
  std::string sent;
  for (int i = 0; i < 1000; ++i) {
    // The digits cycle 0 to 9, so a tail kept from the wrong point shows up in the comparison.
    const char c = static_cast<char>('0' + i % 10);
    sent.push_back(c);
    AppendToLine(line, c);
  }
  EXPECT_EQ(line.size(), LONGESTLINE);
  EXPECT_EQ(line, sent.substr(sent.size() - LONGESTLINE));
  // At least 4 × 30 = 120 characters must be kept.
  EXPECT_GE(LONGESTLINE, 4u * 30u) << "the longest word read must survive the cut";
}

}  // namespace
}  // namespace morvane
