// The number rules of the console: how numbers are read from text and written as text.
// Every conversion the program makes between numbers and text lives here, once.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// The extended-precision operations need a 64-bit mantissa with round-to-nearest-even.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended type (64-bit mantissa)");

// The number a text reads as: spaces and tabs skipped anywhere, optional sign, digits with
// at most one point, optional E/D exponent; "&H", "&O", "&B" prefixes read an integer in
// base 16, 8 or 2. Reading stops at the first other character; no number reads as 0.
Extended TextToNumber(std::string_view text);

// Short number text: 7 significant digits for single, 16 (15 when the 16th would be 9) for
// double, trailing zeros dropped, a leading space unless negative, no zero before the point.
std::string ShortText(float value);
std::string ShortText(double value);
std::string ShortText(int32_t value);

// One value for a number template: a number (float and double convert exactly) or a text.
using TemplateValue = std::variant<Extended, std::string>;

// Lays values out by a template: "#" digit, "." point, "\ ... \" a text field; other
// characters copied. The template restarts when values remain; output stops at the first
// field without a value. A number too wide for its field comes out in full after "%".
std::string FormatTemplate(std::string_view tmpl, std::span<const TemplateValue> values);

// Hexadecimal text of a value rounded to an integer (halves to even), upper-case digits,
// no leading zeros; negatives in two's complement (16-bit when they fit, else 32-bit).
std::string HexText(Extended value);

// Rounds to nearest, halves to even, as a store into an integer variable does (no range check:
// the low bits of the 32-bit result are kept; a value outside the 32-bit range gives 0).
int32_t RoundToInt32(Extended value);
int16_t RoundToInt16(Extended value);

// The checked rounding to a 16-bit integer: empty outside -32768.5 <= x < 32767.5 (overflow).
std::optional<int16_t> CheckedRoundToInt16(Extended value);

// The integer part, rounding down (-2.5 gives -3).
Extended IntegerPart(Extended value);

}  // namespace console
