// The characters of a raw table's lines and what each one is to the numbers around it: one table
// for every encoding, so that 8-bit, UTF-8 and UTF-16 tables read by the same rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

enum class CharacterClass : uint8_t {
  Digit,           // 0 to 9
  Sign,            // + and -, and the minus sign and en dash a spreadsheet writes for a minus
  Point,           // .
  Comma,           // ,
  Space,           // the space, and the typesetting spaces that part words as it does (en, em,
                   // third to sixth of an em, punctuation, hair, medium mathematical, ideographic)
  ThousandsSpace,  // the spaces locales write between thousands: no-break, figure, thin and
                   // narrow no-break
  Apostrophe,      // ' and the typographic apostrophe, which Swiss exports write between thousands
  Separator,       // every other ASCII character: tabs, semicolons, quotes, parentheses, ...
  Letter,          // A to Z, a to z, and every character above 127 not named above, which may be
                   // a letter of a name
};

// The class of a character, by its Unicode code.
CharacterClass ClassOf(char32_t code);

// A character of an 8-bit or UTF-8 line and the bytes it takes there.
struct LineCharacter {
  char32_t code;
  size_t length;
};

// The character that starts at byte `at` of an 8-bit or UTF-8 line: a well-formed UTF-8 sequence
// is one character; any other byte is the Windows-1252 character it stands for. An ASCII byte is
// always a character of its own, so a stretch between two of them reads alone as in its line.
LineCharacter CharacterAt(std::string_view line, size_t at);

// How a table line holds a character of a UTF-16 file, so that CharacterAt reads it back in its
// class: ASCII, and the no-break space, as the byte an 8-bit table holds them as; every other
// character the classes name in UTF-8; any other one as the character 127, a letter.
std::string WideCharacter(char32_t code);

}  // namespace morvane
