// Tests of the raw table's character classes: each character has its class whichever encoding
// carries it, and bytes that are no UTF-8 read as the Windows code page's characters.
#include "curve_data/table_characters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using enum CharacterClass;

struct ClassCase {
  char32_t code;
  CharacterClass kind;
  std::string utf8;
  std::optional<std::string> windows1252;  // nothing where the code page has no such character
};

const std::vector<ClassCase> CASES = {
    {U'7', Digit, "7", "7"},
    {U'-', Sign, "-", "-"},
    {U'+', Sign, "+", "+"},
    {U'\u2212', Sign, "\xE2\x88\x92", std::nullopt},  // minus sign
    {U'\u2013', Sign, "\xE2\x80\x93", "\x96"},        // en dash
    {U'.', Point, ".", "."},
    {U',', Comma, ",", ","},
    {U' ', Space, " ", " "},
    {U'\u2000', Space, "\xE2\x80\x80", std::nullopt},           // en quad
    {U'\u2002', Space, "\xE2\x80\x82", std::nullopt},           // en space
    {U'\u2006', Space, "\xE2\x80\x86", std::nullopt},           // sixth of an em
    {U'\u2008', Space, "\xE2\x80\x88", std::nullopt},           // punctuation space
    {U'\u200A', Space, "\xE2\x80\x8A", std::nullopt},           // hair space
    {U'\u205F', Space, "\xE2\x81\x9F", std::nullopt},           // medium mathematical space
    {U'\u3000', Space, "\xE3\x80\x80", std::nullopt},           // ideographic space
    {U'\u00A0', ThousandsSpace, "\xC2\xA0", "\xA0"},            // no-break space
    {U'\u2007', ThousandsSpace, "\xE2\x80\x87", std::nullopt},  // figure space
    {U'\u2009', ThousandsSpace, "\xE2\x80\x89", std::nullopt},  // thin space
    {U'\u202F', ThousandsSpace, "\xE2\x80\xAF", std::nullopt},  // narrow no-break space
    {U'\'', Apostrophe, "'", "'"},
    {U'\u2019', Apostrophe, "\xE2\x80\x99", "\x92"},
    {U'\t', Separator, "\t", "\t"},
    {U';', Separator, ";", ";"},
    {U'(', Separator, "(", "("},
    {U'"', Separator, "\"", "\""},
    {U'E', Letter, "E", "E"},
    {U'z', Letter, "z", "z"},
    {U'\u00E9', Letter, "\xC3\xA9", "\xE9"},                    // e acute
    {U'\u00B0', Letter, "\xC2\xB0", "\xB0"},                    // degree sign
    {U'\u2014', Letter, "\xE2\x80\x94", std::nullopt},          // em dash: no minus
    {U'\u200B', Letter, "\xE2\x80\x8B", std::nullopt},          // zero-width space: parts nothing
    {U'\u20AC', Letter, "\xE2\x82\xAC", std::nullopt},          // euro sign
    {U'\U0001D7CE', Letter, "\xF0\x9D\x9F\x8E", std::nullopt},  // a mathematical digit zero
};

// The class of a character's code is the class of that character read from an 8-bit or UTF-8
// line, and from a UTF-16 line as its reader holds it.
TEST(TableCharactersTest, ACharacterHasOneClassInEveryEncoding) {
  for (const ClassCase& c : CASES) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code));
    EXPECT_EQ(ClassOf(c.code), c.kind);

    const LineCharacter utf8 = CharacterAt(c.utf8 + "5", 0);
    EXPECT_EQ(utf8.code, c.code);
    EXPECT_EQ(utf8.length, c.utf8.size());

    if (c.windows1252) {
      const LineCharacter byte = CharacterAt(*c.windows1252 + "5", 0);
      EXPECT_EQ(ClassOf(byte.code), c.kind);
      EXPECT_EQ(byte.length, 1u);
    }

    if (c.code <= 0xFFFF) {
      const std::string wide = WideCharacter(c.code);
      const LineCharacter held = CharacterAt(wide + "5", 0);
      EXPECT_EQ(ClassOf(held.code), c.kind);
      EXPECT_EQ(held.length, wide.size());
    }
  }
}

// A UTF-16 line holds ASCII and the no-break space as 8-bit text does, the other characters the
// classes name in UTF-8, and every other character as 127, so that no two of its characters
// read as one.
TEST(TableCharactersTest, AUtf16LineHoldsEachCharacterApart) {
  EXPECT_EQ(WideCharacter(U'5'), "5");
  EXPECT_EQ(WideCharacter(U'\u00A0'), "\xA0");
  EXPECT_EQ(WideCharacter(U'\u2212'), "\xE2\x88\x92");
  EXPECT_EQ(WideCharacter(U'\u202F'), "\xE2\x80\xAF");
  EXPECT_EQ(WideCharacter(U'\u00C2'), "\x7F");  // with a no-break space after it, no UTF-8 pair
  EXPECT_EQ(WideCharacter(U'\u0096'), "\x7F");  // a control, not the code page's en dash
  EXPECT_EQ(WideCharacter(U'\u20AC'), "\x7F");
}

// Bytes that start no well-formed UTF-8 sequence are one Windows-1252 character each.
TEST(TableCharactersTest, MalformedUtf8ReadsByteByByte) {
  struct Case {
    std::string name, bytes;
    char32_t code;
  };
  const std::vector<Case> cases = {
      {"a lone continuation byte",
       "\x96"
       "5",
       U'\u2013'},
      {"a lead byte before a digit",
       "\xE2"
       "5",
       U'\u00E2'},
      {"a sequence cut by the line's end", "\xE2\x80", U'\u00E2'},
      {"an overlong form", "\xC0\xA0", U'\u00C0'},
      {"an overlong three-byte form", "\xE0\x80\xA0", U'\u00E0'},
      {"a surrogate", "\xED\xA0\x80", U'\u00ED'},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U'\u00F4'},
      {"the last byte of a letter, then a dash", "\xB0\x96", U'\u00B0'},
  };
  for (const Case& c : cases) {
    const LineCharacter read = CharacterAt(c.bytes, 0);
    EXPECT_EQ(read.code, c.code) << c.name;
    EXPECT_EQ(read.length, 1u) << c.name;
  }
}

}  // namespace
}  // namespace morvane
