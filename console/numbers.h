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
// The result is the extended value nearest to the decimal text (never a negative zero); an
// exponent beyond the extended range gives an infinity or 0. The exponent letter and the
// prefix letters are taken in either case. The digits after a prefix are an unsigned
// integer of any length (&HFFFF is 65535, not -1); a sign before the prefix reads as 0.
Extended TextToNumber(std::string_view text);

// The number a typed answer is, when it is wholly one: a decimal number as TextToNumber reads
// it (a sign, digits with at most one point, an E or D exponent with its digits), with only
// spaces and tabs around it. Any other answer is none: the empty one, one with a space inside
// ("1 2"), a based integer ("&H10"), or one that TextToNumber reads only the start of ("1O0").
// The value is TextToNumber's.
std::optional<Extended> TypedNumber(std::string_view answer);

// Short number text: 7 significant digits for single, 16 (15 when the 16th would be 9) for
// double, trailing zeros dropped, a leading space unless negative, no zero before the point.
// Rounding looks at the first dropped digit of the exact value (5 or more rounds away from
// zero); "the 16th digit" is that of the 16-digit result. The fixed form is used when it
// needs no more digit positions than the precision has (7 or 16): 1234567, .0000001,
// .3333333333333333; otherwise the exponent form, a digit, the other kept digits after a
// point, "E" (single) or "D" (double), a sign and at least two digits: 1E+07, 1.5E-08,
// 1.234567890123457D+16. Infinities and undefined values give " INF", "-INF" and " NAN".
// No trailing space: the screen and list items add it.
std::string ShortText(float value);
std::string ShortText(double value);
std::string ShortText(int32_t value);

// One value for a number template: a number (float and double convert exactly) or a text.
using TemplateValue = std::variant<Extended, std::string>;

// Lays values out by a template: "#" digit, "." point, "\ ... \" a text field; other
// characters copied. The template restarts when values remain; output stops at the first
// field without a value. A number too wide for its field comes out in full after "%".
// A number field is a run of "#", or a point followed by "#", with at most one point inside;
// any other point is literal text. "In full" is the field's own layout with just the
// integer positions the value needs: -12345.678 in "###.#" gives "%-12345.7", and -0.5 in
// ".##" gives "%-.50". A negative value keeps its minus sign even when its digits round to
// zero (-0.001 in "##.##" gives "-0.00"). An infinite or undefined number gives "%INF",
// "%-INF" or "%NAN". A template without fields is output once, whatever the values. A text
// in a number field is laid out as the number it reads as, a number in a text field as the
// short number text of its double value.
std::string FormatTemplate(std::string_view tmpl, std::span<const TemplateValue> values);

// Hexadecimal text of a value rounded to an integer (halves to even), upper-case digits,
// no leading zeros; negatives in two's complement (16-bit when they fit, else 32-bit).
// Positive values of any size give all their digits (2^32 gives 100000000); a negative value
// below -2^31 takes the narrowest of 64, 128, ... bits. An infinite or undefined value has no
// hexadecimal text: the result is empty, and a caller that must not write such a value
// checks it first.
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
