// An unsigned integer of any size, with just the operations the number rules need to turn
// binary floating-point values into exact decimal and hexadecimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace console {

class BigUnsigned {
 public:
  explicit BigUnsigned(uint64_t value = 0);

  bool isZero() const { return limbs_.empty(); }
  std::optional<uint64_t> toUint64() const;

  void multiplySmall(uint32_t factor);
  void addSmall(uint32_t addend);
  // Divides in place, rounding down; returns the remainder.
  uint32_t divideSmall(uint32_t divisor);
  void shiftLeft(unsigned bits);
  void shiftRight(unsigned bits);  // rounds down

  std::string decimalText() const;  // "0" for zero, otherwise no leading zeros
  std::string hexText() const;      // upper case, "0" for zero, otherwise no leading zeros

 private:
  void trim();
  std::vector<uint32_t> limbs_;  // least significant first; no zero limb at the top
};

}  // namespace console
