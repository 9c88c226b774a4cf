// The pieces of a number's text that the raw table's readers look at: digits and a leading sign.
#pragma once

#include <algorithm>
#include <string_view>

namespace morvane {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for the empty text too.
inline bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// The text without its leading "+" or "-".
inline std::string_view Unsigned(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return text;
}

}  // namespace morvane
