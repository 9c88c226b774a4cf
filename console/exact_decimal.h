// Exact decimal digits of binary floating-point values: the one place where a stored value
// is scaled by a power of ten, so every printed digit is a digit of the exact stored value.
#pragma once

#include <cstdint>

#include "console/big_unsigned.h"
#include "console/numbers.h"

namespace console {

// floor(|value| * 10^scale), computed without any rounding. `value` must be finite.
BigUnsigned ScaledMagnitude(Extended value, int scale);

// |value| rounded to `count` significant digits (count <= 16): `digits` holds exactly `count`
// digits and the value is about 0.digits * 10^pointPosition. The rounding looks at the first
// dropped digit of the exact value and rounds away from zero when it is 5 or more.
// `value` must be finite and not zero.
struct SignificantDigits {
  uint64_t digits;
  int pointPosition;
};
SignificantDigits RoundToSignificant(Extended value, int count);

}  // namespace console
