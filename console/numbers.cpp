// Rounding to integers, as a store into an integer variable does, and the hexadecimal text.
// Halves go to the even neighbour throughout; the integer part rounds down.
#include <cmath>
#include <string>

#include "console/exact_decimal.h"
#include "console/numbers.h"

namespace console {
namespace {

Extended RoundHalfEven(Extended value) {
  Extended whole = std::floor(value);
  const Extended fraction = value - whole;  // exact: only the fraction bits remain
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  return whole;
}

// 2^bits - magnitude, for 0 < magnitude <= 2^(bits - 1), as `bits` / 4 hexadecimal digits.
std::string TwosComplement(const std::string& magnitudeHex, size_t bits) {
  std::string digits(bits / 4 - magnitudeHex.size(), '0');
  digits += magnitudeHex;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char& digit : digits) {
    const int value = digit <= '9' ? digit - '0' : digit - 'A' + 10;
    digit = kDigits[15 - value];
  }
  for (size_t i = digits.size(); i-- > 0;) {  // add 1; cannot carry out, magnitude > 0
    if (digits[i] != 'F') {
      digits[i] = digits[i] == '9' ? 'A' : static_cast<char>(digits[i] + 1);
      break;
    }
    digits[i] = '0';
  }
  return digits;
}

// Whether a magnitude given in hexadecimal is at most 2^(bits - 1).
bool FitsNegative(const std::string& magnitudeHex, size_t bits) {
  const std::string limit = "8" + std::string(bits / 4 - 1, '0');
  if (magnitudeHex.size() != limit.size()) return magnitudeHex.size() < limit.size();
  return magnitudeHex <= limit;  // same length: text order is number order
}

}  // namespace

std::string HexText(Extended value) {
  const Extended whole = RoundHalfEven(value);
  if (!std::isfinite(whole)) return "";
  const std::string magnitudeHex = ScaledMagnitude(whole, 0).hexText();
  if (whole >= 0) return magnitudeHex;
  size_t bits = 16;
  while (!FitsNegative(magnitudeHex, bits)) bits *= 2;
  return TwosComplement(magnitudeHex, bits);
}

int32_t RoundToInt32(Extended value) {
  const Extended whole = RoundHalfEven(value);
  if (!(whole >= -2147483648.0L && whole <= 2147483647.0L)) return 0;
  return static_cast<int32_t>(whole);
}

int16_t RoundToInt16(Extended value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(RoundToInt32(value)) & 0xFFFFu));
}

std::optional<int16_t> CheckedRoundToInt16(Extended value) {
  if (!(value >= -32768.5L && value < 32767.5L)) return std::nullopt;
  return static_cast<int16_t>(RoundHalfEven(value));
}

Extended IntegerPart(Extended value) { return std::floor(value); }

}  // namespace console
