// Exact decimal scaling of extended values: the mantissa as a big integer, multiplied and
// divided by powers of two, five and ten, each division rounding down.
#include "console/exact_decimal.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace console {
namespace {

constexpr uint32_t kTenToNine = 1000000000;
constexpr uint32_t kFiveToThirteen = 1220703125;  // the largest power of five in 32 bits

uint64_t PowerOfTen(int exponent) {
  uint64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

void MultiplyByPowerOfTen(BigUnsigned& number, int exponent) {
  for (; exponent >= 9; exponent -= 9) number.multiplySmall(kTenToNine);
  number.multiplySmall(static_cast<uint32_t>(PowerOfTen(exponent)));
}

// Dividing by 5^a in steps is exact in the end: floor(floor(x / p) / q) = floor(x / (p q)).
void DivideByPowerOfFive(BigUnsigned& number, int exponent) {
  for (; exponent >= 13; exponent -= 13) number.divideSmall(kFiveToThirteen);
  uint32_t rest = 1;
  for (int i = 0; i < exponent; ++i) rest *= 5;
  number.divideSmall(rest);
}

}  // namespace

BigUnsigned ScaledMagnitude(Extended value, int scale) {
  assert(std::isfinite(value));
  int binaryExponent = 0;
  const Extended fraction = std::frexp(std::fabs(value), &binaryExponent);
  // The 64-bit mantissa as an integer: |value| = mantissa * 2^(binaryExponent - 64).
  BigUnsigned number(static_cast<uint64_t>(std::ldexp(fraction, 64)));
  if (number.isZero()) return number;
  binaryExponent -= 64;

  if (scale > 0) MultiplyByPowerOfTen(number, scale);
  if (binaryExponent > 0) number.shiftLeft(static_cast<unsigned>(binaryExponent));
  if (scale < 0) DivideByPowerOfFive(number, -scale);
  // 10^-scale = 5^-scale * 2^-scale: the twos of the scale join those of the mantissa.
  const int rightShift = std::max(-binaryExponent, 0) + std::max(-scale, 0);
  number.shiftRight(static_cast<unsigned>(rightShift));
  return number;
}

SignificantDigits RoundToSignificant(Extended value, int count) {
  assert(count >= 1 && count <= 16 && value != 0);
  const uint64_t lowest = PowerOfTen(count);
  // A first guess from the logarithm, corrected until the scaled value has count + 1 digits.
  int pointPosition = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  for (;;) {
    const std::optional<uint64_t> scaled =
        ScaledMagnitude(value, count + 1 - pointPosition).toUint64();
    if (!scaled || *scaled >= lowest * 10) {
      ++pointPosition;
    } else if (*scaled < lowest) {
      --pointPosition;
    } else {
      uint64_t digits = *scaled / 10;
      if (*scaled % 10 >= 5) ++digits;
      if (digits == lowest) {  // 99..9 rounded up to 100..0
        digits /= 10;
        ++pointPosition;
      }
      return {digits, pointPosition};
    }
  }
}

}  // namespace console
