// Count characters, the tick wrap rule, reply hexadecimal digits, what a line is, the line bound.
// Tick arithmetic is single precision, exact for every value the 16-bit reading can take.
#include "meter_link/link_rules.h"

#include <algorithm>

#include "console/numbers.h"

namespace morvane {

// Worked values: 9 gives 48 + 9 = 57, '9'; 10 gives 55 + 10 = 65, 'A'; 30 gives 85, 'U'.
char CountCharacter(int16_t n) {
  return static_cast<char>(n <= 9 ? 48 + n : 55 + n);
}

// Only one wrap is counted. For example, T0 = 65500 and T = 20 becomes 65556, giving 56 ticks.
float TicksSince(float T0, float T) {
  if (T < T0) T = T + 65536.0f;
  return T - T0;
}

// The reading is lifted past the wrap rather than the deadline being wrapped. For example, T0 =
// 65520 and T = 24 give a deadline of 65560 and T = 65560, so the wait is up.
bool QuietTimeUp(float T0, float T) {
  const float DEADLINE = T0 + QUIETTICKS;
  if (T < T0) T = T + 65536.0f;
  return T >= DEADLINE;
}

namespace {

// The value of one hexadecimal digit, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// For example, "1a," gives 26, because reading stops at the comma.
int16_t HexDigitsValue(std::string_view text) {
  int16_t value = 0;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    value = static_cast<int16_t>(value * 16 + digit);
  }
  return value;
}

// An empty text counts as all digits, which is why IsParameterLine also checks the length.
bool AllHexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return HexDigit(c) >= 0; });
}

// For example, 10 becomes "0A", which stays "0A"; 255 becomes "0FF", whose last two characters are
// "FF".
std::string TwoHexDigits(int16_t value) {
  const std::string padded = "0" + console::HexText(static_cast<console::Extended>(value));
  return padded.substr(padded.size() - 2);
}

// For example, "0a3F" and "0A3f" agree, but texts of different lengths never do.
bool SameWords(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return x == y || (HexDigit(x) >= 0 && HexDigit(x) == HexDigit(y)); });
}

bool IsOwnFrame(std::string_view LINE) { return LINE.find("*1") != std::string_view::npos; }

bool IsNotAReply(std::string_view LINE) {
  return LINE == "52" || LINE.find_first_not_of('\n') == std::string_view::npos || IsOwnFrame(LINE);
}

void AppendToLine(std::string& line, char byte) {
  line.push_back(byte);
  // The oldest characters are dropped from the front, so the end of the line, which the rules
  // judge, is kept.
  if (line.size() > LONGESTLINE) line.erase(0, line.size() - LONGESTLINE);
}

// In the listen and after the reply only the text decides. The line's end matters only while a
// reply is awaited.
LineKind ClassifyLine(LinePlace PLACE, std::string_view LINE, LineEnd END) {
  switch (PLACE) {
    case LinePlace::Listen:
      return LINE.empty() ? LineKind::PassOver : LineKind::Unasked;
    case LinePlace::AfterReply:
      if (IsOwnFrame(LINE)) return LineKind::OwnFrame;
      return LINE.empty() || LINE == "52" ? LineKind::PassOver : LineKind::Unasked;
    case LinePlace::BeforeReply:
    case LinePlace::RunningOn:
      break;
  }
  if (END == LineEnd::CR) {
    if (IsOwnFrame(LINE)) return LineKind::OwnFrame;
    return IsNotAReply(LINE) ? LineKind::PassOver : LineKind::Reply;
  }
  if (LINE == "52") return LineKind::PassOver;
  // The first line ended by LF alone runs on into the reply; a second one, met in RunningOn, came
  // unasked.
  return PLACE == LinePlace::BeforeReply ? LineKind::RunsOn : LineKind::Unasked;
}

// For example, "12\n34" holds two lines, but "12\n" does not, since nothing follows the LF.
bool HoldsTwoLines(std::string_view REPLY) {
  const std::size_t LF = REPLY.find('\n');
  return LF != std::string_view::npos && LF + 1 < REPLY.size();
}

}  // namespace morvane
