// The character classes of a raw table's lines, and the decoding of a line into its characters.
// 8-bit and UTF-8 lines arrive as the file's bytes; a UTF-16 line as its reader writes it.
#include "curve_data/table_characters.h"

#include <algorithm>
#include <array>

namespace morvane {

namespace {

struct ClassRange {
  char32_t first, last;
  CharacterClass kind;
};

using enum CharacterClass;

// The named characters; every other one is a separator below 127 and a letter from 127 on.
constexpr std::array<ClassRange, 21> NAMED_CHARACTERS = {{
    {'0', '9', Digit},
    {'A', 'Z', Letter},
    {'a', 'z', Letter},
    {'+', '+', Sign},
    {'-', '-', Sign},
    {U'\u2013', U'\u2013', Sign},  // en dash
    {U'\u2212', U'\u2212', Sign},  // minus sign
    {'.', '.', Point},
    {',', ',', Comma},
    {' ', ' ', Space},
    {U'\u2000', U'\u2006', Space},
    {U'\u2008', U'\u2008', Space},
    {U'\u200A', U'\u200A', Space},
    {U'\u205F', U'\u205F', Space},
    {U'\u3000', U'\u3000', Space},
    {U'\u00A0', U'\u00A0', ThousandsSpace},  // no-break space
    {U'\u2007', U'\u2007', ThousandsSpace},  // figure space
    {U'\u2009', U'\u2009', ThousandsSpace},  // thin space
    {U'\u202F', U'\u202F', ThousandsSpace},  // narrow no-break space
    {'\'', '\'', Apostrophe},
    {U'\u2019', U'\u2019', Apostrophe},
}};

// The classes of the ASCII characters, looked up at once: every byte of a line asks for one. The
// character 127 is a letter: the UTF-16 reading writes it for every character the classes do not
// name, letters among them.
constexpr std::array<CharacterClass, 0x80> ASCII_CLASSES = [] {
  std::array<CharacterClass, 0x80> classes{};
  for (char32_t code = 0; code < 0x80; ++code) classes[code] = code < 0x7F ? Separator : Letter;
  for (const ClassRange& range : NAMED_CHARACTERS) {
    for (char32_t code = range.first; code <= range.last && code < 0x80; ++code) classes[code] = range.kind;
  }
  return classes;
}();

// The length of the well-formed UTF-8 sequence at byte `at`, or 0 where none starts there.
size_t Utf8Length(std::string_view line, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(line[at + k]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range: no overlong form, no surrogate
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || at + length > line.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if (byte(k) < (k == 1 ? low : 0x80) || byte(k) > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// The Windows-1252 character of a byte that starts no UTF-8 sequence. Of its characters between
// 128 and 159 only those the classes name are told apart; the others stay letters.
char32_t Windows1252Character(unsigned char byte) {
  if (byte == 0x92) return U'\u2019';
  if (byte == 0x96) return U'\u2013';
  return byte;
}

std::string Utf8(char32_t code) {
  if (code < 0x800) return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace

CharacterClass ClassOf(char32_t code) {
  if (code < 0x80) return ASCII_CLASSES[code];
  const auto named = std::find_if(NAMED_CHARACTERS.begin(), NAMED_CHARACTERS.end(),
                                  [&](const ClassRange& range) { return code >= range.first && code <= range.last; });
  if (named != NAMED_CHARACTERS.end()) return named->kind;
  return Letter;
}

LineCharacter CharacterAt(std::string_view line, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(line[at]);
  const size_t length = Utf8Length(line, at);
  if (length == 0) return {Windows1252Character(lead), 1};
  char32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(line[at + k]) & 0x3F);
  return {code, length};
}

std::string WideCharacter(char32_t code) {
  const CharacterClass kind = ClassOf(code);
  if (code < 0x80 || (code <= 0xFF && kind != Letter)) return std::string(1, static_cast<char>(code));
  return kind == Letter ? "\x7F" : Utf8(code);
}

}  // namespace morvane
