// Short number text: how a number is printed or stored without a template.
// Fixed form while it shows every kept digit in no more positions than the precision has.
#include <cmath>
#include <string>

#include "console/exact_decimal.h"
#include "console/numbers.h"

namespace console {
namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;

// The kept digits (trailing zeros dropped) laid out in fixed or exponent form, unsigned.
std::string LayOut(SignificantDigits rounded, int precision, char exponentLetter) {
  std::string digits = std::to_string(rounded.digits);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int kept = static_cast<int>(digits.size());
  const int point = rounded.pointPosition;

  if (point >= 1 && point <= precision) {
    if (kept <= point) return digits + std::string(static_cast<size_t>(point - kept), '0');
    return digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  if (point <= 0 && kept - point <= precision) {
    return "." + std::string(static_cast<size_t>(-point), '0') + digits;
  }
  const int exponent = point - 1;
  std::string exponentDigits = std::to_string(std::abs(exponent));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, 1, '0');
  std::string text(1, digits[0]);
  if (kept > 1) text += "." + digits.substr(1);
  return text + exponentLetter + (exponent < 0 ? '-' : '+') + exponentDigits;
}

std::string WithSign(bool negative, const std::string& magnitude) {
  return (negative ? "-" : " ") + magnitude;
}

std::string NonFiniteText(Extended value) {
  if (std::isnan(value)) return " NAN";
  return value < 0 ? "-INF" : " INF";
}

}  // namespace

std::string ShortText(float value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return " 0";
  const SignificantDigits rounded = RoundToSignificant(value, kSingleDigits);
  return WithSign(value < 0, LayOut(rounded, kSingleDigits, 'E'));
}

std::string ShortText(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return " 0";
  SignificantDigits rounded = RoundToSignificant(value, kDoubleDigits);
  // A 16th digit of 9 is noise of the binary value: 15 digits then say it better.
  if (rounded.digits % 10 == 9) rounded = RoundToSignificant(value, kDoubleDigits - 1);
  return WithSign(value < 0, LayOut(rounded, kDoubleDigits, 'D'));
}

std::string ShortText(int32_t value) {
  const int64_t wide = value;
  return WithSign(wide < 0, std::to_string(wide < 0 ? -wide : wide));
}

}  // namespace console
