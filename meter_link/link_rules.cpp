// Count characters, the tick wrap rule, reply hexadecimal digits and the line bound.
// Tick arithmetic is single precision, exact for every value the 16-bit reading can take.
#include "meter_link/link_rules.h"

#include "console/numbers.h"

namespace morvane {

char CountCharacter(int16_t n) {
  return static_cast<char>(n <= 9 ? 48 + n : 55 + n);
}

float TicksSince(float T0, float T) {
  if (T < T0) T = T + 65536.0f;
  return T - T0;
}

bool QuietTimeUp(float T0, float T) {
  const float DEADLINE = T0 + QUIETTICKS;
  if (T < T0) T = T + 65536.0f;
  return T >= DEADLINE;
}

int16_t HexDigitsValue(std::string_view text) {
  int16_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else break;
    value = static_cast<int16_t>(value * 16 + digit);
  }
  return value;
}

std::string TwoHexDigits(int16_t value) {
  const std::string padded = "0" + console::HexText(static_cast<console::Extended>(value));
  return padded.substr(padded.size() - 2);
}

void AppendToLine(std::string& line, char byte) {
  line.push_back(byte);
  if (line.size() > LONGESTLINE) line.erase(0, line.size() - LONGESTLINE);
}

}  // namespace morvane
