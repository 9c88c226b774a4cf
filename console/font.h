// The PC character set (codes 0 to 255) as 8 x 16 bitmap glyphs.
// The table is generated at build time from unifont's glyphs; see console/font/make_pc_font.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 16;

// For each code, the glyph's 16 pixel rows from the top; bit 7 of a row is its leftmost pixel.
extern const std::array<std::array<uint8_t, GlyphHeight>, 256> PcFont;

}  // namespace console
