// Arbitrary-size unsigned integers: schoolbook operations on 32-bit limbs.
// Values stay small in practice (a few hundred bits for the widest double), so no tricks.
#include "console/big_unsigned.h"

#include <algorithm>

namespace console {

// Splits the value into 32-bit limbs, lowest first, so 2^32 + 5 becomes {5, 1}; zero leaves no
// limbs at all, which is what isZero tests.
BigUnsigned::BigUnsigned(uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<uint32_t>(value));
    value >>= 32;
  }
}

// Keeps the rule that the top limb is never zero, so an empty vector means zero and the limb count
// bounds the size.
void BigUnsigned::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// With no zero top limb, more than two limbs cannot fit in 64 bits; otherwise the value is rebuilt
// from the top limb down.
std::optional<uint64_t> BigUnsigned::toUint64() const {
  if (limbs_.size() > 2) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = limbs_.size(); i-- > 0;) value = (value << 32) | limbs_[i];
  return value;
}

void BigUnsigned::multiplySmall(uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs_) {
    // A limb times a 32-bit factor plus a carry stays below 2^64, so the product cannot overflow.
    const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  // A zero factor leaves zero limbs behind; trim removes them.
  trim();
}

// Stops once no carry is left and appends a limb when the carry passes the top, so the top limb
// stays nonzero without a trim.
void BigUnsigned::addSmall(uint32_t addend) {
  uint64_t carry = addend;
  for (size_t i = 0; carry != 0; ++i) {
    if (i == limbs_.size()) limbs_.push_back(0);
    const uint64_t sum = static_cast<uint64_t>(limbs_[i]) + carry;
    limbs_[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
}

uint32_t BigUnsigned::divideSmall(uint32_t divisor) {
  uint64_t remainder = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    // The remainder is below the divisor, so each partial quotient fits 32 bits; for example, 10
    // divided by 3 leaves 3 and returns 1.
    const uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  trim();
  return static_cast<uint32_t>(remainder);
}

void BigUnsigned::shiftLeft(unsigned bits) {
  // Zero returns early, or the inserted low limbs would become zero top limbs.
  if (isZero()) return;
  const unsigned limbShift = bits / 32;
  const unsigned bitShift = bits % 32;
  // A bit shift of 0 is skipped because shifting a 32-bit limb by 32 is undefined.
  if (bitShift != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint32_t next = limb >> (32 - bitShift);
      limb = (limb << bitShift) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), limbShift, 0);
}

void BigUnsigned::shiftRight(unsigned bits) {
  const unsigned limbShift = bits / 32;
  const unsigned bitShift = bits % 32;
  if (limbShift >= limbs_.size()) {
    limbs_.clear();
    return;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + limbShift);
  if (bitShift != 0) {
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> bitShift) | (high << (32 - bitShift));
    }
  }
  trim();
}

std::string BigUnsigned::decimalText() const {
  if (isZero()) return "0";
  constexpr uint32_t kGroup = 1000000000;  // nine decimal digits at a time
  BigUnsigned rest = *this;
  std::string reversed;
  while (!rest.isZero()) {
    uint32_t group = rest.divideSmall(kGroup);
    // Groups below the top are padded to nine digits; the top group stops at its last nonzero
    // digit. For 1000000001, the first group (1) is padded as "100000000" and the second gives
    // "1", so the reversed text reads "1000000001".
    for (int digit = 0; digit < 9 && (group != 0 || !rest.isZero()); ++digit) {
      reversed.push_back(static_cast<char>('0' + group % 10));
      group /= 10;
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

std::string BigUnsigned::hexText() const {
  if (isZero()) return "0";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = limbs_.size(); i-- > 0;) {
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(limbs_[i] >> shift) & 15]);
  }
  // Eight digits per limb give leading zeros, which are cut; the min keeps at least one digit.
  return text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
}

}  // namespace console
