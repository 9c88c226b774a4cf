// The number a text reads as: the text is cleaned to its numeric start and handed to the C
// library's correctly rounded conversion, so every text gives the nearest extended value.
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "console/numbers.h"

namespace console {
namespace {

// strtold follows the process locale's decimal point; the program's texts always use ".".
Extended ConvertC(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const Extended value = strtold_l(text.c_str(), nullptr, cLocale);
  return value == 0 ? 0.0L : value;  // no negative zero: "-0" reads as 0
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Value of a digit in `base`, or -1 when the character is no digit of that base.
int DigitValue(char c, int base) {
  const int upper = std::toupper(static_cast<unsigned char>(c));
  int value = -1;
  if (IsDigit(c)) value = c - '0';
  if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  return value < base ? value : -1;
}

// The digits after "&H", "&O" or "&B" as an unsigned integer. The digits are turned into
// bits and then into a hexadecimal float text, which converts exactly however many there are.
Extended ReadBasedInteger(std::string_view digits, int base) {
  const int bitsPerDigit = base == 16 ? 4 : base == 8 ? 3 : 1;
  std::string bits;
  for (char c : digits) {
    const int value = DigitValue(c, base);
    if (value < 0) break;
    for (int bit = bitsPerDigit - 1; bit >= 0; --bit) bits.push_back(((value >> bit) & 1) ? '1' : '0');
  }
  if (bits.empty()) return 0;
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string hex = "0x";
  for (size_t i = 0; i < bits.size(); i += 4) {
    int nibble = 0;
    for (size_t j = i; j < i + 4; ++j) nibble = nibble * 2 + (bits[j] - '0');
    hex.push_back("0123456789ABCDEF"[nibble]);
  }
  return ConvertC(hex + "p0");
}

// Length of the decimal number at the start of `text`: a sign, digits with at most one point,
// and an exponent only when it has digits; 0 when the text does not begin with a number.
size_t DecimalNumberLength(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool anyDigit = false;
  bool pointSeen = false;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      anyDigit = true;
    } else if (text[at] == '.' && !pointSeen) {
      pointSeen = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0;

  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    size_t next = at + 1;
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) ++next;
    const size_t firstDigit = next;
    while (next < text.size() && IsDigit(text[next])) ++next;
    if (next > firstDigit) at = next;
  }
  return at;
}

// The decimal number at the start of `text`, which holds no spaces.
Extended ReadDecimal(std::string_view text) {
  std::string clean(text.substr(0, DecimalNumberLength(text)));
  if (clean.empty()) return 0;
  const size_t exponent = clean.find_first_of("Dd");
  if (exponent != std::string::npos) clean[exponent] = 'e';  // the C library knows only E
  return ConvertC(clean);
}

}  // namespace

Extended TextToNumber(std::string_view text) {
  std::string packed;
  for (char c : text) {
    if (c != ' ' && c != '\t') packed.push_back(c);
  }
  if (packed.size() >= 2 && packed[0] == '&') {
    switch (std::toupper(static_cast<unsigned char>(packed[1]))) {
      case 'H': return ReadBasedInteger(std::string_view(packed).substr(2), 16);
      case 'O': return ReadBasedInteger(std::string_view(packed).substr(2), 8);
      case 'B': return ReadBasedInteger(std::string_view(packed).substr(2), 2);
      default: return 0;
    }
  }
  return ReadDecimal(packed);
}

std::optional<Extended> TypedNumber(std::string_view answer) {
  const size_t first = answer.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view number = answer.substr(first, answer.find_last_not_of(" \t") + 1 - first);
  if (DecimalNumberLength(number) != number.size()) return std::nullopt;
  return ReadDecimal(number);
}

}  // namespace console
